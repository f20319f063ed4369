#pragma once
// The kept picture of a view's subviews, on whole device pixels, drawn again
// only where a subview came, went, moved, changed or changed places with
// another; a move of the view's bounds scrolls it (the picture is a ring
// over the grid, so a scroll moves no pixels). A map's annotation layer
// panned under hundreds of pins otherwise paints every pin on every frame.

#include <QHash>
#include <QList>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>

namespace platform {

class View;

class SubviewsPicture {
public:
    SubviewsPicture(View* view, qreal margin) : m_view(view), m_margin(margin) {}

    // Paints the subviews with the painter in the view's bounds coordinates.
    // Anything but a plain scale and move, another composition than
    // source-over or a faded painter paints them directly.
    void paint(QPainter& painter);

private:
    struct Drawn {
        quint64 changes = 0;
        QRect pixels;  // where its painting can reach, on the grid
        qsizetype order = 0;
        quint64 pass = 0;  // the last paint that found it shown
    };
    struct Shown {
        View* view;
        QRect pixels;
    };

    // A part of the held area and where the picture holds it: grid pixel p
    // lies at p - origin of the picture.
    struct Piece {
        QRect grid;
        QPoint origin;
    };

    // On the picture's grid (a point p of the view's bounds lies at
    // scale * p + phase), with room for glyphs and edges around.
    QRect gridRect(const QRectF& rect) const;
    void scrollTo(const QRect& area, QRegion& dirty);
    QRegion changedSubviews();
    void redraw(const QRegion& dirty, QPainter::RenderHints hints);
    QList<Piece> pieces() const;

    View* m_view;
    qreal m_margin;
    QImage m_pixels;
    QRect m_area;  // the grid pixels the picture holds (its size)
    qreal m_scale = 0;
    QPointF m_phase;
    QPainter::RenderHints m_hints;
    QHash<View*, Drawn> m_drawn;
    quint64 m_pass = 0;
    // The shown subviews back to front, as this paint found them.
    QList<Shown> m_shown;
    // Paints at another scale in a row (snapshots in between do not count).
    int m_otherScalePaints = 0;
};

} // namespace platform
