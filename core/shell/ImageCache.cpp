/*
 * Keeps remote pictures in two stores, decoded images in memory and files in one folder, both
 * keyed by the full text of the URL. The memory store is a hash, an insertion-order list and a
 * running cost under one mutex; storing a picture or setting a limit ends in an eviction of the
 * oldest entries. The disk functions name, measure, empty and write files. installImageCache
 * creates the folder and hands the naming and size functions to the network and data code.
 */
#include "core/shell/ImageCache.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

ImageRequest ImageRequest::imageRequest(const QUrl& url, int cachePolicy)
{
    ImageRequest r;
    r.url = url;
    r.cachePolicy = cachePolicy;
    r.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("image/*")});
    return r;
}

RemoteImageCache& RemoteImageCache::shared()
{
    // Initialising a local static is thread-safe, and since the object is never deleted, it stays
    // usable while other statics are destroyed at exit.
    static RemoteImageCache* cache = new RemoteImageCache; // lives as long as the process
    return *cache;
}

RemoteImageCache::RemoteImageCache() = default;

namespace {

// Counts the decoded bytes of the main bitmap plus those of each frame: a 100 x 100 picture at
// four bytes a pixel costs 40,000, and with ten such frames 440,000. Removal subtracts the same
// sum that storing added, which keeps m_cost exact.
qint64 costOf(const platform::Image& image)
{
    qint64 cost = image.pixels().sizeInBytes();
    for (const platform::Image& f : image.frames())
        cost += f.pixels().sizeInBytes();
    return cost;
}

} // namespace

platform::Image RemoteImageCache::cachedImageForRequest(const ImageRequest& request) const
{
    // The policy matters only for reading. cacheImage ignores it, so a picture fetched under a
    // reload policy still replaces the stored one.
    if (request.cachePolicy == ImageRequest::ReloadIgnoringLocalCacheData
        || request.cachePolicy == ImageRequest::ReloadIgnoringLocalAndRemoteCacheData)
        return {};
    QMutexLocker lock(&m_mutex);
    // A miss gives a default-made, null image. A hit does not touch m_order, so age means time
    // since storing, not since last use.
    return m_images.value(request.urlText());
}

void RemoteImageCache::cacheImage(const platform::Image& image, const ImageRequest& request)
{
    if (image.isNull() || request.url.isEmpty())
        return;
    const QString key = request.urlText();
    QMutexLocker lock(&m_mutex);
    auto it = m_images.find(key);
    // Storing a key again first takes back its old cost and its place in the order. Without this
    // the key would stand twice in m_order and its bytes would be counted twice.
    if (it != m_images.end()) {
        m_cost -= costOf(*it);
        m_order.removeOne(key);
    }
    m_images.insert(key, image);
    m_order.append(key);
    m_cost += costOf(image);
    evictLocked();
}

// The caller must already hold m_mutex; it is not recursive, so locking here would deadlock. A
// limit of 0 switches that test off. With a count limit of 40, the 41st picture drops the first. A
// picture that alone exceeds the cost limit pushes out the older ones and then itself.
void RemoteImageCache::evictLocked()
{
    while (!m_order.isEmpty()
           && ((m_countLimit > 0 && m_images.size() > m_countLimit) || (m_costLimit > 0 && m_cost > m_costLimit))) {
        const QString oldest = m_order.takeFirst();
        m_cost -= costOf(m_images.take(oldest));
    }
}

void RemoteImageCache::removeAllObjects()
{
    QMutexLocker lock(&m_mutex);
    m_images.clear();
    m_order.clear();
    m_cost = 0;
}

int RemoteImageCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_images.size());
}

void RemoteImageCache::setCountLimit(int limit)
{
    QMutexLocker lock(&m_mutex);
    // A negative limit becomes 0, meaning no limit; a lower one takes effect at once through the
    // eviction below.
    m_countLimit = qMax(0, limit);
    evictLocked();
}

int RemoteImageCache::countLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_countLimit;
}

void RemoteImageCache::setTotalCostLimit(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_costLimit = qMax<qint64>(0, bytes);
    evictLocked();
}

namespace VBUtility {

QString imageCacheDirectory() { return QDir(platform::Sandbox::cachesPath()).filePath(QStringLiteral("imageCache")); }

QString cachePathWithFileName(const QString& name) { return imageCacheDirectory() + QLatin1Char('/') + name; }

QString imageCacheFileNameFromURLString(const QString& urlText)
{
    // A hash of the whole text: URLs that end alike never share a file, and
    // no URL can name "." or "..".
    return QString::fromLatin1(QCryptographicHash::hash(urlText.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString imageLocalCachePathFromURLRequest(const ImageRequest& request)
{
    return cachePathWithFileName(imageCacheFileNameFromURLString(request.urlText()));
}

QString localCachePathFromURLRequest(const ImageRequest& request) { return imageLocalCachePathFromURLRequest(request); }

void createImageCacheDirectoryIfNotExists() { QDir().mkpath(imageCacheDirectory()); }

void recreateImageCacheDIR()
{
    const QString dir = imageCacheDirectory();
    if (QFileInfo::exists(dir))
        QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    // Memory is cleared too, or pictures would still be served after their files are gone.
    RemoteImageCache::shared().removeAllObjects();
}

quint64 folderSizeAtPath(const QString& path)
{
    quint64 total = 0;
    QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QByteArray full = entry.absoluteFilePath().toUtf8();
        // lstat describes a link itself and not its target, so a link to a parent folder cannot
        // cause endless recursion. An entry that vanishes after the listing is skipped.
        struct stat st {};
        if (lstat(full.constData(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            total += quint64(st.st_size);
        else if (S_ISDIR(st.st_mode))
            total += folderSizeAtPath(entry.absoluteFilePath()) + quint64(st.st_size);
    }
    return total;
}

// Each unit starts at its exact power of 1024: 1023 gives "1023B" and 1536 gives "1.50KB".
// Rounding happens after the unit is chosen, so 1048575 reads "1024.00KB".
QString fitStringFromByteCount(quint64 n)
{
    constexpr quint64 KB = 1024, MB = KB * 1024, GB = MB * 1024, TB = GB * 1024;
    const double f = 1.0 / 1024;
    if (n == 0)
        return QStringLiteral("已清空");
    if (n < KB)
        return QStringLiteral("%1B").arg(n);
    if (n < MB)
        return QString::asprintf("%.2fKB", double(n) * f);
    if (n < GB)
        return QString::asprintf("%.2fMB", double(n) * f * f);
    if (n < TB)
        return QString::asprintf("%.2fGB", double(n) * f * f * f);
    return QString();
}

QString imageCacheSizeString() { return fitStringFromByteCount(folderSizeAtPath(imageCacheDirectory())); }

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier file at the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void nativeCacheCompatible(std::function<void()> done)
{
    static const QString kFlag = QStringLiteral("key_cleanedOldNativeCache");
    // Once the flag is set, nothing runs, `done` included.
    if (platform::UserDefaults::standard().boolForKey(kFlag))
        return;
    // The canonical form has no links or trailing slash, so its length can be used below to cut
    // the prefix; it is empty when the folder does not exist.
    const QString caches = QDir(platform::Sandbox::cachesPath()).canonicalPath();
    platform::asyncGlobalThenMain(
        [caches] {
            if (caches.isEmpty())
                return;
            // Only the client's own caches folder; links are not followed, so
            // the walk never leaves it.
            QDirIterator it(caches, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // Drops the folder and the slash after it, so words in the parent path cannot
                // influence the tests below.
                const QString relative = path.mid(caches.size() + 1);
                if (relative.contains(QLatin1String("imageCache")))
                    continue;
                if (relative.contains(QLatin1String(".jpg")) || relative.contains(QLatin1String(".jpeg"))
                    || relative.contains(QLatin1String(".png")))
                    QFile::remove(path);
            }
        },
        [done] {
            RemoteImageCache::shared().removeAllObjects();
            // Set only now, so a walk cut short by the process ending is repeated at the next
            // call.
            platform::UserDefaults::standard().setBool(kFlag, true);
            if (done)
                done();
        });
}

} // namespace VBUtility

namespace VBUtility {

void installImageCache()
{
    createImageCacheDirectoryIfNotExists();
    // The text goes through QUrl and urlText, as it does for a download, so both arrive at the
    // same hash and file.
    NetOperation::setImageCacheFileNamer(
        [](const QString& url) { return imageLocalCachePathFromURLRequest(ImageRequest::imageRequest(QUrl(url))); });
    DataCenter::setImageCacheSizeCounter(&imageCacheSizeString);
    RemoteImageCache::shared().setCountLimit(ShellOverlay::isTallScreen() ? 0 : 40);
}

} // namespace VBUtility
