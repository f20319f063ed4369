/*
 * Keeps the album as plain files in one sandbox folder, whose listing is the only index. A save
 * first claims a free name by creating an empty file, then fills it, and removes it again if the
 * writing fails. Listings skip empty files, so a name that is merely claimed doesn't show. The
 * background saves run the immediate ones on the global thread pool and post the result back
 * through the application object.
 */
#include "platform/media/PhotoAlbum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

#include "platform/foundation/Sandbox.h"

namespace platform {

namespace {

QMutex& albumMutex()
{
    static QMutex m;
    return m;
}

const QStringList& movieSuffixes()
{
    static const QStringList s{"mp4", "mov", "m4v", "3gp", "avi", "mkv", "webm", "ts"};
    return s;
}

const QStringList& imageSuffixes()
{
    static const QStringList s{"jpg", "jpeg", "png", "gif", "bmp", "webp"};
    return s;
}

// The next free "IMG_0001.jpg"-style name, reserved by creating the file.
QString reserveFile(const QString& prefix, const QString& suffix, QString* error)
{
    // The lock covers both the scan and the claim, but not the writing of data, so a long movie
    // copy doesn't hold up other saves.
    QMutexLocker lock(&albumMutex());
    const QDir dir(PhotoAlbum::folderPath());
    int next = 1;
    // Pictures and movies share one number sequence: with IMG_0007.jpg and VID_0009.mp4 present,
    // the next number is 10 for either prefix.
    static const QRegularExpression numbered(QStringLiteral(R"(^(?:IMG|VID)_(\d+)\.)"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            next = std::max(next, m.captured(1).toInt() + 1);
    }
    // NewOnly makes the open fail when the name exists, so another process's file is not
    // overwritten; the loop then tries the next number.
    for (int attempt = 0; attempt < 1000; ++attempt, ++next) {
        const QString path = dir.filePath(QStringLiteral("%1_%2.%3").arg(prefix).arg(next, 4, 10, QLatin1Char('0')).arg(suffix));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
    }
    if (error)
        *error = QStringLiteral("the album is full");
    return QString();
}

// The flag is needed because a null guard alone is ambiguous: it may mean that no context was
// given, and the completion must run, or that the context has been deleted, and it must not.
void deliver(const QPointer<QObject>& guard, bool guarded, const PhotoAlbum::Completion& completion,
             const QString& path, const QString& error)
{
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, guarded, completion, path, error]() {
            // Checked when the queued call runs, since the context may go after the call was
            // posted.
            if (guarded && !guard)
                return;
            completion(path, error);
        },
        Qt::QueuedConnection);
}

} // namespace

QString PhotoAlbum::folderPath()
{
    const QString path = QDir(Sandbox::root()).filePath(QStringLiteral("Media/DCIM"));
    QDir().mkpath(path);
    return path;
}

bool PhotoAlbum::isMovieFile(const QString& path)
{
    return movieSuffixes().contains(QFileInfo(path).suffix().toLower());
}

// Judges by suffix and size alone; the content isn't opened.
bool PhotoAlbum::isVideoCompatible(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0 && isMovieFile(path);
}

QList<PhotoAlbum::Item> PhotoAlbum::items()
{
    QList<Item> result;
    const QDir dir(folderPath());
    // Zero padding makes name order follow number order within a prefix: IMG_0009 comes before
    // IMG_0010.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = info.suffix().toLower();
        if (info.size() == 0)
            continue; // a save still under way
        Item item;
        item.path = info.absoluteFilePath();
        item.saved = info.lastModified();
        if (movieSuffixes().contains(suffix))
            item.kind = Kind::Movie;
        else if (imageSuffixes().contains(suffix))
            item.kind = Kind::Image;
        else
            continue;
        result.append(item);
    }
    return result;
}

QList<PhotoAlbum::Item> PhotoAlbum::images()
{
    QList<Item> result;
    for (const Item& i : items())
        if (i.kind == Kind::Image)
            result.append(i);
    return result;
}

QList<PhotoAlbum::Item> PhotoAlbum::movies()
{
    QList<Item> result;
    for (const Item& i : items())
        if (i.kind == Kind::Movie)
            result.append(i);
    return result;
}

QString PhotoAlbum::saveImageNow(const QImage& image, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("no picture");
        return QString();
    }
    const QString path = reserveFile(QStringLiteral("IMG"), QStringLiteral("jpg"), error);
    if (path.isEmpty())
        return QString();
    if (!image.save(path, "JPG", 95)) {
        // Without this the claimed file would stay behind and keep its number in use.
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("the picture could not be written");
        return QString();
    }
    return path;
}

QString PhotoAlbum::saveVideoNow(const QString& source, QString* error)
{
    if (!isVideoCompatible(source)) {
        if (error)
            *error = QStringLiteral("not a movie the album can keep");
        return QString();
    }
    const QString path = reserveFile(QStringLiteral("VID"), QFileInfo(source).suffix().toLower(), error);
    if (path.isEmpty())
        return QString();
    QFile in(source);
    QFile out(path);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Copies 1 MiB at a time to bound memory use: a 2.5 MiB movie takes three passes. An empty
    // chunk before the end means a read error, and it ends the copy as a failure, as does a short
    // write.
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // Closed before the removal below, because some systems refuse to delete an open file.
    out.close();
    if (!ok) {
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("the movie could not be copied");
        return QString();
    }
    return path;
}

void PhotoAlbum::saveImage(const QImage& image, QObject* context, Completion completion)
{
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // The image is captured by value, so later changes by the caller don't reach the save. Losing
    // the context drops only the completion; the file is still written.
    QThreadPool::globalInstance()->start([image, guard, guarded, completion]() {
        QString error;
        const QString path = saveImageNow(image, &error);
        deliver(guard, guarded, completion, path, error);
    });
}

void PhotoAlbum::saveVideo(const QString& source, QObject* context, Completion completion)
{
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // The source is opened later on a pool thread, so it has to stay in place until the completion
    // comes.
    QThreadPool::globalInstance()->start([source, guard, guarded, completion]() {
        QString error;
        const QString path = saveVideoNow(source, &error);
        deliver(guard, guarded, completion, path, error);
    });
}

} // namespace platform
