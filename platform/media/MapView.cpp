/*
 * Draws a pannable, zoomable map and keeps annotation views over it. The camera, a centre in map
 * points and a zoom in map points per view point, is the state the rest is derived from:
 * programmed moves, animation steps and gestures end in applyCamera, which stores it, lays out the
 * annotations and asks for a redraw. Annotations sit in an index of map points, and views exist
 * only for those near the visible region, passing through reuse queues as they leave and arrive.
 * Delegate callbacks may change the map or even destroy it, so state is settled before many of
 * them and checked again afterwards.
 */
#include "platform/media/MapView.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/LocationManager.h"
#include "platform/media/MapTiles.h"

namespace platform {

namespace {

// A smaller zoom is closer in: at 0.5 one map point covers two view points.
constexpr double kMinZoom = 0.5; // map points per view point, closest in
constexpr int kAnimationMs = 300;
// A pan back over a crowded map (hundreds of pins) finds its views again
// here instead of making each anew: the queue keeps as many as the map has
// shown at once, within these bounds.
constexpr int kReuseLeast = 256;
constexpr int kReuseMost = 1024;
// Annotations this far outside the visible region (in points) get a view,
// so that a pin whose foot is just off the edge still shows its head; views
// go once they are twice as far, so a pan to and fro does not churn them.
constexpr double kMakeReach = 64;
constexpr double kKeepReach = 128;
// The map's own pins are reused under this identifier.
const QString kStandardPinIdentifier = QStringLiteral("platform.map.standardPin");
// Sorts after every finite stack key; the other keys are the y of an annotation's map point.
constexpr double kFront = std::numeric_limits<double>::infinity();

} // namespace

MapView::MapView(QWidget* parent) : MapView(QRectF(), parent) {}

MapView::MapView(const QRectF& frame, QWidget* parent) : View(frame, parent), m_userLocation(std::make_shared<UserLocation>())
{
    init();
}

// The layer and the callout are made before frameChanged is connected, because sizeChanged resizes
// the layer and its layout pass places the callout.
void MapView::init()
{
    setClipsToBounds(true);
    // A map tile that arrives is drawn in the next frame.
    connect(&MapTiles::shared(), &MapTiles::tileArrived, this, [this] { setNeedsDisplay(); });
    setMultipleTouchEnabled(true);
    m_layer = new View(QRectF(QPointF(0, 0), bounds().size()), this);
    // A pan moves hundreds of still pins as one: their picture is kept and
    // scrolled, and only the pins that come, go or change are drawn again.
    m_layer->setKeepsSubviewsPicture(true);
    // The map clips anyway; clipped, the layer's painted reach is its
    // bounds rather than a walk over every pin each frame.
    m_layer->setClipsToBounds(true);
    // Pins are drawn and touched through the views alone (the touch goes to
    // the map's widget and the views' hit test finds the pin), so the
    // layer's Qt widget stays hidden: moving hundreds of hidden widgets with
    // every pan costs Qt no repaint bookkeeping. Nothing hosting a Qt widget
    // of its own is put on this layer.
    m_layer->QWidget::setVisible(false);
    m_callout = new CalloutView(this);
    m_callout->onAccessoryTapped = [this](AnnotationView* view, Control* control) {
        if (MapViewDelegate* d = delegate())
            d->mapViewAnnotationCalloutAccessoryTapped(this, view, control);
    };
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(500);
    // Fires only while the finger is still down and has not begun a pan. The flag set here makes
    // touchesEnded ignore the release, so a long press does not also count as a tap.
    connect(&m_longPressTimer, &QTimer::timeout, this, [this]() {
        if (m_pressed && !m_panning) {
            m_longPressFired = true;
            Q_EMIT longPressed(m_pressPoint);
        }
    });
    m_pinch = new PinchGestureRecognizer(this, [this](GestureRecognizer*) {
        switch (m_pinch->state()) {
        case GestureState::Began:
            m_pinchScale = 1.0;
            beginGesture();
            break;
        case GestureState::Changed:
            // The recognizer's scale runs from the start of the pinch, while zoomAround wants the
            // change since the last step, hence the ratio. Going from 1.0 to 1.25 gives 0.8, then
            // from 1.25 to 1.5 gives about 0.833; together that is 1/1.5. The floor of 0.01 keeps
            // the division from meeting zero.
            zoomAround(m_pinch->locationInView(this), m_pinchScale / std::max(0.01, m_pinch->scale()));
            m_pinchScale = std::max(0.01, m_pinch->scale());
            break;
        case GestureState::Ended:
        case GestureState::Cancelled:
            endGesture();
            break;
        default:
            break;
        }
    });
    m_pinch->shouldBegin = [this](GestureRecognizer*) { return m_zoomEnabled; };
    connect(this, &View::frameChanged, this, &MapView::sizeChanged);
    // China in view until told otherwise.
    const CoordinateRegion china{{35.0, 105.0}, {40.0, 60.0}};
    m_camera = cameraForRegion(china);
    // Kept as well as applied: the camera above may rest on the guessed size, and sizeChanged fits
    // this region again once the view has a real one.
    m_pendingRegion = china;
    m_size = bounds().size();
}

MapView::~MapView()
{
    if (m_animation)
        m_animation->stop();
    m_callout->dismiss();
}

QColor MapView::landColor()
{
    return MapBackdrop::landColor();
}

// --- Camera ---

QSizeF MapView::effectiveSize() const
{
    // Before the first layout the view has no size; a phone-sized guess keeps
    // the region maths meaningful until then.
    const QSizeF size = bounds().size();
    if (size.width() <= 0 || size.height() <= 0)
        return QSizeF(320, 480);
    return size;
}

// At this zoom the whole width of the world just fills the view. It depends on the view's width,
// so a resize has to clamp the camera again.
double MapView::maxZoom() const
{
    return kMapWorldSize / effectiveSize().width();
}

// Brings a camera to one the map can show: the zoom within its limits, the centre so that the
// visible rect stays on the world where it can. The zoom comes first because the room left for the
// centre depends on it.
MapView::Camera MapView::clamp(Camera c) const
{
    const QSizeF size = effectiveSize();
    // A zoom that cannot be used falls back to the current one, so a bad value does not reach the
    // divisions by zoom elsewhere.
    if (!std::isfinite(c.zoom) || c.zoom <= 0)
        c.zoom = m_camera.zoom;
    c.zoom = std::clamp(c.zoom, kMinZoom, maxZoom());
    const double halfW = size.width() * c.zoom / 2;
    const double halfH = size.height() * c.zoom / 2;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. At the widest zoom both are half the world, and rounding could swap them.
    c.center.x = std::clamp(c.center.x, halfW, std::max(halfW, kMapWorldSize - halfW));
    // A view taller than wide can show more than the world's height. At the widest zoom a 320 x
    // 480 view covers 1.5 worlds from top to bottom, so the world is centred with a quarter of its
    // height spare above and below.
    if (2 * halfH >= kMapWorldSize)
        c.center.y = kMapWorldSize / 2;
    else
        c.center.y = std::clamp(c.center.y, halfH, kMapWorldSize - halfH);
    return c;
}

// Finds the closest camera that still shows the whole region, without touching the map's own
// state. The result is already clamped.
MapView::Camera MapView::cameraForRegion(const CoordinateRegion& region) const
{
    const QSizeF size = effectiveSize();
    Camera c;
    c.center = mapPointForCoordinate(region.center);
    // The lower bounds matter for a region without extent: a zero span would give zoom 0, which
    // clamp() replaces with the current zoom instead of going to the closest one.
    const double lngDelta = std::clamp(region.span.longitudeDelta, 1e-7, 360.0);
    const double latDelta = std::clamp(region.span.latitudeDelta, 1e-7, 180.0);
    const double spanX = lngDelta / 360.0 * kMapWorldSize;
    const double top = std::min(region.center.latitude + latDelta / 2, kMaxMercatorLatitude);
    const double bottom = std::max(region.center.latitude - latDelta / 2, -kMaxMercatorLatitude);
    const double yTop = mapPointForCoordinate({top, region.center.longitude}).y;
    const double yBottom = mapPointForCoordinate({bottom, region.center.longitude}).y;
    // Mercator stretches latitudes towards the poles, so the centre latitude is not halfway
    // between the edges in map points. For 35° with a span of 40°, the part up to 55° is about 1.3
    // times as tall as the part down to 15°. Doubling the taller half keeps both edges in view
    // around the asked centre.
    const double spanY = 2 * std::max(c.center.y - yTop, yBottom - c.center.y);
    // The larger ratio wins so that both spans fit. With 3200 map points across 320 and 2400 down
    // 480 the ratios are 10 and 5; zoom 10 fits the width and shows 4800 map points of height.
    c.zoom = std::max(spanX / size.width(), spanY / size.height());
    return clamp(c);
}

MapRect MapView::visibleRectFor(const Camera& c) const
{
    const QSizeF size = effectiveSize();
    const double w = size.width() * c.zoom;
    const double h = size.height() * c.zoom;
    return MapRect{{c.center.x - w / 2, c.center.y - h / 2}, {w, h}};
}

MapRect MapView::visibleMapRect() const
{
    return visibleRectFor(m_camera);
}

// Inverse of mapPointForViewPoint. With the visible rect starting at x 1000 and zoom 4, map point
// 1200 lands at view x (1200 - 1000) / 4 = 50.
QPointF MapView::pointForMapPoint(const MapPoint& p) const
{
    const MapRect vis = visibleMapRect();
    return QPointF((p.x - vis.minX()) / m_camera.zoom, (p.y - vis.minY()) / m_camera.zoom);
}

MapPoint MapView::mapPointForViewPoint(const QPointF& p) const
{
    const MapRect vis = visibleMapRect();
    return MapPoint{vis.minX() + p.x() * m_camera.zoom, vis.minY() + p.y() * m_camera.zoom};
}

CoordinateRegion MapView::region() const
{
    CoordinateRegion r = coordinateRegionForMapRect(visibleMapRect());
    // The middle of the rect's latitudes is not the latitude at the middle of the view, so the
    // centre is taken from the camera.
    r.center = coordinateForMapPoint(m_camera.center);
    return r;
}

// Answers what setRegion would end up showing, by fitting a camera and converting its rect back,
// without moving the map.
CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const
{
    const Camera c = cameraForRegion(region);
    CoordinateRegion r = coordinateRegionForMapRect(visibleRectFor(c));
    r.center = coordinateForMapPoint(c.center);
    return r;
}

Coordinate2D MapView::centerCoordinate() const
{
    return coordinateForMapPoint(m_camera.center);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated)
{
    if (!region.center.isValid() || !std::isfinite(region.span.latitudeDelta)
        || !std::isfinite(region.span.longitudeDelta))
        return;
    // Without a size the region can only be fitted to a guess, so it is kept for sizeChanged to
    // fit properly. The camera still moves now, so that region() and the conversions already
    // answer for the new place.
    if (width() <= 0 || height() <= 0)
        m_pendingRegion = region;
    else
        m_pendingRegion.reset();
    moveCamera(cameraForRegion(region), animated);
}

void MapView::setCenterCoordinate(const Coordinate2D& center, bool animated)
{
    if (!center.isValid())
        return;
    // A region still waiting for the first layout takes the new centre too; otherwise fitting it
    // later would undo this call.
    if (m_pendingRegion)
        m_pendingRegion->center = center;
    Camera c = m_camera;
    c.center = mapPointForCoordinate(center);
    moveCamera(clamp(c), animated);
}

void MapView::setVisibleMapRect(const MapRect& rect, bool animated)
{
    if (rect.isEmpty())
        return;
    const QSizeF size = effectiveSize();
    Camera c;
    c.center = MapPoint{rect.midX(), rect.midY()};
    c.zoom = std::max(rect.size.width / size.width(), rect.size.height / size.height());
    // An older waiting region would replace this camera at the first layout.
    m_pendingRegion.reset();
    moveCamera(clamp(c), animated);
}

// Fits the box around the given annotations, whether or not they are on the map. Null entries are
// skipped, and with nothing left the map stays where it is.
void MapView::showAnnotations(const QList<AnnotationPtr>& annotations, bool animated)
{
    std::optional<MapRect> box;
    for (const AnnotationPtr& a : annotations) {
        if (!a)
            continue;
        const MapRect r = mapRectForPoint(mapPointForCoordinate(a->coordinate()));
        box = box ? mapRectUnion(*box, r) : r;
    }
    if (!box)
        return;
    CoordinateRegion region = coordinateRegionForMapRect(*box);
    // The factor 1.4 leaves a margin: pins 0.5° apart get 0.7°. The minimum of 0.01° keeps pins at
    // nearly the same spot from zooming the map right in.
    region.span.latitudeDelta = std::max(0.01, region.span.latitudeDelta * 1.4);
    region.span.longitudeDelta = std::max(0.01, region.span.longitudeDelta * 1.4);
    setRegion(region, animated);
}

bool MapView::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// Ends a running move where it stands. An animation stopped before its end does not emit finished,
// so the delegate is told here, which closes the will-change that moveCamera reported. Returns
// false if the map was destroyed in that callback; the caller must then leave at once.
bool MapView::stopAnimation()
{
    if (!isAnimating())
        return true;
    QPointer<MapView> self(this);
    m_animation->stop();
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionDidChange(this, true);
    return !self.isNull();
}

// The one way for programmed moves, which pass a clamped target. A running move is closed first,
// so the delegate hears its did-change before the will-change of the new one.
void MapView::moveCamera(const Camera& target, bool animated)
{
    if (!stopAnimation())
        return;
    QPointer<MapView> self(this);
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionWillChange(this, animated);
    if (!self)
        return;
    // Nobody would see the steps on a hidden or sizeless map, so it jumps. The delegate and the
    // signal still get the flag the caller passed.
    if (!animated || !isVisible() || width() <= 0 || height() <= 0) {
        applyCamera(target);
        if (MapViewDelegate* d = delegate())
            d->mapViewRegionDidChange(this, animated);
        if (!self)
            return;
        Q_EMIT regionChanged(animated);
        setNeedsRender();
        return;
    }
    // Deleted later rather than at once, since this may run inside the old animation's own
    // finished signal, when the delegate starts another move from its did-change callback.
    if (m_animation)
        m_animation->deleteLater();
    const Camera from = m_camera;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, from, target](const QVariant& v) {
        const double t = v.toDouble();
        Camera c;
        c.center.x = from.center.x + (target.center.x - from.center.x) * t;
        c.center.y = from.center.y + (target.center.y - from.center.y) * t;
        // The zoom is interpolated in its logarithm, so that equal steps change the scale by equal
        // factors. Halfway from 8 to 2 it is 4, where a straight line would give 5.
        c.zoom = std::exp(std::log(from.zoom) + (std::log(target.zoom) - std::log(from.zoom)) * t);
        applyCamera(c);
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, target]() {
        // The last step went through log and exp and may be off by rounding; this sets the target
        // exactly.
        applyCamera(target);
        QPointer<MapView> guard(this);
        if (MapViewDelegate* d = delegate())
            d->mapViewRegionDidChange(this, true);
        if (!guard)
            return;
        Q_EMIT regionChanged(true);
        setNeedsRender();
    });
    m_animation->start();
}

// Takes the camera as it is, so targets must be clamped beforehand. It reports no region change;
// moveCamera and the begin and end of a gesture do that.
void MapView::applyCamera(const Camera& camera)
{
    m_camera = camera;
    layoutAnnotations();
    setNeedsDisplay();
}

// Scales the zoom while the map point under the anchor stays put; a factor below 1 zooms in. In a
// view 320 wide with centre x 10000 and zoom 4, an anchor at x 240 is over 10320. Factor 0.5 gives
// zoom 2 and centre 10320 - 80 * 2 = 10160, which puts 10320 at x 240 again. Near the world's edge
// the clamp may still shift it.
void MapView::zoomAround(const QPointF& anchor, double factor)
{
    if (!m_zoomEnabled || !std::isfinite(factor) || factor <= 0)
        return;
    const MapPoint under = mapPointForViewPoint(anchor);
    const QSizeF size = effectiveSize();
    Camera c = m_camera;
    // Limited before the centre is worked out. Were it left to clamp(), the centre would belong to
    // another zoom and the map would slide under the finger at the limits.
    c.zoom = std::clamp(m_camera.zoom * factor, kMinZoom, maxZoom());
    c.center.x = under.x - (anchor.x() - size.width() / 2) * c.zoom;
    c.center.y = under.y - (anchor.y() - size.height() / 2) * c.zoom;
    applyCamera(clamp(c));
}

void MapView::panBy(const QPointF& delta)
{
    Camera c = m_camera;
    // The map follows the finger, so the centre goes the other way: 10 points to the right at zoom
    // 4 moves it 40 map points west.
    c.center.x -= delta.x() * c.zoom;
    c.center.y -= delta.y() * c.zoom;
    applyCamera(clamp(c));
}

void MapView::sizeChanged()
{
    // A frame that moved without changing its size needs no new layout.
    if (bounds().size() == m_size)
        return;
    m_size = bounds().size();
    m_layer->setFrame(QRectF(QPointF(0, 0), m_size));
    if (width() > 0 && height() > 0 && m_pendingRegion) {
        m_camera = cameraForRegion(*m_pendingRegion);
        m_pendingRegion.reset();
    }
    // The zoom and centre limits depend on the size, so the camera may be out of range now even
    // without a waiting region.
    m_camera = clamp(m_camera);
    // No camera has zoom 0, so the next pass sees a changed zoom and places every view again.
    m_laidZoom = 0;
    layoutAnnotations();
    setNeedsRender();
}

// --- Conversions ---

QPointF MapView::convertCoordinateToPoint(const Coordinate2D& coordinate, const View* toView) const
{
    // For this and the other conversions a null view means the map itself.
    const QPointF p = pointForMapPoint(mapPointForCoordinate(coordinate));
    return !toView || toView == this ? p : convertPointToView(p, toView);
}

Coordinate2D MapView::convertPointToCoordinate(const QPointF& point, const View* fromView) const
{
    const QPointF p = !fromView || fromView == this ? point : convertPointFromView(point, fromView);
    return coordinateForMapPoint(mapPointForViewPoint(p));
}

QRectF MapView::convertRegionToRect(const CoordinateRegion& region, const View* toView) const
{
    const MapRect r = mapRectForCoordinateRegion(region);
    QPointF a = pointForMapPoint(r.origin);
    QPointF b = pointForMapPoint({r.maxX(), r.maxY()});
    if (toView && toView != this) {
        a = convertPointToView(a, toView);
        b = convertPointToView(b, toView);
    }
    return QRectF(a, b).normalized();
}

CoordinateRegion MapView::convertRectToRegion(const QRectF& rect, const View* fromView) const
{
    QPointF a = rect.topLeft();
    QPointF b = rect.bottomRight();
    if (fromView && fromView != this) {
        a = convertPointFromView(a, fromView);
        b = convertPointFromView(b, fromView);
    }
    const MapPoint pa = mapPointForViewPoint(a);
    const MapPoint pb = mapPointForViewPoint(b);
    // The smaller corner and the absolute size make this work for a rect with negative width or
    // height too.
    return coordinateRegionForMapRect(
        MapRect{{std::min(pa.x, pb.x), std::min(pa.y, pb.y)}, {std::abs(pb.x - pa.x), std::abs(pb.y - pa.y)}});
}

// In the layer's coordinates, which are map points divided by the zoom, and not in the map view's
// own. Annotation view frames use the same coordinates.
QRectF MapView::annotationVisibleRect() const
{
    return m_layer->bounds();
}

// --- Annotations ---

void MapView::addAnnotation(const AnnotationPtr& annotation)
{
    addAnnotations({annotation});
}

void MapView::addAnnotations(const QList<AnnotationPtr>& annotations)
{
    bool added = false;
    for (const AnnotationPtr& a : annotations) {
        // Annotations are told apart by address: the same object given twice is taken once, while
        // two objects at one place both stay.
        if (!a || m_byAddress.contains(a.get()))
            continue;
        m_annotations.append(a);
        m_byAddress.insert(a.get(), a);
        // Layout works from the point entered here, so an annotation that moves has to be entered
        // again, as the location handler does.
        m_index.insert(a.get(), mapPointForCoordinate(a->coordinate()));
        m_fresh.insert(a.get(), true);
        added = true;
    }
    // One pass for the whole batch, rather than one for each annotation.
    if (added)
        layoutAnnotations();
}

void MapView::removeAnnotation(const AnnotationPtr& annotation)
{
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const QList<AnnotationPtr>& annotations)
{
    if (m_selected && annotations.contains(m_selected)) {
        QPointer<MapView> self(this);
        // Deselected while its view is still there, so the delegate can be given the view. That
        // callback may destroy the map, hence the check.
        deselectAnnotation(m_selected);
        if (!self)
            return;
    }
    removeFromMap(annotations);
}

void MapView::removeFromMap(const QList<AnnotationPtr>& annotations)
{
    // Held until the end: the map may hold the last reference.
    QList<AnnotationPtr> held;
    // Collects the addresses first, so duplicates and unknown annotations drop out and the list
    // below is filtered in one pass however many go.
    QHash<Annotation*, bool> gone;
    for (const AnnotationPtr& a : annotations) {
        if (!a || !m_byAddress.contains(a.get()) || gone.contains(a.get()))
            continue;
        gone.insert(a.get(), true);
        held << a;
    }
    if (gone.isEmpty())
        return;
    // The delegate may have selected another of these while hearing of the deselection; it must
    // not stay selected once it is off the map.
    if (m_selected && gone.contains(m_selected.get()))
        m_selected.reset();
    m_annotations.removeIf([&](const AnnotationPtr& a) { return gone.contains(a.get()); });
    for (auto it = gone.cbegin(); it != gone.cend(); ++it) {
        m_byAddress.remove(it.key());
        m_fresh.remove(it.key());
        if (AnnotationView* v = m_views.take(it.key()))
            recycle(v);
    }
    m_index.removeAll(gone);
    setNeedsDisplay();
}

QList<AnnotationPtr> MapView::annotationsInMapRect(const MapRect& rect) const
{
    QList<AnnotationPtr> result;
    m_index.forEachIn(rect, [&](Annotation* a, const MapPoint&) { result << m_byAddress.value(a); });
    return result;
}

// Null also for an annotation on the map but far outside the visible region, since it has no view
// then.
AnnotationView* MapView::viewForAnnotation(const AnnotationPtr& annotation) const
{
    return annotation ? m_views.value(annotation.get()) : nullptr;
}

// Takes the view out of its queue, so it is not handed out twice. It is still hidden, on the layer
// and without an annotation; makeView and the layout pass give it its annotation and place and
// show it again.
AnnotationView* MapView::dequeueReusableAnnotationView(const QString& identifier)
{
    auto it = m_reuse.find(identifier);
    if (it == m_reuse.end() || it->isEmpty())
        return nullptr;
    return it->takeLast();
}

// The delegate's view comes first, then the dot for the user's location, then a standard pin,
// reused if one is waiting. Returns null when the map or the annotation went away during the
// callback.
AnnotationView* MapView::makeView(const AnnotationPtr& annotation)
{
    AnnotationView* view = nullptr;
    QPointer<MapView> self(this);
    if (MapViewDelegate* d = delegate())
        view = d->mapViewViewForAnnotation(this, annotation);
    if (!self)
        return nullptr;
    // The delegate may have taken the annotation off the map meanwhile.
    if (!m_byAddress.contains(annotation.get())) {
        // A view already on the layer goes back through recycle, which can queue it; one that was
        // never put there is simply deleted.
        if (view && view->superview() == m_layer)
            recycle(view);
        else if (view)
            view->deleteLater();
        return nullptr;
    }
    if (!view) {
        if (annotation == m_userLocation) {
            view = new UserLocationView(annotation);
        } else if (!(view = dequeueReusableAnnotationView(kStandardPinIdentifier))) {
            auto* pin = new PinAnnotationView(annotation, kStandardPinIdentifier);
            pin->setCanShowCallout(true);
            view = pin;
        }
    }
    view->setAnnotation(annotation);
    return view;
}

void MapView::recycle(AnnotationView* view)
{
    if (!view)
        return;
    if (m_callout->annotationView() == view)
        m_callout->dismiss();
    // Hidden but left on the layer, so reuse costs no removal and insertion there. stack() skips
    // hidden views.
    view->setHidden(true);
    view->setAnnotation(nullptr);
    const QString id = view->reuseIdentifier();
    // While a layout pass runs the queue takes every view: the pass makes
    // views for the pins that arrive right after those that left.
    if (!id.isEmpty() && view->superview() == m_layer && (m_layingOut || m_reuse[id].size() < reuseLimit())) {
        view->prepareForReuse();
        // A second entry for the same view would let two annotations share it.
        if (!m_reuse[id].contains(view))
            m_reuse[id].append(view);
    } else {
        // Views without an identifier, not on the layer or beyond the queue's limit are let go.
        view->removeFromSuperview();
        view->deleteLater();
    }
}

int MapView::reuseLimit() const
{
    // The largest number shown at once, within the bounds: 40 keeps 256, 600 keeps 600, 3000 keeps
    // 1024.
    return std::clamp(m_mostShown, kReuseLeast, kReuseMost);
}

// Run after a layout pass, during which the queues grow without limit. The oldest go from the
// front, while dequeuing takes from the back.
void MapView::trimReuse()
{
    m_mostShown = std::max(m_mostShown, int(m_views.size()));
    const int limit = reuseLimit();
    for (auto it = m_reuse.begin(); it != m_reuse.end(); ++it) {
        QList<AnnotationView*>& queue = it.value();
        // Deleted where they are: taking a view out of the window first
        // walks the window's whole focus chain, once per view.
        while (queue.size() > limit)
            queue.takeFirst()->deleteLater();
    }
}

void MapView::placeView(AnnotationView* view, const MapPoint& point)
{
    // A zoom ends a drop where it was going, then puts the view in its place.
    if (Animations::isAnimating(view))
        Animations::removeAllAnimations(view);
    const double z = m_camera.zoom;
    // Positions on the layer depend on the zoom but not on the centre, so a pan leaves them alone.
    // Map point (8000, 4000) at zoom 4 goes to (2000, 1000) plus the view's offset.
    view->setCenter(QPointF(point.x / z, point.y / z) + view->centerOffset());
}

void MapView::stack(AnnotationView* view)
{
    // Before the first shown view further south; the selected view and the
    // member's dot stay in front.
    const AnnotationView* selected = m_selected ? m_views.value(m_selected.get()) : nullptr;
    const QList<View*>& views = m_layer->subviews();
    int index = int(views.size());
    for (int i = 0; i < views.size(); ++i) {
        // Most of the layer is hidden views waiting for reuse: skipped
        // before the costlier type test.
        View* v = views.at(i);
        if (v == view || v->isHidden())
            continue;
        auto* other = qobject_cast<AnnotationView*>(v);
        if (!other)
            continue;
        const double key = other == selected ? kFront : other->m_stackKey;
        // Strictly greater, so a view with an equal key goes in front of those already there. With
        // keys 100 and 300 shown, a new 200 lands just before the 300.
        if (key > view->m_stackKey) {
            index = i;
            break;
        }
    }
    m_layer->insertSubview(view, index);
}

// Matches the views to the camera: it moves the layer's bounds, recycles views that are too far
// out, places the rest again if the zoom changed, and makes views for annotations that came near.
// Only then are the callout, the delegate and the drop animation served.
void MapView::layoutAnnotations()
{
    // Making a view calls the delegate, which may add, select or move the map. Such a call only
    // asks for another round of the loop below, so the collections are not changed by a nested
    // pass.
    if (m_layingOut) {
        m_layoutAgain = true;
        return;
    }
    m_layingOut = true;
    QPointer<MapView> self(this);
    QList<AnnotationView*> added;
    QList<PinAnnotationView*> drops;
    do {
        m_layoutAgain = false;
        const double z = m_camera.zoom;
        const MapRect vis = visibleMapRect();
        // This alone carries out a pan: the views keep their positions and the layer's origin
        // moves under them.
        m_layer->setBounds(QRectF(vis.minX() / z, vis.minY() / z, width(), height()));
        const bool rezoom = z != m_laidZoom;
        m_laidZoom = z;

        // Views that left the region (the selected one stays with its callout).
        const MapRect keep = vis.insetBy(-kKeepReach * z, -kKeepReach * z);
        // Gathered first, because m_views must not change while it is being walked. The margin is
        // in view points, so it is multiplied by the zoom: 128 at zoom 4 reaches 512 map points.
        QList<Annotation*> leaving;
        for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
            if (it.key() != m_selected.get() && !keep.contains(m_index.point(it.key())))
                leaving << it.key();
        }
        for (Annotation* a : leaving)
            recycle(m_views.take(a));
        if (rezoom) {
            for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
                placeView(it.value(), m_index.point(it.key()));
        }

        // Annotations that came near.
        QList<AnnotationPtr> arriving;
        // The negative inset grows the rect. Arrivals are gathered before any view is made, as the
        // delegate may change the index.
        m_index.forEachIn(vis.insetBy(-kMakeReach * z, -kMakeReach * z), [&](Annotation* a, const MapPoint&) {
            if (!m_views.contains(a))
                arriving << m_byAddress.value(a);
        });
        // The selected annotation has a view even far outside the region, for its callout to hang
        // on.
        if (m_selected && !m_views.contains(m_selected.get()))
            arriving << m_selected;
        for (const AnnotationPtr& a : arriving) {
            // The list may be out of date: an earlier callback can have removed the annotation,
            // and the selected one may be listed twice.
            if (!m_byAddress.contains(a.get()) || m_views.contains(a.get()))
                continue;
            AnnotationView* v = makeView(a);
            if (!self)
                return;
            if (!v || !m_byAddress.contains(a.get()))
                continue;
            const MapPoint point = m_index.point(a.get());
            m_views.insert(a.get(), v);
            v->m_stackKey = a == m_userLocation ? kFront : point.y;
            placeView(v, point);
            stack(v);
            v->setHidden(false);
            added << v;
            // True only for the annotation's first view, so a pin drops when added but not when a
            // pan brings it back.
            if (m_fresh.remove(a.get())) {
                if (auto* pin = qobject_cast<PinAnnotationView*>(v); pin && pin->animatesDrop())
                    drops << pin;
            }
        }
    } while (m_layoutAgain);
    // Cleared before the delegate is told below, so that changes it makes there get a pass of
    // their own.
    m_layingOut = false;
    trimReuse();
    placeCallout();
    if (added.isEmpty())
        return;
    if (MapViewDelegate* d = delegate())
        d->mapViewDidAddAnnotationViews(this, added);
    if (!self)
        return;
    // The delegate may have removed annotations or moved the map just now; pins that no longer
    // stand for their annotation must not be animated.
    drops.removeIf([this](PinAnnotationView* pin) {
        return !pin->annotation() || m_views.value(pin->annotation().get()) != pin;
    });
    dropPins(drops);
}

void MapView::dropPins(const QList<PinAnnotationView*>& pins)
{
    if (pins.isEmpty())
        return;
    // From just above the top of the map down to their places, all at once.
    const qreal top = annotationVisibleRect().top();
    QList<QPair<QPointer<PinAnnotationView>, QPointF>> ends;
    for (PinAnnotationView* pin : pins) {
        // The end is noted before the pin is lifted, and the pointer is guarded in case the pin is
        // deleted before the block uses it.
        ends.append({pin, pin->center()});
        pin->setCenter(QPointF(pin->center().x(), top - pin->height() / 2));
    }
    animate(0.3, 0, AnimationCurve::EaseIn, [ends]() {
        for (const auto& [pin, end] : ends) {
            if (pin)
                pin->setCenter(end);
        }
    });
}

void MapView::selectAnnotation(const AnnotationPtr& annotation, bool animated)
{
    if (!annotation || !m_byAddress.contains(annotation.get()) || m_selected == annotation)
        return;
    QPointer<MapView> self(this);
    if (m_selected) {
        deselectAnnotation(m_selected, animated);
        if (!self || !m_byAddress.contains(annotation.get()))
            return;
    }
    m_selected = annotation;
    // Gives the annotation a view if it was too far out to have one.
    layoutAnnotations();
    if (!self)
        return;
    AnnotationView* v = m_views.value(annotation.get());
    if (!v)
        return;
    v->setSelected(true);
    m_layer->bringSubviewToFront(v);
    // A store without a name still shows its address.
    if (v->canShowCallout() && (!annotation->title().isEmpty() || !annotation->subtitle().isEmpty()))
        presentCallout(v);
    if (MapViewDelegate* d = delegate())
        d->mapViewDidSelectAnnotationView(this, v);
}

void MapView::deselectAnnotation(const AnnotationPtr& which, bool)
{
    // A copy: callers pass m_selected itself, which is cleared below.
    const AnnotationPtr annotation = which;
    if (!annotation || m_selected != annotation)
        return;
    m_callout->dismiss();
    // Cleared before the delegate hears of it, so a selection made from that callback starts with
    // nothing selected.
    m_selected.reset();
    AnnotationView* v = m_views.value(annotation.get());
    if (!v)
        return;
    v->setSelected(false);
    if (MapViewDelegate* d = delegate())
        d->mapViewDidDeselectAnnotationView(this, v);
}

QList<AnnotationPtr> MapView::selectedAnnotations() const
{
    if (m_selected)
        return {m_selected};
    return {};
}

void MapView::presentCallout(AnnotationView* view)
{
    // Down first: accessories the delegate replaces now are not shown ones.
    m_callout->dismiss();
    QPointer<AnnotationView> guard(view);
    if (MapViewDelegate* d = delegate())
        d->mapViewWillPresentCallout(this, view);
    if (!guard)
        return;
    m_callout->present(view);
    placeCallout();
}

void MapView::placeCallout()
{
    AnnotationView* v = m_callout->annotationView();
    if (!v || m_callout->isHidden())
        return;
    // Where the view is going, if it is still dropping; in the map's points.
    const QRectF f = Animations::targetFrame(v).translated(-m_layer->bounds().topLeft());
    // Centred over the view with its lower edge on the view's top: a top at 200 and a callout 50
    // high give y 150, before the view's own offset.
    m_callout->setOrigin(QPointF(f.center().x() - m_callout->width() / 2 + v->calloutOffset().x(),
                                 f.top() - m_callout->height() + v->calloutOffset().y()));
}

void MapView::annotationViewTapped(AnnotationView* view)
{
    const AnnotationPtr a = view->annotation();
    // Tapping the selected view again leaves it selected.
    if (a && a != m_selected)
        selectAnnotation(a, true);
}

// --- The member's position ---

void MapView::setShowsUserLocation(bool shows)
{
    if (shows == m_showsUserLocation)
        return;
    m_showsUserLocation = shows;
    if (shows) {
        if (!m_locationManager) {
            m_locationManager = new LocationManager(this);
            connect(m_locationManager, &LocationManager::locationUpdated, this,
                    [this](const Location& location, const Location&) {
                        // An update may still arrive after the position was switched off; it must
                        // not bring the dot back.
                        if (!m_showsUserLocation)
                            return;
                        // Set before the annotation is added, since adding reads its coordinate
                        // for the index.
                        m_userLocation->m_location = location;
                        Annotation* me = m_userLocation.get();
                        if (!m_byAddress.contains(me)) {
                            addAnnotation(m_userLocation);
                        } else {
                            const MapPoint point = mapPointForCoordinate(location.coordinate);
                            m_index.insert(me, point);
                            if (AnnotationView* v = m_views.value(me))
                                placeView(v, point);
                            // The new position may lie in or out of the region, so the dot's view
                            // may have to come or go.
                            layoutAnnotations();
                        }
                        if (MapViewDelegate* d = delegate())
                            d->mapViewDidUpdateUserLocation(this, *m_userLocation);
                    });
        }
        m_userLocation->m_updating = true;
        m_locationManager->startUpdatingLocation();
    } else {
        if (m_locationManager)
            m_locationManager->stopUpdatingLocation();
        m_userLocation->m_updating = false;
        removeAnnotation(m_userLocation);
        m_userLocation->m_location.reset();
    }
}

bool MapView::isUserLocationVisible() const
{
    return m_userLocation->m_location
        && visibleMapRect().contains(mapPointForCoordinate(m_userLocation->m_location->coordinate));
}

// --- Rendering ---

void MapView::setNeedsRender()
{
    m_needsRender = true;
    // Several requests before the event loop runs again share one timer and so one beginRender.
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    QTimer::singleShot(0, this, &MapView::beginRender);
}

void MapView::beginRender()
{
    m_renderScheduled = false;
    // On a hidden map the request stays set, and showEvent schedules it again.
    if (!isVisible() || !m_needsRender)
        return;
    m_needsRender = false;
    m_rendering = true;
    if (MapViewDelegate* d = delegate())
        d->mapViewWillStartRenderingMap(this);
    setNeedsDisplay();
}

void MapView::finishRender()
{
    if (MapViewDelegate* d = delegate())
        d->mapViewDidFinishRenderingMap(this, true);
    Q_EMIT renderingFinished(true);
}

void MapView::drawRect(QPainter& painter, const QRectF& rect)
{
    m_backdrop.paint(painter, rect.size(), visibleMapRect(), m_camera.zoom);
    // The first paint after beginRender completes the rendering. The delegate is told through the
    // event loop, so its code does not run in the middle of painting.
    if (m_rendering) {
        m_rendering = false;
        QTimer::singleShot(0, this, &MapView::finishRender);
    }
}

void MapView::didMoveToWindow()
{
    if (isInWindow())
        setNeedsRender();
}

void MapView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    setNeedsRender();
}

// --- Gestures ---

void MapView::beginGesture()
{
    if (!stopAnimation())
        return;
    // A pinch that starts during a pan joins the gesture already open, so the delegate hears one
    // will-change.
    if (m_inGesture)
        return;
    m_inGesture = true;
    m_pendingRegion.reset();
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionWillChange(this, false);
}

// Closes the gesture once; a further end, such as the pan's after the pinch's, does nothing.
void MapView::endGesture()
{
    if (!m_inGesture)
        return;
    m_inGesture = false;
    QPointer<MapView> self(this);
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionDidChange(this, false);
    if (!self)
        return;
    Q_EMIT regionChanged(false);
    setNeedsRender();
}

void MapView::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    // One finger pans; a second is the pinch's.
    if (m_pressed || touches.isEmpty())
        return;
    Touch* t = touches.first();
    m_pressed = true;
    m_panning = false;
    m_longPressFired = false;
    // The view first touched decides which annotation a tap selects when the finger lifts.
    m_pressedView = t->view();
    m_pressPoint = m_lastPoint = t->locationInView(this);
    m_longPressTimer.start();
}

void MapView::touchesMoved(const TouchSet& touches, const TouchEvent&)
{
    if (!m_pressed || touches.isEmpty())
        return;
    const QPointF pos = touches.first()->locationInView(this);
    if (!m_panning) {
        // Movement up to 4 points still counts as a tap: (2, 2) adds up to 4 and waits, (3, 2) to
        // 5 and pans. With scrolling off the touch does not become a pan and can still end as a
        // tap.
        if ((pos - m_pressPoint).manhattanLength() <= 4 || !m_scrollEnabled)
            return;
        m_panning = true;
        m_longPressTimer.stop();
        beginGesture();
    }
    // On the first step this reaches back to the press point, so the distance spent on passing the
    // threshold is not lost.
    const QPointF delta = pos - m_lastPoint;
    m_lastPoint = pos;
    panBy(delta);
}

void MapView::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    if (!m_pressed || touches.isEmpty())
        return;
    // releasePress must run first in either case, to stop the timer and clear the press; the
    // release of a pan or a long press is not a tap.
    if (releasePress() || m_longPressFired)
        return;
    Touch* t = touches.first();
    if (t->tapCount() >= 2 && m_zoomEnabled) {
        // A double tap zooms in around the finger.
        const QPointF at = t->locationInView(this);
        const MapPoint under = mapPointForViewPoint(at);
        const QSizeF size = effectiveSize();
        // The same sum as in zoomAround, but handed to moveCamera so that the step to half the
        // zoom is animated.
        Camera c = m_camera;
        c.zoom = std::clamp(m_camera.zoom / 2, kMinZoom, maxZoom());
        c.center.x = under.x - (at.x() - size.width() / 2) * c.zoom;
        c.center.y = under.y - (at.y() - size.height() / 2) * c.zoom;
        moveCamera(clamp(c), true);
        return;
    }
    // The touch may have hit something inside an annotation view, so the parents are walked up to
    // the one lying directly on the layer.
    for (View* v = m_pressedView; v && v != this; v = v->superview()) {
        if (auto* annotationView = qobject_cast<AnnotationView*>(v); annotationView && v->superview() == m_layer) {
            annotationViewTapped(annotationView);
            return;
        }
    }
    // A tap on no annotation deselects.
    if (m_selected)
        deselectAnnotation(m_selected, true);
}

void MapView::touchesCancelled(const TouchSet&, const TouchEvent&)
{
    if (m_pressed)
        releasePress();
}

// Ends the press, and the gesture too if it had become a pan; returns whether it had.
bool MapView::releasePress()
{
    m_pressed = false;
    m_longPressTimer.stop();
    if (!m_panning)
        return false;
    m_panning = false;
    endGesture();
    return true;
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (!m_zoomEnabled || event->angleDelta().y() == 0) {
        // Left for a parent to handle, such as a scrolling view around the map.
        event->ignore();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    const QPointF at = event->position() + bounds().topLeft();
    beginGesture();
    // A wheel notch is 120 units. One notch up gives a factor of about 0.71, so two notches halve
    // the zoom and show the map twice as large.
    zoomAround(at, std::pow(2.0, -steps * 0.5));
    endGesture();
    event->accept();
}

bool MapView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* ng = static_cast<QNativeGestureEvent*>(event);
        switch (ng->gestureType()) {
        case Qt::BeginNativeGesture:
            beginGesture();
            return true;
        case Qt::EndNativeGesture:
            endGesture();
            return true;
        case Qt::ZoomNativeGesture:
            // The value is the change in scale since the last event: 0.25 gives a factor of 0.8,
            // which zooms in. The floor keeps a strongly negative value from reaching zero.
            zoomAround(ng->position(), 1.0 / std::max(0.01, 1.0 + ng->value()));
            return true;
        default:
            break;
        }
    }
    return View::event(event);
}

} // namespace platform
