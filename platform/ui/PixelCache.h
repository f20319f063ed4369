#pragma once
// What a view draws, kept as a picture on whole device pixels and blitted
// one to one while it stays the same. A scrolled list paints the same rows
// on every frame, and blitting a row's text costs a fraction of drawing its
// glyphs again.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <functional>

namespace platform {

class PixelCache {
public:
    enum class Start {
        FirstPaint,  // drawn into the picture from the first paint on
        SecondPaint, // the first paint alike draws directly: a view painted once pays nothing more
    };
    explicit PixelCache(Start start = Start::SecondPaint) : m_start(start) {}

    // Paints `area` (painter coordinates; what `paint` draws must lie inside
    // it) through the picture. Anything but a plain scale and move, or
    // another composition than source-over, draws directly.
    void draw(QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& paint);
    // What is drawn changed: the next paint draws it again.
    void invalidate();
    bool holdsPicture() const { return m_drawn; }

private:
    Start m_start;
    bool m_valid = false;
    bool m_drawn = false;  // m_pixels holds what is drawn now
    QTransform m_transform;  // the painter's, less the whole pixels moved
    QRectF m_area;
    QPainter::RenderHints m_hints;
    QImage m_pixels;
    // The parts of the picture that hold anything, in its pixels: blank lines
    // between rows of text and blank margins are not blitted.
    QList<QRect> m_inked;
    void findInked();
};

} // namespace platform
