/*
 * Draws the map that lies behind other content: land colour, degree grid, city names and, over
 * those, raster map tiles from MapTiles. paint() is the way in: it plans the labels for the zoom,
 * then either blits kept 256-pixel images through paintTiles() and tile(), or calls drawArea()
 * straight on the painter. drawArea() does the drawing on both ways, so the two give the same
 * picture. m_labels must be planned before drawArea() runs, and m_drewMapTiles carries the news
 * that map tiles were drawn back up to paint(), which then leaves out the degree labels. Kept
 * images hold for one zoom, one scale and one MapTiles generation.
 */
#include "platform/media/MapBackdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/media/CityTable.h"
#include "platform/media/MapTiles.h"
#include "platform/ui/Font.h"

namespace platform {

namespace {

// The side of a kept image in device pixels, not points: at a scale of 2 it covers 128 points.
constexpr int kTilePixels = 256;
// About four screens of tiles at two pixels a point.
constexpr int kTileLimit = 96;

const QColor kGridLine(0xD6, 0xCF, 0xC0);
const QColor kGridText(0x9A, 0x90, 0x80);
const QColor kCapitalDot(0x8A, 0x3B, 0x2E);
const QColor kCityDot(0x6B, 0x62, 0x57);
const QColor kCityText(0x4A, 0x42, 0x3A);

// Zoom is map points per screen point, so a larger zoom is further out and gives fewer points a
// degree. At zoom 8192 this is about 91.
double pointsPerDegree(double zoom)
{
    return kMapWorldSize / 360.0 / zoom;
}

double longitudeAt(double x)
{
    return x / kMapWorldSize * 360.0 - 180.0;
}

// The decimals follow the grid's step so that neighbouring lines get different labels: a step of
// 0.5 needs one, 0.05 needs two, 0.005 needs three. The sign becomes the hemisphere letter, and
// exactly zero gets none.
QString degreeLabel(double value, bool latitude, double step)
{
    const int decimals = step >= 1 ? 0 : (step >= 0.1 ? 1 : (step >= 0.01 ? 2 : 3));
    QString hemisphere;
    if (value > 0)
        hemisphere = latitude ? QStringLiteral("N") : QStringLiteral("E");
    else if (value < 0)
        hemisphere = latitude ? QStringLiteral("S") : QStringLiteral("W");
    return QString::number(std::abs(value), 'f', decimals) + QStringLiteral("°") + hemisphere;
}

// Made once and shared by the measuring in planLabels() and the drawing in drawArea(). The two
// must use the same font, or the names would not fit the footprints they were placed by.
const QFont& cityFont()
{
    static const QFont font = Font::systemFont(11).qfont();
    return font;
}

const QFont& gridFont()
{
    static const QFont font = Font::systemFont(9).qfont();
    return font;
}

} // namespace

QColor MapBackdrop::landColor()
{
    return QColor(0xEF, 0xEB, 0xE2);
}

// Takes the finest step whose lines stand at least 60 points apart along the equator. At zoom 8192
// a degree is about 91 points: 0.5 gives about 46, too tight, so the step is 1. Far out, where
// even 30 degrees is less than 60 points, 30 is still the answer.
double MapBackdrop::gridStepFor(double zoom)
{
    static const double steps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30};
    for (double s : steps) {
        if (s * pointsPerDegree(zoom) >= 60)
            return s;
    }
    return 30;
}

void MapBackdrop::planLabels(double zoom)
{
    if (zoom == m_planZoom)
        return;
    // Noted before the early return below, so that a zoom with no labels is remembered as planned
    // too.
    m_planZoom = zoom;
    m_labels.clear();
    const double ppd = pointsPerDegree(zoom);
    // Further out than this no city is named; from 25 points a degree on, the cities that are not
    // capitals join in.
    if (ppd < 2.5)
        return;
    const bool all = ppd >= 25;
    // The table and the measures of its names, once.
    static const QList<CityLabel> cities = [] {
        QList<CityLabel> out;
        const QFontMetricsF metrics(cityFont());
        for (const City& city : CityTable::shared().cities()) {
            CityLabel label;
            label.name = city.name;
            label.point = mapPointForCoordinate(city.coordinate);
            label.capital = city.capital;
            // The name starts 5 points right of the dot and is centred on it vertically. For a
            // name 40 wide and 14 high, text spans x 5 to 45 and y -7 to 7; with the dot's 6 by 6
            // box and the margin, the footprint spans x -5 to 47 and y -8 to 8.
            label.text = QRectF(5, -metrics.height() / 2, metrics.horizontalAdvance(city.name), metrics.height());
            label.footprint = label.text.united(QRectF(-3, -3, 6, 6)).adjusted(-2, -1, 2, 1);
            out << label;
        }
        return out;
    }();
    QList<QRectF> taken;
    // The first pass takes the capitals, the second the rest, so a capital is never pushed out by
    // a smaller city. Within a pass the earlier entry of the table wins the place.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CityLabel& city : cities) {
            if ((pass == 0) != city.capital || (!city.capital && !all))
                continue;
            // Placed relative to the world's corner, not the view's, which is what keeps the
            // choice the same through a pan.
            const QRectF footprint = city.footprint.translated(city.point.x / zoom, city.point.y / zoom);
            if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& r) { return r.intersects(footprint); }))
                continue;
            taken << footprint;
            m_labels << city;
        }
    }
}

// Expects m_labels to be planned for this zoom. The layers go from the bottom up: land, grid,
// cities, map tiles. Whatever the tiles leave uncovered shows the plain map beneath, so a missing
// tile needs no handling of its own.
void MapBackdrop::drawArea(QPainter& p, const MapPoint& origin, double zoom, const QRectF& area)
{
    p.fillRect(area, landColor());
    const double step = gridStepFor(zoom);
    const double left = origin.x + area.left() * zoom;
    const double right = origin.x + area.right() * zoom;
    const double top = origin.y + area.top() * zoom;
    const double bottom = origin.y + area.bottom() * zoom;
    p.setPen(QPen(kGridLine, 1.0));
    // Starting from a multiple of the step at or left of the edge ties the lines to the globe
    // rather than to the area, so they meet across neighbouring kept images. The small tolerance
    // keeps a last line that rounding put just past the edge.
    for (double lng = std::floor(longitudeAt(left) / step) * step; lng <= longitudeAt(right) + 1e-9; lng += step) {
        const double x = (mapPointForCoordinate({0, lng}).x - origin.x) / zoom;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    const double north = coordinateForMapPoint({left, top}).latitude;
    const double south = coordinateForMapPoint({left, bottom}).latitude;
    for (double lat = std::floor(south / step) * step; lat <= north + 1e-9; lat += step) {
        // mapPointForCoordinate() clamps latitudes to the cut-off, so without this a line for 90°
        // would be drawn at about 85.05°.
        if (std::abs(lat) > kMaxMercatorLatitude)
            continue;
        const double y = (mapPointForCoordinate({lat, 0}).y - origin.y) / zoom;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.setFont(cityFont());
    for (const CityLabel& city : m_labels) {
        const QPointF at((city.point.x - origin.x) / zoom, (city.point.y - origin.y) / zoom);
        // Tested by the footprint rather than the dot: a name that crosses the border of two kept
        // images is drawn into both, each holding its part.
        if (!area.intersects(city.footprint.translated(at)))
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(city.capital ? kCapitalDot : kCityDot);
        const double r = city.capital ? 3.0 : 2.2;
        p.drawEllipse(at, r, r);
        p.setPen(kCityText);
        p.drawText(city.text.translated(at), Qt::AlignLeft | Qt::AlignVCenter, city.name);
    }
    // Set here but not reset: paint() and tile() clear the flag before they need a fresh answer.
    if (drawMapTiles(p, origin, zoom, area))
        m_drewMapTiles = true;
}

bool MapBackdrop::drawMapTiles(QPainter& p, const MapPoint& origin, double zoom, const QRectF& area)
{
    MapTiles& tiles = MapTiles::shared();
    if (!tiles.isActive())
        return false;
    // Device pixels a point, so that a denser screen gets a deeper tile zoom.
    const double scale = std::abs(p.combinedTransform().m11());
    const int z = tileZoomFor(zoom, scale > 0 ? scale : 1);
    const MapPoint from{origin.x + area.left() * zoom, origin.y + area.top() * zoom};
    const MapPoint to{origin.x + area.right() * zoom, origin.y + area.bottom() * zoom};
    const TileKey first = tileForMapPoint(from, z);
    // The range includes its last tile, so the far corner is pulled in a little; an area ending
    // exactly on a tile border would otherwise ask for another row or column.
    const TileKey last = tileForMapPoint({to.x - 1e-6, to.y - 1e-6}, z);
    // The points a map rect takes in this area.
    const auto place = [&](const MapRect& r) {
        return QRectF((r.minX() - origin.x) / zoom, (r.minY() - origin.y) / zoom, r.size.width / zoom,
                      r.size.height / zoom);
    };
    bool drew = false;
    p.save();
    // The tile zoom is a whole number while the view's is not, so pictures are mostly stretched or
    // shrunk to their target.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(area, Qt::IntersectClip);
    for (qint64 y = first.y; y <= last.y; ++y) {
        for (qint64 x = first.x; x <= last.x; ++x) {
            const TileKey key{z, x, y};
            const QRectF target = place(mapRectForTile(key));
            if (const QImage own = tiles.tile(key); !own.isNull()) {
                p.drawImage(target, own);
                drew = true;
                continue;
            }
            // While it loads: the previous zoom's tile scaled up, else the
            // next zoom's four scaled down.
            if (z > 0) {
                const TileKey parent{z - 1, x / 2, y / 2};
                if (const QImage up = tiles.tile(parent, false); !up.isNull()) {
                    const qreal half = up.width() / 2.0;
                    // Picks the quarter of the parent that this tile covers. Tile (5, 2) has
                    // parent (2, 1) and takes its right half, as 5 % 2 is 1, and its top half, as
                    // 2 % 2 is 0. Measuring from the picture's own size lets sources with larger
                    // pictures work as well.
                    p.drawImage(target, up, QRectF((x % 2) * half, (y % 2) * half, half, up.height() / 2.0));
                    drew = true;
                    continue;
                }
            }
            if (z < kMaxTileZoom) {
                for (int k = 0; k < 4; ++k) {
                    // k runs through the quarters row by row: top left, top right, bottom left,
                    // bottom right. Quarters not held stay open to the plain map.
                    const TileKey child{z + 1, x * 2 + k % 2, y * 2 + k / 2};
                    if (const QImage down = tiles.tile(child, false); !down.isNull()) {
                        p.drawImage(place(mapRectForTile(child)), down);
                        drew = true;
                    }
                }
            }
        }
    }
    p.restore();
    return drew;
}

void MapBackdrop::drawAttribution(QPainter& p, const QSizeF& size)
{
    const QString text = MapTiles::shared().attribution();
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(gridFont());
    // The box never gets wider than the view less 2 points a side. In a view 200 wide, a text of
    // 300 gets a box of 196 and is shortened to 192, losing its beginning and keeping its end.
    const QSizeF box(std::min(size.width() - 4, metrics.horizontalAdvance(text) + 6), metrics.height() + 2);
    const QRectF r(size.width() - box.width() - 2, size.height() - box.height() - 2, box.width(), box.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawRect(r);
    p.setFont(gridFont());
    p.setPen(kCityText);
    p.drawText(r, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideLeft, r.width() - 4));
}

// The painter's font and pen must be set already, as drawGridLabels() does.
void MapBackdrop::drawGridLabel(QPainter& p, const QPointF& baseline, const QString& text)
{
    auto it = m_gridTexts.find(text);
    if (it == m_gridTexts.end()) {
        // Panning far brings ever new degrees, so the store is emptied when full; the few labels
        // in view are laid out again on their next use.
        if (m_gridTexts.size() >= 256)
            m_gridTexts.clear();
        it = m_gridTexts.insert(text, QStaticText(text));
        it->setTextFormat(Qt::PlainText);
    }
    // drawStaticText() takes the top left corner while callers give a baseline, so the ascent is
    // taken off.
    static const qreal ascent = QFontMetricsF(gridFont()).ascent();
    p.drawStaticText(baseline - QPointF(0, ascent), *it);
}

// Walks the same multiples of the step as drawArea(), so a label stands beside its line. The
// labels are drawn on the view and not into kept images, because they must stay at its top and
// left edges while the map moves.
void MapBackdrop::drawGridLabels(QPainter& p, const MapRect& visible, double zoom)
{
    const double step = gridStepFor(zoom);
    p.setFont(gridFont());
    p.setPen(kGridText);
    const double west = longitudeAt(visible.minX());
    const double east = longitudeAt(visible.maxX());
    for (double lng = std::floor(west / step) * step; lng <= east + 1e-9; lng += step) {
        const double x = (mapPointForCoordinate({0, lng}).x - visible.minX()) / zoom;
        drawGridLabel(p, QPointF(x + 2, 10), degreeLabel(lng, false, step));
    }
    const double north = coordinateForMapPoint(visible.origin).latitude;
    const double south = coordinateForMapPoint({visible.minX(), visible.maxY()}).latitude;
    for (double lat = std::floor(south / step) * step; lat <= north + 1e-9; lat += step) {
        if (std::abs(lat) > kMaxMercatorLatitude)
            continue;
        const double y = (mapPointForCoordinate({lat, 0}).y - visible.minY()) / zoom;
        drawGridLabel(p, QPointF(2, y - 2), degreeLabel(lat, true, step));
    }
}

void MapBackdrop::paint(QPainter& painter, const QSizeF& size, const MapRect& visible, double zoom)
{
    planLabels(zoom);
    m_gridStep = gridStepFor(zoom);
    const QTransform combined = painter.combinedTransform();
    const double scale = combined.m11();
    // Kept images can be blitted one pixel to one pixel just when the painter neither turns nor
    // shears, scales both axes alike and blends normally. Anything else is drawn directly.
    const bool flat = combined.type() <= QTransform::TxScale && scale > 0 && scale == combined.m22()
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    // During a pinch the zoom differs from frame to frame, and images made for it would be thrown
    // away at once. Waiting for a second paint at the same zoom and scale avoids that work.
    const bool settled = zoom == m_lastZoom && scale == m_lastScale;
    m_lastZoom = zoom;
    m_lastScale = scale;
    // Kept tiles drawn before a map tile arrived (or another source) are
    // drawn again.
    if (m_tileGeneration != MapTiles::shared().generation()) {
        m_tileGeneration = MapTiles::shared().generation();
        m_tiles.clear();
    }
    m_drewMapTiles = false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // paintTiles() may also decline, when the view needs too many images; the direct drawing then
    // takes over.
    if (!(flat && settled && paintTiles(painter, size, visible, zoom))) {
        // On the whole pixels the tiles stand on, so the first paint at a
        // zoom and the tiles after it draw the same picture.
        QPointF snap;
        if (flat) {
            const QPointF device = combined.map(QPointF(0, 0));
            const QPointF exact(device.x() - visible.minX() / zoom * scale, device.y() - visible.minY() / zoom * scale);
            // The shift from the exact place to the nearest whole device pixel, turned back into
            // points. At a scale of 2, an exact 10.3 rounds to 10 and the shift is -0.15 points.
            // The area below is a point larger on each side so that the shift bares no edge.
            snap = QPointF(std::round(exact.x()) - exact.x(), std::round(exact.y()) - exact.y()) / scale;
        }
        painter.translate(snap);
        drawArea(painter, visible.origin, zoom, QRectF(QPointF(-1, -1), size + QSizeF(2, 2)));
        painter.translate(-snap);
    }
    if (!m_drewMapTiles)
        drawGridLabels(painter, visible, zoom);
    if (MapTiles::shared().isActive())
        drawAttribution(painter, size);
    painter.restore();

    m_drawnCities.clear();
    // Tested against the full bounds, whatever the painter's clip, so a partial repaint still
    // lists the names of the whole view.
    const QRectF bounds(QPointF(0, 0), size);
    for (const CityLabel& city : m_labels) {
        const QPointF at((city.point.x - visible.minX()) / zoom, (city.point.y - visible.minY()) / zoom);
        if (bounds.intersects(city.footprint.translated(at)))
            m_drawnCities << city.name;
    }
}

// Returns true when the view is done, also when the clip leaves nothing to draw, and false when
// nothing was drawn and the caller must draw directly.
bool MapBackdrop::paintTiles(QPainter& p, const QSizeF& size, const MapRect& visible, double zoom)
{
    const QTransform combined = p.combinedTransform();
    const double scale = combined.m11();
    // The images are keyed by column and row alone, so those of another zoom or scale would be
    // taken for the right ones.
    if (zoom != m_tileZoom || scale != m_tileScale) {
        m_tiles.clear();
        m_tileZoom = zoom;
        m_tileScale = scale;
    }
    // Whole device pixels: tile (i, j) starts at device pixel
    // (i * kTilePixels + ox, j * kTilePixels + oy).
    const QPointF device = combined.map(QPointF(0, 0));
    // Where the world's corner falls in device pixels. Rounding it once moves all images together,
    // so they join without seams.
    const double ox = std::round(device.x() - visible.minX() / zoom * scale);
    const double oy = std::round(device.y() - visible.minY() / zoom * scale);
    QRectF shown(QPointF(0, 0), size);
    if (p.hasClipping())
        shown &= p.clipBoundingRect();
    if (shown.isEmpty())
        return true;
    const QRectF deviceRect = combined.mapRect(shown);
    // With ox at -300 and a view from 0 to 800, the columns run from floor(300 / 256) = 1 to
    // floor(1100 / 256) = 4, and column 1 starts at pixel -44. Floor, unlike a plain cast, is also
    // right for negative values.
    const qint64 i0 = qint64(std::floor((deviceRect.left() - ox) / kTilePixels));
    const qint64 i1 = qint64(std::floor((deviceRect.right() - 1e-6 - ox) / kTilePixels));
    const qint64 j0 = qint64(std::floor((deviceRect.top() - oy) / kTilePixels));
    const qint64 j1 = qint64(std::floor((deviceRect.bottom() - 1e-6 - oy) / kTilePixels));
    // Half the limit, so that what is in view fits with room for as many again. A view of 1600 by
    // 1200 pixels needs at most 8 by 6 images, which is 48 and just passes.
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > kTileLimit / 2)
        return false;
    p.save();
    // Device pixels from here on (the clip stays as it was).
    p.setWorldTransform(combined.inverted() * p.worldTransform());
    for (qint64 j = j0; j <= j1; ++j) {
        for (qint64 i = i0; i <= i1; ++i) {
            const Tile& t = tile(i, j, zoom, scale);
            p.drawImage(QPointF(double(i * kTilePixels) + ox, double(j * kTilePixels) + oy), t.pixels);
            // A kept image does not run drawArea() again, so what it shows comes from its own
            // flag.
            m_drewMapTiles = m_drewMapTiles || t.mapTiles;
        }
    }
    p.restore();
    // Trimmed after the loop: the images just drawn have the newest stamps and number no more than
    // half the limit, so they stay.
    while (m_tiles.size() > kTileLimit) {
        auto oldest = m_tiles.begin();
        for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        m_tiles.erase(oldest);
    }
    return true;
}

const MapBackdrop::Tile& MapBackdrop::tile(qint64 i, qint64 j, double zoom, double scale)
{
    // A missing entry is made here with a null image, which is what marks it as still to be drawn.
    // The reference holds until the hash next changes, so the caller uses it before asking for
    // another.
    Tile& t = m_tiles[{i, j}];
    t.used = ++m_clock;
    if (t.pixels.isNull()) {
        // The new image's pixels are undefined; drawArea() fills the whole area first.
        t.pixels = QImage(kTilePixels, kTilePixels, QImage::Format_RGB32);
        const double points = kTilePixels / scale;
        QPainter p(&t.pixels);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(scale, scale);
        // drawArea() answers through m_drewMapTiles, so the running answer of this paint is put
        // aside and brought back afterwards.
        const bool before = m_drewMapTiles;
        m_drewMapTiles = false;
        // Column 3 at a scale of 2 and zoom 4096 starts 3 * 128 * 4096 = 1572864 map points from
        // the world's left edge.
        drawArea(p, MapPoint{double(i) * points * zoom, double(j) * points * zoom}, zoom, QRectF(0, 0, points, points));
        t.mapTiles = m_drewMapTiles;
        m_drewMapTiles = before;
    }
    return t;
}

} // namespace platform
