/*
 * Answers the demo's coin and classroom calls. A member's coin data is one JSON object, copied
 * from the shipped file's data the first time the member is looked up or earns something; from
 * then on awards change that copy under the community's lock and the coin detail reads it. The
 * shipped data has to be loaded before any member is used, since copies already made are not
 * refreshed. The articles are a constant table read without the lock, and an article's id is its
 * row plus 501, which the list, the detail and the push text all rely on.
 */
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <memory>

namespace fixture {

namespace {

const char* const kRaceWords[] = {"gou", "mao", "niao", "shuizu", "qita"};

struct Article {
    const char* title;
    const char* content;
    qint64 author;
    const char* name;
    QJsonValue sex; // missing when undefined
    const char* family;
    int agemonth;
};

const Article kArticles[classroom_demo::kArticleCount] = {
    {"狗狗夏天如何防暑", "天气热了[晴天]，遛狗请避开正午，随身带水。\n剃毛要适度，皮肤也怕晒哦[可爱]", 10086, "旺财", 1,
     "金毛", 26},
    {"猫咪为什么爱踩奶", "踩奶是小猫吃奶时留下的习惯[害羞]，说明它很放松、很信任你。", 10090, "小白", 2, "英短", 14},
    {"鹦鹉学说话的小窍门", "每天固定时间、重复简单的词[哈哈]，耐心最重要。", 10087, "豆豆", 1, "虎皮鹦鹉", 8},
    {"鱼缸换水的正确方法", "每次换三分之一，新水要先晾一两天[鲜花]。", 10088, "小黑", QJsonValue(), "孔雀鱼", 5},
    {"仓鼠的日常饮食", "瓜子不能多吃[骨头]，蔬菜要洗净晾干，水每天换。", 10089, "花卷", 0, "金丝熊", 3},
    {"幼犬第一次洗澡", "满三个月、打完疫苗再洗[害羞]。水温三十八度左右，洗完立刻吹干。\n"
     "准备：宠物专用沐浴露、两条大毛巾、防滑垫和吹风机。人用洗发水太刺激，会让狗狗皮肤发痒[哈哈]。\n"
     "步骤：先梳开打结的毛，再从背部往下打湿，避开耳朵和眼睛；沐浴露揉出泡沫后轻轻按摩，"
     "最后用清水冲干净，残留的泡沫最容易引起皮炎。\n"
     "吹干：先用毛巾吸走大部分水分，吹风机开低温，离开二十厘米以上，一边吹一边梳[晴天]。\n"
     "频率：室内犬两到三周一次就够了，洗得太勤反而破坏皮肤的油脂保护层。\n"
     "第一次洗澡后多给点零食奖励[骨头]，让它记住洗澡是件开心的事[可爱]。", 10086, "旺财", 1, "金毛", 26},
    {"猫砂怎么选", "豆腐砂好冲，膨润土砂结团快，按你家猫咪的习惯选[可爱]。", 10090, "小白", 2, "英短", 14},
    {"鸟儿换羽期护理", "换羽期多补充蛋白质，保持安静[晴天]。", 10087, "豆豆", 1, "虎皮鹦鹉", 8},
    {"乌龟冬眠要注意什么", "冬眠前两周停食，温度保持在五到十度[鲜花]。", 10088, "小黑", QJsonValue(), "巴西龟", 40},
    {"兔子为什么要吃草", "干草帮助磨牙和消化，每天都要不限量供应[哈哈]。", 10089, "花卷", 2, "垂耳兔", 11},
    {"狗狗分离焦虑", "出门前不要大张旗鼓地告别，回来也先冷静几分钟[可爱]。", 10086, "旺财", 1, "金毛", 26},
    {"给猫剪指甲", "只剪透明的尖端，避开粉色的血线[害羞]，一次剪几个就好。", 10090, "小白", 2, "英短", 14},
};

// The index is not checked here, so callers keep it within 0 to kArticleCount - 1. Row 7 gives id
// 508, picture pet2 (1 + 7 % 6) and a time seven days before row 0's.
QJsonObject articleObject(const QString& base, int index, bool detail)
{
    const Article& a = kArticles[index];
    const qint64 id = classroom_demo::kFirstArticle + index;
    const QString pic = QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(1 + index % 6);
    // Newest first: a day apart.
    const qint64 ctime = 1404172800000 - qint64(index) * 86400000;
    QJsonObject o{{"id", id}, {"pic", pic}, {"title", QString::fromUtf8(a.title)}, {"ctime", ctime}};
    // List rows end here with counts that grow with the row (row 2: 194 views, 6 comments); the
    // detail carries the author and the text instead.
    if (!detail) {
        o.insert("viewnum", 120 + index * 37);
        o.insert("commentnum", index * 3);
        return o;
    }
    QJsonObject author{{"id", a.author},
                       {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(1 + index % 6)},
                       {"name", QString::fromUtf8(a.name)},
                       {"familyName", QString::fromUtf8(a.family)},
                       {"agemonth", a.agemonth}};
    // A null value, as in the rows of author 10088, leaves the key out; a plain 0 is a value and
    // is sent.
    if (!a.sex.isNull())
        author.insert("sex", a.sex);
    o.insert("author", author);
    o.insert("content", QString::fromUtf8(a.content));
    return o;
}

} // namespace

// The caller holds the community's mutex and uses the reference only until the next insert, since
// adding another member may move the entries of the hash.
QJsonObject& Community::Coins::of(qint64 woId)
{
    auto it = members.find(woId);
    if (it == members.end())
        it = members.insert(woId, shipped);
    return *it;
}

void Community::Coins::raise(qint64 woId, const QString& kind)
{
    QJsonObject& data = of(woId);
    QJsonObject current = data.value(QStringLiteral("current")).toObject();
    QJsonObject item = current.value(kind).toObject();
    const int once = item.value(QStringLiteral("once")).toInt();
    const int limit = item.value(QStringLiteral("limit")).toInt();
    const int score = item.value(QStringLiteral("score")).toInt();
    // A kind without rules comes back as an empty object and earns nothing, as does one already at
    // its limit.
    if (item.isEmpty() || once <= 0 || score >= limit)
        return;
    // The last award is cut to fit: score 8, once 5 and limit 10 give 10, and the total grows by
    // 2, not 5.
    const int raised = qMin(score + once, limit);
    // The nested objects are copies, so the change is put back level by level, item into current
    // and current into data; leaving out a level would lose the new score.
    item.insert(QStringLiteral("score"), raised);
    current.insert(kind, item);
    data.insert(QStringLiteral("current"), current);
    data.insert(QStringLiteral("total"), data.value(QStringLiteral("total")).toInt() + raised - score);
}

void coins_demo::award(const FixtureService& service, qint64 woId, const QString& kind)
{
    if (woId <= 0)
        return;
    Community& c = Community::of(service);
    // The comment handlers already hold this mutex when they award; it is recursive, so taking it
    // again does not block.
    QMutexLocker lock(&c.mutex);
    c.coins.raise(woId, kind);
}

QString classroom_demo::classroomPushNote(qint64 msgId)
{
    // Message 90508 gives index 7, which names article 508 with the word "niao" (7 % 5 = 2).
    const qint64 index = msgId - kArticleMessageBase - kFirstArticle;
    if (index < 0 || index >= kArticleCount)
        return {};
    return QStringLiteral(R"({"mct":"knowledge","sct":"%1","iid":%2,"url":""})")
        .arg(QString::fromLatin1(kRaceWords[index % 5]))
        .arg(kFirstArticle + index);
}

void installCoinsDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    // Without a readable file the shipped data stays empty; members then start with an empty
    // object, in which raise finds no kind and changes nothing.
    QFile file(service.fixtureRoot() + QStringLiteral("/service/uscore/current.json"));
    if (file.open(QIODevice::ReadOnly))
        c->coins.shipped = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toObject();
    AccountsDemo* accounts = &AccountsDemo::of(service);

    service.setHandler(QStringLiteral("uscore/current"), [c, accounts](const DecodedRequest& r) {
        const qint64 woId = truncatedIdOf(r.business.value(QStringLiteral("woId")));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("参数错误"));
        // The lock covers just the copying. The steps after it edit the copy, so the profile's
        // name and icon reach the reply but are not stored with the member's coins.
        QJsonObject data;
        {
            QMutexLocker l(&c->mutex);
            data = c->coins.of(woId);
        }
        const QJsonObject profile = accounts->profile(woId);
        QJsonObject user = data.value(QStringLiteral("user")).toObject();
        // An absent or empty name or icon in the profile leaves the shipped one in place.
        for (const char* key : {"name", "icon"}) {
            const QString k = QString::fromLatin1(key);
            if (profile.value(k).isString() && !profile.value(k).toString().isEmpty())
                user.insert(k, profile.value(k));
        }
        data.insert(QStringLiteral("user"), user);
        return Reply::code(0, QString(), QJsonObject{{"data", data}});
    });

    // The member comes from the session, not from an id in the request. The answer is code 0 even
    // when nothing rises: no acting member, no kind, an unknown kind or a full score.
    service.setHandler(QStringLiteral("uscore/add"), [c, accounts](const DecodedRequest& r) {
        const qint64 woId = accounts->actingMember(r);
        const QString kind = r.business.value(QStringLiteral("type")).toString();
        if (woId > 0 && !kind.isEmpty()) {
            QMutexLocker l(&c->mutex);
            c->coins.raise(woId, kind);
        }
        return Reply::code(0, QStringLiteral("领取成功"));
    });

    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("article/getList"), [svc](const DecodedRequest& r) {
        // A start past the last article gives an empty list, still with code 0. Start 10 with num
        // 5 gives two articles, 511 and 512.
        const int start = qMax(0, intOf(r.business.value(QStringLiteral("start")), 0));
        const int num = qBound(0, intOf(r.business.value(QStringLiteral("num")), 5), 50);
        QJsonArray items;
        for (int i = start; i < classroom_demo::kArticleCount && items.size() < num; ++i)
            items.append(articleObject(svc->baseUrl(), i, false));
        return Reply::code(0, QString(), {{"data", QJsonObject{{"items", items}}}});
    });
    service.setHandler(QStringLiteral("article/detail"), [svc](const DecodedRequest& r) {
        // The index stays 64-bit until its range is checked, so a huge id cannot wrap into a valid
        // row when it is narrowed to int.
        const qint64 index =
            truncatedIdOf(r.business.value(QStringLiteral("articleId"))) - classroom_demo::kFirstArticle;
        if (index < 0 || index >= classroom_demo::kArticleCount)
            return Reply::code(1, QStringLiteral("文章不存在"));
        return Reply::code(0, QString(), {{"data", articleObject(svc->baseUrl(), int(index), true)}});
    });
}

} // namespace fixture
