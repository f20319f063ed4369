/*
 * Draws three shop-front pictures and answers two requests: a store's detail record and a member's
 * like. A detail request picks a base record by store id, trying the fixed demo ids first, then
 * the store list, and last a record made up from the id's hash. Over that base it lays what
 * members have added, the reviews through storereviews_demo and the likes from the shared
 * Community. A like request checks the session, then writes to that same list of likes under the
 * Community's mutex, so the next detail request shows it. The base record is rebuilt for each
 * request and the additions are never written back into it.
 */
#include "tools/fixture-service/demo/storedetail.h"

#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/storereviews.h"
#include "tools/fixture-service/demo/stores.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <cmath>
#include <memory>

namespace fixture {

namespace {

using namespace storedetail_demo;

// Banner files run from store1.jpg to store3.jpg, and a hash picks one as seed % kPictures + 1.
// Raising this needs a colour and a word for each new file, as an array slot left out would hold a
// null word.
constexpr int kPictures = 3;

// Shop fronts 640 x 250: an awning over a window with the shop's word.
void drawStoreBanners(const QString& dir)
{
    static const QColor awnings[kPictures] = {QColor(0xF9, 0x6B, 0x61), QColor(0x3D, 0xB8, 0xA9), QColor(0xF5, 0xA6, 0x23)};
    static const char* const words[kPictures] = {"啵啵宠物美容", "喵星人之家", "汪汪乐园"};
    for (int i = 0; i < kPictures; ++i) {
        // The number in the file name starts at 1 and must stay in step with the URLs banner()
        // builds in detailRecord.
        writeDemoFileOnce(QStringLiteral("%1/demo/store%2.jpg").arg(dir).arg(i + 1), [&](const QString& file) {
            QImage img(640, 250, QImage::Format_RGB32);
            QPainter p(&img);
            QLinearGradient sky(0, 0, 0, 250);
            sky.setColorAt(0, QColor(0xFB, 0xF4, 0xEC));
            sky.setColorAt(1, QColor(0xE9, 0xDF, 0xD3));
            p.fillRect(img.rect(), sky);
            // Eight stripes of 80 pixels fill the width of 640, the even ones in a lighter shade
            // of the store's colour.
            for (int s = 0; s < 8; ++s)
                p.fillRect(QRectF(s * 80, 20, 80, 60), s % 2 ? awnings[i] : awnings[i].lighter(150));
            p.fillRect(QRectF(80, 100, 480, 130), QColor(0xBF, 0xE3, 0xF2));
            p.setPen(awnings[i].darker(130));
            QFont f = p.font();
            f.setPixelSize(56);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(80, 100, 480, 130), Qt::AlignCenter, QString::fromUtf8(words[i]));
            // Painting has to be finished before the image is saved; the painter would otherwise
            // still be active on it.
            p.end();
            return img.save(file, "JPEG", 88);
        });
    }
}

// Builds the heads for `count` consecutive member ids from `first`, so (1001, 8) gives 1001 to
// 1008. The range should stay inside the community: an id outside it has an empty member record,
// and its entry then carries a "woId" without an "icon".
QJsonArray likersFrom(FixtureService& svc, qint64 first, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        const QJsonObject member = socialDemoMember(svc, first + i, 0);
        out.append(QJsonObject{{"icon", member.value("icon")}, {"woId", first + i}});
    }
    return out;
}

// Turns a WGS-84 point into the two BD-09 keys of a record. Records that send a position of zero
// write the keys themselves and do not come through here.
QJsonObject position(double lat, double lng)
{
    double bdLat = 0;
    double bdLng = 0;
    stores_demo::baiduFromEarth(lat, lng, &bdLat, &bdLng);
    return QJsonObject{{"geolat", bdLat}, {"geolong", bdLng}};
}

// Works on its own copy of `record`; where both objects have a key, the value from `more` wins.
QJsonObject merged(QJsonObject record, const QJsonObject& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

// Gives the record before any member's likes or reviews are laid over it. The fixed ids must be
// tested before the list and the made-up store, because the last branch accepts any id.
QJsonObject detailRecord(FixtureService& svc, const QString& id)
{
    const QString base = svc.baseUrl();
    auto banner = [&base](int i) { return QStringLiteral("%1/files/demo/store%2.jpg").arg(base).arg(i); };
    if (id == kFull) {
        return merged(position(kBeijingLat, kBeijingLng),
                      {{"state", 1},
                       {"storeId", id},
                       {"storeName", QStringLiteral("啵啵宠物美容(国贸店)")},
                       {"storeBanner", banner(1)},
                       {"isAuth", 1},
                       {"imageNum", 5},
                       {"price", 25},
                       {"tags", QStringLiteral("美容,寄养,商店,医院")},
                       {"likeNum", 12},
                       {"likeUsers", likersFrom(svc, 1001, 8)},
                       {"address", QStringLiteral("北京市朝阳区建国门外大街1号国贸商城B1层")},
                       {"tel", QStringLiteral("010-6505 1234,13800138000")},
                       {"praiseRate", 45},
                       {"comment", QJsonObject{{"content", QStringLiteral("环境很好，店员很耐心，给我家狗狗洗得很干净，剪的造型也很可爱，下次还来！")}}},
                       {"openTime", QStringLiteral("09:00-21:00")},
                       {"description", QStringLiteral("啵啵宠物美容是一家集宠物美容、寄养、用品和医疗于一体的宠物生活馆。"
                                                      "店内有经验丰富的美容师和执业兽医，提供洗澡、美容造型、SPA、驱虫、"
                                                      "疫苗和健康体检等服务。寄养区每天消毒，有独立的猫舍和狗舍，"
                                                      "每天两次遛狗，主人可以随时通过视频看看自家宝贝。"
                                                      "新客到店洗澡可享八折优惠，办理会员卡更有多重礼遇。")}});
    }
    // The fee and the rating are text here ("88", "38.5") where the store above has numbers, so
    // whatever reads these fields has to take both forms.
    if (id == kShanghai) {
        return merged(position(kShanghaiLat, kShanghaiLng),
                      {{"state", 1},
                       {"storeId", id},
                       {"storeName", QStringLiteral("喵星人之家")},
                       {"storeBanner", banner(2)},
                       {"isAuth", 0},
                       {"imageNum", 0},
                       {"price", QStringLiteral("88")},
                       {"tags", QStringLiteral("美容,猫咖,殡葬")},
                       {"likeNum", 3},
                       {"likeUsers", QJsonArray()},
                       {"address", QStringLiteral("上海市黄浦区南京东路100号")},
                       {"tel", QStringLiteral("021-6321 8888")},
                       {"praiseRate", QStringLiteral("38.5")},
                       {"openTime", QStringLiteral("周一至周五 10:00-20:00，周末及节假日 09:00-22:00，春节期间营业时间另行通知")},
                       {"description", QStringLiteral("只接待猫咪的美容店。")}});
    }
    // Fields this store lacks are left out altogether, not sent empty.
    if (id == kBare)
        return QJsonObject{{"state", 1}, {"storeId", id}, {"storeName", QStringLiteral("汪汪乐园")}, {"likeNum", 0},
                           {"likeUsers", QJsonArray()}, {"geolat", 0}, {"geolong", 0}};
    if (id == kClosed)
        return QJsonObject{{"state", 0}, {"storeId", id}, {"storeName", QStringLiteral("已关闭的店")}};
    // This record has no "likeNum" or "likeUsers", so likes added to it count up from zero.
    if (id == kOddTel) {
        return merged(position(kBeijingLat + 0.01, kBeijingLng + 0.01),
                      {{"state", 1},
                       {"storeId", id},
                       {"storeName", QStringLiteral("宠物医院")},
                       {"storeBanner", banner(3)},
                       {"tags", QStringLiteral("医院")},
                       {"address", QStringLiteral("北京市东城区东单北大街8号")},
                       {"tel", QStringLiteral("请到店咨询,(010) 8888-6666")},
                       {"praiseRate", 30}});
    }
    // The variable parts below come from this hash, so one id keeps the same values from request
    // to request while the service runs.
    const uint seed = qHash(id);
    // A store of the lists: the list's record, with what only the page shows.
    if (const stores_demo::DemoStore* listed = stores_demo::storeById(id.toLongLong())) {
        QJsonObject record{{"state", 1},
                           {"storeId", id},
                           {"storeName", listed->name},
                           {"storeBanner", banner(int(seed % kPictures) + 1)},
                           {"isAuth", listed->isAuth ? 1 : 0},
                           {"imageNum", int(seed % 6)},
                           {"tags", listed->tags},
                           {"likeNum", 2},
                           {"likeUsers", likersFrom(svc, 1001 + qint64(seed % 6), 2)},
                           {"address", listed->address},
                           {"tel", QStringLiteral("010-8%1").arg(seed % 10000000, 7, 10, QChar(u'0'))},
                           {"praiseRate", listed->praiseRate},
                           {"openTime", QStringLiteral("10:00-20:00")},
                           {"description", QStringLiteral("一家温馨的社区宠物店。")}};
        // A missing price means no "price" key at all, which differs from a price of 0.
        if (!listed->priceMissing)
            record.insert("price", listed->price);
        // A listed store takes one of three forms: a converted position, both coordinates as plain
        // zeros, or no coordinate keys.
        if (listed->hasPosition)
            return merged(position(listed->latitude, listed->longitude), record);
        if (listed->sentAsZero) {
            record.insert("geolat", 0);
            record.insert("geolong", 0);
        }
        return record;
    }
    // Any other store: made up from its id, a few kilometres around Beijing.
    const double lat = kBeijingLat + double(int(seed % 200) - 100) / 2000.0;
    // Latitude uses the hash's remainder by 200 and longitude the next such digit, so the two vary
    // separately. Each shift lies between -0.05 and 0.0495 degrees: seed 4050 gives 50 and 20,
    // hence -0.025 and -0.04. The cast to int comes before the subtraction because an unsigned
    // value would wrap below zero.
    const double lng = kBeijingLng + double(int((seed / 200) % 200) - 100) / 2000.0;
    // The telephone number is padded to seven digits, so a remainder of 42 becomes 010-80000042.
    // The fee is 0, 30, 60 or 90 and the rating 0 to 50.
    return merged(position(lat, lng),
                  {{"state", 1},
                   {"storeId", id},
                   {"storeName", QStringLiteral("啵啵宠物店%1").arg(id)},
                   {"storeBanner", banner(int(seed % kPictures) + 1)},
                   {"isAuth", int(seed % 2)},
                   {"imageNum", int(seed % 6)},
                   {"price", int(seed % 4) * 30},
                   {"tags", QStringLiteral("美容,商店,训练")},
                   {"likeNum", 2},
                   {"likeUsers", likersFrom(svc, 1001 + qint64(seed % 6), 2)},
                   {"address", QStringLiteral("北京市海淀区中关村大街%1号").arg(seed % 99 + 1)},
                   {"tel", QStringLiteral("010-8%1").arg(seed % 10000000, 7, 10, QChar(u'0'))},
                   {"praiseRate", int(seed % 51)},
                   {"openTime", QStringLiteral("10:00-20:00")},
                   {"description", QStringLiteral("一家温馨的社区宠物店。")}});
}

} // namespace

// The handlers keep plain pointers to the service, its accounts and its community, so all three
// must live as long as the handlers can be called.
void installStoreDetailDemo(FixtureService& service)
{
    drawStoreBanners(demoFilesDirectory());
    FixtureService* svc = &service;
    AccountsDemo* accounts = &AccountsDemo::of(service);
    Community* community = &Community::of(service);
    service.setHandler(QStringLiteral("store/getOne"), [svc, accounts, community](const DecodedRequest& r) {
        // Going through a variant accepts the id as text or as a number; a missing id becomes
        // empty text and is refused.
        const QString id = r.business.value("storeId").toVariant().toString();
        if (id.isEmpty())
            return Reply::code(1, QStringLiteral("商家不存在"));
        QJsonObject record = detailRecord(*svc, id);
        // As many reviews as the store's review list holds, the score and
        // the newest words with those added.
        if (id != kBare && id != kClosed) {
            // The count is the canned reviews plus the added ones. The bare and the closed store
            // skip this block, so their records stay without review fields.
            record.insert("commentNum", storereviews_demo::reviewCount(*svc, id));
            if (const QString newest = storereviews_demo::newestReview(*svc, id); !newest.isEmpty()) {
                // Replaces the record's own score only once a review has been added. The variant
                // conversion matters for the store whose rating is text, since a JSON string read
                // directly as a double gives 0.
                record.insert("praiseRate",
                              storereviews_demo::scoreOf(*svc, id, record.value("praiseRate").toVariant().toDouble()));
                record.insert("comment", QJsonObject{{"content", newest}});
            }
        }
        QList<qint64> added;
        {
            // Only the copy is made under the lock; the profiles are looked up after it is
            // released. The review functions called above take this same mutex themselves, so the
            // lock must not be widened to cover them.
            QMutexLocker lock(&community->mutex);
            added = community->stores.likes.value(id);
        }
        if (!added.isEmpty()) {
            // Likes are stored oldest first and each is put in front, so the latest liker leads:
            // added members 7 and 9 come out as 9, 7, then the base heads.
            QJsonArray likers = record.value("likeUsers").toArray();
            for (qint64 woId : added)
                likers.prepend(QJsonObject{{"icon", accounts->profile(woId).value("icon")}, {"woId", woId}});
            record.insert("likeUsers", likers);
            // Adds to the base number, not to the count of heads, which may be smaller: twelve
            // likes with eight heads and two added give 14 and ten heads.
            record.insert("likeNum", record.value("likeNum").toInt() + int(added.size()));
        }
        return Reply::code(0, QString(), QJsonObject{{"data", record}});
    });
    service.setHandler(QStringLiteral("store/addAction"), [accounts, community](const DecodedRequest& r) {
        const QJsonValue woIdValue = r.business.value("woId");
        // The member id may come as text or as a number; a missing one becomes 0.
        const qint64 woId = woIdValue.isString() ? woIdValue.toString().toLongLong() : qint64(woIdValue.toDouble());
        // Checked before anything else, so that a member can only like in his own name.
        if (!accounts->tokenIsMembers(r, woId))
            return Reply::code(1, QStringLiteral("请先登录"));
        const QString id = r.business.value("storeId").toVariant().toString();
        if (id.isEmpty() || r.business.value("action").toString() != QStringLiteral("like"))
            return Reply::code(1, QStringLiteral("参数错误"));
        // The lock covers both the search and the append, so two requests of one member at the
        // same time cannot both be counted.
        QMutexLocker lock(&community->mutex);
        // Creates an empty list at a store's first like. The reference points into the shared map
        // and is valid only while the lock is held.
        QList<qint64>& members = community->stores.likes[id];
        if (members.contains(woId))
            return Reply::code(2, QStringLiteral("您已经喜欢过了"));
        members << woId;
        return Reply::code(0);
    });
}

} // namespace fixture
