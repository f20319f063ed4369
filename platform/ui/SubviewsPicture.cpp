#include "platform/ui/SubviewsPicture.h"

#include <cmath>

#include "platform/ui/View.h"

namespace platform {

namespace {

// Glyphs and antialiased edges may reach a little past a view's frame.
constexpr qreal kReach = 4;
// Past this many changed pieces one pass over the union costs less than
// keeping them apart.
constexpr int kMostPieces = 48;

} // namespace

QRect SubviewsPicture::gridRect(const QRectF& rect) const
{
    const QRectF r = rect.adjusted(-kReach, -kReach, kReach, kReach);
    const int left = int(std::floor(r.left() * m_scale + m_phase.x()));
    const int top = int(std::floor(r.top() * m_scale + m_phase.y()));
    const int right = int(std::ceil(r.right() * m_scale + m_phase.x()));
    const int bottom = int(std::ceil(r.bottom() * m_scale + m_phase.y()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void SubviewsPicture::paint(QPainter& painter)
{
    const QTransform t = painter.combinedTransform();
    const bool plain = t.type() <= QTransform::TxScale && t.m11() > 0 && qFuzzyCompare(t.m11(), t.m22());
    if (!plain || painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        m_view->paintSubviews(painter, 0);
        return;
    }
    const qreal scale = t.m11();
    const QPointF move(t.dx(), t.dy());
    if (!qFuzzyCompare(scale, m_scale)) {
        // A snapshot at another scale between two frames paints directly;
        // a window that really changed scale takes the picture over.
        if (m_scale > 0 && ++m_otherScalePaints < 3) {
            m_view->paintSubviews(painter, 0);
            return;
        }
        m_scale = scale;
        m_pixels = QImage();
    }
    m_otherScalePaints = 0;

    const QPainter::RenderHints hints = painter.renderHints();
    if (m_pixels.isNull() || hints != m_hints) {
        // The grid's phase is the one of this paint; later moves blit it on
        // the nearest whole pixel.
        m_phase = QPointF(move.x() - std::floor(move.x()), move.y() - std::floor(move.y()));
        m_hints = hints;
        m_pixels = QImage();
        m_drawn.clear();
    }
    // The same size wherever the bounds stand, so that a pan by a part of a
    // pixel scrolls the picture rather than drawing it anew.
    const QRectF b = m_view->bounds().adjusted(-m_margin, -m_margin, m_margin, m_margin);
    const QRect area(int(std::floor(b.left() * m_scale + m_phase.x())), int(std::floor(b.top() * m_scale + m_phase.y())),
                     int(std::ceil(b.width() * m_scale)) + 1, int(std::ceil(b.height() * m_scale)) + 1);
    if (area.isEmpty() || qint64(area.width()) * area.height() > 4096ll * 4096) {
        m_view->paintSubviews(painter, 0);
        return;
    }
    QRegion dirty;
    if (m_pixels.size() != area.size()) {
        m_pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        m_drawn.clear();
        m_area = area;
        dirty = area;
    } else if (area != m_area) {
        scrollTo(area, dirty);
    }
    dirty += changedSubviews();
    dirty &= m_area;
    if (!dirty.isEmpty())
        redraw(dirty, hints);

    // Whole device pixels: where the grid's phase and this paint's differ,
    // the picture stands on the nearest pixel.
    const QPoint offset(int(std::round(move.x() - m_phase.x())), int(std::round(move.y() - m_phase.y())));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform back = t.inverted();
    for (const Piece& piece : pieces()) {
        painter.drawImage(back.mapRect(QRectF(piece.grid.translated(offset))), m_pixels,
                          QRectF(piece.grid.translated(-piece.origin)));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QList<SubviewsPicture::Piece> SubviewsPicture::pieces() const
{
    // Grid pixel (x, y) of the held area lies at (x mod w, y mod h) of the
    // picture: the seams split the area in up to four pieces, each a plain
    // move of the picture's pixels.
    const int w = m_pixels.width();
    const int h = m_pixels.height();
    const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const int bx = wrap(m_area.left(), w);
    const int by = wrap(m_area.top(), h);
    const int seamX = m_area.left() + w - bx;
    const int seamY = m_area.top() + h - by;
    QList<Piece> out;
    for (int column = 0; column < 2; ++column) {
        const int left = column == 0 ? m_area.left() : seamX;
        const int right = column == 0 ? seamX : m_area.left() + w;
        if (left >= right)
            continue;
        const int ox = column == 0 ? m_area.left() - bx : seamX;
        for (int row = 0; row < 2; ++row) {
            const int top = row == 0 ? m_area.top() : seamY;
            const int bottom = row == 0 ? seamY : m_area.top() + h;
            if (top >= bottom)
                continue;
            const int oy = row == 0 ? m_area.top() - by : seamY;
            out.append(Piece{QRect(left, top, right - left, bottom - top), QPoint(ox, oy)});
        }
    }
    return out;
}

void SubviewsPicture::scrollTo(const QRect& area, QRegion& dirty)
{
    // The picture is a ring over the grid: a pixel kept in view stays where
    // it is, and only what came into view is drawn, where what left it was.
    const QPoint shift = area.topLeft() - m_area.topLeft();
    if (std::abs(shift.x()) >= m_pixels.width() || std::abs(shift.y()) >= m_pixels.height()) {
        m_area = area;
        dirty += area;
        return;
    }
    dirty += QRegion(area) - QRegion(m_area);
    m_area = area;
}

QRegion SubviewsPicture::changedSubviews()
{
    QRegion dirty;
    int pieces = 0;
    bool all = false;
    const auto mark = [&](const QRect& r) {
        if (all || !r.intersects(m_area))
            return;
        if (++pieces > kMostPieces) {
            all = true;
            return;
        }
        dirty += r;
    };
    const quint64 pass = ++m_pass;
    m_shown.clear();
    m_shown.reserve(m_view->m_subviews.size());
    qsizetype order = 0;
    qsizetype frontmostSteady = -1;
    for (View* v : std::as_const(m_view->m_subviews)) {
        if (v->m_hidden || v->m_alpha <= 0.0)
            continue;
        auto it = m_drawn.find(v);
        if (it == m_drawn.end()) {
            const QRect pixels = gridRect(v->toSuperviewTransform().mapRect(v->paintedRect()));
            mark(pixels);
            it = m_drawn.insert(v, Drawn{v->m_treeChanges, pixels, order, pass});
        } else if (it->changes != v->m_treeChanges) {
            // Anything that moves or changes a view or its subtree counts
            // as a change of it: an unchanged one is not measured again.
            const QRect pixels = gridRect(v->toSuperviewTransform().mapRect(v->paintedRect()));
            mark(it->pixels);
            mark(pixels);
            it->changes = v->m_treeChanges;
            it->pixels = pixels;
        } else if (it->order < frontmostSteady) {
            // Now in front of a view it was behind: where they overlap.
            mark(it->pixels);
        } else {
            frontmostSteady = it->order;
        }
        it->order = order++;
        it->pass = pass;
        m_shown.append(Shown{v, it->pixels});
    }
    for (auto it = m_drawn.begin(); it != m_drawn.end();) {
        if (it->pass != pass) {
            mark(it->pixels);
            it = m_drawn.erase(it);
        } else {
            ++it;
        }
    }
    return all ? QRegion(m_area) : dirty;
}

void SubviewsPicture::redraw(const QRegion& dirty, QPainter::RenderHints hints)
{
    QPainter p(&m_pixels);
    p.setRenderHints(hints);
    // Piece by piece, so that only the subviews near each are painted:
    // those this paint measured within reach of it, back to front.
    const int reach = int(std::ceil((View::kPaintReach - kReach) * m_scale));
    for (const Piece& piece : pieces()) {
        const QRegion inPiece = dirty & piece.grid;
        if (inPiece.isEmpty())
            continue;
        const QRegion local = inPiece.translated(-piece.origin);
        p.resetTransform();
        p.setClipping(false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : local)
            p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QTransform grid(m_scale, 0, 0, m_scale, m_phase.x() - piece.origin.x(), m_phase.y() - piece.origin.y());
        const auto paintIn = [&](const QRegion& clip) {
            p.resetTransform();
            p.setClipRegion(clip);
            p.setTransform(grid);
            const QRect near = clip.boundingRect().translated(piece.origin).adjusted(-reach, -reach, reach, reach);
            for (const Shown& s : std::as_const(m_shown)) {
                if (s.pixels.intersects(near))
                    s.view->renderInSuperview(p);
            }
        };
        if (local.rectCount() <= 8) {
            for (const QRect& r : local)
                paintIn(QRegion(r));
        } else {
            paintIn(local);
        }
    }
}

} // namespace platform
