#pragma once
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

// A request for a remote picture: the URL, the cache policy and the headers
// sent with the download.
struct ImageRequest {
    // The policies that skip the memory cache.
    static constexpr int ReloadIgnoringLocalCacheData = 1;
    static constexpr int ReloadIgnoringLocalAndRemoteCacheData = 4;

    QUrl url;
    int cachePolicy = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // A request with "Accept" = "image/*".
    static ImageRequest imageRequest(const QUrl& url, int cachePolicy = 0);
    QString urlText() const { return url.toString(QUrl::FullyEncoded); }
    bool operator==(const ImageRequest& o) const { return url == o.url; }
};

// The memory cache shared by every image view: decoded pictures by the
// whole URL text. Thread-safe.
class RemoteImageCache {
public:
    static RemoteImageCache& shared();

    // Null for a policy that ignores local data, or when nothing is cached.
    platform::Image cachedImageForRequest(const ImageRequest& request) const;
    // Stores when both are present.
    void cacheImage(const platform::Image& image, const ImageRequest& request);
    void removeAllObjects();
    int count() const;

    // 40 on a 320 x 480 screen; 0 (no count limit) otherwise.
    void setCountLimit(int limit);
    int countLimit() const;
    // Stands in for the platform's eviction under memory pressure: pixel
    // bytes kept before the oldest pictures go.
    void setTotalCostLimit(qint64 bytes);

private:
    RemoteImageCache();
    void evictLocked();
    mutable QMutex m_mutex;
    QHash<QString, platform::Image> m_images;
    QList<QString> m_order; // oldest first
    qint64 m_cost = 0;
    qint64 m_costLimit = 256ll * 1024 * 1024;
    int m_countLimit = 0;
};

// The disk cache: the folder "imageCache" in the caches folder, one file per
// picture URL, named by the SHA-1 of the whole URL text in hex. Each library
// adds its own members to VBUtility.
namespace VBUtility {

QString imageCacheDirectory();
// Folder + "/" + name; the one way a path in the folder is built.
QString cachePathWithFileName(const QString& name);
// The file name of a picture URL (hex SHA-1 of its whole text).
QString imageCacheFileNameFromURLString(const QString& urlText);
// The picture file path of a request, and the same for the item detail's GIF
// files (one naming for both).
QString imageLocalCachePathFromURLRequest(const ImageRequest& request);
QString localCachePathFromURLRequest(const ImageRequest& request);

void createImageCacheDirectoryIfNotExists();
// Empties the folder (removes and recreates it) and the memory cache.
void recreateImageCacheDIR();
// Bytes under a folder, recursively (links counted, not followed).
quint64 folderSizeAtPath(const QString& path);
// "已清空", "%lluB", "%.2fKB", "%.2fMB", "%.2fGB"; null from 2^40 bytes.
QString fitStringFromByteCount(quint64 bytes);
QString imageCacheSizeString();

// Writes bytes to a path in one step (complete or absent).
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// The one-time removal of the older cache layout: picture files under the
// client's caches folder but outside "imageCache". Runs on the global queue;
// the user-default flag "key_cleanedOldNativeCache" is set after the walk, so
// that it happens once. `done` (optional) runs on the main thread afterwards.
void nativeCacheCompatible(std::function<void()> done = {});

// Wires the cache into the app-wide state when it is created: the folder
// exists, uploads are written under the same file names, the cache size is
// counted from the folder, and a 320 x 480 screen keeps at most 40 pictures
// in memory.
void installImageCache();

} // namespace VBUtility
