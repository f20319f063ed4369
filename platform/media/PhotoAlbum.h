#pragma once
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// The device's photo album: a folder in the sandbox ("Media/DCIM") holding
// the pictures and movies saved by the application.
class PhotoAlbum {
public:
    enum class Kind { Image, Movie };
    struct Item {
        QString path;
        Kind kind = Kind::Image;
        QDateTime saved;
    };
    // Called on the main thread with the saved file's path, or an error text.
    using Completion = std::function<void(const QString& savedPath, const QString& error)>;

    static QString folderPath();
    // Everything in the album, oldest first.
    static QList<Item> items();
    static QList<Item> images();
    static QList<Item> movies();
    static bool isMovieFile(const QString& path);
    static bool isVideoCompatible(const QString& path);

    // Saves on a background thread; the completion (optional) comes back on
    // the main thread, and is dropped when the context object has gone.
    static void saveImage(const QImage& image, QObject* context = nullptr, Completion completion = {});
    static void saveVideo(const QString& path, QObject* context = nullptr, Completion completion = {});

    // The same work done at once on the calling thread.
    static QString saveImageNow(const QImage& image, QString* error = nullptr);
    static QString saveVideoNow(const QString& path, QString* error = nullptr);
};

} // namespace platform
