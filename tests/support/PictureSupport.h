#pragma once
// Pictures made for tests (tests that include this link Qt's GUI module).
#include <QByteArray>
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

// A GIF of `frames` one-pixel images on a canvas of width x height: a few
// hundred bytes that a decoder expands to a whole canvas per frame.
inline QByteArray canvasGif(int width, int height, int frames)
{
    QByteArray out("GIF89a");
    auto le16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    le16(width);
    le16(height);
    out.append(char(0x80)); // a global table of two colours
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray::fromHex("ff0000" "0000ff"));
    for (int i = 0; i < frames; ++i) {
        out.append(QByteArray::fromHex("21f904000a000000")); // 0.1 s
        out.append(char(0x2C));
        le16(i % width);
        le16(0);
        le16(1);
        le16(1);
        out.append(char(0));
        out.append(QByteArray::fromHex("0202440100")); // one pixel of colour 0
    }
    out.append(char(0x3B));
    return out;
}

} // namespace testing_support
