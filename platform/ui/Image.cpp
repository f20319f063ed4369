#include "platform/ui/Image.h"

#include "platform/ui/ImageFrames.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Sandbox.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>
#include <QtMath>
#include <atomic>
#include <future>

namespace platform {

namespace {

QStringList& extraSearchPaths()
{
    static QStringList paths;
    return paths;
}

QStringList bundleFolders()
{
    QStringList folders = extraSearchPaths();
    for (const QString& root : {QStringLiteral(BOBOWO_BUNDLE_BUILD_DIR), QStringLiteral(BOBOWO_BUNDLE_SOURCE_DIR)}) {
        folders << root << root + QStringLiteral("/images");
    }
    return folders;
}

bool swapsSides(ImageOrientation o)
{
    switch (o) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

// Maps the stored bitmap onto the upright picture (w x h are the stored
// bitmap's sides); the inverse of how a camera stores its rotated frames.
QTransform orientationTransform(ImageOrientation o, qreal w, qreal h)
{
    QTransform t;
    switch (o) {
    case ImageOrientation::Up:
        break;
    case ImageOrientation::Down:
        t = QTransform(-1, 0, 0, -1, w, h);
        break;
    case ImageOrientation::Left:  // stored turned 90 degrees clockwise
        t = QTransform(0, -1, 1, 0, 0, w);
        break;
    case ImageOrientation::Right:
        t = QTransform(0, 1, -1, 0, h, 0);
        break;
    case ImageOrientation::UpMirrored:
        t = QTransform(-1, 0, 0, 1, w, 0);
        break;
    case ImageOrientation::DownMirrored:
        t = QTransform(1, 0, 0, -1, 0, h);
        break;
    case ImageOrientation::LeftMirrored:
        t = QTransform(0, 1, 1, 0, 0, 0);
        break;
    case ImageOrientation::RightMirrored:
        t = QTransform(0, -1, -1, 0, h, w);
        break;
    }
    return t;
}

QImage toPremultiplied(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    // Opaque pixels are already stored as premultiplied ones with full alpha:
    // relabel them rather than copy a whole screenful.
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The formats this client stores, told by their first bytes, so that reading
// a picture never has to ask every image plugin whether it knows the data.
QByteArray formatOf(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    return {};
}

} // namespace

// Copies of a picture share it; entries name the pixels and orientation they
// were made from, since copies may differ in both.
struct Image::DrawCache {
    QMutex mutex;
    qint64 uprightKey = 0;
    ImageOrientation uprightOrientation = ImageOrientation::Up;
    QImage upright;
    // Two sizes: a picture shown on screen and in a snapshot at another
    // scale keeps both.
    struct Scaled {
        qint64 key = 0;
        ImageOrientation orientation = ImageOrientation::Up;
        QImage pixels;
    };
    Scaled scaled[2];
    int lastScaled = 0;
    // One rounded cut: the pins and rows that show a head picture show it
    // at one size.
    struct Rounded {
        qint64 key = 0;
        ImageOrientation orientation = ImageOrientation::Up;
        QSize box;
        QRect placed;
        qreal radiusX = 0;
        qreal radiusY = 0;
        QImage pixels;
    };
    Rounded rounded;
    // Whether the pixels of `opaqueKey` are all opaque (0: not looked at).
    qint64 opaqueKey = 0;
    bool opaque = false;
};

Image::Image(const QImage& pixels, qreal scale, ImageOrientation orientation)
    : m_pixels(pixels), m_scale(scale > 0 ? scale : 1.0), m_orientation(orientation),
      m_drawCache(pixels.isNull() ? nullptr : std::make_shared<DrawCache>())
{
}

struct Image::Pending {
    std::shared_future<Image> future;
    QSize pixelSize;
};

void Image::resolvePending() const
{
    const std::shared_ptr<Pending> pending = std::move(m_pending);
    m_pending.reset();
    const Image done = pending->future.get();
    m_pixels = done.m_pixels;
    m_scale = done.m_scale;
    m_frames = done.m_frames;
    m_delays = done.m_delays;
    m_duration = done.m_duration;
    m_drawCache = done.m_drawCache;
}

bool Image::isNull() const
{
    if (m_pending)
        return m_pending->pixelSize.isEmpty();
    return m_pixels.isNull() && m_frames.isEmpty();
}

namespace {

// The file each name was last found in: a map pan makes pins by the dozen,
// and looking for every candidate file again asked the disk some ten times
// a pin.
struct FoundFiles {
    QMutex mutex;
    QHash<QString, QString> paths;
};

FoundFiles& foundFiles()
{
    static FoundFiles* found = new FoundFiles;  // background decodes may outlive main
    return *found;
}

// Raised whenever a name may answer differently (a folder added, the
// decoded pictures dropped): answers held before it are not given again.
std::atomic<int> g_namedGeneration{0};

} // namespace

void Image::addSearchPath(const QString& folder)
{
    if (!extraSearchPaths().contains(folder))
        extraSearchPaths().append(folder);
    // A folder searched first may answer a name better.
    ++g_namedGeneration;
    QMutexLocker lock(&foundFiles().mutex);
    foundFiles().paths.clear();
}

namespace {

// The same bundle pictures are asked for by every screen built at start;
// each file is decoded once and shared (pictures are implicitly shared).
// A file changed on disk since is read again. A picture being decoded in
// the background is waited for rather than decoded twice.
struct NamedEntry {
    Image image;
    QDateTime modified;
    qint64 size = 0;
};

struct NamedCache {
    QMutex mutex;
    QHash<QString, NamedEntry> done;
    QHash<QString, std::shared_future<Image>> decoding;
};

NamedCache& namedCache()
{
    static NamedCache* cache = new NamedCache;  // background decodes may outlive main
    return *cache;
}

bool isFresh(const NamedEntry& entry, const QFileInfo& info)
{
    return entry.modified == info.lastModified() && entry.size == info.size();
}

Image decodeIntoCache(const QFileInfo& info)
{
    Image image = Image::fromFile(info.filePath());
    if (image.isNull())
        return image;
    NamedCache& cache = namedCache();
    QMutexLocker lock(&cache.mutex);
    if (cache.done.size() >= 512)
        cache.done.clear();
    cache.done.insert(info.filePath(), NamedEntry{image, info.lastModified(), info.size()});
    return image;
}

// A bundle picture: decoded, or still being decoded with its future and its
// size read from the file's header.
struct NamedLookup {
    Image image;
    std::shared_future<Image> pending;
    QSize pixelSize;
};

// The width and height of a PNG file from its header; empty for anything else.
QSize pngHeaderSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto be32 = [&](int at) {
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16)
            | (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    const quint32 w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15)
        return {};
    return QSize(int(w), int(h));
}

std::atomic<bool> g_decodeAfterFirstFrame{false};

// A picture asked for before the first frame is up: decoded by whoever first
// needs its pixels, or else by a worker once the frame is up. Main thread.
std::shared_future<Image> decodeAfterFirstFrame(const QFileInfo& info)
{
    NamedCache& cache = namedCache();
    const QString path = info.filePath();
    std::shared_future<Image> later = std::async(std::launch::deferred, [info, path] {
                                          const Image image = decodeIntoCache(info);
                                          QMutexLocker lock(&namedCache().mutex);
                                          namedCache().decoding.remove(path);
                                          return image;
                                      }).share();
    {
        QMutexLocker lock(&cache.mutex);
        cache.decoding.insert(path, later);
    }
    static QList<std::shared_future<Image>>* waiting = nullptr;
    if (!waiting) {
        waiting = new QList<std::shared_future<Image>>;
        first_frame::whenShown(QCoreApplication::instance(), [] {
            const QList<std::shared_future<Image>> due = std::exchange(*waiting, {});
            delete waiting;
            waiting = nullptr;
            QThreadPool::globalInstance()->start([due] {
                for (const std::shared_future<Image>& f : due)
                    f.wait();
            });
        });
    }
    waiting->append(later);
    return later;
}

NamedLookup namedFileCached(const QFileInfo& info)
{
    NamedCache& cache = namedCache();
    std::shared_future<Image> pending;
    {
        QMutexLocker lock(&cache.mutex);
        const auto it = cache.done.constFind(info.filePath());
        if (it != cache.done.constEnd() && isFresh(*it, info))
            return NamedLookup{it->image, {}, {}};
        pending = cache.decoding.value(info.filePath());
    }
    if (pending.valid()) {
        const QSize size = pngHeaderSize(info.filePath());
        if (!size.isEmpty())
            return NamedLookup{{}, pending, size};
        return NamedLookup{pending.get(), {}, {}};
    }
    if (g_decodeAfterFirstFrame && !first_frame::hasBeenShown()) {
        if (const QSize size = pngHeaderSize(info.filePath()); !size.isEmpty())
            return NamedLookup{{}, decodeAfterFirstFrame(info), size};
    }
    return NamedLookup{decodeIntoCache(info), {}, {}};
}

QStringList namedCandidates(const QString& name)
{
    QString base = name;
    QString suffix = QFileInfo(name).suffix().toLower();
    static const QStringList known = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif")};
    if (known.contains(suffix))
        base = name.left(name.size() - suffix.size() - 1);
    else
        suffix.clear();
    if (base.endsWith(QStringLiteral("@2x")))
        base.chop(3);
    QStringList candidates;
    const QStringList exts = suffix.isEmpty() ? known : QStringList{suffix};
    const bool doubleFirst = Image::preferredScale() >= 1.5;
    for (const QString& ext : exts) {
        const QString twice = base + QStringLiteral("@2x.") + ext;
        const QString once = base + QStringLiteral(".") + ext;
        candidates << (doubleFirst ? twice : once) << (doubleFirst ? once : twice);
    }
    candidates << name;
    return candidates;
}

std::atomic<double> g_preferredScale{2.0};

// The files that could answer for a bundle name, best first, handed to
// `take` until it has one: a name found early is not looked for further on
// disk (rows ask for the same few names on every reload).
template <typename Take>
void visitNamedFiles(const QString& name, Take&& take)
{
    if (name.isEmpty())
        return;
    FoundFiles& known = foundFiles();
    const QString key = name + (Image::preferredScale() >= 1.5 ? QStringLiteral("|2") : QStringLiteral("|1"));
    QString last;
    {
        QMutexLocker lock(&known.mutex);
        last = known.paths.value(key);
    }
    // The file found last time, if it is still there; one look at the disk
    // also tells whether it changed.
    if (!last.isEmpty()) {
        const QFileInfo found(last);
        if (found.isFile() && take(found))
            return;
    }
    const QStringList candidates = namedCandidates(name);
    for (const QString& folder : bundleFolders()) {
        const QDir dir(folder);
        for (const QString& file : candidates) {
            const QFileInfo found(dir.filePath(file));
            if (found.isFile() && take(found)) {
                QMutexLocker lock(&known.mutex);
                known.paths.insert(key, found.filePath());
                return;
            }
        }
    }
}

} // namespace

void Image::setDecodeAfterFirstFrame(bool on) { g_decodeAfterFirstFrame = on; }

void Image::setPreferredScale(qreal scale) { g_preferredScale = scale >= 1.5 ? 2.0 : 1.0; }

qreal Image::preferredScale() { return g_preferredScale; }

namespace {

// The answers `named` gave while answers are held on this thread. A list
// builds a row a frame or so as it scrolls; an answer serves those passes
// for a while and is then looked for on disk again.
struct HeldAnswer {
    Image image;
    qint64 givenMs = 0;
    int generation = 0;
};

struct HeldAnswers {
    int depth = 0;
    QElapsedTimer clock;
    QHash<QString, HeldAnswer> byName;
};

constexpr qint64 kHeldAnswerMs = 2000;

HeldAnswers& heldAnswers()
{
    thread_local HeldAnswers held;
    return held;
}

} // namespace

Image::NamedAnswersHeld::NamedAnswersHeld() { ++heldAnswers().depth; }

Image::NamedAnswersHeld::~NamedAnswersHeld() { --heldAnswers().depth; }

Image Image::named(const QString& name)
{
    HeldAnswers& held = heldAnswers();
    if (held.depth == 0)
        return namedFromDisk(name);
    if (!held.clock.isValid())
        held.clock.start();
    const qint64 now = held.clock.elapsed();
    const int generation = g_namedGeneration;
    const QString key = name + (preferredScale() >= 1.5 ? QStringLiteral("|2") : QStringLiteral("|1"));
    const auto it = held.byName.constFind(key);
    if (it != held.byName.constEnd() && it->generation == generation && now - it->givenMs < kHeldAnswerMs)
        return it->image;
    if (held.byName.size() >= 256)
        held.byName.clear();
    const Image out = namedFromDisk(name);
    held.byName.insert(key, HeldAnswer{out, now, generation});
    return out;
}

Image Image::namedFromDisk(const QString& name)
{
    Image out;
    visitNamedFiles(name, [&out](const QFileInfo& found) {
        NamedLookup lookup = namedFileCached(found);
        if (lookup.pending.valid()) {
            // Still decoding: a picture of the right size now, its pixels
            // when first used.
            out.m_scale = found.completeBaseName().endsWith(QStringLiteral("@2x")) ? 2.0 : 1.0;
            out.m_pending = std::make_shared<Pending>(Pending{lookup.pending, lookup.pixelSize});
            return true;
        }
        if (lookup.image.isNull())
            return false;
        out = lookup.image;
        return true;
    });
    return out;
}

namespace {

// Pictures read ahead for the first frame are kept decoded in the caches
// folder: the next start reads their pixels as they are instead of
// inflating and unfiltering the PNG again. A kept file answers only for
// the very file it was made from (path, size and time).
constexpr char kKeptMagic[8] = {'B', 'B', 'W', 'P', 'I', 'X', '1', '\0'};
constexpr int kKeptMaxSide = 4096;

struct KeptHeader {
    char magic[8];
    qint64 sourceSize;
    qint64 sourceModifiedMs;
    qint32 width;
    qint32 height;
    qint32 bytesPerLine;
    qint32 reserved;
    double scale;
};

QString keptPixelsPath(const QFileInfo& source)
{
    const QByteArray key =
        QCryptographicHash::hash(source.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return Sandbox::cachesPath() + QStringLiteral("/FirstFramePictures/") + QString::fromLatin1(key)
           + QStringLiteral(".pixels");
}

KeptHeader keptHeaderFor(const QFileInfo& source, const QImage& pixels, qreal scale)
{
    KeptHeader h{};
    std::copy(std::begin(kKeptMagic), std::end(kKeptMagic), h.magic);
    h.sourceSize = source.size();
    h.sourceModifiedMs = source.lastModified().toMSecsSinceEpoch();
    h.width = pixels.width();
    h.height = pixels.height();
    h.bytesPerLine = qint32(pixels.bytesPerLine());
    h.scale = scale;
    return h;
}

// The kept pixels of `source`, or null when there are none for this very
// file or they do not read back whole.
Image readKeptPixels(const QFileInfo& source)
{
    QFile file(keptPixelsPath(source));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    KeptHeader h{};
    if (file.read(reinterpret_cast<char*>(&h), sizeof h) != qint64(sizeof h)
        || !std::equal(std::begin(kKeptMagic), std::end(kKeptMagic), h.magic) || h.sourceSize != source.size()
        || h.sourceModifiedMs != source.lastModified().toMSecsSinceEpoch() || h.width <= 0 || h.height <= 0
        || h.width > kKeptMaxSide || h.height > kKeptMaxSide || (h.scale != 1.0 && h.scale != 2.0))
        return {};
    QImage pixels(h.width, h.height, QImage::Format_ARGB32_Premultiplied);
    const qint64 bytes = qint64(h.bytesPerLine) * h.height;
    if (pixels.isNull() || h.bytesPerLine != pixels.bytesPerLine() || file.size() != qint64(sizeof h) + bytes
        || file.read(reinterpret_cast<char*>(pixels.bits()), bytes) != bytes)
        return {};
    return Image(pixels, h.scale);
}

void writeKeptPixels(const QFileInfo& source, const Image& image)
{
    const QImage pixels = image.pixels();
    if (pixels.isNull() || pixels.format() != QImage::Format_ARGB32_Premultiplied || pixels.width() > kKeptMaxSide
        || pixels.height() > kKeptMaxSide)
        return;
    const QString path = keptPixelsPath(source);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    const KeptHeader h = keptHeaderFor(source, pixels, image.scale());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(&h), sizeof h);
    file.write(reinterpret_cast<const char*>(pixels.constBits()), qint64(h.bytesPerLine) * h.height);
    file.commit();
}

struct ReadAhead {
    Image image;
    bool decoded = false; // from the PNG, not from the kept pixels
};

ReadAhead readAheadIntoCache(const QFileInfo& info)
{
    Image kept = readKeptPixels(info);
    if (kept.isNull())
        return ReadAhead{decodeIntoCache(info), true};
    NamedCache& cache = namedCache();
    QMutexLocker lock(&cache.mutex);
    cache.done.insert(info.filePath(), NamedEntry{kept, info.lastModified(), info.size()});
    return ReadAhead{kept, false};
}

} // namespace

void Image::prefetchNamed(const QStringList& names)
{
    // One worker reads them in the order given, so the first asked for is
    // the first ready. Those it had to decode are kept decoded once the
    // first frame is up.
    QList<std::shared_ptr<std::packaged_task<Image()>>> tasks;
    struct ToKeep {
        QMutex mutex;
        QList<QPair<QFileInfo, Image>> pictures;
    };
    const auto toKeep = std::make_shared<ToKeep>();
    QList<std::shared_future<Image>> reading;
    for (const QString& name : names) {
        QFileInfo file;
        visitNamedFiles(name, [&file](const QFileInfo& found) {
            file = found;
            return true;
        });
        if (file.filePath().isEmpty())
            continue;
        NamedCache& cache = namedCache();
        auto task = std::make_shared<std::packaged_task<Image()>>([file, toKeep] {
            const ReadAhead read = readAheadIntoCache(file);
            if (read.decoded && !read.image.isNull()) {
                QMutexLocker keepLock(&toKeep->mutex);
                toKeep->pictures.append({file, read.image});
            }
            QMutexLocker lock(&namedCache().mutex);
            namedCache().decoding.remove(file.filePath());
            return read.image;
        });
        {
            QMutexLocker lock(&cache.mutex);
            const auto it = cache.done.constFind(file.filePath());
            if ((it != cache.done.constEnd() && isFresh(*it, file)) || cache.decoding.contains(file.filePath()))
                continue;
            const std::shared_future<Image> future = task->get_future().share();
            cache.decoding.insert(file.filePath(), future);
            reading << future;
        }
        tasks << task;
    }
    if (tasks.isEmpty())
        return;
    QThreadPool::globalInstance()->start([tasks] {
        for (const auto& task : tasks)
            (*task)();
    });
    if (!QCoreApplication::instance())
        return;
    first_frame::whenShown(QCoreApplication::instance(), [reading, toKeep] {
        QThreadPool::globalInstance()->start([reading, toKeep] {
            for (const std::shared_future<Image>& f : reading)
                f.wait();
            QList<QPair<QFileInfo, Image>> pictures;
            {
                QMutexLocker lock(&toKeep->mutex);
                pictures.swap(toKeep->pictures);
            }
            for (const auto& [file, image] : pictures)
                writeKeptPixels(file, image);
        });
    });
}

void Image::dropNamedCache()
{
    ++g_namedGeneration;
    NamedCache& cache = namedCache();
    QMutexLocker lock(&cache.mutex);
    cache.done.clear();
}

Image Image::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qreal scale = QFileInfo(path).completeBaseName().endsWith(QStringLiteral("@2x")) ? 2.0 : 1.0;
    return fromData(file.readAll(), scale);
}

DecodedFrames decodeFrames(const QByteArray& data, const DecodeLimits& limits)
{
    DecodedFrames out;
    if (data.isEmpty())
        return out;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = formatOf(data);
    QImageReader reader(&buffer, format);
    // A known format goes straight to its reader: asking the plugins whether
    // they know the data would load every one of them.
    reader.setAutoDetectImageFormat(format.isEmpty());
    if (format.isEmpty()) {
        reader.setDecideFormatFromContent(true);
        format = reader.format();
    }
    QSize source = reader.size();
    // The GIF reader names the first frame's rectangle, yet decodes every
    // frame onto the whole logical screen the header gives.
    if (format == "gif" && data.size() >= 10) {
        const auto le16 = [&data](int at) { return int(uchar(data[at])) | int(uchar(data[at + 1])) << 8; };
        const QSize screen(le16(6), le16(8));
        if (!screen.isEmpty())
            source = source.isValid() ? source.expandedTo(screen) : screen;
    }
    QSize fitted = source;
    const QSize fit = limits.fitPixels;
    if (fitted.isValid() && !fit.isEmpty() && (fitted.width() > fit.width() || fitted.height() > fit.height())) {
        fitted = fitted.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(fitted);
    }
    const int count = format == "gif" && reader.supportsAnimation() ? reader.imageCount() : 1;
    const qint64 framePixels = fitted.isValid() ? qint64(fitted.width()) * fitted.height() : 0;
    const qint64 sourcePixels = source.isValid() ? qint64(source.width()) * source.height() : 0;
    const bool overBudget = (limits.maxFrames > 0 && count > limits.maxFrames)
        || (limits.maxPixels > 0 && qint64(count) * framePixels > limits.maxPixels)
        || (limits.maxDecodedPixels > 0 && qint64(count) * sourcePixels > limits.maxDecodedPixels);
    if (count > 1 && !overBudget) {
        for (int i = 0; i < count; ++i) {
            QImage frame = reader.read();
            if (frame.isNull())
                break;
            // A zero delay plays as the usual 0.1 s, as browsers do.
            const int ms = reader.nextImageDelay();
            out.frames << toPremultiplied(std::move(frame));
            out.delays << (ms > 0 ? ms / 1000.0 : 0.1);
        }
        if (out.frames.size() == 1)
            out.delays.clear();
        return out;
    }
    QImage pixels = reader.read();
    if (!pixels.isNull()) // moved: a second owner would make the relabelling copy every pixel
        out.frames << toPremultiplied(std::move(pixels));
    return out;
}

Image Image::fromData(const QByteArray& data, qreal scale)
{
    const DecodedFrames decoded = decodeFrames(data);
    if (decoded.frames.isEmpty())
        return {};
    if (decoded.frames.size() == 1)
        return Image(decoded.frames.first(), scale);
    QList<Image> frames;
    double total = 0;
    for (int i = 0; i < decoded.frames.size(); ++i) {
        frames << Image(decoded.frames.at(i), scale);
        total += decoded.delays.at(i);
    }
    Image image = animated(frames, total);
    image.m_delays = decoded.delays;
    return image;
}

Image Image::fromColor(const QColor& color)
{
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(color);
    return Image(pixels, 1.0);
}

Image Image::animated(const QList<Image>& frames, double duration)
{
    QList<Image> kept;
    for (const Image& f : frames) {
        if (!f.isNull())
            kept << (f.m_frames.isEmpty() ? f : f.m_frames.first());
    }
    if (kept.isEmpty())
        return {};
    Image image = kept.first();
    image.m_frames = kept;
    image.m_duration = duration;
    const double each = duration / kept.size();
    for (int i = 0; i < kept.size(); ++i)
        image.m_delays << each;
    return image;
}

QSizeF Image::size() const
{
    if (m_pending)
        return QSizeF(m_pending->pixelSize) / m_scale;
    if (m_pixels.isNull())
        return QSizeF(0, 0);
    QSizeF s(m_pixels.width() / m_scale, m_pixels.height() / m_scale);
    return swapsSides(m_orientation) ? s.transposed() : s;
}

QImage Image::uprightPixels() const
{
    resolve();
    if (m_orientation == ImageOrientation::Up || m_pixels.isNull())
        return m_pixels;
    // Turned once, not on every paint of a turned picture.
    if (m_drawCache) {
        QMutexLocker lock(&m_drawCache->mutex);
        if (m_drawCache->uprightKey == m_pixels.cacheKey() && m_drawCache->uprightOrientation == m_orientation)
            return m_drawCache->upright;
    }
    const QImage upright = m_pixels.transformed(orientationTransform(m_orientation, m_pixels.width(), m_pixels.height()));
    if (m_drawCache) {
        QMutexLocker lock(&m_drawCache->mutex);
        m_drawCache->uprightKey = m_pixels.cacheKey();
        m_drawCache->uprightOrientation = m_orientation;
        m_drawCache->upright = upright;
    }
    return upright;
}

Image Image::withScale(qreal scale) const
{
    resolve();
    Image copy(*this);
    copy.m_scale = scale > 0 ? scale : 1.0;
    for (Image& f : copy.m_frames)
        f.m_scale = copy.m_scale;
    return copy;
}

Image Image::withOrientation(ImageOrientation orientation) const
{
    resolve();
    Image copy(*this);
    copy.m_orientation = orientation;
    return copy;
}

Image Image::resizableImage(const EdgeInsets& capInsets, ResizingMode mode) const
{
    resolve();
    Image copy(*this);
    copy.m_capInsets = capInsets;
    copy.m_resizable = true;
    copy.m_resizingMode = mode;
    return copy;
}

Image Image::stretchableImage(int leftCapWidth, int topCapHeight) const
{
    resolve();
    const QSizeF s = size();
    EdgeInsets insets;
    insets.left = leftCapWidth;
    insets.top = topCapHeight;
    // The middle is one point wide (or high); zero caps stretch the whole.
    insets.right = leftCapWidth > 0 ? qMax<qreal>(0, s.width() - leftCapWidth - 1) : 0;
    insets.bottom = topCapHeight > 0 ? qMax<qreal>(0, s.height() - topCapHeight - 1) : 0;
    return resizableImage(insets, ResizingMode::Stretch);
}

namespace {

// The device pixels `rect` covers when they are whole pixels, so that a
// bitmap of exactly that size lands on them without resampling; empty when
// the painter turns, mirrors or shears, or the edges fall between pixels.
QSize wholeDevicePixels(const QPainter& painter, const QRectF& rect)
{
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return {};
    const QRectF d = t.mapRect(rect);
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-3; };
    if (!whole(d.left()) || !whole(d.top()) || !whole(d.right()) || !whole(d.bottom()))
        return {};
    return QSize(int(std::round(d.right()) - std::round(d.left())), int(std::round(d.bottom()) - std::round(d.top())));
}

// Draws with the smooth hint off: for a bitmap that meets the device pixels
// one to one the result is the same, and Qt then blits instead of sampling
// span by span (which also hands small pictures to its thread pool).
void drawUnresampled(QPainter& painter, const QRectF& target, const QImage& source, const QRectF& sourceRect)
{
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, source, sourceRect);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace

QImage Image::scaledForDrawing(const QImage& upright, const QSize& size) const
{
    if (!m_drawCache)
        return upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QMutexLocker lock(&m_drawCache->mutex);
    DrawCache& c = *m_drawCache;
    for (int i = 0; i < 2; ++i) {
        const DrawCache::Scaled& s = c.scaled[i];
        if (s.key == m_pixels.cacheKey() && s.orientation == m_orientation && s.pixels.size() == size) {
            c.lastScaled = i;
            return s.pixels;
        }
    }
    c.lastScaled = 1 - c.lastScaled;
    DrawCache::Scaled& s = c.scaled[c.lastScaled];
    s.pixels = upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    s.key = m_pixels.cacheKey();
    s.orientation = m_orientation;
    return s.pixels;
}

QImage Image::roundedForDrawing(const QSize& box, const QRect& placed, qreal radiusX, qreal radiusY) const
{
    resolve();
    if (m_pixels.isNull() || box.isEmpty() || placed.isEmpty())
        return {};
    // Filled in one pass with the picture as the brush, at its own pixels:
    // a layer masked afterwards takes three passes over the box, each handed
    // in pieces to Qt's thread pool.
    const auto cut = [&] {
        const QImage source = uprightPixels();
        const QImage fitted = source.size() == placed.size() ? source : scaledForDrawing(source, placed.size());
        QImage out(box, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        QBrush brush(fitted);
        brush.setTransform(QTransform::fromTranslate(placed.x(), placed.y()));
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(box)), radiusX, radiusY);
        // A brush repeats its picture: a picture smaller than the box ends
        // where it ends.
        if (!placed.contains(QRect(QPoint(0, 0), box))) {
            QPainterPath inside;
            inside.addRect(placed);
            path = path.intersected(inside);
        }
        p.fillPath(path, brush);
        return out;
    };
    if (!m_drawCache)
        return cut();
    {
        QMutexLocker lock(&m_drawCache->mutex);
        const DrawCache::Rounded& r = m_drawCache->rounded;
        if (r.key == m_pixels.cacheKey() && r.orientation == m_orientation && r.box == box && r.placed == placed
            && qFuzzyCompare(r.radiusX + 1, radiusX + 1) && qFuzzyCompare(r.radiusY + 1, radiusY + 1))
            return r.pixels;
    }
    // Cut outside the lock: the resampling takes it too.
    const QImage pixels = cut();
    QMutexLocker lock(&m_drawCache->mutex);
    m_drawCache->rounded = {m_pixels.cacheKey(), m_orientation, box, placed, radiusX, radiusY, pixels};
    return pixels;
}

void Image::drawPiece(QPainter& painter, const QRectF& target, const QImage& source, const QRectF& sourceRect) const
{
    const QSize device = wholeDevicePixels(painter, target);
    if (!device.isEmpty() && sourceRect.size() == QSizeF(device)) {
        drawUnresampled(painter, target, source, sourceRect);
        return;
    }
    painter.drawImage(target, source, sourceRect);
}

void Image::draw(QPainter& painter, const QRectF& rect, qreal opacity) const
{
    resolve();
    if (m_pixels.isNull() || rect.isEmpty())
        return;
    const QImage source = uprightPixels();
    const qreal oldOpacity = painter.opacity();
    if (opacity < 1.0)
        painter.setOpacity(oldOpacity * opacity);
    if (!m_resizable || m_capInsets.isZero()) {
        const QSize device = wholeDevicePixels(painter, rect);
        // A picture shown far larger than any screen (a size read from a
        // reply) is resampled as it is painted, only where it is seen,
        // instead of whole into memory first.
        constexpr qint64 kMostPrescaledPixels = 4096 * 4096;
        if (device.isEmpty() || device == source.size() || !painter.testRenderHint(QPainter::SmoothPixmapTransform)
            || qint64(device.width()) * device.height() > kMostPrescaledPixels) {
            drawPiece(painter, rect, source, QRectF(source.rect()));
        } else {
            // Resampled once for the size it is shown at, then blitted on
            // every paint (a scrolled list paints the same pictures again).
            const QImage scaled = scaledForDrawing(source, device);
            drawUnresampled(painter, rect, scaled, QRectF(scaled.rect()));
        }
    } else {
        // Nine pieces; caps in points scale to pixels of the source.
        const qreal s = m_scale;
        const QSizeF pts = size();
        EdgeInsets c = m_capInsets;
        // Caps larger than the target shrink evenly.
        if (c.left + c.right > rect.width() && c.left + c.right > 0) {
            const qreal f = rect.width() / (c.left + c.right);
            c.left *= f;
            c.right *= f;
        }
        if (c.top + c.bottom > rect.height() && c.top + c.bottom > 0) {
            const qreal f = rect.height() / (c.top + c.bottom);
            c.top *= f;
            c.bottom *= f;
        }
        const qreal sx[4] = {0, m_capInsets.left * s, (pts.width() - m_capInsets.right) * s, pts.width() * s};
        const qreal sy[4] = {0, m_capInsets.top * s, (pts.height() - m_capInsets.bottom) * s, pts.height() * s};
        const qreal dx[4] = {rect.left(), rect.left() + c.left, rect.right() - c.right, rect.right()};
        const qreal dy[4] = {rect.top(), rect.top() + c.top, rect.bottom() - c.bottom, rect.bottom()};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const QRectF src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
                const QRectF dst(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
                if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0)
                    continue;
                const bool middle = (row == 1 || col == 1);
                if (middle && m_resizingMode == ResizingMode::Tile) {
                    const QImage piece = source.copy(src.toAlignedRect());
                    QBrush brush(piece);
                    brush.setTransform(QTransform::fromScale(1.0 / s, 1.0 / s) * QTransform::fromTranslate(dst.x(), dst.y()));
                    painter.fillRect(dst, brush);
                } else {
                    drawPiece(painter, dst, source, src);
                }
            }
        }
    }
    if (opacity < 1.0)
        painter.setOpacity(oldOpacity);
}

namespace {

// The picture as a file of that format (quality 0 to 100, or -1 for the
// format's own); empty when it cannot be written.
QByteArray encoded(const QImage& picture, const char* format, int quality = -1)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(picture))
        return {};
    return out;
}

} // namespace

QByteArray Image::jpegData(qreal quality) const
{
    resolve();
    if (m_pixels.isNull())
        return {};
    // JPEG has no alpha: flatten on white... the platform flattens on black.
    QImage flat(uprightPixels().size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, uprightPixels());
    }
    return encoded(flat, "jpeg", qBound(0, qRound(quality * 100), 100));
}

QByteArray Image::pngData() const
{
    resolve();
    if (m_pixels.isNull())
        return {};
    return encoded(uprightPixels(), "png");
}

Image Image::resized(const QSizeF& pixelSize, InterpolationQuality quality) const
{
    resolve();
    const QSize target(qMax(0, int(pixelSize.width())), qMax(0, int(pixelSize.height())));
    if (target.isEmpty() || m_pixels.isNull())
        return {};
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, quality != InterpolationQuality::None);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(target)), uprightPixels());
    p.end();
    return Image(out, 1.0);
}

Image Image::rotatedByDegrees(qreal degrees) const
{
    resolve();
    if (m_pixels.isNull())
        return {};
    const QImage source = uprightPixels();
    const qreal turns = degrees / 90.0;
    if (qFuzzyCompare(turns, std::round(turns))) {
        // Whole quarter turns move pixels exactly.
        int q = int(std::lround(turns)) % 4;
        if (q < 0)
            q += 4;
        QTransform t;
        t.rotate(90.0 * q);
        return Image(source.transformed(t), 1.0);
    }
    QTransform t;
    t.rotate(degrees);
    const QRectF box = t.mapRect(QRectF(source.rect()));
    QImage out(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(out.width() / 2.0, out.height() / 2.0);
    p.rotate(degrees);
    p.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    p.end();
    return Image(out, 1.0);
}

Image Image::cropped(const QRectF& pixelRect) const
{
    resolve();
    if (m_pixels.isNull())
        return {};
    const QImage source = uprightPixels();
    const QRect r = pixelRect.toRect().intersected(source.rect());
    if (r.isEmpty())
        return {};
    return Image(source.copy(r), 1.0);
}

Image Image::upright() const
{
    resolve();
    if (m_orientation == ImageOrientation::Up)
        return *this;
    return Image(uprightPixels(), m_scale);
}

Image Image::tinted(const QColor& color) const
{
    resolve();
    if (m_pixels.isNull())
        return {};
    QImage out = toPremultiplied(uprightPixels()).copy();
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    p.end();
    return Image(out, m_scale);
}

bool Image::operator==(const Image& other) const
{
    resolve();
    other.resolve();
    return m_pixels.cacheKey() == other.m_pixels.cacheKey() && m_scale == other.m_scale
        && m_orientation == other.m_orientation && m_frames.size() == other.m_frames.size()
        && m_capInsets == other.m_capInsets && m_resizable == other.m_resizable;
}

namespace {

// Formats with alpha other than the 32-bit ones count as not opaque.
bool allPixelsOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        quint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < image.width(); ++x)
            all &= line[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

} // namespace

bool Image::isOpaque() const
{
    resolve();
    if (m_pixels.isNull() || !m_frames.isEmpty())
        return false;
    if (!m_drawCache)
        return allPixelsOpaque(m_pixels);
    QMutexLocker lock(&m_drawCache->mutex);
    if (m_drawCache->opaqueKey != m_pixels.cacheKey()) {
        m_drawCache->opaque = allPixelsOpaque(m_pixels);
        m_drawCache->opaqueKey = m_pixels.cacheKey();
    }
    return m_drawCache->opaque;
}

bool Image::isSameAs(const Image& other) const
{
    if (m_pending || other.m_pending)
        return m_pending == other.m_pending && m_orientation == other.m_orientation
            && m_capInsets == other.m_capInsets && m_resizable == other.m_resizable;
    return *this == other && m_resizingMode == other.m_resizingMode;
}

Color colorWithPatternImage(const Image& image)
{
    return Color::colorWithPatternImage(image.uprightPixels(), image.scale());
}

} // namespace platform
