// Writes the filter set's lookup pictures into a bundle folder at build time.
#include "platform/imaging/FilterSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const QString& file : platform::imaging::lookupPictureFileNames()) {
        const QImage picture = platform::imaging::drawLookupPicture(file);
        QImageWriter writer(out.filePath(file));
        // Lookups must survive the file format as closely as it allows.
        writer.setQuality(100);
        if (picture.isNull() || !writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
