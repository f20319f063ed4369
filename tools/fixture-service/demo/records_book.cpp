/*
 * Serves the medical book: a summary with counts, a paged record list and single records by id.
 * Records are not stored here but rebuilt on each request from member and number, with published
 * ones converted from the publishing demo. recordsOf feeds the summary and the list, while
 * recordById works backwards from an id, so its arithmetic must stay in step with caseRecordId and
 * timemachine_demo::recordId. Both leave out ids that the publishing demo reports as removed.
 */
#include "tools/fixture-service/demo/records_book.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/timemachine.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace fixture {

using namespace records_book_demo;

namespace {

// Records past the timeline's own are numbered from here: member × 100 + n.
constexpr qint64 kCaseRecordBase = 900000000LL;

QString demoFile(const FixtureService& svc, int n)
{
    // Cycles through six pictures: n = 5 gives pet6.jpg, n = 6 gives pet1.jpg.
    return svc.baseUrl() + QStringLiteral("/files/demo/pet%1.jpg").arg((n % 6) + 1);
}

QJsonObject picture(const QString& path, const char* type, int width, int height, int status, const QString& itemurl)
{
    QJsonObject p{{"path", path}, {"smallpath", path}, {"itemtype", type},
                  {"width", width}, {"height", height}, {"status", status}};
    // The key is left out for plain pictures rather than sent empty.
    if (!itemurl.isEmpty())
        p.insert("itemurl", itemurl);
    return p;
}

// Common shape of the book's records. haspic and itemtype are derived from the picture list, so
// they cannot disagree with it; the first picture decides the type.
QJsonObject record(qint64 id, qint64 owner, int ecode, const QString& title, const QString& content, qint64 time,
                   const QJsonArray& pics)
{
    return QJsonObject{{"id", id},
                       {"createrid", owner},
                       {"ecode", ecode},
                       {"title", title},
                       {"content", content},
                       {"realtime", time - 2 * kHourMs},
                       {"ctime", time},
                       {"haspic", pics.isEmpty() ? 0 : 1},
                       {"itemtype", pics.isEmpty() ? QString() : pics.first().toObject().value("itemtype").toString()},
                       {"status", 0},
                       {"viewnum", 3},
                       {"pics", pics}};
}

// The timeline's records of a member (n 1 to 6), as its rows name them.
QJsonObject timelineRecord(const FixtureService& svc, qint64 owner, int n)
{
    struct Row {
        int ecode;
        const char* title;
    };
    static const Row rows[] = {{1, "感冒"}, {2, "驱虫药"}, {3, "狂犬疫苗"}, {4, "我的生日"}, {4, "办养犬登记证"},
                               {4, "第一次洗澡"}};
    // n must be 1 to 6, as nothing here checks it; both callers test the range first.
    const Row& row = rows[n - 1];
    QJsonArray pics;
    if (n == kPictureRecord)
        pics.append(picture(demoFile(svc, n), "pic", 640, 480, 0, QString()));
    else if (n == kReviewVideoRecord)
        pics.append(picture(demoFile(svc, n), "video", 640, 480, 4, QStringLiteral("iqiyi:") + wall_demo::kCloudVideoFileId));
    else if (n == kPortraitVideoRecord)
        pics.append(picture(demoFile(svc, n), "video", kPortraitWidth, kPortraitHeight, 0,
                            QStringLiteral("iqiyi:") + kLateVideoFileId));
    // A higher n is older: record 1 lies two days and one hour before kNewestTime, record 3 two
    // days and three hours.
    return record(timemachine_demo::recordId(owner, n), owner, row.ecode, QString::fromUtf8(row.title),
                  QStringLiteral("记录一下"), timemachine_demo::kNewestTime - n * kHourMs - 2 * kDayMs, pics);
}

// Record n of a member's case book.
QJsonObject caseRecord(const FixtureService& svc, qint64 owner, int n)
{
    // The first three are the timeline's own records under the same ids, so deleting one removes
    // it from the book as well.
    if (n <= 3)
        return timelineRecord(svc, owner, n);
    QJsonArray pics;
    if (n > kBareRecord && n % 2 == 1)
        pics.append(picture(demoFile(svc, n), "pic", 640, 480, 0, QString()));
    static const char* const titles[] = {"感冒", "驱虫药", "狂犬疫苗"};
    // Cycles through kinds 1 to 3, which also keeps the title index in range: n = 4 gives kind 2
    // and the second title.
    const int ecode = n % 3 + 1;
    // Record 4 lies six days before kNewestTime and each later one a day further back, so the
    // order of the first three continues.
    return record(caseRecordId(owner, n), owner, ecode,
                  QStringLiteral("%1 第%2次").arg(QString::fromUtf8(titles[ecode - 1])).arg(n),
                  QStringLiteral("第%1条病历，按时复查。").arg(n), timemachine_demo::kNewestTime - (n + 2) * kDayMs,
                  pics);
}

// A record published through the publishing handlers.
QJsonObject newRecord(const FixtureService& svc, const publish_demo::NewRecord& r)
{
    const QJsonObject& b = r.sent;
    const QString type = b.value("itemtype").toString();
    QJsonArray pics;
    // The remainder is taken before narrowing to int, so a large id cannot overflow. Id 8 gives 2
    // and then pet3.jpg, the picture number the timeline shows for that record.
    if (!type.isEmpty())
        pics.append(picture(demoFile(svc, int(r.id % 6)), type == QLatin1String("video") ? "video" : "pic",
                            intOf(b.value("width"), 640), intOf(b.value("height"), 480), 0,
                            b.value("itemurl").toString()));
    // A missing or non-numeric time reads as 0 and is replaced by kNewestTime.
    const qint64 time = qint64(b.value("realtime").toDouble());
    QJsonObject o = record(r.id, r.owner, intOf(b.value("ecode"), 0), b.value("title").toString(),
                           b.value("info").toString(), time > 0 ? time : timemachine_demo::kNewestTime, pics);
    o.insert("cateid", b.value("cateId"));
    return o;
}

// A member's health records (wire kinds 1 to 3), newest first.
QJsonArray recordsOf(const FixtureService& svc, qint64 owner)
{
    QJsonArray list;
    if (owner <= 0 || owner == kNoRecordsMember)
        return list;
    // Published records come first, already newest first. Their kind is whatever the request sent,
    // so those outside 1 to 3 are filtered out here.
    for (const auto& added : publish_demo::newRecords(svc, owner)) {
        const QJsonObject o = newRecord(svc, added);
        const int ecode = o.value("ecode").toInt();
        if (ecode >= 1 && ecode <= 3)
            list.append(o);
    }
    for (int n = 1; n <= kRecordCount; ++n) {
        const QJsonObject o = caseRecord(svc, owner, n);
        // Numbers are not reassigned after a deletion: the record is skipped and the others keep
        // their ids.
        if (!publish_demo::removed(svc, false, truncatedIdOf(o.value("id"))))
            list.append(o);
    }
    return list;
}

// Any record the community knows, by id.
std::optional<QJsonObject> recordById(const FixtureService& svc, qint64 id)
{
    // Tested before any lookup, since the rebuilt records below would otherwise still be found
    // after deletion.
    if (id <= 0 || publish_demo::removed(svc, false, id))
        return std::nullopt;
    // Owner 0 searches the published records of all members, because the id alone does not name
    // one.
    for (const auto& added : publish_demo::newRecords(svc, 0))
        if (added.id == id)
            return newRecord(svc, added);
    // Undoes caseRecordId: 900100104 minus the base is 100104, which gives member 1001 and record
    // 4. Numbers up to 3 are rejected because those records go by their timeline ids.
    if (id > kCaseRecordBase) {
        const qint64 owner = (id - kCaseRecordBase) / 100;
        const int n = int((id - kCaseRecordBase) % 100);
        if (owner == kNoRecordsMember || n <= 3 || n > kRecordCount)
            return std::nullopt;
        return caseRecord(svc, owner, n);
    }
    // A timeline id is read as member × 100 + 50 + n: 100153 gives member 1001 and n = 3. Any
    // other remainder falls outside 1 to 6 and finds nothing.
    const qint64 owner = id / 100;
    const int n = int(id % 100) - 50;
    if (owner > 0 && n >= 1 && n <= 6 && owner != timemachine_demo::kSinglePointMember)
        return timelineRecord(svc, owner, n);
    return std::nullopt;
}

} // namespace

qint64 records_book_demo::caseRecordId(qint64 member, int n)
{
    // n takes two decimal digits, so it must stay below 100 or it would run into the member's
    // part.
    return n <= 3 ? timemachine_demo::recordId(member, n) : kCaseRecordBase + member * 100 + n;
}

void installRecordsBookDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("entity/medicalBook"), [svc](const DecodedRequest& r) {
        const qint64 owner = truncatedIdOf(r.business.value("woId"));
        if (owner <= 0)
            return Reply::code(1, QStringLiteral("用户不存在"));
        int counts[4] = {0, 0, 0, 0};
        // recordsOf yields only kinds 1 to 3, so slot 0 stays at zero; qBound keeps the index
        // inside the array.
        for (const QJsonValue& v : recordsOf(*svc, owner))
            ++counts[qBound(0, v.toObject().value("ecode").toInt(), 3)];
        const QJsonObject m = socialDemoMember(*svc, owner, 0);
        const QJsonObject data{{"woid", owner},
                               {"woname", m.isEmpty() ? QStringLiteral("啵友%1").arg(owner) : m.value("name").toString()},
                               {"name", m.isEmpty() ? QStringLiteral("旺财") : m.value("name").toString()},
                               {"sex", m.isEmpty() ? 0 : m.value("sex").toInt()},
                               {"birthday", timemachine_demo::kNewestTime - 400 * kDayMs},
                               {"ctime", timemachine_demo::kNewestTime - 60 * kDayMs},
                               {"racename", QStringLiteral("狗狗")},
                               {"familyname", m.isEmpty() ? QStringLiteral("金毛") : m.value("family").toString()},
                               {"agemonth", m.isEmpty() ? 13 : m.value("agemonth").toInt()},
                               {"jibingnum", counts[1]},
                               {"yongyaonum", counts[2]},
                               {"yimiaonum", counts[3]}};
        return Reply::code(0, QString(), QJsonObject{{"data", data}});
    });
    service.setHandler(QStringLiteral("entity/getMedicalRecords"), [svc](const DecodedRequest& r) {
        const qint64 owner = truncatedIdOf(r.business.value("woId"));
        if (owner <= 0)
            return Reply::code(1, QStringLiteral("用户不存在"));
        const QJsonArray all = recordsOf(*svc, owner);
        // Negative values count as 0, and a start past the end gives an empty page. totalNum is
        // the size of the whole list, not of the page.
        const int start = qMax(0, intOf(r.business.value("start"), 0));
        const int num = qMax(0, intOf(r.business.value("num"), 10));
        QJsonArray page;
        for (int i = start; i < all.size() && page.size() < num; ++i)
            page.append(all.at(i));
        return Reply::code(0, QString(),
                           QJsonObject{{"data", QJsonObject{{"list", page}, {"totalNum", int(all.size())}}}});
    });
    service.setHandler(QStringLiteral("entity/getEntity"), [svc](const DecodedRequest& r) {
        // The lookup needs no member, so kinds that the list leaves out, such as timeline records
        // 4 to 6, can be fetched here too.
        const auto found = recordById(*svc, truncatedIdOf(r.business.value("entityId")));
        if (!found)
            return Reply::code(1, QStringLiteral("记录不存在"));
        return Reply::code(0, QString(), QJsonObject{{"data", *found}});
    });
}

} // namespace fixture
