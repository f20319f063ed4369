/*
 * Serves a slippy map of two cities as PNG tiles drawn on demand, with no image files behind it. A
 * request under /tiles/ is parsed into zoom, column and row, matched to the city whose area the
 * tile touches, and painted from that city's river and road points. Everything is laid out in
 * world pixels, so neighbouring tiles join without knowing of each other. The only shared state is
 * the constant city table.
 */
#include "tools/fixture-service/demo/maptiles.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "tools/fixture-service/FixtureService.h"

namespace fixture {

namespace {

constexpr int kMapTile = 256;
// At zoom 5 the two cities fall in different tiles, 26/12 and 26/13. At zoom 4 both would lie in
// 13/6, and since mapCityUnder returns one city, the second would be missing from it.
constexpr int kLowestTileZoom = 5;
constexpr int kHighestTileZoom = 19;

struct MapLatLng {
    double lat;
    double lng;
};

struct MapRoad {
    // Not owned: the table points these at string literals, which live as long as the program.
    const char16_t* name;
    QList<MapLatLng> points;
    bool major;
};

// A city of the demo: where its members and stores are, and what its map shows.
struct MapCity {
    // These corners decide which tiles exist; the drawing itself is not clipped to them.
    MapLatLng southWest, northEast;
    QList<MapLatLng> river;
    QList<MapRoad> roads;
};

const QList<MapCity>& mapCities()
{
    // Built once, on the first call, and never changed, so the pointers mapCityUnder hands out
    // stay valid.
    static const QList<MapCity> all = {
        // 北京: the default position (天安门) and the stores of 朝阳区.
        {{39.80, 116.25},
         {40.00, 116.70},
         {{39.99, 116.28}, {39.95, 116.33}, {39.93, 116.38}, {39.92, 116.42}, {39.89, 116.47}, {39.86, 116.53}},
         {{u"长安街", {{39.9087, 116.26}, {39.9087, 116.54}}, true},
          {u"宠物街", {{39.9042, 116.4074}, {39.93, 116.44}, {39.96, 116.47}}, false},
          {u"朝阳路", {{39.86, 116.43}, {39.9042, 116.4074}, {39.95, 116.39}}, false},
          {u"东三环", {{39.84, 116.46}, {39.98, 116.46}}, true},
          {u"京通路", {{39.91, 116.46}, {39.92, 116.68}}, true}}},
        // 上海: the stores of 黄浦区.
        {{31.15, 121.38},
         {31.32, 121.58},
         {{31.31, 121.49}, {31.26, 121.50}, {31.23, 121.495}, {31.20, 121.48}, {31.16, 121.46}},
         {{u"南京路", {{31.235, 121.40}, {31.235, 121.49}}, true},
          {u"宠物街", {{31.2304, 121.4737}, {31.20, 121.44}, {31.17, 121.42}}, false},
          {u"中山路", {{31.16, 121.492}, {31.30, 121.492}}, true}}},
    };
    return all;
}

// World pixels at zoom z.
QPointF tilePixelOf(const MapLatLng& p, int z)
{
    // The world is 256 × 2^z pixels wide, 2,097,152 at zoom 13. This is the Web Mercator
    // projection: x grows eastwards from longitude -180 and y grows southwards, so a northern
    // point has the smaller y.
    const double n = std::ldexp(double(kMapTile), z);
    const double lat = p.lat * M_PI / 180.0;
    return QPointF((p.lng + 180.0) / 360.0 * n, (1.0 - std::asinh(std::tan(lat)) / M_PI) / 2.0 * n);
}

// Strokes the whole river and every road for each tile and lets the image's edges cut them, so a
// line leaving one tile enters the next at the same place.
QByteArray drawMapTile(const MapCity& city, int z, qint64 x, qint64 y)
{
    QImage img(kMapTile, kMapTile, QImage::Format_RGB32);
    img.fill(QColor(0xF2, 0xEF, 0xE9));
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Moves the tile's corner to the origin, so all that follows can use world pixels.
        p.translate(-double(x) * kMapTile, -double(y) * kMapTile);
        // Doubles with each zoom between its limits: 1 up to zoom 12, 2 at 13, 4 at 14, then 5.
        const double width = std::clamp(std::ldexp(1.0, z - 12), 1.0, 5.0);  // a few pixels at street zooms
        QPainterPath river;
        for (int i = 0; i < city.river.size(); ++i)
            i == 0 ? river.moveTo(tilePixelOf(city.river[i], z)) : river.lineTo(tilePixelOf(city.river[i], z));
        p.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), width * 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(river);
        for (const MapRoad& road : city.roads) {
            QPainterPath path;
            for (int i = 0; i < road.points.size(); ++i)
                i == 0 ? path.moveTo(tilePixelOf(road.points[i], z)) : path.lineTo(tilePixelOf(road.points[i], z));
            // The darker stroke is two pixels wider than the fill drawn over it, which leaves an
            // edge of one pixel on each side.
            p.setPen(QPen(QColor(0xC8, 0xB8, 0x9A), width * (road.major ? 2.6 : 1.8) + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            p.setPen(QPen(road.major ? QColor(0xFC, 0xD6, 0xA4) : Qt::white, width * (road.major ? 2.6 : 1.8), Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
        }
        // The names where a street is long enough on screen: along each of
        // its legs every 360 pixels of the world, so that every tile the
        // text touches draws its part of it.
        if (z >= 13) {
            QFont font;
            // Set in pixels, so the text size does not depend on the screen's resolution.
            font.setPixelSize(12);
            p.setFont(font);
            const QFontMetricsF metrics(font);
            for (const MapRoad& road : city.roads) {
                const QString name = QString::fromUtf16(road.name);
                for (int i = 0; i + 1 < road.points.size(); ++i) {
                    const QPointF a = tilePixelOf(road.points[i], z);
                    const QPointF b = tilePixelOf(road.points[i + 1], z);
                    const QLineF leg(a, b);
                    if (leg.length() < metrics.horizontalAdvance(name) * 2)
                        continue;
                    qreal angle = -leg.angle();
                    if (angle < -90 || angle > 90)
                        angle += angle < 0 ? 180 : -180;
                    // A leg of 800 pixels gets two names, at a quarter and three quarters of its
                    // length; one under 720 gets a single name in its middle.
                    const int count = std::max(1, int(leg.length() / 360));
                    // Only the names near enough to touch this tile.
                    const QRectF near = QRectF(double(x) * kMapTile, double(y) * kMapTile, kMapTile, kMapTile).adjusted(-120, -120, 120, 120);
                    for (int k = 0; k < count; ++k) {
                        const QPointF at = leg.pointAt((k + 0.5) / count);
                        if (!near.contains(at))
                            continue;
                        // Undone after each name; otherwise the next position would be taken in
                        // the moved and turned coordinates.
                        p.save();
                        p.translate(at);
                        p.rotate(angle);
                        const QRectF box(-metrics.horizontalAdvance(name) / 2, -metrics.height() / 2,
                                         metrics.horizontalAdvance(name), metrics.height());
                        QPainterPath halo;
                        // addText wants the baseline, hence the ascent; the box has the text's own
                        // size, so the white outline and the letters coincide.
                        halo.addText(box.left(), box.top() + metrics.ascent(), font, name);
                        p.setPen(QPen(Qt::white, 3));
                        p.setBrush(Qt::NoBrush);
                        p.drawPath(halo);
                        p.setPen(QColor(0x4A, 0x42, 0x3A));
                        p.drawText(box, Qt::AlignCenter, name);
                        p.restore();
                    }
                }
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

const MapCity* mapCityUnder(int z, qint64 x, qint64 y)
{
    const QRectF tile(double(x) * kMapTile, double(y) * kMapTile, kMapTile, kMapTile);
    for (const MapCity& city : mapCities()) {
        // North-west to south-east corner, which gives the rectangle a positive width and height.
        const QRectF area = QRectF(tilePixelOf({city.northEast.lat, city.southWest.lng}, z),
                                   tilePixelOf({city.southWest.lat, city.northEast.lng}, z));
        if (area.intersects(tile))
            return &city;
    }
    return nullptr;
}

} // namespace

void installMapTilesDemo(FixtureService& service)
{
    service.setRawHandler(QStringLiteral("/tiles/"), [](const HttpRequest& request) {
        static const QRegularExpression path(QStringLiteral("^/tiles/(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"));
        const QRegularExpressionMatch m = path.match(request.path);
        if (!m.hasMatch())
            return Reply::httpStatus(404, "no such tile");
        const int z = m.captured(1).toInt();
        const qint64 x = m.captured(2).toLongLong();
        const qint64 y = m.captured(3).toLongLong();
        // Two digits allow a zoom of 99, and this runs before the zoom is checked, so the cap
        // keeps the shift within 64 bits. At zoom 5 the valid columns and rows are 0 to 31.
        const qint64 n = qint64(1) << std::min(z, 30);
        const MapCity* city = z >= kLowestTileZoom && z <= kHighestTileZoom && x < n && y < n ? mapCityUnder(z, x, y) : nullptr;
        if (!city)
            return Reply::httpStatus(404, "no tile there");
        // The drawing never changes: its validator is its name.
        const QByteArray etag = QStringLiteral("\"demo-%1-%2-%3\"").arg(z).arg(x).arg(y).toLatin1();
        // A client that already holds the tile gets a 304 without any drawing, and both replies
        // carry the headers below. Change the "demo-" prefix along with the colours, roads or
        // labels, or clients will be told their old tiles are still current.
        Reply reply = request.headers.value("if-none-match") == etag ? Reply::httpStatus(304)
                                                                      : Reply::raw(drawMapTile(*city, z, x, y), "image/png");
        reply.extraHeaders.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=86400")));
        reply.extraHeaders.append(qMakePair(QByteArray("ETag"), QByteArray(etag)));
        return reply;
    });
}

} // namespace fixture
