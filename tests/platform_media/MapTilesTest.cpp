// The raster tiles under the map: their arithmetic against tiles of known
// places, the templates taken, the disk cache and its HTTP caching headers,
// a failed tile, and pins that stay on the very spot of the picture below.
#include <QBuffer>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/foundation/Sandbox.h"
#include "platform/media/MapTiles.h"
#include "platform/media/MapView.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/maptiles.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Tiles of places whose numbers are published for the XYZ scheme: the world
// in one tile, the quadrants of zoom 1, the zoom-2 numbering of the tile
// scheme's own picture, and street-level tiles (the OpenStreetMap wiki's
// slippy-map formula gives the same).
TEST(MapTileArithmetic, KnownPlacesFallInTheirPublishedTiles)
{
    struct Case {
        const char* place;
        Coordinate2D at;
        int z;
        qint64 x, y;
    };
    const Case cases[] = {
        {"anywhere, zoom 0", {39.9087, 116.3975}, 0, 0, 0},
        {"北京, zoom 1 (north-east quadrant)", {39.9087, 116.3975}, 1, 1, 0},
        {"Buenos Aires, zoom 1 (south-west)", {-34.6037, -58.3816}, 1, 0, 1},
        {"Sydney, zoom 2", {-33.8688, 151.2093}, 2, 3, 2},
        {"London, zoom 2", {51.5074, -0.1278}, 2, 1, 1},
        {"Brandenburger Tor, zoom 15", {52.5163, 13.3777}, 15, 17601, 10746},
        {"天安门, zoom 15", {39.9087, 116.3975}, 15, 26978, 12416},
        {"天安门, zoom 18", {39.9087, 116.3975}, 18, 215830, 99328},
        {"Null Island's north-east, zoom 10", {0.0001, 0.0001}, 10, 512, 511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const TileKey t = tileForCoordinate(c.at, c.z);
        EXPECT_EQ(t.z, c.z);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        // The tile's map points hold the place, and its north-west corner is
        // at the published longitude x / 2^z * 360 - 180.
        const MapRect r = mapRectForTile(t);
        EXPECT_TRUE(r.contains(mapPointForCoordinate(c.at)));
        EXPECT_NEAR(coordinateForMapPoint(r.origin).longitude, double(c.x) / std::ldexp(1.0, c.z) * 360.0 - 180.0, 1e-9);
    }
    // A tile's pixel is a device pixel at the zoom chosen.
    for (int z : {3, 12, 16, 19}) {
        const double scale = 2.0;
        const double zoom = scale * std::ldexp(1.0, 20 - z);  // map points a point
        EXPECT_EQ(tileZoomFor(zoom, scale), z);
        EXPECT_EQ(tileZoomFor(zoom * 1.3, scale), z);  // nearest
    }
    EXPECT_EQ(tileZoomFor(1e-6, 2.0), kMaxTileZoom);
    EXPECT_EQ(tileZoomFor(1e9, 2.0), 0);
}

TEST(MapTileSource, TakesOnlyWebTemplatesWithAllThreePlaceholders)
{
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"https://tile.example.org/{z}/{x}/{y}.png", true},
        {"http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png?style=plain", true},
        {"  https://t.example.org/{z}/{y}/{x}  ", true},
        {"", false},
        {"https://tile.example.org/{z}/{x}.png", false},
        {"ftp://tile.example.org/{z}/{x}/{y}.png", false},
        {"file:///tmp/{z}/{x}/{y}.png", false},
        {"/tiles/{z}/{x}/{y}.png", false},
        {"javascript:{z}{x}{y}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto source = MapTileSource::fromTemplate(QString::fromUtf8(c.text));
        EXPECT_EQ(source.has_value(), c.taken);
    }
    const auto source = MapTileSource::fromTemplate(QStringLiteral("https://t.example.org/{z}/{x}/{y}.png"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->urlFor({15, 26978, 12416}), QUrl(QStringLiteral("https://t.example.org/15/26978/12416.png")));
}

// One tile a test serves: a plain colour, with the caching headers given.
struct Served {
    QByteArray cacheControl = "max-age=3600";
    QByteArray etag = "\"v1\"";
    int status = 200;
};

class MapTilesTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        service().setRawHandler(QStringLiteral("/t/"), [this](const fixture::HttpRequest& request) {
            QMutexLocker lock(&m_mutex);
            if (m_served.status != 200)
                return fixture::Reply::httpStatus(m_served.status, "refused");
            fixture::Reply reply = request.header("if-none-match") == m_served.etag && !m_served.etag.isEmpty()
                ? fixture::Reply::httpStatus(304)
                : fixture::Reply::raw(picture(QColor(0x33, 0x99, 0x66)), "image/png");
            if (!m_served.cacheControl.isEmpty())
                reply.extraHeaders.append(qMakePair(QByteArray("Cache-Control"), QByteArray(m_served.cacheControl)));
            if (!m_served.etag.isEmpty())
                reply.extraHeaders.append(qMakePair(QByteArray("ETag"), QByteArray(m_served.etag)));
            return reply;
        });
        MapTiles::shared().configure(baseUrl() + QStringLiteral("/t/{z}/{x}/{y}.png"), QStringLiteral("© 测试图源"));
        MapTiles::shared().setCacheLimit(64LL * 1024 * 1024);
    }
    void TearDown() override
    {
        MapTiles::shared().configure(QString(), QString());
        ServiceTest::TearDown();
    }
    static QByteArray picture(const QColor& colour)
    {
        QImage img(256, 256, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return png;
    }
    void serve(const Served& s)
    {
        QMutexLocker lock(&m_mutex);
        m_served = s;
    }
    QList<fixture::HttpRequest> tileRequests()
    {
        QList<fixture::HttpRequest> out;
        for (const fixture::HttpRequest& r : service().httpRequests())
            if (r.path.startsWith(QLatin1String("/t/")))
                out << r;
        return out;
    }
    QImage fetch(const TileKey& key)
    {
        MapTiles& tiles = MapTiles::shared();
        tiles.tile(key);
        waitFor([&] { return tiles.pendingCount() == 0; });
        return tiles.tile(key, false);
    }

    QMutex m_mutex;
    Served m_served;
};

} // namespace

TEST_F(MapTilesTest, ATileIsFetchedOnceWithAnIdentifyingAgentAndThenComesFromTheDisk)
{
    const TileKey key{12, 3372, 1552};
    const QImage first = fetch(key);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(10, 10), QColor(0x33, 0x99, 0x66));
    ASSERT_EQ(tileRequests().size(), 1);
    EXPECT_EQ(tileRequests().first().path, QStringLiteral("/t/12/3372/1552.png"));
    EXPECT_TRUE(tileRequests().first().header("user-agent").startsWith("bobowo/"));

    // Memory gone (a new start): the disk answers while the tile is fresh.
    MapTiles::shared().dropMemory();
    EXPECT_FALSE(MapTiles::shared().tile(key).isNull());
    spin(50);
    EXPECT_EQ(tileRequests().size(), 1);
    EXPECT_TRUE(QFile::exists(MapTiles::shared().cacheDirectory() + QStringLiteral("/12/3372/1552.tile")));
}

TEST_F(MapTilesTest, AnExpiredTileIsAskedAgainWithItsValidatorAndNoStoreKeepsItOffTheDisk)
{
    serve({"max-age=0", "\"v1\"", 200});
    const TileKey key{14, 13489, 6208};
    ASSERT_FALSE(fetch(key).isNull());
    ASSERT_EQ(tileRequests().size(), 1);
    // Past its age: shown as it is while asked again, with its validator.
    EXPECT_FALSE(MapTiles::shared().tile(key).isNull());
    ASSERT_TRUE(waitFor([&] { return tileRequests().size() == 2 && MapTiles::shared().pendingCount() == 0; }));
    EXPECT_EQ(tileRequests().last().header("if-none-match"), QByteArray("\"v1\""));
    EXPECT_FALSE(MapTiles::shared().tile(key, false).isNull());  // a 304 keeps it

    // A reply that may not be stored stays in memory only.
    serve({"no-store", "", 200});
    const TileKey other{14, 13490, 6208};
    ASSERT_FALSE(fetch(other).isNull());
    EXPECT_FALSE(QFile::exists(MapTiles::shared().cacheDirectory() + QStringLiteral("/14/13490/6208.tile")));
}

TEST_F(MapTilesTest, TheDiskCacheKeepsToItsLimitDroppingTheLeastRecentlyUsed)
{
    const qint64 one = picture(QColor(0x33, 0x99, 0x66)).size();
    MapTiles::shared().setCacheLimit(one * 3);
    const QString dir = MapTiles::shared().cacheDirectory();
    const auto onDisk = [&](qint64 x) { return QFile::exists(QStringLiteral("%1/10/%2/400.tile").arg(dir).arg(x)); };
    for (qint64 x = 800; x < 803; ++x) {
        ASSERT_FALSE(fetch({10, x, 400}).isNull());
        spin(20);  // distinct use times
    }
    // The oldest is used again, so the next one to go is 801.
    MapTiles::shared().dropMemory();
    ASSERT_FALSE(MapTiles::shared().tile({10, 800, 400}, false).isNull());
    spin(20);
    ASSERT_FALSE(fetch({10, 803, 400}).isNull());
    EXPECT_TRUE(onDisk(800));
    EXPECT_FALSE(onDisk(801));
    EXPECT_TRUE(onDisk(802));
    EXPECT_TRUE(onDisk(803));
}

TEST_F(MapTilesTest, AFailedTileLeavesTheGridAndIsNotAskedAgainAtOnce)
{
    serve({"", "", 503});
    auto window = std::make_unique<View>(QRectF(0, 0, 320, 480));
    auto* map = new MapView(QRectF(0, 0, 320, 480), window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy failed(&MapTiles::shared(), &MapTiles::tileFailed);
    map->setRegion(coordinateRegionMakeWithDistance({39.9087, 116.3975}, 2000, 2000));
    map->renderImage(2.0);
    ASSERT_TRUE(waitFor([&] { return MapTiles::shared().pendingCount() == 0 && !failed.isEmpty(); }));
    const int asked = int(tileRequests().size());
    EXPECT_GT(asked, 0);
    const QImage shot = map->renderImage(2.0);
    spin(50);
    EXPECT_EQ(tileRequests().size(), asked);  // not again within its pause
    // The grid as without a tile source, the attribution line aside.
    EXPECT_FALSE(map->drewMapTiles());
    MapTiles::shared().configure(QString(), QString());
    map->setNeedsDisplay();
    const QImage grid = map->renderImage(2.0);
    const QRect above(0, 0, shot.width(), shot.height() - 60);
    EXPECT_EQ(shot.copy(above), grid.copy(above));
}

TEST_F(MapTilesTest, PinsStayOnTheirSpotOfTheTilesBelow)
{
    // The demo's tiles, with a mark drawn where the pin stands: the pixel of
    // the tile under the pin's coordinate.
    fixture::installMapTilesDemo(service());
    MapTiles::shared().configure(baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"), QStringLiteral("示例"));
    auto window = std::make_unique<View>(QRectF(0, 0, 320, 480));
    auto* map = new MapView(QRectF(0, 0, 320, 480), window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const Coordinate2D store{39.9042, 116.4074};
    map->setRegion(coordinateRegionMakeWithDistance(store, 1500, 1500));
    map->layoutIfNeeded();
    const QPointF spot = map->convertCoordinateToPoint(store);
    map->renderImage(2.0);
    ASSERT_TRUE(waitFor([&] { return MapTiles::shared().pendingCount() == 0; }));
    const QImage shot = map->renderImage(2.0);
    ASSERT_TRUE(map->drewMapTiles());

    // What the tile shows at the coordinate is what the map shows at the
    // coordinate's point: the tiles lie where the pins are placed.
    const double scale = 2.0;
    const int z = tileZoomFor(map->visibleMapRect().size.width / map->width(), scale);
    const MapPoint at = mapPointForCoordinate(store);
    const TileKey key = tileForMapPoint(at, z);
    const QImage tile = MapTiles::shared().tile(key, false);
    ASSERT_FALSE(tile.isNull());
    const MapRect r = mapRectForTile(key);
    const QPoint inTile(int((at.x - r.minX()) / r.size.width * tile.width()),
                        int((at.y - r.minY()) / r.size.height * tile.height()));
    const QColor seen = shot.pixelColor((spot * scale).toPoint());
    const QColor source = tile.pixelColor(inTile);
    EXPECT_LT(std::abs(seen.red() - source.red()) + std::abs(seen.green() - source.green())
                  + std::abs(seen.blue() - source.blue()),
              30)
        << seen.name().toStdString() << " " << source.name().toStdString();
    // The demo draws a street through the store: not the land colour.
    EXPECT_NE(source, QColor(0xF2, 0xEF, 0xE9));

    // A pin added there stands on that point, and stays when tiles arrive.
    auto pin = std::make_shared<PointAnnotation>(store, QStringLiteral("店"));
    map->addAnnotation(pin);
    map->layoutIfNeeded();
    AnnotationView* view = map->viewForAnnotation(pin);
    ASSERT_TRUE(view);
    const QPointF anchor = view->convertPointToView(view->bounds().center(), map) - view->centerOffset();
    EXPECT_NEAR(anchor.x(), spot.x(), 0.5);
    EXPECT_NEAR(anchor.y(), spot.y(), 0.5);
    MapTiles::shared().dropMemory();
    map->renderImage(2.0);
    ASSERT_TRUE(waitFor([&] { return MapTiles::shared().pendingCount() == 0; }));
    map->layoutIfNeeded();
    EXPECT_EQ(view->convertPointToView(view->bounds().center(), map) - view->centerOffset() , anchor);
}
