#include "tools/fixture-service/demo/tv.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/tvcomments.h"
#include "tools/fixture-service/demo/wall.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace fixture {

namespace {

const qint64 kTvBaseTime = 1401580800000; // 2014-06-01 00:00 UTC

const char* const kTvNames[] = {"豆豆", "小黑", "花卷", "米粒", "团子", "阿福"};
const char* const kInfos[] = {
    "第一次学会握手[哈哈]，奖励了一块小饼干[骨头]",
    "追着自己的尾巴转了十圈[犯晕]",
    "",
    "下雨天只能在家里玩球[网球]",
    "洗澡的时候一直在唱歌[偷笑][偷笑]",
    "和隔壁的猫咪成了好朋友[桃心]",
    "趴在窗台上看了一下午的鸟",
    "新买的小床很喜欢[可爱]",
    "散步回来累得睡着了[睡觉]",
    "今天学会了坐下和等待，是不是很聪明？大家快来夸夸它[微笑]",
};

QJsonObject tvPraiser(const QString& base, qint64 id, int kind)
{
    return {{"pwoid", id}, {"woIconUrl", file(base, QStringLiteral("head%1.png").arg(1 + id % 6))},
            {"menttimes", kind == 1 ? 1 : 0}, {"dashingtimes", kind == 0 ? 1 : 0}, {"lovetimes", kind == 2 ? 1 : 0},
            {"createtime", kTvBaseTime + id}};
}

// The item object of a demo TV item, with at most `pnum` praisers; its
// comments are laid on by the feed from the item's comment list.
QJsonObject tvObject(const QString& base, int index, int pnum)
{
    const qint64 id = tv_demo::kFirstItem + index;
    // Row 0's author is 1002; rows 1 and 7 are of an author the demo members
    // follow, row 2's of one they do not.
    static constexpr qint64 kTvOwners[] = {1002, tv_demo::kFollowedAuthor, tv_demo::kUnfollowedAuthor, 1004, 1006, 1007};
    const qint64 owner = kTvOwners[index % 6];
    QJsonObject o{{"id", id},
                  {"woid", owner},
                  {"nickName", QString::fromUtf8(kTvNames[owner % 6])},
                  {"woIconUrl", file(base, QStringLiteral("head%1.png").arg(1 + owner % 6))},
                  {"sex", owner % 2},
                  {"agemonth", 5 + index * 4},
                  {"familyName", owner % 2 ? QStringLiteral("柯基") : QStringLiteral("英短")},
                  {"itemtype", "video"},
                  {"status", 0},
                  {"createtime", kTvBaseTime + index * 3600000},
                  {"path", file(base, QStringLiteral("pet%1.jpg").arg(1 + index % 6))},
                  {"smallpath", file(base, QStringLiteral("pet%1.jpg").arg(1 + index % 6))},
                  {"info", QString::fromUtf8(kInfos[index])},
                  {"sharetimes", index}};
    // Mostly 16:9; one 4:3 and one square.
    const int sizes[][2] = {{1280, 720}, {1280, 720}, {640, 640}, {640, 480}};
    o.insert("width", sizes[index % 4][0]);
    o.insert("height", sizes[index % 4][1]);
    o.insert("itemurl", id == tv_demo::kPlainIdItem ? QStringLiteral("tv%1").arg(id)
                                                    : QStringLiteral("http://videos.example/show/tv-%1").arg(id));
    QJsonArray plist;
    const int praisers = id == tv_demo::kManyPraisersItem ? 9 : id == tv_demo::kBareItem ? 0 : index % 4;
    // The counts are those of its praisers, each praising with one kind.
    int counts[3] = {0, 0, 0}; // 帅 0, 萌 1, 喜欢 2
    for (int i = 0; i < praisers; ++i) {
        ++counts[(i + index) % 3];
        if (i < pnum)
            plist << tvPraiser(base, 1002 + (i + index) % 8, (i + index) % 3);
    }
    o.insert("mengtimes", counts[1]);
    o.insert("dashingcount", counts[0]);
    o.insert("lovetimes", counts[2]);
    o.insert("plist", plist);
    return o;
}

QString clipDirectory()
{
#ifdef BOBOWO_FIXTURE_CLIP_DIR
    return QStringLiteral(BOBOWO_FIXTURE_CLIP_DIR);
#else
    return QString();
#endif
}

} // namespace

QJsonArray tv_demo::praisers(const QString& base, qint64 id)
{
    if (id < kFirstItem || id >= kFirstItem + kItemCount)
        return {};
    return tvObject(base, int(id - kFirstItem), 1000).value("plist").toArray();
}

void installTvDemo(FixtureService& service)
{
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/getGjDetailList"), [svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const int start = std::max(0, b.value("start").toVariant().toInt());
        const int num = std::clamp(b.value("num").toVariant().toInt(), 0, 50);
        const int pnum = b.contains("pnum") ? b.value("pnum").toVariant().toInt() : 6;
        const int cnum = b.contains("cnum") ? b.value("cnum").toVariant().toInt() : 6;
        const qint64 viewer = b.value("woId").toVariant().toLongLong();
        const QString type = b.value("itemtype").toString();
        QJsonArray images;
        if (type.isEmpty() || type == QLatin1String("video")) {
            for (int i = start; i < tv_demo::kItemCount && i < start + num; ++i) {
                QJsonObject obj = tvObject(svc->baseUrl(), i, pnum);
                // With what members did through the service.
                const qint64 id = obj.value("id").toInteger();
                const QJsonObject log = wall_demo::layOverPraises(*svc, id, viewer, obj);
                QJsonArray plist = obj.value("plist").toArray();
                while (plist.size() > pnum)
                    plist.removeLast();
                obj.insert("plist", plist);
                // The row previews and counts the comments its comment list
                // gives, so both show the same ones.
                const QJsonArray all = tv_demo::comments(*svc, id);
                QJsonArray clist;
                for (int k = 0; k < all.size() && k < cnum; ++k)
                    clist << all.at(k);
                obj.insert("clist", clist);
                obj.insert("commenttimes", all.size());
                QJsonObject element{{"obj", obj}};
                if (viewer > 0) {
                    const bool followed = followsMember(*svc, viewer, obj.value("woid").toInteger());
                    element.insert("isMyFriend", followed ? 1 : 0);
                    element.insert("picLog", log);
                }
                images << element;
            }
        }
        return Reply::code(0, QString(), {{"data", QJsonObject{{"images", images}}}});
    });
    service.setHandler(QStringLiteral("event/getTags"), [](const DecodedRequest& r) {
        static const char* const tags[] = {"萌宠夏日秀", "我家的吃货", "睡姿大赛", "宠物才艺", "第一次洗澡",
                                           "雨天的散步"};
        const int num = r.business.contains("num") ? r.business.value("num").toVariant().toInt() : 5;
        QJsonArray data;
        for (int i = 0; i < 6 && i < num; ++i)
            data << QJsonObject{{"id", 31 + i}, {"tag", QString::fromUtf8(tags[i])}};
        return Reply::code(0, QString(), {{"data", data}});
    });
    // The outside video site's stand-in: every video id plays the demo clip
    // made at build time. Installed after the wall's demo, this route is the
    // one that answers (the last route of a prefix wins). The playlist names
    // its segments relatively, so they are asked for under this route too.
    service.setRawHandler(QStringLiteral("/player/getRealM3U8/"), [](const HttpRequest& r) {
        const QString id = r.path.section(QLatin1Char('/'), 4, 4);
        if (id.isEmpty())
            return Reply::httpStatus(404, "no such video");
        const QString dir = clipDirectory();
        const QString name = r.path.section(QLatin1Char('/'), -1);
        static const QRegularExpression segment(QStringLiteral("^tv[0-9]+\\.ts$"));
        if (segment.match(name).hasMatch()) {
            QFile ts(dir + QLatin1Char('/') + name);
            if (!dir.isEmpty() && ts.open(QIODevice::ReadOnly))
                return Reply::raw(ts.readAll(), "video/mp2t");
            return Reply::httpStatus(404, "no such segment");
        }
        QFile playlist(dir + QStringLiteral("/tv.m3u8"));
        if (!dir.isEmpty() && playlist.open(QIODevice::ReadOnly))
            return Reply::raw(playlist.readAll(), "application/vnd.apple.mpegurl");
        return Reply::raw("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-ENDLIST\n",
                          "application/vnd.apple.mpegurl");
    });
}

} // namespace fixture
