#pragma once
// Raster map tiles in the XYZ scheme of Web Mercator: tile (z, x, y) is one
// of 2^z x 2^z squares of 256 pixels over the map points' own square (so a
// tile edge falls on whole map points), x growing east from 180°W and y
// south from the northern cut-off. Fetched from an address template over
// HTTP and kept on disk as the replies' caching headers allow.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/foundation/Http.h"
#include "platform/media/MapGeometry.h"

namespace platform {

struct TileKey {
    int z = 0;
    qint64 x = 0;
    qint64 y = 0;
    bool operator==(const TileKey& o) const { return z == o.z && x == o.x && y == o.y; }
};
inline size_t qHash(const TileKey& k, size_t seed = 0)
{
    return ::qHash(qint64(k.z) * 0x9E3779B97F4A7C15LL ^ (k.x << 24) ^ k.y, seed);
}

inline constexpr int kTilePixelSize = 256;
inline constexpr int kMaxTileZoom = 19;

// The tile holding a map point or coordinate at a zoom.
TileKey tileForMapPoint(const MapPoint& point, int z);
TileKey tileForCoordinate(const Coordinate2D& coordinate, int z);
// The map points a tile covers.
MapRect mapRectForTile(const TileKey& tile);
// The tile zoom whose pixels come closest to the device pixels of a map shown
// at `zoom` map points a point and `scale` device pixels a point.
int tileZoomFor(double zoom, double scale);

// An address template such as "https://tile.example.org/{z}/{x}/{y}.png".
// Only http and https templates holding all three placeholders are taken.
class MapTileSource {
public:
    static std::optional<MapTileSource> fromTemplate(const QString& text);
    QUrl urlFor(const TileKey& tile) const;
    QString text() const { return m_template; }

private:
    QString m_template;
};

// The tiles of one source: pictures in memory, on disk under the caches
// folder (with their expiry and validators, a size limit, the least recently
// used going first), and loads through the HTTP client, a few at a time, with
// an identifying User-Agent. A tile that failed is not asked again for a while
// (the map shows what it has there).
class MapTiles : public QObject {
    Q_OBJECT
public:
    // The application's tiles, from the "outside.mapTiles" template and the
    // "outside.mapTilesAttribution" line; inactive while the template is
    // empty or not taken.
    static MapTiles& shared();
    // Another template (and its attribution); an empty one turns tiles off.
    void configure(const QString& addressTemplate, const QString& attribution);

    bool isActive() const { return m_source.has_value(); }
    QString attribution() const { return m_attribution; }
    QString cacheDirectory() const;
    void setCacheLimit(qint64 bytes) { m_limit = bytes; }
    qint64 cacheLimit() const { return m_limit; }
    static QByteArray userAgent();

    // The tile's picture from memory or disk, or null. A tile not held, or
    // held past its expiry, is loaded (the stale one is shown meanwhile) when
    // `load` is set.
    QImage tile(const TileKey& key, bool load = true);
    // Loads still running or waiting.
    int pendingCount() const { return int(m_loading.size()); }
    // Counts every change to what the tiles show (a tile arrived, another
    // source): a drawing kept from an older count is out of date.
    quint64 generation() const { return m_generation; }
    // Forgets the pictures held in memory (the disk keeps them).
    void dropMemory();

Q_SIGNALS:
    void tileArrived(const platform::TileKey& key);
    void tileFailed(const platform::TileKey& key);

private:
    struct Held {
        QImage picture;
        QDateTime expires;
        QByteArray etag;
        QByteArray lastModified;
        bool fromDisk = false;
    };

    MapTiles();
    QString pathFor(const TileKey& key, const char* suffix) const;
    std::optional<Held> readDisk(const TileKey& key) const;
    void store(const TileKey& key, const QByteArray& png, const Held& meta, bool keepOnDisk);
    void load(const TileKey& key, const Held* stale);
    void trimDisk();
    void remember(const TileKey& key, Held held);

    std::optional<MapTileSource> m_source;
    QString m_attribution;
    qint64 m_limit = 64LL * 1024 * 1024;
    QHash<TileKey, Held> m_memory;
    QList<TileKey> m_memoryOrder;  // least recently used first
    QHash<TileKey, HttpOperationPtr> m_loading;
    QHash<TileKey, QDateTime> m_failedAt;
    HttpOperationQueue m_queue{4};
    quint64 m_generation = 0;
};

} // namespace platform
