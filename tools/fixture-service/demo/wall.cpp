/*
 * Builds the wall's demo items in code and answers the requests that show and praise them.
 * itemObject makes an item from its id and the base address, the same each time, while
 * publishedItem makes one from what a member sent; item() tries the published ones first. What is
 * given through the service is kept apart, the praises in Community under its mutex, and layOver
 * adds it to a freshly built object, so the base items never change. An empty object stands for an
 * unknown id. installWallDemo writes the images and registers the handlers, whose captured
 * pointers must stay valid as long as they do.
 */
#include "tools/fixture-service/demo/wall.h"

#include "resources/tools/GifWriter.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/comments.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPainter>
#include <memory>
#include <utility>

namespace fixture {

namespace {

using namespace wall_demo;


const qint64 kBaseTime = 1401580800000; // 2014-06-01 00:00 UTC


// The kind picks the one counter set to 1: 1 is menttimes, 0 is dashingtimes, 2 is lovetimes.
// layOver and countedPraisers use the same numbers for the item's totals, so the three must change
// together.
QJsonObject praiser(const QString& base, qint64 id, int head, int kind)
{
    return {{"pwoid", id}, {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(head)},
            {"menttimes", kind == 1 ? 1 : 0}, {"dashingtimes", kind == 0 ? 1 : 0}, {"lovetimes", kind == 2 ? 1 : 0},
            {"createtime", kBaseTime + id}};
}

// A replyTo of 0 means a comment of its own, and replyName is then ignored. For a reply "pcmid" is
// just the mark 1, not the id of the comment answered; "oriWoId" and "oriNickName" tell who is
// answered.
QJsonObject comment(const QString& base, qint64 id, qint64 who, const QString& name, const QString& text,
                    qint64 replyTo = 0, const QString& replyName = QString())
{
    QJsonObject c{{"id", id}, {"cwoid", who}, {"nickName", name}, {"content", text},
                  {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(1 + who % 6)},
                  {"createtime", kBaseTime + id * 60000}, {"pcmid", replyTo ? 1 : 0}, {"picid", 0}};
    if (replyTo) {
        c.insert("oriNickName", replyName);
        c.insert("oriWoId", replyTo);
    }
    return c;
}

QJsonObject owner(qint64 woid, const QString& name, int head)
{
    Q_UNUSED(head);
    return {{"woid", woid}, {"nickName", name}, {"sex", woid % 2}, {"agemonth", 14 + woid % 20},
            {"familyName", woid % 2 ? QStringLiteral("柯基") : QStringLiteral("英短")}, {"cityName", QStringLiteral("北京")}};
}

// A generated grid item: every sixth a video, every fifth a GIF, else a
// picture; every fourth carries an event badge; a few are under review.
QJsonObject generatedItem(const QString& base, qint64 id)
{
    // The place in the grid drives every varying field below, so an item comes out the same
    // however often it is built.
    const qint64 n = id - kGridFirst;
    if (n < 0 || n >= kGridCount)
        return {};
    static const char* const names[] = {"豆豆", "小黑", "花卷", "米粒", "团子", "阿福", "可乐", "布丁"};
    static const char* const texts[] = {"晒太阳[晴天]", "新玩具[哈哈]", "洗澡啦[害羞]", "等开饭[骨头]",
                                        "出门遛弯", "睡懒觉[可爱]", "今天很乖[鲜花]"};
    static const int views[] = {12, 9999, 10000, 19999, 25900, 356, 87, 1204};
    auto file = [&base](const QString& name) { return base + QStringLiteral("/files/demo/") + name; };
    // The member id and the name both go by n % 8, so an author keeps one name on all his items: n
    // = 3 and n = 11 are both member 1005.
    const qint64 woid = 1002 + n % 8;
    QJsonObject o = owner(woid, QString::fromUtf8(names[n % 8]), 1 + n % 6);
    const bool video = n % 6 == 5;
    // Video wins where both rules match: n = 29 has 29 % 6 = 5 and 29 % 5 = 4, and is a video.
    const bool gif = !video && n % 5 == 4;
    o.insert("itemtype", video ? "video" : gif ? "gif" : "pic");
    o.insert("width", 640);
    o.insert("height", video ? 360 : 640);
    const QString picture = file(QStringLiteral("pet%1.jpg").arg(1 + n % 6));
    // Only "path" carries the animation; "smallpath" stays a still picture for a GIF too, and for
    // a video both are its still.
    o.insert("path", gif ? base + kGifPath : picture);
    o.insert("smallpath", picture);
    if (video)
        o.insert("itemurl", QStringLiteral("iqiyi:") + kCloudVideoFileId);
    o.insert("info", QString::fromUtf8(texts[n % 7]));
    o.insert("viewnum", views[n % 8]);
    // These counts are also what countedPraisers turns into praiser rows. At most 6 + 3 + 4 = 13
    // are asked for, well below its limit of 60.
    o.insert("mengtimes", int(n % 7));
    o.insert("dashingcount", int(n % 4));
    o.insert("lovetimes", int(n % 5));
    o.insert("sharetimes", int(n % 3));
    o.insert("commenttimes", 0);
    if (n % 4 == 1)
        o.insert("event", QJsonObject{{"id", 31}, {"tag", QStringLiteral("萌宠夏日秀")}, {"icon", file("event31.png")},
                                      {"wapurl", QStringLiteral("/wap/event.html?id=31")}});
    o.insert("id", id);
    o.insert("woIconUrl", file(QStringLiteral("head%1.png").arg(1 + n % 6)));
    // Ten items share a day and each lies n seconds into it: n = 25 is two days and 25 seconds
    // after the base time. A higher id is thus always the later item.
    o.insert("createtime", kBaseTime + 86400000LL * (n / 10) + n * 1000);
    // Under review: 4 for a video being transcoded, 5 for any item held back.
    o.insert("status", n % 23 == 22 ? 5 : (video && n % 29 == 11) ? 4 : 0);
    return o;
}

// The item object of an id, or an empty object for an unknown id.
QJsonObject itemObject(const QString& base, qint64 id)
{
    auto file = [&base](const QString& name) { return base + QStringLiteral("/files/demo/") + name; };
    QJsonObject o;
    switch (id) {
    case kPictureItem: {
        o = owner(kOwner, QStringLiteral("豆豆"), 2);
        o.insert("itemtype", "pic");
        o.insert("width", 640);
        o.insert("height", 640);
        o.insert("path", file("pet2.jpg"));
        o.insert("smallpath", file("pet2.jpg"));
        o.insert("info", QStringLiteral("今天第一次去草地上打滚[哈哈]，晒太阳真舒服[晴天]"));
        // As many of each kind as its praisers give.
        o.insert("mengtimes", 3);
        o.insert("dashingcount", 2);
        o.insert("lovetimes", 2);
        o.insert("sharetimes", 2);
        o.insert("commenttimes", 3);
        o.insert("event", QJsonObject{{"id", 31}, {"tag", QStringLiteral("萌宠夏日秀")}, {"icon", file("event31.png")},
                                      {"wapurl", QStringLiteral("/wap/event.html?id=31")}});
        QJsonArray plist;
        // Kind 1 comes from 1003, 1006 and 1009, kind 0 from 1004 and 1007, kind 2 from 1005 and
        // 1008, which makes the 3, 2 and 2 above. Adding a praiser here means raising the matching
        // counter, since layOver takes this list as it is and does not recount it.
        plist << praiser(base, 1003, 3, 1) << praiser(base, 1004, 4, 0) << praiser(base, 1005, 5, 2)
              << praiser(base, 1006, 6, 1) << praiser(base, 1007, 1, 0) << praiser(base, 1008, 3, 2)
              << praiser(base, 1009, 4, 1);
        o.insert("plist", plist);
        QJsonArray clist;
        clist << comment(base, 1, 1003, QStringLiteral("小黑"), QStringLiteral("好可爱[可爱][桃心]"))
              << comment(base, 2, 1002, QStringLiteral("豆豆"), QStringLiteral("谢谢夸奖[害羞]"), 1003,
                         QStringLiteral("小黑"))
              << comment(base, 3, 1004, QStringLiteral("一只名字特别特别长的猫咪"),
                         QStringLiteral("草地上有没有小虫子呀？我家的每次去都要追半天，回来一身草[偷笑]"));
        o.insert("clist", clist);
        break;
    }
    case kGifItem:
        o = owner(1003, QStringLiteral("小黑"), 3);
        o.insert("itemtype", "gif");
        o.insert("width", 320);
        o.insert("height", 240);
        o.insert("path", base + kGifPath);
        o.insert("smallpath", file("pet3.jpg"));
        o.insert("info", QStringLiteral("转圈圈[犯晕]"));
        o.insert("mengtimes", 1);
        o.insert("plist", QJsonArray{praiser(base, 1002, 2, 1)});
        break;
    case kCloudVideoItem:
        o = owner(1004, QStringLiteral("花卷"), 4);
        o.insert("itemtype", "video");
        o.insert("width", 640);
        o.insert("height", 1136);
        o.insert("itemurl", QStringLiteral("iqiyi:") + kCloudVideoFileId);
        o.insert("path", file("pet4.jpg"));
        o.insert("smallpath", file("pet4.jpg"));
        o.insert("info", QStringLiteral("接飞盘[网球]"));
        o.insert("lovetimes", 2);
        o.insert("plist", QJsonArray{praiser(base, 1002, 2, 2), praiser(base, 1003, 3, 2)});
        o.insert("commenttimes", 1);
        o.insert("clist", QJsonArray{comment(base, 11, 1005, QStringLiteral("米粒"), QStringLiteral("好快！"))});
        break;
    case kOutsideVideoItem:
        o = owner(1005, QStringLiteral("米粒"), 5);
        o.insert("itemtype", "video");
        o.insert("width", 1920);
        o.insert("height", 1080);
        o.insert("itemurl", QStringLiteral("http://videos.example/show/") + kOutsideVideoId);
        o.insert("path", file("pet5.jpg"));
        o.insert("smallpath", file("pet5.jpg"));
        break;
    case kManyCommentsItem: {
        o = owner(1006, QStringLiteral("团子"), 6);
        o.insert("itemtype", "pic");
        o.insert("width", 640);
        o.insert("height", 640);
        o.insert("path", file("pet6.jpg"));
        o.insert("smallpath", file("pet6.jpg"));
        o.insert("info", QStringLiteral("大家来评论[微笑]"));
        o.insert("commenttimes", 200);
        QJsonArray clist;
        static const char* const words[] = {"[哈哈]", "[可爱]", "[鲜花]", "[骨头]", "[桃心]"};
        // Texts grow in a cycle of five, and every fourth row is a reply to 1003. Row i = 7 has 7
        // % 5 = 2, so three words, and 7 % 4 = 3 makes it a reply. The ids run from 100 to 299,
        // clear of the 1 to 3 and 11 used by the other items' comments.
        for (int i = 0; i < 200; ++i) {
            QString text = QStringLiteral("第%1条评论").arg(i + 1);
            for (int k = 0; k <= i % 5; ++k)
                text += QString::fromUtf8(words[(i + k) % 5]) + QStringLiteral("好");
            clist << comment(base, 100 + i, 1002 + i % 5, QStringLiteral("啵友%1").arg(i % 7), text,
                             i % 4 == 3 ? 1003 : 0, QStringLiteral("小黑"));
        }
        o.insert("clist", clist);
        break;
    }
    case kBareItem:
        o = owner(1007, QStringLiteral("阿福"), 1);
        o.insert("itemtype", "pic");
        o.insert("width", 640);
        o.insert("height", 480);
        o.insert("path", file("pet1.jpg"));
        o.insert("smallpath", file("pet1.jpg"));
        break;
    default:
        // Returns at once, as a generated item already has its own id, icon, time and status, and
        // the lines after the switch would write over them. It also keeps an unknown id's object
        // empty; a field added to it would make the id look known.
        return generatedItem(base, id);
    }
    o.insert("id", id);
    o.insert("woIconUrl", file(QStringLiteral("head%1.png").arg(1 + id % 6)));
    o.insert("createtime", kBaseTime + id * 1000);
    o.insert("status", 0);
    return o;
}

// The praises and shares given through the service laid over an item; the
// viewer's own praise log (empty for nobody).
QJsonObject layOver(const FixtureService& svc, qint64 id, qint64 viewer, QJsonObject& obj)
{
    // The mutex stays locked to the end of the function, and servicePraisers below locks it again
    // on the same thread, so it has to be a mutex that allows this.
    const Community& state = Community::of(svc);
    QMutexLocker lock(&state.mutex);
    // A member who is looking gets the own praise log, all 0 until praised.
    QJsonObject log;
    if (viewer > 0)
        log = {{"meng", 0}, {"dashing", 0}, {"love", 0}};
    // The catalogue's items name as many praisers as they count.
    const QJsonArray plist = obj.contains("plist") || id < kGridFirst || id >= kGridFirst + kGridCount
                                 ? obj.value("plist").toArray()
                                 : wall_demo::countedPraisers(svc.baseUrl(), obj);
    // The praiser list is taken before this loop raises the counters. Otherwise countedPraisers
    // would also make up a row for each praise given through the service: with "mengtimes" 2 and
    // one such praise, the list has 2 + 1 = 3 rows and the counter ends at 3. A counter the item
    // lacks reads as 0.
    for (const auto& [member, kind] : state.wall.praises.value(id)) {
        const char* counter = kind == QLatin1String("1") ? "mengtimes" : kind == QLatin1String("0") ? "dashingcount" : "lovetimes";
        obj.insert(counter, obj.value(counter).toInt() + 1);
        if (member == viewer)
            log.insert(kind == QLatin1String("1") ? "meng" : kind == QLatin1String("0") ? "dashing" : "love", 1);
    }
    // Praises given through the service come first, the item's own after them. An item with
    // neither gets no "plist" at all rather than an empty one.
    QJsonArray given = wall_demo::servicePraisers(svc, id);
    for (const QJsonValue& p : plist)
        given.append(p);
    if (!given.isEmpty())
        obj.insert("plist", given);
    if (const int shared = publish_demo::shares(svc, false, id))
        obj.insert("sharetimes", obj.value("sharetimes").toInt() + shared);
    return log;
}

// The item with the praises given through the service laid over it.
QJsonObject detailReply(FixtureService& svc, qint64 id, qint64 viewer)
{
    QJsonObject obj = item(svc, id);
    // The empty reply is how pic/getPicByid learns that the id is unknown, so it must be returned
    // before any field is put in.
    if (obj.isEmpty())
        return {};
    // The follow flag is the viewer's follow of the author.
    const bool followed = followsMember(svc, viewer, idOf(obj.value("woid")));
    QJsonObject reply{{"bstatus", QJsonObject{{"code", 0}, {"desc", ""}}}, {"isMyFriend", followed ? 1 : 0}};
    // Changes obj in place, so it must run before obj is put into the reply, which takes a copy.
    // The log goes out only for a viewer above 0.
    const QJsonObject log = layOver(svc, id, viewer, obj);
    if (viewer > 0)
        reply.insert("picLog", log);
    reply.insert("obj", obj);
    return reply;
}

void drawDemoFiles(const QString& dir)
{
    writeDemoFileOnce(dir + QStringLiteral("/demo/event31.png"), [](const QString& file) {
        // 110 x 54 pixels: 55 x 27 points on the phone.
        QImage img(110, 54, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xA2, 0x2B));
        p.drawRoundedRect(QRectF(2, 6, 100, 44), 10, 10);
        // Text is drawn with the pen, so the "no pen" used for the badge's shape has to be
        // replaced or the words would not show.
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(2, 6, 100, 44), Qt::AlignCenter, QStringLiteral("夏日秀"));
        // Painting is ended before the image is saved, so no painter is still at work on it.
        p.end();
        return img.save(file, "PNG");
    });
    writeDemoFileOnce(dir + QStringLiteral("/demo/dance.gif"), [](const QString& file) {
        std::vector<QImage> frames;
        std::vector<int> delays;
        for (int i = 0; i < 8; ++i) {
            QImage frame(160, 120, QImage::Format_ARGB32);
            frame.fill(QColor(0xBF, 0xE3, 0xF2));
            QPainter p(&frame);
            p.setRenderHint(QPainter::Antialiasing);
            // The origin is moved to the middle of the 160 x 120 frame before turning, so the
            // figure spins in place. Eight steps of 45 degrees run from 0 to 315, and the next
            // would be frame 0 again, which closes the loop. The round body looks alike in each
            // frame; only the eyes show the turn.
            p.translate(80, 60);
            p.rotate(45.0 * i);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xE8, 0xB3, 0x6A));
            p.drawEllipse(QRectF(-30, -30, 60, 60));
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(-14, -10, 8, 8));
            p.drawEllipse(QRectF(6, -10, 8, 8));
            p.end();
            frames.push_back(frame);
            delays.push_back(10);
        }
        return bobowo_art::writeGif(file, frames, delays);
    });
}

} // namespace

namespace wall_demo {

// Gives the demo's own item as built, without published items and without the praises, shares or
// comments given through the service.
QJsonObject demoItem(const QString& base, qint64 id)
{
    return itemObject(base, id);
}

// The offset counts items of the wanted types, not grid places: for "video" with offset 1 and
// count 2, places 5, 11 and 17 match, 5 is skipped, and 11 and 17 are given as far as the grid
// reaches. An empty type list takes every type, and a count of 0 or less gives nothing. The status
// is not looked at, so items under review are listed too.
QJsonArray gridItems(const QString& base, const QString& itemtypes, int offset, int count)
{
    const QStringList kinds = itemtypes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QJsonArray out;
    int seen = 0;
    for (qint64 id = kGridFirst; id < kGridFirst + kGridCount && out.size() < count; ++id) {
        const QJsonObject item = generatedItem(base, id);
        if (!kinds.isEmpty() && !kinds.contains(item.value("itemtype").toString()))
            continue;
        if (seen++ >= offset)
            out.append(item);
    }
    return out;
}

// TV ids are known by their range alone, so a true answer does not promise that demoItem has an
// object for the id.
bool knownItem(const QString& base, qint64 id)
{
    return (id >= kTvFirst && id <= kTvLast) || !itemObject(base, id).isEmpty();
}

static QJsonObject publishedItem(FixtureService& service, const publish_demo::NewItem& item)
{
    const QString base = service.baseUrl();
    const QJsonObject& sent = item.sent;
    // The member as the own profile shows him.
    const QJsonObject profile = AccountsDemo::of(service).profile(item.owner);
    const bool video = sent.value("itemtype").toString() == QLatin1String("video");
    // Without a stored picture the id picks one of the six demo pictures: 1 + id % 6 lies between
    // 1 and 6.
    const QString picture = item.path.isEmpty() ? file(base, QStringLiteral("pet%1.jpg").arg(1 + item.id % 6))
                                                : base + item.path;
    const QString icon = profile.value("icon").toString();
    // Any type but "video" is given as "pic", and a width or height below 1 becomes 1. The
    // counters start at 0 because this object holds only what was sent; layOver adds the praises
    // and shares afterwards. An icon path starting with "/" gets the base address in front, any
    // other is kept as it is.
    QJsonObject out{{"id", item.id},
                    {"woid", item.owner},
                    {"nickName", profile.value("name")},
                    {"sex", profile.value("sex")},
                    {"agemonth", 14},
                    {"familyName", QStringLiteral("金毛")},
                    {"cityName", profile.value("cityname")},
                    {"woIconUrl", icon.startsWith(QLatin1Char('/')) ? base + icon : icon},
                    {"itemtype", video ? "video" : "pic"},
                    {"width", qMax(1, intOf(sent.value("width"), 640))},
                    {"height", qMax(1, intOf(sent.value("height"), 640))},
                    {"path", picture},
                    {"smallpath", picture},
                    {"info", sent.value("info").toString()},
                    {"viewnum", 0},
                    {"mengtimes", 0},
                    {"dashingcount", 0},
                    {"lovetimes", 0},
                    {"sharetimes", 0},
                    {"commenttimes", 0},
                    {"createtime", item.at},
                    {"status", 0}};
    if (video)
        out.insert("itemurl", sent.value("itemurl"));
    const qint64 event = idOf(sent.value("eventId"));
    // Event 31 is the one event with a badge here; an item sent with another event id simply has
    // no "event".
    if (event == 31)
        out.insert("event", QJsonObject{{"id", 31}, {"tag", QStringLiteral("萌宠夏日秀")},
                                        {"icon", file(base, QStringLiteral("event31.png"))},
                                        {"wapurl", QStringLiteral("/wap/event.html?id=31")}});
    return out;
}

QJsonObject item(FixtureService& service, qint64 id)
{
    // A published item is looked for first, so it would win over a demo item of the same id.
    publish_demo::NewItem found;
    if (publish_demo::newItem(service, id, &found))
        return publishedItem(service, found);
    return itemObject(service.baseUrl(), id);
}

bool knownItem(const FixtureService& service, qint64 id)
{
    // The null pointer asks only whether the item was published, without fetching it.
    return knownItem(service.baseUrl(), id) || publish_demo::newItem(service, id, nullptr);
}

// Pages through two lists as if they were one, the published items before the grid. With 5
// matching published items, offset 3 and count 4, the loop skips three and takes two; seen is then
// 5, so the grid is asked for offset 0 and count 2. With offset 8 all five are skipped and the
// grid starts at 8 - 5 = 3. Once the page is full seen stops rising, which does no harm, as the
// grid is then asked for 0 items.
QJsonArray newestItems(FixtureService& service, const QString& itemtypes, int offset, int count)
{
    const QStringList kinds = itemtypes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QJsonArray out;
    int seen = 0;
    for (const publish_demo::NewItem& n : publish_demo::newItems(service, 0)) {
        const QJsonObject o = publishedItem(service, n);
        if (!kinds.isEmpty() && !kinds.contains(o.value("itemtype").toString()))
            continue;
        if (out.size() < count && seen++ >= offset)
            out.append(o);
    }
    for (const QJsonValue& v : gridItems(service.baseUrl(), itemtypes, qMax(0, offset - seen), count - int(out.size())))
        out.append(v);
    return out;
}

QJsonArray countedPraisers(const QString& base, const QJsonObject& item)
{
    QJsonArray out;
    const qint64 id = item.value("id").toInteger();
    int k = 0;
    // k runs on over all three counters, so a member is not repeated under another kind. The step
    // of 11 shares no factor with 60, so 60 rows name 60 different members, and the limit stops
    // before the first repeat. For id 100 the start is 700 % 60 = 40, which gives 1041, then 1052,
    // then 1003.
    for (const auto& [counter, kind] : {std::pair{"mengtimes", 1}, std::pair{"dashingcount", 0}, std::pair{"lovetimes", 2}}) {
        for (int n = 0; n < item.value(QLatin1String(counter)).toInt() && k < 60; ++n, ++k) {
            const qint64 who = 1001 + (id * 7 + k * 11) % 60;
            QJsonObject p = praiser(base, who, 1 + int(who % 6), kind);
            // Replaces the time praiser made from the member id with one minute per row, so the
            // times follow the order of the list.
            p.insert("createtime", kBaseTime + k * 60000);
            out << p;
        }
    }
    return out;
}

QJsonArray servicePraisers(const FixtureService& service, qint64 id)
{
    const Community& state = Community::of(service);
    QMutexLocker lock(&state.mutex);
    const QList<QPair<qint64, QString>> given = state.wall.praises.value(id);
    QJsonArray out;
    // Praises are appended as they arrive, so walking backwards gives the newest first. The stored
    // kind "2 " is trimmed to the number 2 that praiser expects. A member who gave two kinds has
    // two rows.
    for (auto it = given.crbegin(); it != given.crend(); ++it)
        out.append(praiser(service.baseUrl(), it->first, 1, it->second.trimmed().toInt()));
    return out;
}

// Adds to obj in place, so calling it twice on one object would count the praises twice. What it
// returns is the viewer's praise log, not the item.
QJsonObject layOverPraises(const FixtureService& service, qint64 id, qint64 viewer, QJsonObject& obj)
{
    return layOver(service, id, viewer, obj);
}

// Gives the kinds as stored, in the order given, so the third one is "2 " with its space; a
// comparison with "2" would miss it.
QStringList praiseKinds(const FixtureService& service, qint64 member, qint64 id)
{
    const Community& c = Community::of(service);
    QStringList kinds;
    QMutexLocker lock(&c.mutex);
    for (const auto& given : c.wall.praises.value(id))
        if (given.first == member)
            kinds << given.second;
    return kinds;
}

} // namespace wall_demo

void installWallDemo(FixtureService& service)
{
    Community* state = &Community::of(service);
    AccountsDemo* accounts = &AccountsDemo::of(service);
    // This writes only the event badge and the GIF. The picture read next must already be in the
    // directory; if it cannot be opened, no file is stored for the demo video.
    drawDemoFiles(demoFilesDirectory());
    // The video cloud holds the demo video: its bytes are a demo picture's.
    QFile poster(demoFilesDirectory() + QStringLiteral("/demo/pet4.jpg"));
    if (poster.open(QIODevice::ReadOnly))
        OutsideServices::of(service).storeFinishedFile(kCloudVideoFileId, poster.readAll());

    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/getPicByid"), [svc](const DecodedRequest& r) {
        const qint64 id = r.business.value("id").toVariant().toLongLong();
        const qint64 viewer = r.business.value("woId").toVariant().toLongLong();
        QJsonObject reply = detailReply(*svc, id, viewer);
        if (reply.isEmpty())
            return Reply::code(1, QStringLiteral("内容不存在"));
        // With the comments made and deleted through the service.
        QJsonObject obj = reply.value("obj").toObject();
        // obj is a copy taken out of the reply, so it has to be put back after the change or the
        // comments would be lost.
        comments_demo::layOverItem(*svc, id, obj);
        reply.insert("obj", obj);
        return Reply::json(reply);
    });
    service.setHandler(QStringLiteral("share/praise"), [state, accounts, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = b.value("pWoId").toVariant().toLongLong();
        if (!accounts->tokenIsMembers(r, member))
            return Reply::code(10, QStringLiteral("请先登录"));
        const qint64 pic = b.value("picId").toVariant().toLongLong();
        // The feed sends the kind as a number, the detail page as text.
        const QJsonValue type = b.value("praiseType");
        // Both ways of sending must end as the same text, or the check for a repeated praise would
        // miss one of them. The number 2 becomes "2 ", just as the text form has it; the text "2"
        // without the space is refused below as a wrong kind, and so is a missing type.
        const QString kind = type.isDouble() ? (type.toInt() == 2 ? QStringLiteral("2 ") : QString::number(type.toInt()))
                                             : type.toString();
        if (!knownItem(*svc, pic))
            return Reply::code(1, QStringLiteral("内容不存在"));
        if (kind != QLatin1String("1") && kind != QLatin1String("0") && kind != QLatin1String("2 "))
            return Reply::code(1, QStringLiteral("类型错误"));
        // Held over both the check and the append, so that two equal praises arriving together
        // cannot both be counted. The award is made under it too.
        QMutexLocker lock(&state->mutex);
        auto& given = state->wall.praises[pic];
        // The pair of member and kind must be unique, so a member can give an item each of the
        // three kinds once. Only a new pair reaches the award, so a repeat earns nothing.
        if (given.contains({member, kind}))
            return Reply::code(2, QStringLiteral("夸过啦"));
        given.append({member, kind});
        coins_demo::award(*svc, member, QStringLiteral("picpraise"));
        return Reply::code(0);
    });
    // A push whose message id is a demo item's opens that item, one of a
    // demo article's announces it; any other message is the canned one.
    QByteArray cannedPush;
    QFile pushFile(service.fixtureRoot() + QStringLiteral("/service/common/pushMsg.json"));
    if (pushFile.open(QIODevice::ReadOnly))
        cannedPush = pushFile.readAll();
    // The canned text is read once at installation and copied into the handler; it is empty if the
    // file could not be opened.
    service.setHandler(QStringLiteral("common/pushMsg"), [svc, cannedPush](const DecodedRequest& r) {
        const qint64 id = r.business.value("msgId").toVariant().toLongLong();
        const QString article = classroom_demo::classroomPushNote(id);
        if (!article.isEmpty())
            return Reply::code(0, QString(), {{"data", article}});
        // Asks itemObject and not knownItem, so only ids with a demo item object get the note. An
        // item published by a member falls through to the canned message.
        if (!itemObject(svc->baseUrl(), id).isEmpty()) {
            const QString note = QStringLiteral(R"({"mct":"nativepage","sct":"picdetail","iid":%1,"url":""})").arg(id);
            return Reply::code(0, QString(), {{"data", note}});
        }
        return Reply::jsonText(cannedPush);
    });
    // The outside video site's stream playlist.
    service.setRawHandler(QStringLiteral("/player/getRealM3U8/"), [](const HttpRequest& r) {
        // Takes the second part after the prefix: "/player/getRealM3U8/a/b" gives "b", while
        // "/player/getRealM3U8/a" gives an empty id and so a 404. The playlist does not depend on
        // the id.
        const QString id = r.path.section(QLatin1Char('/'), 4, 4);
        if (id.isEmpty())
            return Reply::httpStatus(404, "no such video");
        return Reply::raw("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-ENDLIST\n",
                          "application/vnd.apple.mpegurl");
    });
}

} // namespace fixture
