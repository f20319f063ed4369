#include "platform/ui/View.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/imaging/BoxBlur.h"
#include "platform/ui/HostedLayer.h"
#include "platform/ui/SubviewsPicture.h"
#include "platform/ui/WheelPass.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <map>
#include <utility>

namespace platform {

namespace {

const QEvent::Type kLayoutEvent = QEvent::Type(QEvent::registerEventType());
// Lays out what the first frame left out.
const QEvent::Type kCatchUpLayoutEvent = QEvent::Type(QEvent::registerEventType());

bool g_layoutCoveredAfterFirstFrame = false;
const char* const kDrawnByViewProperty = "_bobowo_drawnByView";

// A clipping view's box, with its rounded corners.
void clipToBox(QPainter& painter, const QRectF& box, qreal cornerRadius)
{
    if (cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(box, cornerRadius, cornerRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
    } else {
        painter.setClipRect(box, Qt::IntersectClip);
    }
}
QList<QPointer<View>>& rootsLeftForLater()
{
    static QList<QPointer<View>> roots;
    return roots;
}

QList<TouchObserver*>& touchObservers()
{
    static QList<TouchObserver*> observers;
    return observers;
}

double nowSeconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1e9;
}

// Qt's raster engine hands a blended fill of about a hundred device rows or
// more to its thread pool; on a busy processor waking the pool costs far
// more than the fill (a list row's half-white background). Such a fill is
// cut into bands below that height, cut on whole device rows so that every
// pixel is still blended once.
void fillBlendedRect(QPainter& painter, const QRectF& rect, const QBrush& brush)
{
    constexpr qreal kBandRows = 64;
    const QTransform t = painter.combinedTransform();
    const QRectF d = t.mapRect(rect);
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() == 255 || t.type() > QTransform::TxScale
        || t.m22() <= 0 || d.height() < kBandRows * 1.5) {
        painter.fillRect(rect, brush);
        return;
    }
    qreal top = rect.top();
    for (qreal row = std::floor(d.top()) + kBandRows; row < d.bottom() - 1; row += kBandRows) {
        const qreal cut = (row - t.dy()) / t.m22();
        painter.fillRect(QRectF(rect.left(), top, rect.width(), cut - top), brush);
        top = cut;
    }
    painter.fillRect(QRectF(rect.left(), top, rect.width(), rect.bottom() - top), brush);
}

// Three box passes approximating a Gaussian of about `radius` pixels, over
// premultiplied pixels, in place.
void blurShadow(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int kernel = qMax(3, radius | 1);
    const imaging::PixelBuffer pixels{image.bits(), image.width(), image.height(), image.bytesPerLine()};
    for (int i = 0; i < 3; ++i)
        imaging::boxConvolve(pixels, pixels, kernel, kernel);
}

// A line (a border, a separator: one or two device pixels across) a whole
// number of device pixels in size, filled on the nearest whole pixels:
// between pixels Qt rasterizes its edges, and the one-pixel borders of a
// scrolled grid's thumbnails each cost as much as blitting the thumbnail.
// False for anything else (it is then filled as usual).
bool fillOnWholeDevicePixels(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRectF d = t.mapRect(rect);
    const qreal w = std::round(d.width()), h = std::round(d.height());
    if (w < 1 || h < 1 || qMin(w, h) > 2 || std::abs(d.width() - w) > 1e-3 || std::abs(d.height() - h) > 1e-3)
        return false;
    const QRect pixels(int(std::round(d.left())), int(std::round(d.top())), int(w), int(h));
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (antialiased && painter.hasClipping() && painter.worldTransform() == t) {
        // Turning smoothing off and on again under a clip has the clip
        // traced again both times (a rounded card's, for each of its
        // hairlines); a rectangle of whole pixels fills the same smoothed.
        painter.setWorldTransform(QTransform());
        painter.fillRect(pixels, color);
        painter.setWorldTransform(t);
        return true;
    }
    const QRectF target = t.inverted().mapRect(QRectF(pixels));
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillBlendedRect(painter, target, QBrush(color));
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    return true;
}

} // namespace

QRectF contentRect(ContentMode mode, const QSizeF& content, const QRectF& box)
{
    const qreal w = content.width(), h = content.height();
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return box;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        if (w <= 0 || h <= 0)
            return QRectF(box.center(), QSizeF(0, 0));
        const qreal fx = box.width() / w, fy = box.height() / h;
        const qreal f = mode == ContentMode::ScaleAspectFit ? qMin(fx, fy) : qMax(fx, fy);
        const QSizeF s(w * f, h * f);
        return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
    }
    case ContentMode::Center:
        return QRectF(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
    case ContentMode::Top:
        return QRectF(box.center().x() - w / 2, box.top(), w, h);
    case ContentMode::Bottom:
        return QRectF(box.center().x() - w / 2, box.bottom() - h, w, h);
    case ContentMode::Left:
        return QRectF(box.left(), box.center().y() - h / 2, w, h);
    case ContentMode::Right:
        return QRectF(box.right() - w, box.center().y() - h / 2, w, h);
    case ContentMode::TopLeft:
        return QRectF(box.left(), box.top(), w, h);
    case ContentMode::TopRight:
        return QRectF(box.right() - w, box.top(), w, h);
    case ContentMode::BottomLeft:
        return QRectF(box.left(), box.bottom() - h, w, h);
    case ContentMode::BottomRight:
        return QRectF(box.right() - w, box.bottom() - h, w, h);
    }
    return box;
}

QRectF contentRect(ContentsGravity gravity, const QSizeF& content, const QRectF& box)
{
    static const ContentMode modes[] = {
        ContentMode::ScaleToFill, ContentMode::ScaleAspectFit, ContentMode::ScaleAspectFill,
        ContentMode::Center,      ContentMode::Top,            ContentMode::Bottom,
        ContentMode::Left,        ContentMode::Right,          ContentMode::TopLeft,
        ContentMode::TopRight,    ContentMode::BottomLeft,     ContentMode::BottomRight,
    };
    return contentRect(modes[int(gravity)], content, box);
}

QTransform perspectiveTurnY(qreal degrees, qreal eyeDistance)
{
    // Rotation about y followed by a projection with the eye at z = d:
    // x' = x cos / (1 + x sin / d) in homogeneous form.
    const qreal a = qDegreesToRadians(degrees);
    const qreal c = std::cos(a), s = std::sin(a);
    const qreal d = eyeDistance > 0 ? eyeDistance : 500.0;
    // QTransform maps (x, y, 1) by rows: x' = m11 x + m21 y + m31, w = m13 x + m23 y + m33.
    return QTransform(c, 0, -s / d, 0, 1, 0, 0, 0, 1);
}

// --- Touches -----------------------------------------------------------

TouchObserver::~TouchObserver()
{
    View::removeTouchObserver(this);
}

QPointF Touch::locationInView(const View* view) const
{
    if (!m_root)
        return m_location;
    return m_root->convertPointToView(m_location, view);
}

QPointF Touch::previousLocationInView(const View* view) const
{
    if (!m_root)
        return m_previous;
    return m_root->convertPointToView(m_previous, view);
}

void Touch::cancelDelivery()
{
    m_deliveryCancelled = true;
}

// Turns Qt mouse and touch events into touches and delivers them.
class TouchRouter {
public:
    static TouchRouter& instance()
    {
        static TouchRouter router;
        return router;
    }

    void mouse(View* receiver, QMouseEvent* e)
    {
        if (e->button() != Qt::NoButton && e->button() != Qt::LeftButton)
            return;
        const quint64 id = 0;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!m_touches.count(id))
                begin(receiver, id, e->globalPosition());
            break;
        case QEvent::MouseMove:
            if (e->buttons() & Qt::LeftButton)
                move(id, e->globalPosition());
            break;
        case QEvent::MouseButtonRelease:
            end(id, e->globalPosition(), false);
            break;
        default:
            break;
        }
    }

    void touch(View* receiver, QTouchEvent* e)
    {
        for (const QEventPoint& p : e->points()) {
            const quint64 id = 1000 + quint64(p.id());
            switch (p.state()) {
            case QEventPoint::Pressed:
                begin(receiver, id, p.globalPosition());
                break;
            case QEventPoint::Updated:
                move(id, p.globalPosition());
                break;
            case QEventPoint::Released:
                end(id, p.globalPosition(), e->type() == QEvent::TouchCancel);
                break;
            default:
                break;
            }
        }
        if (e->type() == QEvent::TouchCancel) {
            std::vector<quint64> ids;
            for (auto& [id, t] : m_touches)
                if (id >= 1000)
                    ids.push_back(id);
            for (quint64 id : ids)
                end(id, QPointF(), true);
        }
    }

private:
    QPointF toRoot(View* root, const QPointF& global)
    {
        const QPointF local = QPointF(root->mapFromGlobal(global.toPoint()))
            + (global - QPointF(global.toPoint()));
        // Widget coordinates are the frame's; bounds may be scrolled.
        return local + root->bounds().topLeft();
    }

    TouchEvent eventFor(double timestamp)
    {
        TouchEvent ev;
        ev.timestamp = timestamp;
        for (auto& [id, t] : m_touches)
            ev.allTouches << t.get();
        return ev;
    }

    void begin(View* receiver, quint64 id, const QPointF& global)
    {
        View* root = receiver->renderRoot();
        auto touch = std::make_shared<Touch>();
        touch->m_root = root;
        touch->m_id = id;
        touch->m_location = touch->m_previous = toRoot(root, global);
        touch->m_timestamp = nowSeconds();
        touch->m_phase = TouchPhase::Began;
        root->layoutTreeIfNeeded();
        View* hit = root->hitTest(root->convertPointFromView(touch->m_location, root));
        // A view that is already tracking an exclusive touch takes no other.
        if (hit && !hit->m_multipleTouch) {
            for (auto& [otherId, other] : m_touches)
                if (other->m_view == hit)
                    hit = nullptr;
        }
        touch->m_view = hit;
        // Taps close in time and place count up.
        if (touch->m_timestamp - m_lastTapTime < 0.35 && QLineF(m_lastTapPoint, touch->m_location).length() < 20
            && m_lastTapView == hit)
            touch->m_tapCount = m_lastTapCount + 1;
        m_touches[id] = touch;
        deliver(TouchPhase::Began, {touch.get()});
    }

    void move(quint64 id, const QPointF& global)
    {
        auto it = m_touches.find(id);
        if (it == m_touches.end())
            return;
        auto touch = it->second;
        if (!touch->m_root) {
            m_touches.erase(it);
            return;
        }
        const QPointF p = toRoot(touch->m_root, global);
        if (p == touch->m_location)
            return;
        touch->m_previous = touch->m_location;
        touch->m_location = p;
        touch->m_timestamp = nowSeconds();
        touch->m_phase = TouchPhase::Moved;
        deliver(TouchPhase::Moved, {touch.get()});
    }

    void end(quint64 id, const QPointF& global, bool cancelled)
    {
        auto it = m_touches.find(id);
        if (it == m_touches.end())
            return;
        auto touch = it->second;
        if (touch->m_root && !cancelled) {
            const QPointF p = toRoot(touch->m_root, global);
            if (p != touch->m_location) {
                touch->m_previous = touch->m_location;
                touch->m_location = p;
            }
        }
        touch->m_timestamp = nowSeconds();
        touch->m_phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
        deliver(touch->m_phase, {touch.get()});
        if (!cancelled) {
            m_lastTapTime = touch->m_timestamp;
            m_lastTapPoint = touch->m_location;
            m_lastTapCount = touch->m_tapCount;
            m_lastTapView = touch->m_view;
        }
        m_touches.erase(id);
    }

    void deliver(TouchPhase phase, const TouchSet& touches)
    {
        TouchEvent ev = eventFor(touches.first()->m_timestamp);
        // Observers may add or remove themselves while being called.
        const QList<TouchObserver*> observers = touchObservers();
        for (TouchObserver* o : observers) {
            if (touchObservers().contains(o))
                o->touchEvent(phase, touches, ev);
        }
        for (Touch* t : touches) {
            View* v = t->m_view.data();
            if (!v)
                continue;
            if (t->m_deliveryCancelled) {
                if (!t->m_cancelSent) {
                    t->m_cancelSent = true;
                    const TouchPhase real = t->m_phase;
                    t->m_phase = TouchPhase::Cancelled;
                    v->touchesCancelled({t}, ev);
                    t->m_phase = real;
                }
                continue;
            }
            switch (phase) {
            case TouchPhase::Began:
                v->touchesBegan({t}, ev);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                v->touchesMoved({t}, ev);
                break;
            case TouchPhase::Ended:
                v->touchesEnded({t}, ev);
                break;
            case TouchPhase::Cancelled:
                v->touchesCancelled({t}, ev);
                break;
            }
        }
    }

public:
    // A wheel turn goes to the views the hit test finds under the pointer,
    // innermost first, as a copy to each until one accepts it or nothing is
    // left of it. False for those copies: they go to the view's own handler.
    bool wheel(View* receiver, QWheelEvent* e)
    {
        if (m_wheelPass)
            return false;
        View* root = receiver->renderRoot();
        root->layoutTreeIfNeeded();
        QPointer<View> hit = root->hitTest(root->convertPointFromView(toRoot(root, e->globalPosition()), root));
        if (!hit) {
            e->ignore();
            return true;
        }
        WheelPass pass = WheelPass::of(e);
        m_wheelPass = &pass;
        QList<QPointer<View>> chain;
        for (View* v = hit; v; v = v->superview())
            chain << v;
        for (const QPointer<View>& v : std::as_const(chain)) {
            if (!v)
                continue;
            QWheelEvent copy(v->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                             e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source(),
                             e->pointingDevice());
            copy.setTimestamp(e->timestamp());
            // A widget Qt keeps from input answers false.
            const bool delivered = QCoreApplication::sendEvent(v, &copy);
            if ((delivered && copy.isAccepted()) || pass.remaining.isNull())
                break;
        }
        m_wheelPass = nullptr;
        // The tree had its chance: Qt must not hand it on to the widgets
        // around, which are views of the same tree.
        e->accept();
        return true;
    }

    WheelPass* wheelPass() const { return m_wheelPass; }

private:
    std::map<quint64, std::shared_ptr<Touch>> m_touches;
    WheelPass* m_wheelPass = nullptr;
    double m_lastTapTime = -10;
    QPointF m_lastTapPoint;
    int m_lastTapCount = 0;
    QPointer<View> m_lastTapView;
};

WheelPass* WheelPass::current()
{
    return TouchRouter::instance().wheelPass();
}

WheelPass WheelPass::of(const QWheelEvent* event)
{
    WheelPass pass;
    pass.phase = event->phase();
    QPointF delta;
    if (!event->pixelDelta().isNull()) {
        pass.notches = false;
        delta = -QPointF(event->pixelDelta());
    } else {
        // 40 points a notch at the desktop's default of three lines.
        constexpr qreal kPointsPerLine = 40.0 / 3.0;
        const int lines = std::max(1, QApplication::wheelScrollLines());
        delta = -QPointF(event->angleDelta()) / 120.0 * lines * kPointsPerLine;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    pass.remaining = delta;
    return pass;
}

void View::addTouchObserver(TouchObserver* observer)
{
    if (observer && !touchObservers().contains(observer))
        touchObservers().append(observer);
}

void View::removeTouchObserver(TouchObserver* observer)
{
    touchObservers().removeAll(observer);
}

void View::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    if (View* s = superview())
        s->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    if (View* s = superview())
        s->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    if (View* s = superview())
        s->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const TouchEvent& event)
{
    if (View* s = superview())
        s->touchesCancelled(touches, event);
}

// --- View --------------------------------------------------------------

View::View(QWidget* parent) : View(QRectF(), parent) {}

namespace {
// One count for all views: a view made where a gone one lay never reads as it.
quint64 s_treeChanges = 0;
} // namespace

View::View(const QRectF& frame, QWidget* parent) : QWidget(qobject_cast<View*>(parent) ? nullptr : parent)
{
    m_treeChanges = ++s_treeChanges;
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_AcceptTouchEvents, true);
    setFocusPolicy(Qt::NoFocus);
    m_bounds = QRectF(QPointF(0, 0), frame.size());
    m_center = frame.center();
    if (auto* superview = qobject_cast<View*>(parent))
        superview->addSubview(this);
    syncWidgetGeometry();
}

View::~View()
{
    // Children are deleted by QObject; keep our list from pointing at them.
    for (View* v : m_subviews) {
        v->m_reparenting = true;
        v->m_superview = nullptr;
    }
    m_subviews.clear();
    if (View* s = superview()) {
        s->m_subviews.removeAll(this);
        m_superview = nullptr;
        s->repaintTree();
    }
}

// Geometry -----------------------------------------------------------------

QRectF View::frame() const
{
    const QRectF local(-m_bounds.width() / 2, -m_bounds.height() / 2, m_bounds.width(), m_bounds.height());
    if (m_transform.isIdentity())
        return local.translated(m_center);
    return m_transform.mapRect(local).translated(m_center);
}

void View::setFrame(const QRectF& frame)
{
    const QSizeF oldSize = m_bounds.size();
    const QPointF oldCenter = m_center;
    m_center = frame.center();
    m_bounds.setSize(frame.size());
    geometryChanged(oldSize, oldSize != m_bounds.size() ? Change::Content
                             : oldCenter != m_center   ? Change::Placement
                                                       : Change::None);
}

void View::setBounds(const QRectF& bounds)
{
    const QSizeF oldSize = m_bounds.size();
    const QPointF oldOrigin = m_bounds.topLeft();
    m_bounds = bounds;
    geometryChanged(oldSize, m_bounds != QRectF(oldOrigin, oldSize) ? Change::Content : Change::None);
    // A hidden subview's widget follows when it shows again: a map keeps
    // hundreds of hidden pins for reuse under a layer moved every frame.
    if (oldOrigin != bounds.topLeft()) {
        for (View* v : m_subviews) {
            if (!v->m_hidden)
                v->syncWidgetGeometry();
        }
    }
}

void View::setCenter(const QPointF& center)
{
    const bool moved = center != m_center;
    m_center = center;
    geometryChanged(m_bounds.size(), moved ? Change::Placement : Change::None);
}

void View::setTransform(const QTransform& transform)
{
    m_transform = transform;
    repaintTree(Change::Placement);
    Q_EMIT frameChanged();
}

void View::setX(qreal x)
{
    QRectF f = frame();
    f.moveLeft(x);
    setFrame(f);
}

void View::setY(qreal y)
{
    QRectF f = frame();
    f.moveTop(y);
    setFrame(f);
}

void View::setWidth(qreal w)
{
    QRectF f = frame();
    f.setWidth(w);
    setFrame(f);
}

void View::setHeight(qreal h)
{
    QRectF f = frame();
    f.setHeight(h);
    setFrame(f);
}

void View::setOrigin(const QPointF& origin)
{
    QRectF f = frame();
    f.moveTopLeft(origin);
    setFrame(f);
}

void View::setSize(const QSizeF& size)
{
    QRectF f = frame();
    f.setSize(size);
    setFrame(f);
}

void View::setCenterX(qreal x)
{
    setCenter(QPointF(x, m_center.y()));
}

void View::setCenterY(qreal y)
{
    setCenter(QPointF(m_center.x(), y));
}

void View::setBoundsKeepOrigin(const QRectF& rect)
{
    setFrame(QRectF(frame().topLeft(), rect.size()));
}

void View::geometryChanged(const QSizeF& oldSize, Change change)
{
    syncWidgetGeometry();
    // Given the geometry it has (rows are laid out again on every reload):
    // nothing to lay out, draw or tell.
    if (change == Change::None && oldSize == m_bounds.size())
        return;
    if (oldSize != m_bounds.size()) {
        if (m_autoresizesSubviews)
            autoresize(oldSize, m_bounds.size());
        setNeedsLayout();
    }
    repaintTree(change);
    Q_EMIT frameChanged();
}

void View::autoresize(const QSizeF& oldSize, const QSizeF& newSize)
{
    const qreal dw = newSize.width() - oldSize.width();
    const qreal dh = newSize.height() - oldSize.height();
    for (View* v : m_subviews) {
        const unsigned m = v->m_autoresizingMask;
        if (m == AutoresizingNone)
            continue;
        QRectF f = v->frame();
        auto share = [](qreal delta, bool a, qreal sa, bool b, qreal sb, bool c, qreal sc, qreal& outA, qreal& outB,
                        qreal& outC) {
            // Each flexible part takes a share of the change in proportion
            // to its present length (equal shares when all are zero).
            qreal total = (a ? sa : 0) + (b ? sb : 0) + (c ? sc : 0);
            const int n = int(a) + int(b) + int(c);
            outA = outB = outC = 0;
            if (n == 0)
                return;
            if (total <= 0) {
                outA = a ? delta / n : 0;
                outB = b ? delta / n : 0;
                outC = c ? delta / n : 0;
                return;
            }
            outA = a ? delta * sa / total : 0;
            outB = b ? delta * sb / total : 0;
            outC = c ? delta * sc / total : 0;
        };
        qreal l, w, r, t, h, b;
        share(dw, m & FlexibleLeftMargin, f.left(), m & FlexibleWidth, f.width(), m & FlexibleRightMargin,
              oldSize.width() - f.right(), l, w, r);
        share(dh, m & FlexibleTopMargin, f.top(), m & FlexibleHeight, f.height(), m & FlexibleBottomMargin,
              oldSize.height() - f.bottom(), t, h, b);
        f = QRectF(f.left() + l, f.top() + t, f.width() + w, f.height() + h);
        v->setFrame(f);
    }
}

void View::syncWidgetGeometry()
{
    const QRectF local(m_center.x() - m_bounds.width() / 2, m_center.y() - m_bounds.height() / 2,
                       m_bounds.width(), m_bounds.height());
    QPointF offset;
    if (View* s = superview())
        offset = s->m_bounds.topLeft();
    const QRectF r = local.translated(-offset);
    const QRect wr(QPoint(qRound(r.x()), qRound(r.y())),
                   QSize(qMax(0, qRound(r.width())), qMax(0, qRound(r.height()))));
    if (wr != QWidget::geometry()) {
        m_syncingGeometry = true;
        QWidget::setGeometry(wr);
        m_syncingGeometry = false;
    }
}

void View::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Qt code (a layout, a window) moved the widget: follow it.
    if (!m_syncingGeometry && !superview()) {
        const QPointF oldOrigin(m_center.x() - m_bounds.width() / 2, m_center.y() - m_bounds.height() / 2);
        if (QPointF(QWidget::pos()) != oldOrigin.toPoint()) {
            m_center += QPointF(QWidget::pos()) - oldOrigin;
            Q_EMIT frameChanged();
        }
    }
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_syncingGeometry && !superview()) {
        const QSizeF newSize(QWidget::size());
        if (newSize.toSize() != m_bounds.size().toSize()) {
            const QSizeF oldSize = m_bounds.size();
            const QPointF topLeft(QWidget::pos());
            m_bounds.setSize(newSize);
            m_center = topLeft + QPointF(newSize.width() / 2, newSize.height() / 2);
            if (m_autoresizesSubviews)
                autoresize(oldSize, newSize);
            setNeedsLayout();
            repaintTree();
            Q_EMIT frameChanged();
        }
    }
}

// Appearance -----------------------------------------------------------------

void View::setAlpha(qreal alpha)
{
    alpha = qBound<qreal>(0.0, alpha, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    updateMouseTransparency();
    repaintTree(Change::Placement);
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteraction = enabled;
    updateMouseTransparency();
}

// A view the hit test passes over (with its subtree) lets Qt hand the mouse
// to what lies under it: a hosted widget there (a web page) gets it, as the
// views around it would.
void View::updateMouseTransparency()
{
    const bool transparent = !m_userInteraction || m_alpha < 0.01;
    if (testAttribute(Qt::WA_TransparentForMouseEvents) != transparent)
        setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

void View::setHidden(bool hidden)
{
    // A view in no window keeps the state for when it is added to one:
    // shown on its own it would open a window of its own, which would take
    // the activation and the focus from the application's window.
    if (!parentWidget() && !windowHandle()) {
        m_hidden = hidden;
        return;
    }
    // Rows set the same state on every reuse: a view already so shown or
    // hidden changes nothing and asks for no repaint.
    if (hidden == m_hidden && testAttribute(Qt::WA_WState_ExplicitShowHide)
        && testAttribute(Qt::WA_WState_Hidden) == hidden)
        return;
    setVisible(!hidden);
}

void View::setVisible(bool visible)
{
    const bool wasHidden = m_hidden;
    if (!m_reparenting)
        m_hidden = !visible;
    if (visible && wasHidden)
        syncWidgetGeometry();
    QWidget::setVisible(visible);
    if (!m_reparenting && superview())
        repaintTree(wasHidden != m_hidden ? Change::Placement : Change::None);
}

void View::setBackgroundColor(const Color& color)
{
    m_backgroundColor = color;
    repaintTree();
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    repaintTree();
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = qMax<qreal>(0, radius);
    repaintTree();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = qMax<qreal>(0, width);
    repaintTree();
}

void View::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    repaintTree();
}

void View::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    repaintTree();
}

void View::setShadowOffset(const QSizeF& offset)
{
    m_shadowOffset = offset;
    repaintTree();
}

void View::setShadowOpacity(qreal opacity)
{
    m_shadowOpacity = qBound<qreal>(0.0, opacity, 1.0);
    repaintTree();
}

void View::setShadowRadius(qreal radius)
{
    m_shadowRadius = qMax<qreal>(0, radius);
    repaintTree();
}

void View::setShadowPath(const std::optional<QPainterPath>& path)
{
    m_shadowPath = path;
    repaintTree();
}

void View::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    setNeedsDisplay();
}

Image View::layerContents() const
{
    return m_layerContents;
}

void View::setLayerContents(const Image& image)
{
    m_layerContents = image;
    repaintTree();
}

void View::setContentsGravity(ContentsGravity gravity)
{
    m_contentsGravity = gravity;
    repaintTree();
}

void View::setNeedsDisplay()
{
    repaintTree();
}

void View::setShouldRasterize(bool on)
{
    if (on == shouldRasterize())
        return;
    m_raster = on ? std::make_unique<PixelCache>(PixelCache::Start::FirstPaint) : nullptr;
    repaintTree();
}

void View::setKeepsSubviewsPicture(bool on, qreal margin)
{
    m_subviewsPicture = on ? std::make_unique<SubviewsPicture>(this, margin) : nullptr;
    repaintTree();
}

void View::repaintTree(Change change)
{
    // The kept pictures that show this view are drawn again: its own unless
    // only its place changed, and every ancestor's. The walk up is the one
    // that finds the render root anyway.
    View* root = this;
    const quint64 count = ++s_treeChanges;
    for (View* v = this; v; v = v->superview()) {
        v->m_treeChanges = count;
        if (v->m_raster && change != Change::None && (v != this || change == Change::Content)) {
            v->m_raster->invalidate();
        }
        root = v;
    }
    root->QWidget::update();
    HostedLayer::treeChanged();
}

// Identity -------------------------------------------------------------------

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* v : m_subviews) {
        if (View* found = v->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// Hierarchy ------------------------------------------------------------------

View* View::superview() const
{
    // A widget moved elsewhere by Qt alone is no subview of its old view.
    return m_superview && static_cast<QWidget*>(m_superview) == parentWidget() ? m_superview : nullptr;
}

View* View::renderRoot() const
{
    const View* v = this;
    while (View* s = v->superview())
        v = s;
    return const_cast<View*>(v);
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

void View::addSubview(View* view)
{
    insertSubview(view, int(m_subviews.size()));
}

namespace {

// One subview moved (or came) with the others in place: only its widget
// moves, under its next sibling's. Raising every subview costs a stacking
// event each, which a map placing pins among hundreds of others cannot pay.
// The layer over hosted widgets (`layer`, on a render root) stays on top.
// False when a child widget that is not a subview lies above the last
// subview (one added since): the whole order is then set again.
bool stackOneWidget(QWidget* parent, const QList<View*>& subviews, View* view, QWidget* layer)
{
    const qsizetype i = subviews.indexOf(view);
    if (i + 1 < subviews.size())
        view->QWidget::stackUnder(subviews.at(i + 1));
    else if (layer)
        view->QWidget::stackUnder(layer);
    else
        view->QWidget::raise();
    const QObjectList& children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isWidgetType() && *it != layer)
            return *it == subviews.last();
    }
    return true;
}

} // namespace

void View::insertSubview(View* view, int index)
{
    if (!view || view == this || isDescendantOfView(view))
        return;
    if (view->superview() == this) {
        // Reordering among siblings; a view put where it already is (a row
        // bringing its picture to the front on every reload) changes nothing.
        const int from = int(m_subviews.indexOf(view));
        if (index > from)
            --index;
        index = qBound(0, index, int(m_subviews.size()) - 1);
        if (index == from)
            return;
        m_subviews.removeAt(from);
        m_subviews.insert(index, view);
        if (!stackOneWidget(this, m_subviews, view, m_hostedLayer))
            syncWidgetStacking();
        repaintTree();
        return;
    }
    attach(view, index);
}

void View::attach(View* view, int index)
{
    View* old = view->superview();
    view->willMoveToSuperview(this);
    const bool willBeInWindow = QWidget::window()->isVisible();
    if (view->m_inWindow != willBeInWindow) {
        // Tell the subtree before the move (the state flips afterwards).
        std::function<void(View*)> tell = [&](View* v) {
            v->willMoveToWindow(willBeInWindow);
            for (View* c : v->m_subviews)
                tell(c);
        };
        tell(view);
    }
    if (old) {
        old->willRemoveSubview(view);
        old->m_subviews.removeAll(view);
        old->repaintTree();
    }
    index = qBound(0, index, int(m_subviews.size()));
    m_subviews.insert(index, view);
    view->m_superview = this;
    view->m_reparenting = true;
    view->QWidget::setParent(this);
    view->QWidget::setVisible(!view->m_hidden);
    view->m_reparenting = false;
    view->syncWidgetGeometry();
    if (!stackOneWidget(this, m_subviews, view, m_hostedLayer))
        syncWidgetStacking();
    view->updateWindowMembership();
    view->didMoveToSuperview();
    didAddSubview(view);
    view->setNeedsLayout();
    // The view may have been marked while it stood alone, which ends the
    // marking at it: the marks go on from here.
    markSubtreeNeedsLayout();
    repaintTree();
}

void View::insertSubviewBelow(View* view, View* sibling)
{
    const int i = int(m_subviews.indexOf(sibling));
    insertSubview(view, i < 0 ? 0 : i);
}

void View::insertSubviewAbove(View* view, View* sibling)
{
    const int i = int(m_subviews.indexOf(sibling));
    insertSubview(view, i < 0 ? int(m_subviews.size()) : i + 1);
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->superview() == this)
        insertSubview(view, int(m_subviews.size()));
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->superview() == this)
        insertSubview(view, 0);
}

void View::exchangeSubviews(int index1, int index2)
{
    if (index1 < 0 || index2 < 0 || index1 >= m_subviews.size() || index2 >= m_subviews.size())
        return;
    m_subviews.swapItemsAt(index1, index2);
    syncWidgetStacking();
    repaintTree();
}

void View::removeFromSuperview()
{
    View* old = superview();
    if (!old)
        return;
    willMoveToSuperview(nullptr);
    if (m_inWindow) {
        std::function<void(View*)> tell = [&](View* v) {
            v->willMoveToWindow(false);
            for (View* c : v->m_subviews)
                tell(c);
        };
        tell(this);
    }
    old->willRemoveSubview(this);
    old->m_subviews.removeAll(this);
    m_superview = nullptr;
    m_reparenting = true;
    QWidget::setParent(nullptr);
    m_reparenting = false;
    updateWindowMembership();
    didMoveToSuperview();
    old->repaintTree();
}

void View::syncWidgetStacking()
{
    for (View* v : m_subviews)
        v->QWidget::raise();
    if (m_hostedLayer)
        m_hostedLayer->raise();
}

// Window -----------------------------------------------------------------------

void View::updateWindowMembership(bool)
{
    QWidget* top = QWidget::window();
    const bool in = top && top->isVisible();
    if (in != m_inWindow) {
        m_inWindow = in;
        didMoveToWindow();
    }
    for (View* v : m_subviews)
        v->updateWindowMembership();
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(bool) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// Layout -------------------------------------------------------------------------

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markSubtreeNeedsLayout();
    if (!m_layoutPosted) {
        m_layoutPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kLayoutEvent));
    }
}

// Whether the i-th view of a copy of the subviews is still one of them. A
// layout pass seldom changes the list, so the same place is looked at first:
// a search for each of many subviews made a pass quadratic in their number.
bool View::stillSubview(const QList<View*>& copy, qsizetype i) const
{
    View* v = copy.at(i);
    if (i < m_subviews.size() && m_subviews.at(i) == v)
        return true;
    return m_subviews.contains(v);
}

void View::layoutSelfIfNeeded()
{
    if (m_needsLayout && !m_inLayout) {
        m_needsLayout = false;
        m_inLayout = true;
        layoutSubviews();
        m_inLayout = false;
    }
}

// Up to the first view already marked: every view above a marked one is
// marked too.
void View::markSubtreeNeedsLayout()
{
    for (View* v = this; v && !v->m_subtreeNeedsLayout; v = v->superview())
        v->m_subtreeNeedsLayout = true;
}

// After a pass: still marked while anything in it, left for later or asked
// for again by a layout, needs layout.
void View::updateSubtreeNeedsLayout()
{
    m_subtreeNeedsLayout = m_needsLayout
        || std::any_of(m_subviews.cbegin(), m_subviews.cend(), [](const View* v) { return v->m_subtreeNeedsLayout; });
}

void View::layoutIfNeeded()
{
    if (!m_subtreeNeedsLayout)
        return;
    layoutSelfIfNeeded();
    // Subviews may need layout too; a copy guards against changes.
    const QList<View*> subs = m_subviews;
    for (qsizetype i = 0; i < subs.size(); ++i) {
        if (stillSubview(subs, i))
            subs.at(i)->layoutIfNeeded();
    }
    updateSubtreeNeedsLayout();
}

// Before the first frame the display pass may lay out only what can be
// seen: a clipping subview under an opaque later sibling then waits for the
// turn after the first frame (at start the door splash covers the whole home
// screen, whose texts would otherwise all be measured first). Only a
// clipping view is left, since what it shows cannot reach past its own frame
// however it is laid out. `layoutIfNeeded` still lays out everything.
void View::setLayoutCoveredViewsAfterFirstFrame(bool on) { g_layoutCoveredAfterFirstFrame = on; }

void View::layoutShownIfNeeded()
{
    if (!m_subtreeNeedsLayout)
        return;
    layoutSelfIfNeeded();
    const QList<View*> subs = m_subviews;
    const bool leaveCovered = g_layoutCoveredAfterFirstFrame && !first_frame::hasBeenShown();
    const QList<QRectF> covers = leaveCovered ? opaqueSubviewCovers(QTransform()) : QList<QRectF>();
    for (qsizetype i = 0; i < subs.size(); ++i) {
        View* v = subs.at(i);
        // A hidden view draws nothing and takes no touch: it is laid out by
        // the pass after it shows again (showing it asks for one).
        if (!stillSubview(subs, i) || v->m_hidden)
            continue;
        if (!covers.isEmpty() && v->m_clipsToBounds && subs == m_subviews && isCoveredByLaterSibling(i, covers)) {
            if (!rootsLeftForLater().contains(renderRoot()))
                rootsLeftForLater() << renderRoot();
            continue;
        }
        v->layoutShownIfNeeded();
    }
    updateSubtreeNeedsLayout();
}

void View::layoutTreeIfNeeded()
{
    renderRoot()->layoutShownIfNeeded();
}

void View::layoutSubviews() {}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    return m_bounds.size();
}

void View::sizeToFit()
{
    setSize(sizeThatFits(m_bounds.size()));
}

// Hit testing and conversion ---------------------------------------------------

bool View::pointInside(const QPointF& point) const
{
    return m_bounds.contains(point);
}

View* View::hitTest(const QPointF& point)
{
    if (m_hidden || !m_userInteraction || m_alpha < 0.01)
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    for (auto it = m_subviews.crbegin(); it != m_subviews.crend(); ++it) {
        View* v = *it;
        const QPointF p = v->convertPointFromView(point, this);
        if (View* hit = v->hitTest(p))
            return hit;
    }
    return this;
}

QTransform View::toSuperviewTransform() const
{
    // bounds coords -> centred -> transformed -> superview bounds coords
    QTransform t = QTransform::fromTranslate(-m_bounds.x() - m_bounds.width() / 2,
                                             -m_bounds.y() - m_bounds.height() / 2);
    t *= m_transform;
    t *= QTransform::fromTranslate(m_center.x(), m_center.y());
    return t;
}

static QTransform toRootTransform(const View* v)
{
    QTransform t;
    for (; v && v->superview(); v = v->superview())
        t *= v->transform().isIdentity()
            ? QTransform::fromTranslate(v->center().x() - v->bounds().width() / 2 - v->bounds().x(),
                                        v->center().y() - v->bounds().height() / 2 - v->bounds().y())
            : QTransform::fromTranslate(-v->bounds().x() - v->bounds().width() / 2,
                                        -v->bounds().y() - v->bounds().height() / 2)
                * v->transform() * QTransform::fromTranslate(v->center().x(), v->center().y());
    return t;
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const
{
    const QPointF inRoot = toRootTransform(this).map(point);
    const View* target = view ? view : renderRoot();
    return toRootTransform(target).inverted().map(inRoot);
}

QPointF View::convertPointFromView(const QPointF& point, const View* view) const
{
    const View* source = view ? view : renderRoot();
    return source->convertPointToView(point, this);
}

QRectF View::convertRectToView(const QRectF& rect, const View* view) const
{
    const QTransform t = toRootTransform(this) * toRootTransform(view ? view : renderRoot()).inverted();
    return t.mapRect(rect);
}

QRectF View::convertRectFromView(const QRectF& rect, const View* view) const
{
    const View* source = view ? view : renderRoot();
    return source->convertRectToView(rect, this);
}

// Rendering ----------------------------------------------------------------------

bool View::needsOffscreen() const
{
    // A faded view with subviews fades as one picture, as on the platform;
    // a view with rounded clipping is drawn as one picture.
    bool visibleChildren = false;
    for (View* v : m_subviews) {
        if (!v->m_hidden && v->m_alpha > 0) {
            visibleChildren = true;
            break;
        }
    }
    return (m_alpha < 1.0 && visibleChildren) || (m_clipsToBounds && m_cornerRadius > 0);
}

QRectF View::subtreeRect() const
{
    QRectF r = m_bounds;
    if (m_clipsToBounds)
        return r;
    for (View* v : m_subviews) {
        if (v->m_hidden)
            continue;
        const QRectF child = v->toSuperviewTransform().mapRect(v->subtreeRect());
        r = r.united(child);
    }
    return r;
}

// Where painting the view and its subtree can leave pixels, shadows
// included, in bounds coordinates.
QRectF View::paintedRect() const
{
    QRectF r = m_bounds;
    if (m_shadowOpacity > 0 && m_shadowColor.alpha() > 0) {
        const qreal reach = m_shadowRadius * 2 + 2;
        r |= (m_shadowPath ? m_shadowPath->boundingRect() : m_bounds)
                 .adjusted(-reach, -reach, reach, reach)
                 .translated(m_shadowOffset.width(), m_shadowOffset.height());
    }
    if (m_clipsToBounds)
        return r;
    for (View* v : m_subviews) {
        if (!v->m_hidden && v->m_alpha > 0)
            r |= v->toSuperviewTransform().mapRect(v->paintedRect());
    }
    return r;
}

void View::renderInSuperview(QPainter& painter)
{
    if (m_hidden || m_alpha <= 0.0)
        return;
    // Only the transform and the opacity change here: a list paints dozens
    // of views a frame, and a whole painter save costs more than drawing a
    // small picture.
    const QTransform savedTransform = painter.transform();
    const qreal savedOpacity = painter.opacity();
    painter.setTransform(toSuperviewTransform(), true);
    if (m_shadowOpacity > 0 && m_shadowColor.alpha() > 0)
        paintShadow(painter);
    painter.setOpacity(savedOpacity * m_alpha);
    if (m_raster)
        m_raster->draw(painter, subtreeRect(), [this](QPainter& p) { paintSubtree(p, PixelCache::paintsOntoClear(p)); });
    else
        paintSubtree(painter);
    painter.setOpacity(savedOpacity);
    painter.setTransform(savedTransform);
}

// The view and its subtree at the painter's opacity, in bounds coordinates.
// `ontoClear`: the painter draws into a cleared picture of this subtree
// alone (a kept picture being drawn again), starting at the picture's first
// pixel.
void View::paintSubtree(QPainter& painter, bool ontoClear)
{
    if (needsOffscreen() && paintRoundedWithoutLayer(painter, ontoClear))
        return;
    if (needsOffscreen()) {
        // Render the subtree into a picture at the painter's resolution. The
        // combined transform already holds the device's pixel ratio.
        const QTransform world = painter.combinedTransform();
        const qreal sx = std::sqrt(world.m11() * world.m11() + world.m12() * world.m12());
        const qreal sy = std::sqrt(world.m21() * world.m21() + world.m22() * world.m22());
        const qreal scale = qBound<qreal>(0.25, qMax(sx, sy), 8.0);
        const QRectF area = subtreeRect();
        const QSize px(qMax(1, int(std::ceil(area.width() * scale))), qMax(1, int(std::ceil(area.height() * scale))));
        // A cleared picture whose pixels are the layer's own is the layer:
        // drawn into directly, the card a list builds skips a picture as
        // large as itself, its clearing and its blit.
        if (ontoClear && world.type() <= QTransform::TxScale && world.m11() == scale && world.m22() == scale
            && world.map(area.topLeft()) == QPointF(0, 0) && painter.opacity() >= 1.0 && !painter.hasClipping()
            && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
            paintContents(painter, true);
            return;
        }
        if (qint64(px.width()) * px.height() <= 64ll * 1024 * 1024) {
            QImage layer(px, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            {
                QPainter lp(&layer);
                lp.setRenderHints(painter.renderHints());
                lp.scale(scale, scale);
                lp.translate(-area.topLeft());
                paintContents(lp, true);
            }
            painter.drawImage(area, layer);
        }
    } else {
        paintContents(painter, ontoClear);
    }
}

// A rounded view with nothing drawn above its own picture, when the picture
// comes already cut to the corners.
bool View::paintRoundedWithoutLayer(QPainter& painter, bool ontoClear)
{
    if (!m_clipsToBounds || m_cornerRadius <= 0 || !m_layerContents.isNull() || m_subviewsPicture)
        return false;
    for (View* v : m_subviews) {
        if (!v->m_hidden && v->m_alpha > 0)
            return false;
    }
    QImage cut;
    QRectF target;
    if (!roundedContents(painter, &cut, &target))
        return false;
    paintBackground(painter, ontoClear);
    if (!cut.isNull()) {
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, cut);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    }
    paintBorder(painter);
    return true;
}

void View::paintShadow(QPainter& painter)
{
    QPainterPath path;
    if (m_shadowPath) {
        path = *m_shadowPath;
    } else if (m_cornerRadius > 0) {
        path.addRoundedRect(m_bounds, m_cornerRadius, m_cornerRadius);
    } else {
        path.addRect(m_bounds);
    }
    // Without a path the platform shadows the picture's opaque parts; the
    // outline of the view is the usual case and far cheaper.
    if (!m_shadowPath && m_backgroundColor.isClear()) {
        const QImage shape = renderImage(2.0);
        if (shape.isNull())
            return;
        const qreal r = m_shadowRadius;
        const int pad = int(std::ceil(r * 2 * 2)) + 2;
        QImage shadow(shape.width() + pad * 2, shape.height() + pad * 2, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter sp(&shadow);
            sp.drawImage(pad, pad, shape);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), m_shadowColor);
        }
        blurShadow(shadow, int(std::round(r * 2)));
        painter.save();
        painter.setOpacity(painter.opacity() * m_shadowOpacity * m_alpha);
        painter.drawImage(QRectF(m_bounds.x() - pad / 2.0 + m_shadowOffset.width(),
                                 m_bounds.y() - pad / 2.0 + m_shadowOffset.height(), shadow.width() / 2.0,
                                 shadow.height() / 2.0),
                          shadow);
        painter.restore();
        return;
    }
    const qreal r = m_shadowRadius;
    const QRectF box = path.boundingRect().adjusted(-r * 2, -r * 2, r * 2, r * 2);
    const qreal scale = 2.0;
    // The blur is the costly part; a shadow of the same shape, colour and
    // radius is kept, so that a view moved or repainted over it (an open
    // side menu, a scrolling list beside it) does not blur it again.
    const QPainterPath shape = path.translated(-box.topLeft());
    if (m_shadowCache.isNull() || m_shadowCacheShape != shape || m_shadowCacheRadius != r
        || m_shadowCacheColor != m_shadowColor) {
        QImage shadow((box.size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter sp(&shadow);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.scale(scale, scale);
            sp.fillPath(shape, m_shadowColor);
        }
        blurShadow(shadow, int(std::round(r * scale)));
        m_shadowCache = shadow;
        m_shadowCacheShape = shape;
        m_shadowCacheRadius = r;
        m_shadowCacheColor = m_shadowColor;
    }
    const QImage& shadow = m_shadowCache;
    painter.save();
    painter.setOpacity(painter.opacity() * m_shadowOpacity * m_alpha);
    painter.drawImage(QRectF(box.topLeft() + QPointF(m_shadowOffset.width(), m_shadowOffset.height()),
                             QSizeF(shadow.size()) / scale),
                      shadow);
    painter.restore();
}

// A subview painted over by an opaque later sibling cannot be seen, so it is
// not painted at all (at start the door splash covers the whole screen, and
// every text under it would be drawn for nothing). Covers are kept per
// subview index, in this view's bounds coordinates; an edge that does not
// fall on a whole device pixel is pulled in by a pixel, since the pixel it
// cuts still shows what lies under it. `drawnCovers`: a view whose own
// drawing is opaque over its bounds (a photo) covers too.
QList<QRectF> View::opaqueSubviewCovers(const QTransform& world, bool drawnCovers) const
{
    QList<QRectF> covers;
    if (m_subviews.size() < 2 || world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0)
        return covers;
    bool any = false;
    for (View* v : m_subviews) {
        QRectF cover;
        if (!v->m_hidden && v->m_alpha >= 1.0 && v->m_transform.isIdentity() && v->m_cornerRadius <= 0
            && ((!v->m_backgroundColor.isPattern() && v->m_backgroundColor.alphaF() >= 1.0)
                || (drawnCovers && v->drawsOpaqueBounds()))) {
            const QRectF device = world.mapRect(v->toSuperviewTransform().mapRect(v->m_bounds));
            const auto inward = [](qreal edge, bool up) {
                const qreal whole = std::round(edge);
                if (std::abs(edge - whole) < 1e-6)
                    return whole;
                return up ? std::ceil(edge) : std::floor(edge);
            };
            const QRectF snapped(QPointF(inward(device.left(), true), inward(device.top(), true)),
                                 QPointF(inward(device.right(), false), inward(device.bottom(), false)));
            if (snapped.isValid() && !snapped.isEmpty()) {
                cover = world.inverted().mapRect(snapped);
                any = true;
            }
        }
        covers << cover;
    }
    if (!any)
        covers.clear();
    return covers;
}

bool View::isCoveredByLaterSibling(qsizetype index, const QList<QRectF>& covers) const
{
    const View* v = m_subviews.at(index);
    if (v->m_hidden || (v->m_shadowOpacity > 0 && v->m_shadowColor.alpha() > 0))
        return false;
    QRectF extent;
    for (qsizetype j = index + 1; j < covers.size(); ++j) {
        if (covers.at(j).isEmpty())
            continue;
        if (extent.isNull())
            extent = v->toSuperviewTransform().mapRect(v->subtreeRect());
        if (covers.at(j).contains(extent))
            return true;
    }
    return false;
}

// `ontoClear`: nothing is drawn yet where the background goes, so the fill
// replaces the clear pixels rather than blending over them: the same
// pixels, written without reading what lies under them.
void View::paintBackground(QPainter& painter, bool ontoClear)
{
    if (!m_backgroundColor.isClear()) {
        if (m_cornerRadius > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(m_bounds, m_cornerRadius, m_cornerRadius);
            if (ontoClear && !m_backgroundColor.isPattern())
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillPath(path, m_backgroundColor.brush());
            painter.restore();
        } else if (m_backgroundColor.isPattern()
                   || !fillOnWholeDevicePixels(painter, m_bounds, m_backgroundColor.qcolor())) {
            const bool replace = ontoClear && !m_backgroundColor.isPattern()
                && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
            if (replace)
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            fillBlendedRect(painter, m_bounds, m_backgroundColor.brush());
            if (replace)
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
}

void View::paintContents(QPainter& painter, bool ontoClear)
{
    paintBackground(painter, ontoClear);
    // Subviews restore what they change; only a clip needs undoing here.
    if (m_clipsToBounds)
        painter.save();
    if (m_clipsToBounds)
        clipToBox(painter, m_bounds, m_cornerRadius);
    if (!m_layerContents.isNull())
        m_layerContents.draw(painter, contentRect(m_contentsGravity, m_layerContents.size(), m_bounds));
    painter.save();
    drawRect(painter, m_bounds);
    painter.restore();
    if (m_subviewsPicture)
        m_subviewsPicture->paint(painter);
    else
        paintSubviews(painter, 0);
    if (m_clipsToBounds)
        painter.restore();
    paintBorder(painter);
}

// The subviews from `from` on, in bounds coordinates.
void View::paintSubviews(QPainter& painter, qsizetype from)
{
    if (from >= m_subviews.size())
        return;
    const QList<QRectF> covers = painter.opacity() >= 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        ? opaqueSubviewCovers(painter.combinedTransform(), true)
        : QList<QRectF>();
    // A subview wholly outside the clip (the part of a tall row below the
    // window's edge) is not painted; one within reach of it is.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (qsizetype i = from; i < m_subviews.size(); ++i) {
        View* v = m_subviews.at(i);
        if (v->m_hidden || v->m_alpha <= 0.0)
            continue;
        if (!covers.isEmpty() && isCoveredByLaterSibling(i, covers))
            continue;
        if (!visible.isNull()
            && !visible.intersects(v->toSuperviewTransform().mapRect(v->paintedRect()).adjusted(
                -kPaintReach, -kPaintReach, kPaintReach, kPaintReach)))
            continue;
        v->renderInSuperview(painter);
    }
}

void View::paintBorder(QPainter& painter)
{
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_borderColor, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal h = m_borderWidth / 2;
        const QRectF r = m_bounds.adjusted(h, h, -h, -h);
        if (m_cornerRadius > 0)
            painter.drawRoundedRect(r, qMax<qreal>(0, m_cornerRadius - h), qMax<qreal>(0, m_cornerRadius - h));
        else
            painter.drawRect(r);
        painter.restore();
    }
}

void View::setHostedWidgetDrawnByView(QWidget* widget)
{
    if (widget)
        widget->setProperty(kDrawnByViewProperty, true);
}

bool View::isHostedWidgetDrawnByView(const QWidget* widget)
{
    return widget && widget->property(kDrawnByViewProperty).toBool();
}

void View::paintAboveHostedWidgets(QPainter& painter, View* host)
{
    QList<View*> chain;
    for (View* v = host; v; v = v->superview())
        chain.prepend(v);
    if (chain.isEmpty() || chain.first() != this)
        return;
    // As paintEvent places the tree: widget coordinates start at the frame's top-left.
    const QTransform savedTransform = painter.transform();
    painter.translate(-(m_center - QPointF(m_bounds.width() / 2, m_bounds.height() / 2)));
    paintAbove(painter, chain, 0);
    painter.setTransform(savedTransform);
}

// Down the chain of views to a host: each one's clip, place and fade, and
// only what comes after the next one down (at the host: all its subviews),
// with the painter in the superview's bounds coordinates. A faded ancestor
// fades each of those pieces rather than their picture as a whole.
void View::paintAbove(QPainter& painter, const QList<View*>& chain, qsizetype level)
{
    if (m_hidden || m_alpha <= 0.0)
        return;
    const QTransform savedTransform = painter.transform();
    const qreal savedOpacity = painter.opacity();
    painter.setTransform(toSuperviewTransform(), true);
    painter.setOpacity(savedOpacity * m_alpha);
    if (m_clipsToBounds) {
        painter.save();
        clipToBox(painter, m_bounds, m_cornerRadius);
    }
    qsizetype from = 0;
    if (level + 1 < chain.size()) {
        View* next = chain.at(level + 1);
        next->paintAbove(painter, chain, level + 1);
        from = m_subviews.indexOf(next) + 1;
    }
    paintSubviews(painter, from);
    if (m_clipsToBounds)
        painter.restore();
    paintBorder(painter);
    painter.setOpacity(savedOpacity);
    painter.setTransform(savedTransform);
}

void View::drawRect(QPainter&, const QRectF&) {}

QImage View::renderImage(qreal scale)
{
    layoutTreeIfNeeded();
    const QSize px(qMax(0, int(std::ceil(m_bounds.width() * scale))), qMax(0, int(std::ceil(m_bounds.height() * scale))));
    if (px.isEmpty())
        return {};
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.translate(-m_bounds.topLeft());
    paintContents(p);
    return image;
}

Image View::snapshotImage(qreal scale)
{
    const QImage pixels = renderImage(scale);
    if (pixels.isNull())
        return {};
    return Image(pixels, scale);
}

bool View::event(QEvent* event)
{
    if (event->type() == kLayoutEvent) {
        m_layoutPosted = false;
        if (m_needsLayout)
            layoutTreeIfNeeded();
        return true;
    }
    if (event->type() == kCatchUpLayoutEvent) {
        layoutTreeIfNeeded();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        TouchRouter::instance().mouse(this, static_cast<QMouseEvent*>(event));
        event->accept();
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        TouchRouter::instance().touch(this, static_cast<QTouchEvent*>(event));
        event->accept();
        return true;
    case QEvent::Wheel:
        if (TouchRouter::instance().wheel(this, static_cast<QWheelEvent*>(event)))
            return true;
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        // A Qt widget placed in the view (or taken out) is seen to at the
        // next turn, when it is whole.
        if (QObject* child = static_cast<QChildEvent*>(event)->child();
            child->isWidgetType() && !qobject_cast<View*>(child))
            HostedLayer::childrenChanged(this, event->type() == QEvent::ChildAdded);
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange: {
        if (event->type() == QEvent::Show && isWindow())
            first_frame::windowShown();
        const bool result = QWidget::event(event);
        if (!m_reparenting && !superview())
            updateWindowMembership();
        return result;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void View::paintEvent(QPaintEvent*)
{
    if (superview())
        return;  // the render root paints the tree
    layoutTreeIfNeeded();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Widget coordinates start at the frame's top-left.
    const QRectF f(m_center.x() - m_bounds.width() / 2, m_center.y() - m_bounds.height() / 2, m_bounds.width(),
                   m_bounds.height());
    p.translate(-f.topLeft());
    renderInSuperview(p);
    if (isWindow()) {
        first_frame::shown();
        const QList<QPointer<View>> roots = std::exchange(rootsLeftForLater(), {});
        for (const QPointer<View>& root : roots) {
            if (root)
                QCoreApplication::postEvent(root, new QEvent(kCatchUpLayoutEvent));
        }
    }
}

} // namespace platform
