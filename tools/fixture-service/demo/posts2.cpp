/*
 * Answers "group/getOne" for three expert groups by reworking replies of the groups demo. The
 * handler looks the requested id up in a fixed table, and an id outside it gets the groups demo's
 * answer unchanged. For a listed group it asks the groups demo twice: once for the group itself,
 * and once for kExpertGroup, whose first expert is the template that the table row then
 * overwrites.
 */
#include "tools/fixture-service/demo/posts2.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fixture {

using namespace posts2_demo;

namespace {

struct ExpertGroup {
    qint64 id;
    qint64 expert;
    QString title;
    QString name;
    QString position;
    QString intro; // null: the group lists no expert
};

const QList<ExpertGroup>& expertGroups()
{
    // Built once, on the first call, and kept from then on, so the handler may hold a pointer to a
    // row after its search loop.
    static const QList<ExpertGroup> groups{
        {kTrainerGroup, kTrainer, QStringLiteral("啵啵训练师"), QStringLiteral("李教练"), QStringLiteral("训犬师"),
         QStringLiteral("十年训犬经验。")},
        {kStylistGroup, kStylist, QStringLiteral("啵啵造型师"), QStringLiteral("陈老师"), QStringLiteral("美容师"),
         QStringLiteral("从事宠物美容工作八年，擅长泰迪、比熊、博美等犬种的造型设计，也做猫咪的洗护和修剪。"
                        "曾在多家宠物店担任美容主管，带过几十名学员。狗狗换季掉毛、打结、皮肤敏感，"
                        "都可以在这里问我，我会尽快回答大家的问题。")},
        {kDietitianGroup, kDietitian, QStringLiteral("啵啵营养师"), QString(), QString(), QString()},
    };
    return groups;
}

} // namespace

void installPosts2Demo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("group/getOne"), [svc](const DecodedRequest& r) {
        const qint64 id = truncatedIdOf(r.business.value("groupId"));
        const ExpertGroup* found = nullptr;
        for (const ExpertGroup& g : expertGroups())
            if (g.id == id)
                found = &g;
        if (!found)
            return groups_demo::answer(*svc, r);
        // The group as the groups demo holds it, with this group's expert.
        const Reply base = groups_demo::answer(*svc, r);
        QJsonObject reply = QJsonDocument::fromJson(base.body).object();
        QJsonObject data = reply.value("data").toObject();
        // A reply without data goes out as it came instead of gaining an expert list.
        if (data.isEmpty())
            return base;
        // Working on a copy leaves the caller's request alone; only the group id differs in the
        // second question.
        DecodedRequest doctor = r;
        doctor.business.insert("groupId", groups_demo::kExpertGroup);
        const QJsonObject doctorData =
            QJsonDocument::fromJson(groups_demo::answer(*svc, doctor).body).object().value("data").toObject();
        QJsonArray experts;
        // The dietitian's row has a null introduction, so its array stays empty and still replaces
        // whatever list the base reply had.
        if (!found->intro.isNull()) {
            QJsonObject expert = doctorData.value("experts").toArray().first().toObject();
            expert.insert("id", found->expert);
            expert.insert("groupid", found->id);
            expert.insert("name", found->name);
            // The id picks one of six pictures: 7002 % 6 is 0 and gives head1.png, 7003 gives
            // head2.png.
            expert.insert("icon", file(svc->baseUrl(), QStringLiteral("head%1.png").arg(1 + found->expert % 6)));
            expert.insert("jobinfo", QJsonObject{{"id", found->expert},
                                                 {"woid", found->expert},
                                                 {"name", found->position},
                                                 {"company", QStringLiteral("啵啵宠物学院")},
                                                 {"intro", found->intro}});
            experts << expert;
        }
        data.insert("experts", experts);
        reply.insert("data", data);
        return Reply::json(reply);
    });
}

} // namespace fixture
