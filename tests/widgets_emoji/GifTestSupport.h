#pragma once
// GIFs of known frames and delays for the emoji tests.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "resources/tools/GifWriter.h"

namespace emoji_test {

// A GIF of solid 44 x 44 frames, one colour each, with the given delays in
// hundredths of a second.
inline QByteArray gifBytes(const std::vector<int>& delaysCs)
{
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    std::vector<QImage> frames;
    for (size_t i = 0; i < delaysCs.size(); ++i) {
        QImage img(44, 44, QImage::Format_ARGB32);
        img.fill(colours[i % 6]);
        frames.push_back(img);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.gif"));
    if (!bobowo_art::writeGif(path, frames, delaysCs))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace emoji_test
