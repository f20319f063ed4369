#pragma once
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include "platform/media/Annotation.h"
#include "platform/media/AnnotationIndex.h"
#include "platform/media/AnnotationView.h"
#include "platform/media/MapBackdrop.h"
#include "platform/media/MapGeometry.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/View.h"

class QVariantAnimation;
class QWheelEvent;

namespace platform {

class MapView;
class LocationManager;
class PinchGestureRecognizer;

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
    // The callout is about to show over the view: a pan brings dozens of
    // views that never show one, so what only the callout shows (its
    // accessories' texts and pictures) is best filled in here.
    virtual void mapViewWillPresentCallout(MapView* map, AnnotationView* view) {}
    // A control among the callout's accessories was tapped (its tag tells which).
    virtual void mapViewAnnotationCalloutAccessoryTapped(MapView* map, AnnotationView* view, Control* control) {}
    virtual void mapViewDidUpdateUserLocation(MapView* map, const UserLocation& userLocation) {}
};

// Our own map: spherical Mercator over a plain land colour with a
// latitude/longitude grid and the names of the shipped city table; no tiles
// to fetch. A view like any other: what is laid over it, turns and fades
// with it and screenshots of it take it as it is. Its subviews, back to
// front: the annotation layer holding the annotation views, the callout,
// then whatever a screen adds (buttons, hints).
//
// Only the annotations near the visible region have views: a pan costs in
// proportion to the pins on screen, whatever the number on the map. Views
// leaving the region go to the reuse queue of their identifier; the
// stacking (further south in front, the member's dot above the pins) is
// set when a view is placed, and only a selection brings a view to the front.
class MapView : public View {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    explicit MapView(const QRectF& frame, QWidget* parent = nullptr);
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

    // Conversions between the points of a view (nullptr: this map) and coordinates.
    QPointF convertCoordinateToPoint(const Coordinate2D& coordinate, const View* toView = nullptr) const;
    Coordinate2D convertPointToCoordinate(const QPointF& point, const View* fromView = nullptr) const;
    QRectF convertRegionToRect(const CoordinateRegion& region, const View* toView = nullptr) const;
    CoordinateRegion convertRectToRegion(const QRectF& rect, const View* fromView = nullptr) const;
    // Where annotation views are shown, in the coordinates of their frames
    // (the annotation layer's, which pans with the map).
    QRectF annotationVisibleRect() const;

    // Annotations. The map reads an annotation's coordinate when it is added
    // (the member's own position whenever it changes); to move another one,
    // take it off and add it again.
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
    // The view holding the annotation views.
    View* annotationLayer() const { return m_layer; }

    // The member's own position, followed with a location manager while shown.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    std::shared_ptr<UserLocation> userLocation() const { return m_userLocation; }
    bool isUserLocationVisible() const;

    // What the last paint drew (for tests and screenshots).
    QStringList drawnCityNames() const { return m_backdrop.drawnCityNames(); }
    double gridStepDegrees() const { return m_backdrop.gridStep(); }
    // Whether the last paint showed map tiles (MapTiles) under the pins.
    bool drewMapTiles() const { return m_backdrop.drewMapTiles(); }
    static QColor landColor();

Q_SIGNALS:
    void regionChanged(bool animated);
    void renderingFinished(bool fullyRendered);
    // A press held still for half a second, at the given point (the map's).
    void longPressed(const QPointF& point);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    bool drawsOpaqueBounds() const override { return true; }
    void didMoveToWindow() override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    friend class AnnotationView;
    struct Camera {
        MapPoint center;
        double zoom = 1.0; // map points per view point
    };

    void init();
    void sizeChanged();
    QSizeF effectiveSize() const;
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
    // The finger is up or taken away: a pan it was making ends. True when one did.
    bool releasePress();
    void panBy(const QPointF& delta);

    void layoutAnnotations();
    void placeView(AnnotationView* view, const MapPoint& point);
    void stack(AnnotationView* view);
    AnnotationView* makeView(const AnnotationPtr& annotation);
    void recycle(AnnotationView* view);
    // Drops the views beyond the reuse limit, oldest first.
    void trimReuse();
    int reuseLimit() const;
    void dropPins(const QList<PinAnnotationView*>& pins);
    void presentCallout(AnnotationView* view);
    void placeCallout();
    void annotationViewTapped(AnnotationView* view);
    void removeFromMap(const QList<AnnotationPtr>& annotations);

    void setNeedsRender();
    void beginRender();
    void finishRender();

    WeakDelegate<MapViewDelegate> m_delegate;
    Camera m_camera;
    std::optional<CoordinateRegion> m_pendingRegion;
    QVariantAnimation* m_animation = nullptr;
    QSizeF m_size;

    View* m_layer = nullptr;
    CalloutView* m_callout = nullptr;
    MapBackdrop m_backdrop;

    QList<AnnotationPtr> m_annotations;
    // Every annotation on the map by its address; where it stands.
    QHash<Annotation*, AnnotationPtr> m_byAddress;
    AnnotationIndex m_index;
    // Added since their last view was made (their pins drop when shown).
    QHash<Annotation*, bool> m_fresh;
    QHash<Annotation*, AnnotationView*> m_views;
    QHash<QString, QList<AnnotationView*>> m_reuse;
    int m_mostShown = 0;
    AnnotationPtr m_selected;
    double m_laidZoom = 0;
    bool m_layingOut = false;
    bool m_layoutAgain = false;

    bool m_showsUserLocation = false;
    std::shared_ptr<UserLocation> m_userLocation;
    LocationManager* m_locationManager = nullptr;

    bool m_scrollEnabled = true;
    bool m_zoomEnabled = true;
    bool m_rotateEnabled = false;

    // Gestures.
    PinchGestureRecognizer* m_pinch = nullptr;
    double m_pinchScale = 1.0;
    bool m_pressed = false;
    bool m_panning = false;
    bool m_inGesture = false;
    QPointer<View> m_pressedView;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QTimer m_longPressTimer;
    bool m_longPressFired = false;

    // Rendering.
    bool m_renderScheduled = false;
    bool m_needsRender = true;
    bool m_rendering = false;
};

} // namespace platform
