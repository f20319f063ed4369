/*
 * Draws the banner pictures and registers the wall tab's four list calls. The three item handlers
 * clamp their paging values and cut a page from the wall_demo item functions, while the banner
 * handler answers a fixed table. Answers are built anew for each request, with addresses under the
 * service's base URL. The drawn files and the banner table meet only through the file names, so
 * their numbering has to stay in step.
 */
#include "tools/fixture-service/demo/walltab.h"

#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/wall.h"
#include "tools/fixture-service/demo/helpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>

namespace fixture {

namespace {

using namespace walltab_demo;

// Banners 640 x 250: a gradient with the banner's words.
void drawBanners(const QString& dir)
{
    // Both arrays are read with the same index below kBannerCount, so each needs at least that
    // many entries, in the order of the titles in banners().
    static const char* const words[] = {"萌宠夏日秀", "养宠小课堂", "本周萌主", "金毛之家", "问问小医生", "专家坐诊"};
    static const QColor from[] = {QColor(0xF9, 0x6B, 0x61), QColor(0x4F, 0xA3, 0xD9), QColor(0x8E, 0xC6, 0x4F),
                                  QColor(0xE8, 0xB3, 0x6A), QColor(0x36, 0xD0, 0xFC), QColor(0x9B, 0x7B, 0xD8)};
    for (int i = 0; i < kBannerCount; ++i) {
        // The arrays count from 0 and the files from 1: i = 0 draws banner1.jpg, the file
        // picture(1) points to.
        writeDemoFileOnce(QStringLiteral("%1/demo/banner%2.jpg").arg(dir).arg(i + 1), [&](const QString& file) {
            QImage img(640, 250, QImage::Format_RGB32);
            QPainter p(&img);
            QLinearGradient g(0, 0, 640, 250);
            g.setColorAt(0, from[i]);
            g.setColorAt(1, from[i].lighter(140));
            p.fillRect(img.rect(), g);
            p.setPen(Qt::white);
            QFont f = p.font();
            f.setPixelSize(64);
            f.setBold(true);
            p.setFont(f);
            p.drawText(img.rect(), Qt::AlignCenter, QString::fromUtf8(words[i]));
            // Painting has to end before the image is encoded and the painter's device is used
            // otherwise.
            p.end();
            return img.save(file, "JPEG", 88);
        });
    }
}

QJsonArray banners(const QString& base)
{
    auto picture = [&base](int i) { return QStringLiteral("%1/files/demo/banner%2.jpg").arg(base).arg(i); };
    const qint64 created = 1401580800000;
    // What "clickurl" holds depends on "bannertype": a page address for 1, an id written as text
    // for 4, where "def1" differs with the kind of target.
    return QJsonArray{
        QJsonObject{{"id", 41}, {"title", QStringLiteral("萌宠夏日秀")}, {"path", picture(1)}, {"bannertype", 1},
                    {"def1", 0}, {"clickurl", base + QStringLiteral("/wap/event.html?id=31")}, {"createtime", created}},
        QJsonObject{{"id", 42}, {"title", QStringLiteral("养宠小课堂")}, {"path", picture(2)}, {"bannertype", 4},
                    {"def1", 5}, {"clickurl", QString::number(kBannerPost)}, {"createtime", created + 1000}},
        QJsonObject{{"id", 43}, {"title", QStringLiteral("本周萌主")}, {"path", picture(3)}, {"bannertype", 4},
                    {"def1", 9}, {"clickurl", QString::number(kBannerMember)}, {"createtime", created + 2000}},
        QJsonObject{{"id", 44}, {"title", QStringLiteral("金毛之家")}, {"path", picture(4)}, {"bannertype", 4},
                    {"def1", 4}, {"clickurl", QString::number(kBannerGroup)}, {"createtime", created + 3000}},
        QJsonObject{{"id", 45}, {"title", QStringLiteral("问问小医生")}, {"path", picture(5)}, {"bannertype", 4},
                    {"def1", 6}, {"clickurl", QString::number(kBannerQuestion)}, {"createtime", created + 4000}},
        QJsonObject{{"id", 46}, {"title", QStringLiteral("专家坐诊")}, {"path", picture(6)}, {"bannertype", 4},
                    {"def1", 7}, {"clickurl", QString::number(kBannerExpert)}, {"createtime", created + 5000}},
    };
}

} // namespace

void installWallTabDemo(FixtureService& service)
{
    drawBanners(demoFilesDirectory());
    // The handlers run long after this call, so they keep a pointer to the service and ask it for
    // its base URL on each request.
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("pic/getPicBymeng"), [svc](const DecodedRequest& r) {
        // A negative page reads as 0 and "num" is held to 0..100. Page 2 of 18 starts at offset
        // 36.
        const int index = qMax(0, intOf(r.business.value("index"), 0));
        const int num = qBound(0, intOf(r.business.value("num"), 18), 100);
        // What members published comes first.
        const QJsonArray list =
            wall_demo::newestItems(*svc, r.business.value("itemtype").toString(), index * num, num);
        return Reply::code(0, QString(), {{"list", list}});
    });
    service.setHandler(QStringLiteral("pic/getPicByJingPin"), [svc](const DecodedRequest& r) {
        const int index = qMax(0, intOf(r.business.value("index"), 0));
        const int num = qBound(0, intOf(r.business.value("num"), 18), 100);
        // The whole grid is fetched without a kind filter, because a star is defined by its
        // position in the full list.
        const QJsonArray all = wall_demo::gridItems(svc->baseUrl(), QString(), 0, wall_demo::kGridCount);
        QJsonArray list;
        // Page 1 of 18 starts at 1 * 18 * 3 = 54 and takes offsets 54, 57 and so on up to 105. A
        // start past the end, or a "num" of 0, gives an empty list.
        for (qsizetype i = qsizetype(index) * num * kStarEvery; i < all.size() && list.size() < num; i += kStarEvery)
            list.append(all.at(i));
        return Reply::code(0, QString(), {{"list", list}});
    });
    service.setHandler(QStringLiteral("pic/getGjList"), [svc](const DecodedRequest& r) {
        // Unlike "index" above, "start" counts items, not pages.
        const int start = qMax(0, intOf(r.business.value("start"), 0));
        const int num = qBound(0, intOf(r.business.value("num"), 10), 100);
        // gridItems takes an empty filter as every kind, so without this default the show would
        // contain videos too.
        QString kinds = r.business.value("itemtype").toString();
        if (kinds.isEmpty())
            kinds = QStringLiteral("pic,gif");
        QJsonArray images;
        for (const QJsonValue& v : wall_demo::gridItems(svc->baseUrl(), kinds, start, num)) {
            QJsonObject item = v.toObject();
            // The thumbnail address goes out under both keys; "smallpath" stays in the item.
            item.insert("smallpicpath", item.value("smallpath"));
            images.append(item);
        }
        return Reply::code(0, QString(), {{"data", QJsonObject{{"images", images}}}});
    });
    service.setHandler(QStringLiteral("banner/getBannerPicList"), [svc](const DecodedRequest&) {
        return Reply::code(0, QString(), {{"list", banners(svc->baseUrl())}});
    });
}

} // namespace fixture
