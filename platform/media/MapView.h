#pragma once
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include "platform/media/Annotation.h"
#include "platform/media/AnnotationView.h"
#include "platform/media/MapGeometry.h"
#include "platform/media/WeakDelegate.h"

class QVariantAnimation;
class QGestureEvent;

namespace platform {

class MapView;
class LocationManager;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void mapViewRegionWillChange(MapView* map, bool animated) {}
    virtual void mapViewRegionDidChange(MapView* map, bool animated) {}
    virtual void mapViewWillStartRenderingMap(MapView* map) {}
    virtual void mapViewDidFinishRenderingMap(MapView* map, bool fullyRendered) {}
    // The view for an annotation; nullptr gives the standard view (a pin, or
    // the blue dot of the member's position).
    virtual AnnotationView* mapViewViewForAnnotation(MapView* map, const AnnotationPtr& annotation) { return nullptr; }
    virtual void mapViewDidAddAnnotationViews(MapView* map, const QList<AnnotationView*>& views) {}
    virtual void mapViewDidSelectAnnotationView(MapView* map, AnnotationView* view) {}
    virtual void mapViewDidDeselectAnnotationView(MapView* map, AnnotationView* view) {}
    virtual void mapViewAnnotationCalloutAccessoryTapped(MapView* map, AnnotationView* view, QWidget* control) {}
    virtual void mapViewDidUpdateUserLocation(MapView* map, const UserLocation& userLocation) {}
};

// Our own map: spherical Mercator over a plain land colour with a
// latitude/longitude grid and the names of the shipped city table; no tiles.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    void setDelegate(MapViewDelegate* delegate) { m_delegate.set(delegate); }
    MapViewDelegate* delegate() const { return m_delegate.get(); }

    // Region and centre.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    // The region setRegion would really show in this view's shape.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    Coordinate2D centerCoordinate() const;
    void setCenterCoordinate(const Coordinate2D& center, bool animated = false);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, bool animated = false);
    // Shows the given annotations with some room around them.
    void showAnnotations(const QList<AnnotationPtr>& annotations, bool animated = false);
    bool isAnimating() const;

    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool isZoomEnabled() const { return m_zoomEnabled; }
    // There is no rotation; the switch is kept for screens that turn it off.
    void setRotateEnabled(bool enabled) { m_rotateEnabled = enabled; }
    bool isRotateEnabled() const { return m_rotateEnabled; }

    // Conversions between the view's points (or another widget's) and coordinates.
    QPointF convertCoordinateToPoint(const Coordinate2D& coordinate, const QWidget* toView = nullptr) const;
    Coordinate2D convertPointToCoordinate(const QPointF& point, const QWidget* fromView = nullptr) const;
    QRectF convertRegionToRect(const CoordinateRegion& region, const QWidget* toView = nullptr) const;
    CoordinateRegion convertRectToRegion(const QRectF& rect, const QWidget* fromView = nullptr) const;
    // Where annotation views are shown, in the view's points.
    QRectF annotationVisibleRect() const { return QRectF(rect()); }

    // Annotations.
    void addAnnotation(const AnnotationPtr& annotation);
    void addAnnotations(const QList<AnnotationPtr>& annotations);
    void removeAnnotation(const AnnotationPtr& annotation);
    void removeAnnotations(const QList<AnnotationPtr>& annotations);
    QList<AnnotationPtr> annotations() const { return m_annotations; }
    QList<AnnotationPtr> annotationsInMapRect(const MapRect& rect) const;
    AnnotationView* viewForAnnotation(const AnnotationPtr& annotation) const;
    AnnotationView* dequeueReusableAnnotationView(const QString& identifier);
    void selectAnnotation(const AnnotationPtr& annotation, bool animated = false);
    void deselectAnnotation(const AnnotationPtr& annotation, bool animated = false);
    QList<AnnotationPtr> selectedAnnotations() const;
    CalloutView* calloutView() const { return m_callout; }

    // The member's own position, followed with a location manager while shown.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    std::shared_ptr<UserLocation> userLocation() const { return m_userLocation; }
    bool isUserLocationVisible() const;

    // What the last paint drew (for tests and screenshots).
    QStringList drawnCityNames() const { return m_drawnCities; }
    double gridStepDegrees() const { return m_gridStep; }
    static QColor landColor();

Q_SIGNALS:
    void regionChanged(bool animated);
    void renderingFinished(bool fullyRendered);
    // A press held still for half a second, at the given point.
    void longPressed(const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class AnnotationView;
    struct Camera {
        MapPoint center;
        double zoom = 1.0; // map points per view point
    };

    Camera cameraForRegion(const CoordinateRegion& region) const;
    Camera clamp(Camera camera) const;
    void moveCamera(const Camera& target, bool animated);
    void applyCamera(const Camera& camera);
    MapRect visibleRectFor(const Camera& camera) const;
    QPointF pointForMapPoint(const MapPoint& p) const;
    MapPoint mapPointForViewPoint(const QPointF& p) const;
    double maxZoom() const;

    void zoomAround(const QPointF& anchor, double factor);
    void beginGesture();
    // Stops a running camera move, telling the delegate the region changed;
    // false when the map went away meanwhile.
    bool stopAnimation();
    void endGesture();

    void layoutAnnotations();
    AnnotationView* makeView(const AnnotationPtr& annotation);
    void recycle(AnnotationView* view);
    void placeCallout();
    void annotationViewTapped(AnnotationView* view);

    void setNeedsRender();
    void beginRender();
    void finishRender();
    void drawGrid(QPainter& p);
    void drawCities(QPainter& p);

    WeakDelegate<MapViewDelegate> m_delegate;
    Camera m_camera;
    std::optional<CoordinateRegion> m_pendingRegion;
    QVariantAnimation* m_animation = nullptr;
    bool m_animationAnimated = false;

    QList<AnnotationPtr> m_annotations;
    QHash<Annotation*, AnnotationView*> m_views;
    QHash<QString, QList<AnnotationView*>> m_reuse;
    AnnotationPtr m_selected;
    CalloutView* m_callout = nullptr;
    QList<QMetaObject::Connection> m_calloutConnections;

    bool m_showsUserLocation = false;
    std::shared_ptr<UserLocation> m_userLocation;
    LocationManager* m_locationManager = nullptr;

    bool m_scrollEnabled = true;
    bool m_zoomEnabled = true;
    bool m_rotateEnabled = false;

    // Gestures.
    bool m_pressed = false;
    bool m_panning = false;
    bool m_inGesture = false;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QTimer m_longPressTimer;
    bool m_longPressFired = false;

    // Rendering.
    bool m_renderScheduled = false;
    bool m_needsRender = true;
    bool m_rendering = false;
    QStringList m_drawnCities;
    double m_gridStep = 0.0;
};

} // namespace platform
