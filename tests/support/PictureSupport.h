#pragma once
// Pictures made for tests (tests that include this link Qt's GUI module).
#include <QColor>
#include <QImage>
#include <QPainter>

namespace testing_support {

// A w x h picture, its left half blue and its right half orange, so that a
// turned or mirrored copy shows it.
inline QImage halvesPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, QColor(40, 80, 200));
    return image;
}

} // namespace testing_support
