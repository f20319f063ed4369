/*
 * Supplies raster map tiles by key from memory, then disk, then the network, without making the
 * caller wait for the network. tile() returns what is held at once, even if out of date, and
 * starts load() when a fresher picture is wanted; the reply stores it, raises the generation and
 * emits tileArrived so that views can draw again. m_memory and m_memoryOrder must change together,
 * and m_loading holds the one request that counts for a key. configure() drops all of this state
 * when the source changes. The free functions at the top turn map points and zooms into tile keys
 * and back.
 */
#include "platform/media/MapTiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"

namespace platform {

namespace {

// Pictures held in memory: a few screens' worth at two pixels a point.
constexpr int kMemoryTiles = 160;
// A tile that failed is asked again after this long.
constexpr qint64 kRetrySeconds = 30;
// A reply that says nothing of its freshness is taken as fresh for a day.
constexpr qint64 kDefaultFreshSeconds = 24 * 3600;

// The world is 2^z tiles across, so a tile at zoom 9 is 2^28 / 2^9 = 524288 map points wide.
double tileMapPoints(int z)
{
    return kMapWorldSize / std::ldexp(1.0, z);
}

// How long a reply may be kept and whether it may be stored at all, from its
// Cache-Control and Expires headers.
struct Freshness {
    QDateTime expires;
    bool store = true;
};

Freshness freshnessOf(const HttpOperation& op, const QDateTime& now)
{
    Freshness f;
    f.expires = now.addSecs(kDefaultFreshSeconds);
    const QByteArray control = op.responseHeader("Cache-Control").toLower();
    bool hasAge = false;
    for (const QByteArray& raw : control.split(',')) {
        const QByteArray d = raw.trimmed();
        if (d == "no-store") {
            f.store = false;
        } else if (d == "no-cache") {
            // Stale at once, yet it may be kept and asked about again. It wins over max-age in
            // either order: it overwrites an earlier one, and hasAge shuts out a later one.
            f.expires = now;
            hasAge = true;
        } else if (d.startsWith("max-age=")) {
            bool ok = false;
            const qint64 age = d.mid(8).toLongLong(&ok);
            // The first readable max-age counts, and a negative one is taken as 0. An unreadable
            // one leaves hasAge unset, so Expires still gets its say.
            if (ok && !hasAge) {
                f.expires = now.addSecs(std::max<qint64>(0, age));
                hasAge = true;
            }
        }
    }
    if (!hasAge) {
        const QByteArray expires = op.responseHeader("Expires").trimmed();
        if (!expires.isEmpty()) {
            // The C locale reads the English day and month names whatever the user's language.
            QDateTime at = QLocale::c().toDateTime(QString::fromLatin1(expires), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
            if (at.isValid()) {
                // The parsed time carries no zone and would count as local time, off by the user's
                // distance from UTC.
                at.setTimeSpec(Qt::UTC);
                f.expires = at;
            } else {
                f.expires = now;  // an unreadable date is a date in the past
            }
        }
    }
    return f;
}

} // namespace

TileKey tileForMapPoint(const MapPoint& point, int z)
{
    const double size = tileMapPoints(z);
    const qint64 last = (qint64(1) << z) - 1;
    // The clamp puts points outside the world, and its far edge, on the nearest tile: at zoom 2, x
    // = 268435456 gives column 4, which becomes 3.
    return TileKey{z, std::clamp<qint64>(qint64(std::floor(point.x / size)), 0, last),
                   std::clamp<qint64>(qint64(std::floor(point.y / size)), 0, last)};
}

TileKey tileForCoordinate(const Coordinate2D& coordinate, int z)
{
    return tileForMapPoint(mapPointForCoordinate(coordinate), z);
}

MapRect mapRectForTile(const TileKey& tile)
{
    const double size = tileMapPoints(tile.z);
    return MapRect{{double(tile.x) * size, double(tile.y) * size}, {size, size}};
}

int tileZoomFor(double zoom, double scale)
{
    if (zoom <= 0 || scale <= 0)
        return 0;
    // A tile pixel is 2^(20 - z) map points; a device pixel zoom / scale.
    const double z = 20.0 - std::log2(zoom / scale);
    return std::clamp(int(std::lround(z)), 0, kMaxTileZoom);
}

std::optional<MapTileSource> MapTileSource::fromTemplate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* placeholder : {"{z}", "{x}", "{y}"})
        if (!t.contains(QLatin1String(placeholder)))
            return std::nullopt;
    // Braces are not valid in a strict URL, so the check is made on a copy with zeros filled in;
    // the template itself is what gets kept.
    QString probe = t;
    probe.replace(QLatin1String("{z}"), QLatin1String("0"))
        .replace(QLatin1String("{x}"), QLatin1String("0"))
        .replace(QLatin1String("{y}"), QLatin1String("0"));
    const QUrl url(probe, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    MapTileSource source;
    source.m_template = t;
    return source;
}

QUrl MapTileSource::urlFor(const TileKey& tile) const
{
    QString s = m_template;
    s.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    return QUrl(s);
}

// --- MapTiles ----------------------------------------------------------------------------------

MapTiles::MapTiles() = default;

// Configured from the settings on first use. The object is never deleted, so none of its members
// are torn down at exit.
MapTiles& MapTiles::shared()
{
    static MapTiles* tiles = [] {
        auto* t = new MapTiles;
        const Settings& settings = Settings::instance();
        t->configure(settings.outside(QStringLiteral("mapTiles")), settings.outside(QStringLiteral("mapTilesAttribution")));
        return t;
    }();
    return *tiles;
}

// An address that is no valid template leaves no source: tile() then returns null pictures and the
// attribution is empty.
void MapTiles::configure(const QString& addressTemplate, const QString& attribution)
{
    m_queue.cancelAllOperations();
    // A late reply from the old source no longer finds its operation here, and load()'s check
    // turns it away.
    m_loading.clear();
    m_failedAt.clear();
    dropMemory();
    m_source = MapTileSource::fromTemplate(addressTemplate);
    m_attribution = m_source ? attribution.trimmed() : QString();
    // Tells holders of drawn pictures, such as MapBackdrop, to drop them.
    ++m_generation;
}

QByteArray MapTiles::userAgent()
{
    return QByteArrayLiteral("bobowo/") + Bundle::versionShort().toLatin1()
        + QByteArrayLiteral(" (pet community client; +https://www.bobowo.cn)");
}

QString MapTiles::cacheDirectory() const
{
    if (!m_source)
        return QString();
    // One folder a source, so that two sources never mix their tiles.
    const QByteArray id = QCryptographicHash::hash(m_source->text().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return Sandbox::cachesPath() + QStringLiteral("/MapTiles/") + QString::fromLatin1(id);
}

QString MapTiles::pathFor(const TileKey& key, const char* suffix) const
{
    return QStringLiteral("%1/%2/%3/%4%5").arg(cacheDirectory()).arg(key.z).arg(key.x).arg(key.y).arg(QLatin1String(suffix));
}

void MapTiles::dropMemory()
{
    m_memory.clear();
    m_memoryOrder.clear();
}

void MapTiles::remember(const TileKey& key, Held held)
{
    // Taken out before it is added again, so that a key stands in the order once. The front is the
    // least recently used and goes first.
    m_memoryOrder.removeOne(key);
    m_memoryOrder.append(key);
    m_memory.insert(key, std::move(held));
    while (m_memoryOrder.size() > kMemoryTiles)
        m_memory.remove(m_memoryOrder.takeFirst());
}

std::optional<MapTiles::Held> MapTiles::readDisk(const TileKey& key) const
{
    QFile picture(pathFor(key, ".tile"));
    QFile meta(pathFor(key, ".json"));
    if (!picture.open(QIODevice::ReadWrite) || !meta.open(QIODevice::ReadOnly))
        return std::nullopt;
    Held held;
    held.picture = QImage::fromData(picture.readAll());
    if (held.picture.isNull())
        return std::nullopt;
    // Used now: the last to go when the cache is trimmed.
    picture.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    // Unreadable details leave an invalid date and no validators: the picture is still shown, but
    // counts as stale and is asked for without conditions.
    const QJsonObject o = QJsonDocument::fromJson(meta.readAll()).object();
    held.expires = QDateTime::fromString(o.value(QStringLiteral("expires")).toString(), Qt::ISODate);
    held.etag = o.value(QStringLiteral("etag")).toString().toLatin1();
    held.lastModified = o.value(QStringLiteral("lastModified")).toString().toLatin1();
    held.fromDisk = true;
    return held;
}

QImage MapTiles::tile(const TileKey& key, bool loadIt)
{
    // Keys outside the 2^z by 2^z grid end here, so they reach neither the disk nor the network.
    if (!m_source || key.z < 0 || key.z > kMaxTileZoom || key.x < 0 || key.y < 0 || key.x >= (qint64(1) << key.z)
        || key.y >= (qint64(1) << key.z))
        return {};
    auto it = m_memory.find(key);
    if (it == m_memory.end()) {
        if (std::optional<Held> disk = readDisk(key)) {
            remember(key, *disk);
            it = m_memory.find(key);
        }
    } else {
        // A use moves the key to the end of the order, away from being dropped.
        m_memoryOrder.removeOne(key);
        m_memoryOrder.append(key);
    }
    const bool held = it != m_memory.end();
    const bool fresh = held && it->expires.isValid() && it->expires > QDateTime::currentDateTimeUtc();
    // A view may ask for the same tile on each paint; the loading check holds that to one request
    // at a time, and the failure time keeps a broken address from being asked at once again.
    if (loadIt && !fresh && !m_loading.contains(key)) {
        const auto failed = m_failedAt.constFind(key);
        if (failed == m_failedAt.constEnd() || failed->secsTo(QDateTime::currentDateTimeUtc()) >= kRetrySeconds)
            load(key, held ? &*it : nullptr);
    }
    return held ? it->picture : QImage();
}

// The stale entry is read just for its validators before this returns and is not kept by the
// callbacks, so it need not outlive the call.
void MapTiles::load(const TileKey& key, const Held* stale)
{
    HttpOperationPtr op = HttpOperation::get(m_source->urlFor(key));
    op->setHeader("User-Agent", userAgent());
    if (stale && !stale->etag.isEmpty())
        op->setHeader("If-None-Match", stale->etag);
    if (stale && !stale->lastModified.isEmpty())
        op->setHeader("If-Modified-Since", stale->lastModified);
    QPointer<MapTiles> self(this);
    // The operation owns its callbacks, so a strong pointer in them would keep it alive through
    // itself.
    std::weak_ptr<HttpOperation> weak = op;
    // A reply counts if this object still exists and the operation is still the one registered for
    // its key.
    const auto current = [self, key, weak] {
        return self && self->m_loading.value(key) == weak.lock();
    };
    op->setCompletion(
        [self, key, current](HttpOperation& done, const QByteArray& body) {
            if (!current())
                return;
            self->m_loading.remove(key);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const Freshness f = freshnessOf(done, now);
            Held held;
            held.picture = QImage::fromData(body);
            // A reply that is not a picture, such as an error page sent as a success, counts as a
            // failure and starts the wait for a retry. A picture held before stays.
            if (held.picture.isNull()) {
                self->m_failedAt.insert(key, now);
                Q_EMIT self->tileFailed(key);
                return;
            }
            held.expires = f.expires;
            held.etag = done.responseHeader("ETag");
            held.lastModified = done.responseHeader("Last-Modified");
            self->m_failedAt.remove(key);
            // The picture is in memory and the generation raised before the signal, so a slot that
            // asks for the tile gets the new one.
            self->store(key, body, held, f.store);
            self->remember(key, held);
            ++self->m_generation;
            Q_EMIT self->tileArrived(key);
        },
        [self, key, current](HttpOperation& done, const HttpError& error) {
            if (!current())
                return;
            self->m_loading.remove(key);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            auto it = self->m_memory.find(key);
            // The server's word that the held picture is unchanged. The pixels are the same, so
            // neither the generation nor a signal tells the views. If the entry has left memory
            // meanwhile, there is nothing to renew and it falls through to a failure.
            if (error.httpStatus == 304 && it != self->m_memory.end()) {
                // Still good: only its freshness is new.
                const Freshness f = freshnessOf(done, now);
                it->expires = f.expires;
                if (f.store) {
                    QFile meta(self->pathFor(key, ".json"));
                    if (meta.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        meta.write(QJsonDocument(QJsonObject{{QStringLiteral("expires"), f.expires.toString(Qt::ISODate)},
                                                             {QStringLiteral("etag"), QString::fromLatin1(it->etag)},
                                                             {QStringLiteral("lastModified"),
                                                              QString::fromLatin1(it->lastModified)}})
                                       .toJson(QJsonDocument::Compact));
                }
                return;
            }
            // A cancelled request says nothing about the server, so it brings no wait before the
            // next try.
            if (error.isCancellation())
                return;
            self->m_failedAt.insert(key, now);
            Q_EMIT self->tileFailed(key);
        });
    // Registered before it is queued, so that the callbacks find it whenever they run.
    m_loading.insert(key, op);
    m_queue.addOperation(op);
}

void MapTiles::store(const TileKey& key, const QByteArray& png, const Held& meta, bool keepOnDisk)
{
    if (!keepOnDisk) {
        // An earlier reply may have been stored; it must not outlive one that forbids storing.
        QFile::remove(pathFor(key, ".tile"));
        QFile::remove(pathFor(key, ".json"));
        return;
    }
    const QString picturePath = pathFor(key, ".tile");
    if (!QDir().mkpath(QFileInfo(picturePath).path()))
        return;
    QFile picture(picturePath);
    QFile json(pathFor(key, ".json"));
    if (!picture.open(QIODevice::WriteOnly | QIODevice::Truncate) || picture.write(png) != png.size()
        || !json.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    json.write(QJsonDocument(QJsonObject{{QStringLiteral("expires"), meta.expires.toString(Qt::ISODate)},
                                         {QStringLiteral("etag"), QString::fromLatin1(meta.etag)},
                                         {QStringLiteral("lastModified"), QString::fromLatin1(meta.lastModified)}})
                   .toJson(QJsonDocument::Compact));
    // Closing writes out what is buffered, so that trimDisk() sees the true size.
    picture.close();
    json.close();
    trimDisk();
}

void MapTiles::trimDisk()
{
    struct File {
        QString path;
        qint64 size;
        QDateTime used;
    };
    QList<File> files;
    qint64 total = 0;
    // Counts the pictures of the current source; the small .json files beside them are left out of
    // the total.
    QDirIterator it(cacheDirectory(), {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.append({info.filePath(), info.size(), info.lastModified()});
        total += info.size();
    }
    if (total <= m_limit)
        return;
    // Oldest use first. readDisk() renews a picture's file time, so the order follows use and not
    // just download, and the tile just stored comes last.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    for (const File& f : files) {
        if (total <= m_limit)
            break;
        QFile::remove(f.path);
        // Cuts the five characters of ".tile" to find the details that belong to the picture, so
        // that neither stays behind alone.
        QFile::remove(f.path.chopped(5) + QStringLiteral(".json"));
        total -= f.size;
    }
}

} // namespace platform
