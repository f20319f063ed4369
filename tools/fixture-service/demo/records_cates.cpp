/*
 * Serves the choosers' category trees from tables held in the code. A request's kind and race pick
 * a list of entries, each entry becomes JSON together with its sub-entries, and the array goes out
 * under "data". The handler uses the same two functions that are open to tests, so both see the
 * same tables. Nothing is kept between calls.
 */
#include "tools/fixture-service/demo/records_cates.h"

#include "tools/fixture-service/FixtureService.h"

namespace fixture {

namespace {

struct Entry {
    qint64 id;
    const char* title;
    const char* content;
    QList<Entry> subs;
};

// Calls itself for each sub-entry with the same kind and race, so a whole tree carries the values
// asked for.
QJsonObject category(const FixtureService& svc, int ecode, int raceId, const Entry& e)
{
    // The remainder keeps the picture number within 1 to 6: id 301 gives 301 % 6 + 1 = 2, so
    // pet2.jpg.
    QJsonObject o{{"id", e.id},
                   {"raceid", raceId},
                   {"ecode", ecode},
                   {"title", QString::fromUtf8(e.title)},
                   {"content", QString::fromUtf8(e.content)},
                   {"imgpath", svc.baseUrl() + QStringLiteral("/files/demo/pet%1.jpg").arg(e.id % 6 + 1)}};
    // A leaf has no "subcate" key at all, as with entry 203.
    if (!e.subs.isEmpty()) {
        QJsonArray subs;
        for (const Entry& s : e.subs)
            subs.append(category(svc, ecode, raceId, s));
        o.insert("subcate", subs);
    }
    return o;
}

QList<Entry> entries(int ecode, int raceId)
{
    // The race matters to kind 3 only.
    switch (ecode) {
    case 3:
        if (raceId == 1)
            return {{301, "狂犬疫苗", "预防狂犬病，幼犬三月龄首次接种，之后每年一次。", {}},
                    {302, "犬瘟热疫苗", "预防犬瘟热。\n幼犬六周龄起接种，\n每隔三周一次，共三次。", {}},
                    {303, "六联疫苗",
                     "预防犬瘟热、细小病毒、传染性肝炎、副流感、钩端螺旋体病和冠状病毒。\n第二针间隔三周。\n第三针间隔三周。\n"
                     "之后每年加强一次。\n接种前后一周不要洗澡。\n接种后留院观察半小时。",
                     {}},
                    {304, "细小病毒疫苗", "预防犬细小病毒。", {}}};
        if (raceId == 2)
            return {{351, "猫三联疫苗", "预防猫瘟、猫鼻支和杯状病毒，幼猫八周龄起接种。", {}},
                    {352, "猫狂犬疫苗", "预防狂犬病，每年一次。", {}}};
        // A race other than 1 or 2, also the 0 of a request without "raceId", gives an empty list
        // that is still accepted with code 0.
        return {};
    case 2:
        return {{201, "驱虫药", "", {{2011, "拜宠清体内驱虫", "", {}}, {2012, "福来恩体外驱虫滴剂，每月一次", "", {}}}},
                {202, "消炎药", "", {{2021, "阿莫西林", "", {}}, {2022, "头孢氨苄", "", {}}, {2023, "甲硝唑", "", {}}}},
                {203, "其他", "", {}}};
    case 1:
        return {{101, "消化系统", "", {{1011, "肠胃炎", "", {}}, {1012, "便秘", "", {}}}},
                {102, "皮肤病", "", {{1021, "真菌感染", "", {}}, {1022, "湿疹", "", {}}, {1023, "螨虫", "", {}}}},
                {103, "传染病", "", {{1031, "犬瘟热", "", {}}, {1032, "细小病毒", "", {}}}}};
    case 4:
        return {{401, "我的生日", "", {}},
                {402, "办养犬登记证", "", {}},
                {403, "第一次洗澡", "", {}},
                {404, "绝育纪念日", "", {}},
                {405, "到家纪念日", "", {}}};
    default:
        return {};
    }
}

// Takes a number sent as a JSON number or as text; a missing or unreadable one becomes 0, which
// the handler refuses as a kind.
int catesNumberOf(const QJsonValue& v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

} // namespace

namespace records_cates_demo {

QJsonArray categories(const FixtureService& service, int ecode, int raceId)
{
    QJsonArray list;
    for (const Entry& e : entries(ecode, raceId))
        list.append(category(service, ecode, raceId, e));
    return list;
}

QJsonObject reply(const QJsonArray& data) { return QJsonObject{{"data", data}}; }

} // namespace records_cates_demo

void installRecordCatesDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("entity/getCates"), [svc](const DecodedRequest& r) {
        const int ecode = catesNumberOf(r.business.value("ecode"));
        if (ecode < 1 || ecode > 4)
            return Reply::code(1, QStringLiteral("参数错误"));
        return Reply::code(0, QString(),
                           records_cates_demo::reply(
                               records_cates_demo::categories(*svc, ecode, catesNumberOf(r.business.value("raceId")))));
    });
}

} // namespace fixture
