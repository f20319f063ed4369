#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QStaticText>
#include <QStringList>

#include "platform/media/MapGeometry.h"

namespace platform {

// What lies under the pins: the raster map tiles of the configured source
// (MapTiles) at the zoom nearest the screen's pixels, with the next or the
// previous zoom's tiles scaled while those load, and the source's attribution
// in the lower right corner; where no tile is (offline, a failure, no
// source), a plain land colour, a latitude/longitude grid with its degrees
// along the top and left edges, and the names of the shipped city table.
// Kept in tiles of whole device pixels while the zoom stays, so a pan frame
// blits what it already drew; a zoom, a perspective turn or a one-off picture
// is drawn directly. A map tile that arrives drops those kept.
class MapBackdrop {
public:
    static QColor landColor();
    // The grid's step, in degrees, at a zoom (map points per point).
    static double gridStepFor(double zoom);

    // Paints the view's bounds (0, 0, size) showing `visible` at `zoom`.
    void paint(QPainter& painter, const QSizeF& size, const MapRect& visible, double zoom);

    // What the last paint showed.
    const QStringList& drawnCityNames() const { return m_drawnCities; }
    double gridStep() const { return m_gridStep; }
    // Whether the last paint showed any map tile.
    bool drewMapTiles() const { return m_drewMapTiles; }

private:
    struct CityLabel {
        QString name;
        MapPoint point;
        bool capital = false;
        QRectF text;      // in points around the city's dot
        QRectF footprint; // text and dot with a margin, the same way
    };
    struct Tile {
        QImage pixels;
        quint64 used = 0;
        bool mapTiles = false;  // shows map tiles
    };

    // The names shown at a zoom: capitals first, then (closer in) the other
    // cities, each where it overlaps none placed before it. The choice
    // depends on the zoom alone, so a name never comes and goes in a pan.
    void planLabels(double zoom);
    // The map from `origin` (at the painter's 0, 0) over `area`, in points.
    void drawArea(QPainter& p, const MapPoint& origin, double zoom, const QRectF& area);
    // The map tiles over `area`; true when at least one was drawn.
    bool drawMapTiles(QPainter& p, const MapPoint& origin, double zoom, const QRectF& area);
    void drawAttribution(QPainter& p, const QSizeF& size);
    void drawGridLabels(QPainter& p, const MapRect& visible, double zoom);
    void drawGridLabel(QPainter& p, const QPointF& baseline, const QString& text);
    bool paintTiles(QPainter& p, const QSizeF& size, const MapRect& visible, double zoom);
    const Tile& tile(qint64 i, qint64 j, double zoom, double scale);

    double m_planZoom = -1;
    QList<CityLabel> m_labels;

    QHash<QPair<qint64, qint64>, Tile> m_tiles;
    double m_tileZoom = 0;
    double m_tileScale = 0;
    quint64 m_clock = 0;
    // The last paint's way: tiles are made from the second paint at a zoom.
    double m_lastZoom = 0;
    double m_lastScale = 0;

    QStringList m_drawnCities;
    double m_gridStep = 0;
    bool m_drewMapTiles = false;
    // The map tiles' generation the kept tiles were drawn in.
    quint64 m_tileGeneration = 0;
    // The grid's labels, laid out once: a pan draws the same few each frame.
    QHash<QString, QStaticText> m_gridTexts;
};

} // namespace platform
