#include "platform/media/MapView.h"

#include <QAbstractButton>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>

#include "platform/media/CityTable.h"
#include "platform/media/LocationManager.h"

namespace platform {

namespace {

constexpr double kMinZoom = 0.5; // map points per view point, closest in
constexpr int kAnimationMs = 300;
constexpr int kReuseLimit = 32;

QSizeF effectiveSize(const QWidget* w)
{
    // Before the first layout the view has no size; a phone-sized guess keeps
    // the region maths meaningful until then.
    if (w->width() <= 0 || w->height() <= 0)
        return QSizeF(320, 480);
    return QSizeF(w->width(), w->height());
}

QString degreeLabel(double value, bool latitude, double step)
{
    const int decimals = step >= 1 ? 0 : (step >= 0.1 ? 1 : (step >= 0.01 ? 2 : 3));
    QString hemisphere;
    if (value > 0)
        hemisphere = latitude ? QStringLiteral("N") : QStringLiteral("E");
    else if (value < 0)
        hemisphere = latitude ? QStringLiteral("S") : QStringLiteral("W");
    return QString::number(std::abs(value), 'f', decimals) + QStringLiteral("°") + hemisphere;
}

} // namespace

MapView::MapView(QWidget* parent) : QWidget(parent), m_userLocation(std::make_shared<UserLocation>())
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
    m_callout = new CalloutView(this);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(500);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this]() {
        if (m_pressed && !m_panning) {
            m_longPressFired = true;
            Q_EMIT longPressed(m_pressPoint);
        }
    });
    // China in view until told otherwise.
    const CoordinateRegion china{{35.0, 105.0}, {40.0, 60.0}};
    m_camera = cameraForRegion(china);
    m_pendingRegion = china;
}

MapView::~MapView()
{
    if (m_animation)
        m_animation->stop();
    m_callout->dismiss();
}

QColor MapView::landColor()
{
    return QColor(0xEF, 0xEB, 0xE2);
}

// --- Camera ---

double MapView::maxZoom() const
{
    return kMapWorldSize / effectiveSize(this).width();
}

MapView::Camera MapView::clamp(Camera c) const
{
    const QSizeF size = effectiveSize(this);
    if (!std::isfinite(c.zoom) || c.zoom <= 0)
        c.zoom = m_camera.zoom;
    c.zoom = std::clamp(c.zoom, kMinZoom, maxZoom());
    const double halfW = size.width() * c.zoom / 2;
    const double halfH = size.height() * c.zoom / 2;
    c.center.x = std::clamp(c.center.x, halfW, std::max(halfW, kMapWorldSize - halfW));
    if (2 * halfH >= kMapWorldSize)
        c.center.y = kMapWorldSize / 2;
    else
        c.center.y = std::clamp(c.center.y, halfH, kMapWorldSize - halfH);
    return c;
}

MapView::Camera MapView::cameraForRegion(const CoordinateRegion& region) const
{
    const QSizeF size = effectiveSize(this);
    Camera c;
    c.center = mapPointForCoordinate(region.center);
    const double lngDelta = std::clamp(region.span.longitudeDelta, 1e-7, 360.0);
    const double latDelta = std::clamp(region.span.latitudeDelta, 1e-7, 180.0);
    const double spanX = lngDelta / 360.0 * kMapWorldSize;
    const double top = std::min(region.center.latitude + latDelta / 2, kMaxMercatorLatitude);
    const double bottom = std::max(region.center.latitude - latDelta / 2, -kMaxMercatorLatitude);
    const double yTop = mapPointForCoordinate({top, region.center.longitude}).y;
    const double yBottom = mapPointForCoordinate({bottom, region.center.longitude}).y;
    const double spanY = 2 * std::max(c.center.y - yTop, yBottom - c.center.y);
    c.zoom = std::max(spanX / size.width(), spanY / size.height());
    return clamp(c);
}

MapRect MapView::visibleRectFor(const Camera& c) const
{
    const QSizeF size = effectiveSize(this);
    const double w = size.width() * c.zoom;
    const double h = size.height() * c.zoom;
    return MapRect{{c.center.x - w / 2, c.center.y - h / 2}, {w, h}};
}

MapRect MapView::visibleMapRect() const
{
    return visibleRectFor(m_camera);
}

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
    r.center = coordinateForMapPoint(m_camera.center);
    return r;
}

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
    if (m_pendingRegion) {
        m_pendingRegion->center = center;
    }
    Camera c = m_camera;
    c.center = mapPointForCoordinate(center);
    moveCamera(clamp(c), animated);
}

void MapView::setVisibleMapRect(const MapRect& rect, bool animated)
{
    if (rect.isEmpty())
        return;
    const QSizeF size = effectiveSize(this);
    Camera c;
    c.center = MapPoint{rect.midX(), rect.midY()};
    c.zoom = std::max(rect.size.width / size.width(), rect.size.height / size.height());
    m_pendingRegion.reset();
    moveCamera(clamp(c), animated);
}

void MapView::showAnnotations(const QList<AnnotationPtr>& annotations, bool animated)
{
    std::optional<MapRect> bounds;
    for (const AnnotationPtr& a : annotations) {
        if (!a)
            continue;
        const MapRect r = mapRectForPoint(mapPointForCoordinate(a->coordinate()));
        bounds = bounds ? mapRectUnion(*bounds, r) : r;
    }
    if (!bounds)
        return;
    CoordinateRegion region = coordinateRegionForMapRect(*bounds);
    region.span.latitudeDelta = std::max(0.01, region.span.latitudeDelta * 1.4);
    region.span.longitudeDelta = std::max(0.01, region.span.longitudeDelta * 1.4);
    setRegion(region, animated);
}

bool MapView::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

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

void MapView::moveCamera(const Camera& target, bool animated)
{
    if (!stopAnimation())
        return;
    QPointer<MapView> self(this);
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionWillChange(this, animated);
    if (!self)
        return;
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
        c.zoom = std::exp(std::log(from.zoom) + (std::log(target.zoom) - std::log(from.zoom)) * t);
        applyCamera(c);
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, target]() {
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

void MapView::applyCamera(const Camera& camera)
{
    m_camera = camera;
    layoutAnnotations();
    update();
}

void MapView::zoomAround(const QPointF& anchor, double factor)
{
    if (!m_zoomEnabled || !std::isfinite(factor) || factor <= 0)
        return;
    const MapPoint under = mapPointForViewPoint(anchor);
    const QSizeF size = effectiveSize(this);
    Camera c = m_camera;
    c.zoom = std::clamp(m_camera.zoom * factor, kMinZoom, maxZoom());
    c.center.x = under.x - (anchor.x() - size.width() / 2) * c.zoom;
    c.center.y = under.y - (anchor.y() - size.height() / 2) * c.zoom;
    applyCamera(clamp(c));
}

// --- Conversions ---

QPointF MapView::convertCoordinateToPoint(const Coordinate2D& coordinate, const QWidget* toView) const
{
    const QPointF p = pointForMapPoint(mapPointForCoordinate(coordinate));
    if (!toView || toView == this)
        return p;
    return toView->mapFromGlobal(mapToGlobal(p));
}

Coordinate2D MapView::convertPointToCoordinate(const QPointF& point, const QWidget* fromView) const
{
    QPointF p = point;
    if (fromView && fromView != this)
        p = mapFromGlobal(fromView->mapToGlobal(point));
    return coordinateForMapPoint(mapPointForViewPoint(p));
}

QRectF MapView::convertRegionToRect(const CoordinateRegion& region, const QWidget* toView) const
{
    const MapRect r = mapRectForCoordinateRegion(region);
    QPointF a = pointForMapPoint(r.origin);
    QPointF b = pointForMapPoint({r.maxX(), r.maxY()});
    if (toView && toView != this) {
        a = toView->mapFromGlobal(mapToGlobal(a));
        b = toView->mapFromGlobal(mapToGlobal(b));
    }
    return QRectF(a, b).normalized();
}

CoordinateRegion MapView::convertRectToRegion(const QRectF& rect, const QWidget* fromView) const
{
    QPointF a = rect.topLeft();
    QPointF b = rect.bottomRight();
    if (fromView && fromView != this) {
        a = mapFromGlobal(fromView->mapToGlobal(a));
        b = mapFromGlobal(fromView->mapToGlobal(b));
    }
    const MapPoint pa = mapPointForViewPoint(a);
    const MapPoint pb = mapPointForViewPoint(b);
    return coordinateRegionForMapRect(
        MapRect{{std::min(pa.x, pb.x), std::min(pa.y, pb.y)}, {std::abs(pb.x - pa.x), std::abs(pb.y - pa.y)}});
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
        if (!a || m_annotations.contains(a))
            continue;
        m_annotations.append(a);
        added = true;
    }
    if (added) {
        layoutAnnotations();
        update();
    }
}

void MapView::removeAnnotation(const AnnotationPtr& annotation)
{
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const QList<AnnotationPtr>& annotations)
{
    for (const AnnotationPtr& a : annotations) {
        if (!a || !m_annotations.contains(a))
            continue;
        if (m_selected == a)
            deselectAnnotation(a);
        m_annotations.removeAll(a);
        if (AnnotationView* v = m_views.take(a.get()))
            recycle(v);
    }
    update();
}

QList<AnnotationPtr> MapView::annotationsInMapRect(const MapRect& rect) const
{
    QList<AnnotationPtr> result;
    for (const AnnotationPtr& a : m_annotations)
        if (rect.contains(mapPointForCoordinate(a->coordinate())))
            result.append(a);
    return result;
}

AnnotationView* MapView::viewForAnnotation(const AnnotationPtr& annotation) const
{
    return annotation ? m_views.value(annotation.get()) : nullptr;
}

AnnotationView* MapView::dequeueReusableAnnotationView(const QString& identifier)
{
    auto it = m_reuse.find(identifier);
    if (it == m_reuse.end() || it->isEmpty())
        return nullptr;
    return it->takeLast();
}

AnnotationView* MapView::makeView(const AnnotationPtr& annotation)
{
    AnnotationView* view = nullptr;
    QPointer<MapView> self(this);
    if (MapViewDelegate* d = delegate())
        view = d->mapViewViewForAnnotation(this, annotation);
    if (!self)
        return nullptr;
    // The delegate may have taken the annotation off the map meanwhile.
    if (!m_annotations.contains(annotation)) {
        if (view && view->parentWidget() != this)
            view->deleteLater();
        else if (view)
            recycle(view);
        return nullptr;
    }
    if (!view) {
        if (annotation == m_userLocation) {
            view = new UserLocationView(annotation, this);
        } else {
            auto* pin = new PinAnnotationView(annotation, QString(), this);
            pin->setCanShowCallout(true);
            view = pin;
        }
    }
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setAnnotation(annotation);
    return view;
}

void MapView::recycle(AnnotationView* view)
{
    if (!view)
        return;
    if (m_callout->annotationView() == view) {
        for (const QMetaObject::Connection& c : m_calloutConnections)
            disconnect(c);
        m_calloutConnections.clear();
        m_callout->dismiss();
    }
    view->hide();
    view->setAnnotation(nullptr);
    const QString id = view->reuseIdentifier();
    if (!id.isEmpty() && m_reuse[id].size() < kReuseLimit) {
        view->prepareForReuse();
        if (!m_reuse[id].contains(view))
            m_reuse[id].append(view);
    } else {
        view->deleteLater();
    }
}

void MapView::layoutAnnotations()
{
    const MapRect vis = visibleMapRect();
    const MapRect area = vis.insetBy(-vis.size.width * 0.25, -vis.size.height * 0.25);
    QList<AnnotationView*> added;
    QList<QPoint> addedPositions;
    const QList<AnnotationPtr> annotations = m_annotations;
    QPointer<MapView> self(this);
    for (const AnnotationPtr& a : annotations) {
        if (!m_annotations.contains(a))
            continue;
        const MapPoint mp = mapPointForCoordinate(a->coordinate());
        const bool inside = area.contains(mp) || a == m_selected;
        AnnotationView* v = m_views.value(a.get());
        if (!inside) {
            if (v) {
                m_views.remove(a.get());
                recycle(v);
            }
            continue;
        }
        if (!v) {
            v = makeView(a);
            if (!self)
                return;
            if (!v)
                continue;
            m_views.insert(a.get(), v);
            added.append(v);
        }
        const QPointF centre = pointForMapPoint(mp) + v->centerOffset();
        const QPoint topLeft = (centre - QPointF(v->width() / 2.0, v->height() / 2.0)).toPoint();
        auto* pin = qobject_cast<PinAnnotationView*>(v);
        if (!(pin && pin->isDropping()))
            v->move(topLeft);
        v->show();
        if (added.contains(v))
            addedPositions.append(topLeft);
    }
    // Views further south stand in front; the member's own dot above all.
    QList<AnnotationView*> shown = m_views.values();
    std::sort(shown.begin(), shown.end(), [](AnnotationView* x, AnnotationView* y) {
        return x->y() + x->height() < y->y() + y->height();
    });
    for (AnnotationView* v : shown)
        v->raise();
    if (AnnotationView* me = m_views.value(m_userLocation.get()))
        me->raise();
    if (!added.isEmpty()) {
        if (MapViewDelegate* d = delegate())
            d->mapViewDidAddAnnotationViews(this, added);
        if (!self)
            return;
        for (int i = 0; i < added.size(); ++i) {
            auto* pin = qobject_cast<PinAnnotationView*>(added[i]);
            if (pin && pin->animatesDrop() && m_views.values().contains(pin))
                pin->dropTo(addedPositions[i]);
        }
    }
    placeCallout();
}

void MapView::selectAnnotation(const AnnotationPtr& annotation, bool animated)
{
    if (!annotation || !m_annotations.contains(annotation) || m_selected == annotation)
        return;
    if (m_selected)
        deselectAnnotation(m_selected, animated);
    m_selected = annotation;
    layoutAnnotations();
    AnnotationView* v = m_views.value(annotation.get());
    if (!v)
        return;
    v->setSelected(true);
    if (v->canShowCallout() && !annotation->title().isEmpty()) {
        m_callout->present(v);
        for (QWidget* accessory : {v->leftCalloutAccessoryView(), v->rightCalloutAccessoryView()}) {
            auto* button = qobject_cast<QAbstractButton*>(accessory);
            if (!button)
                continue;
            m_calloutConnections.append(connect(button, &QAbstractButton::clicked, this, [this, button]() {
                AnnotationView* view = m_callout->annotationView();
                if (!view)
                    return;
                if (MapViewDelegate* d = delegate())
                    d->mapViewAnnotationCalloutAccessoryTapped(this, view, button);
            }));
        }
        placeCallout();
    }
    if (MapViewDelegate* d = delegate())
        d->mapViewDidSelectAnnotationView(this, v);
}

void MapView::deselectAnnotation(const AnnotationPtr& which, bool)
{
    // A copy: callers pass m_selected itself, which is cleared below.
    const AnnotationPtr annotation = which;
    if (!annotation || m_selected != annotation)
        return;
    for (const QMetaObject::Connection& c : m_calloutConnections)
        disconnect(c);
    m_calloutConnections.clear();
    m_callout->dismiss();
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

void MapView::placeCallout()
{
    AnnotationView* v = m_callout->annotationView();
    if (!v || !m_callout->isVisible())
        return;
    const int x = v->x() + v->width() / 2 - m_callout->width() / 2 + int(v->calloutOffset().x());
    const int y = v->y() - m_callout->height() + int(v->calloutOffset().y());
    m_callout->move(x, y);
    m_callout->raise();
}

void MapView::annotationViewTapped(AnnotationView* view)
{
    const AnnotationPtr a = view->annotation();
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
                        if (!m_showsUserLocation)
                            return;
                        m_userLocation->m_location = location;
                        if (!m_annotations.contains(m_userLocation))
                            addAnnotation(m_userLocation);
                        else
                            layoutAnnotations();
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
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    QTimer::singleShot(0, this, &MapView::beginRender);
}

void MapView::beginRender()
{
    m_renderScheduled = false;
    if (!isVisible() || !m_needsRender)
        return;
    m_needsRender = false;
    m_rendering = true;
    if (MapViewDelegate* d = delegate())
        d->mapViewWillStartRenderingMap(this);
    update();
}

void MapView::finishRender()
{
    if (MapViewDelegate* d = delegate())
        d->mapViewDidFinishRenderingMap(this, true);
    Q_EMIT renderingFinished(true);
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), landColor());
    p.setRenderHint(QPainter::Antialiasing);
    drawGrid(p);
    drawCities(p);
    if (m_rendering) {
        m_rendering = false;
        QTimer::singleShot(0, this, &MapView::finishRender);
    }
}

void MapView::drawGrid(QPainter& p)
{
    const double pointsPerDegree = kMapWorldSize / 360.0 / m_camera.zoom;
    static const double steps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30};
    double step = 30;
    for (double s : steps) {
        if (s * pointsPerDegree >= 60) {
            step = s;
            break;
        }
    }
    m_gridStep = step;
    const MapRect vis = visibleMapRect();
    const Coordinate2D topLeft = coordinateForMapPoint(vis.origin);
    const Coordinate2D bottomRight = coordinateForMapPoint({vis.maxX(), vis.maxY()});
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const QPen line(QColor(0xD6, 0xCF, 0xC0), 1.0);
    const QColor labelColor(0x9A, 0x90, 0x80);
    for (double lng = std::floor(topLeft.longitude / step) * step; lng <= bottomRight.longitude + 1e-9; lng += step) {
        const double x = pointForMapPoint(mapPointForCoordinate({0, lng})).x();
        p.setPen(line);
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
        p.setPen(labelColor);
        p.drawText(QPointF(x + 2, 10), degreeLabel(lng, false, step));
    }
    for (double lat = std::floor(bottomRight.latitude / step) * step; lat <= topLeft.latitude + 1e-9; lat += step) {
        if (std::abs(lat) > kMaxMercatorLatitude)
            continue;
        const double y = pointForMapPoint(mapPointForCoordinate({lat, topLeft.longitude})).y();
        p.setPen(line);
        p.drawLine(QPointF(0, y), QPointF(width(), y));
        p.setPen(labelColor);
        p.drawText(QPointF(2, y - 2), degreeLabel(lat, true, step));
    }
}

void MapView::drawCities(QPainter& p)
{
    m_drawnCities.clear();
    const double pointsPerDegree = kMapWorldSize / 360.0 / m_camera.zoom;
    if (pointsPerDegree < 2.5)
        return;
    const bool all = pointsPerDegree >= 25;
    const MapRect vis = visibleMapRect();
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    const QFontMetricsF metrics(f);
    QList<QRectF> taken;
    const QList<City>& cities = CityTable::shared().cities();
    for (int pass = 0; pass < 2; ++pass) {
        for (const City& city : cities) {
            if ((pass == 0) != city.capital || (!city.capital && !all))
                continue;
            const MapPoint mp = mapPointForCoordinate(city.coordinate);
            if (!vis.contains(mp))
                continue;
            const QPointF at = pointForMapPoint(mp);
            const QRectF label(at.x() + 5, at.y() - metrics.height() / 2, metrics.horizontalAdvance(city.name),
                               metrics.height());
            const QRectF footprint = label.united(QRectF(at.x() - 3, at.y() - 3, 6, 6)).adjusted(-2, -1, 2, 1);
            if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& r) { return r.intersects(footprint); }))
                continue;
            taken.append(footprint);
            p.setPen(Qt::NoPen);
            p.setBrush(city.capital ? QColor(0x8A, 0x3B, 0x2E) : QColor(0x6B, 0x62, 0x57));
            p.drawEllipse(at, city.capital ? 3.0 : 2.2, city.capital ? 3.0 : 2.2);
            p.setPen(QColor(0x4A, 0x42, 0x3A));
            p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, city.name);
            m_drawnCities.append(city.name);
        }
    }
}

void MapView::resizeEvent(QResizeEvent*)
{
    if (width() > 0 && height() > 0 && m_pendingRegion) {
        m_camera = cameraForRegion(*m_pendingRegion);
        m_pendingRegion.reset();
    }
    m_camera = clamp(m_camera);
    layoutAnnotations();
    setNeedsRender();
}

void MapView::showEvent(QShowEvent*)
{
    setNeedsRender();
}

// --- Gestures ---

void MapView::beginGesture()
{
    if (!stopAnimation())
        return;
    if (m_inGesture)
        return;
    m_inGesture = true;
    m_pendingRegion.reset();
    if (MapViewDelegate* d = delegate())
        d->mapViewRegionWillChange(this, false);
}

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

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_panning = false;
    m_longPressFired = false;
    m_pressPoint = m_lastPoint = event->position();
    m_longPressTimer.start();
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    if (!m_panning) {
        if ((pos - m_pressPoint).manhattanLength() <= 4 || !m_scrollEnabled)
            return;
        m_panning = true;
        m_longPressTimer.stop();
        beginGesture();
    }
    const QPointF delta = pos - m_lastPoint;
    m_lastPoint = pos;
    Camera c = m_camera;
    c.center.x -= delta.x() * c.zoom;
    c.center.y -= delta.y() * c.zoom;
    applyCamera(clamp(c));
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_longPressTimer.stop();
    if (m_panning) {
        m_panning = false;
        endGesture();
        return;
    }
    if (!m_longPressFired && m_selected)
        deselectAnnotation(m_selected, true);
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_zoomEnabled)
        return;
    const MapPoint under = mapPointForViewPoint(event->position());
    const QSizeF size = effectiveSize(this);
    Camera c = m_camera;
    c.zoom = std::clamp(m_camera.zoom / 2, kMinZoom, maxZoom());
    c.center.x = under.x - (event->position().x() - size.width() / 2) * c.zoom;
    c.center.y = under.y - (event->position().y() - size.height() / 2) * c.zoom;
    moveCamera(clamp(c), true);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (!m_zoomEnabled || event->angleDelta().y() == 0)
        return;
    const double steps = event->angleDelta().y() / 120.0;
    beginGesture();
    zoomAround(event->position(), std::pow(2.0, -steps * 0.5));
    endGesture();
    event->accept();
}

bool MapView::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                beginGesture();
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAround(mapFromGlobal(pinch->centerPoint()), 1.0 / std::max(0.01, pinch->scaleFactor()));
            if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
                endGesture();
            ge->accept(pinch);
            return true;
        }
    }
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
            zoomAround(ng->position(), 1.0 / std::max(0.01, 1.0 + ng->value()));
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

} // namespace platform
