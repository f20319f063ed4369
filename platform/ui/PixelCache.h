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
    bool holdsPicture() const { return m_entries[0].drawn || m_entries[1].drawn; }
    // Whether `painter` is the one `draw` handed to its `paint` over a
    // freshly cleared picture of the area alone.
    static bool paintsOntoClear(const QPainter& painter);

private:
    // One picture per way of painting: a view painted on screen and into a
    // picture at another scale (a snapshot, a transition) keeps both.
    struct Entry {
        bool valid = false;
        bool drawn = false;  // pixels holds what is drawn now
        QTransform transform;  // the painter's, less the whole pixels moved
        QRectF area;
        QPainter::RenderHints hints;
        QImage pixels;
        // The parts of the picture that hold anything, in its pixels: blank
        // lines between rows of text and blank margins are not blitted.
        QList<QRect> inked;
        quint64 used = 0;
    };
    Entry& entryFor(const QTransform& moved, const QRectF& area, QPainter::RenderHints hints);

    Start m_start;
    Entry m_entries[2];
    quint64 m_paints = 0;
};

} // namespace platform
