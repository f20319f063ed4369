#pragma once
// The view layer: an iOS-style view tree on Qt Widgets.
//
// Every `platform::View` IS a QWidget, so views nest as widgets, own their
// subviews as QObject children and can host ordinary Qt widgets. What is on
// screen, though, is painted by this layer, not by Qt's per-widget painting:
// the topmost view of a tree (its "render root": a view whose parent widget
// is not a view) paints the whole tree in its paintEvent, view by view, so
// that alpha composes to children, corner radius and clipping hold for the
// subtree, and transforms (including a perspective turn) apply to the picture
// of a view and everything inside it. The QWidget geometry of a view follows
// its frame (untransformed) so that hosted Qt widgets and focus still work.
//
// Geometry is in floating-point points. `frame()` is in the superview's
// bounds coordinates; `bounds()` is the view's own coordinate system (its
// origin is the scroll offset of a scroll view); `center()` and `transform()`
// (about the centre) complete it as on iOS. The `x()`, `y()`, `width()`,
// `height()` accessors deliberately hide QWidget's integer ones.
//
// How a subclass...
// - draws: override `drawRect(painter, rect)`; the painter is in bounds
//   coordinates, already clipped and faded as needed; call `setNeedsDisplay()`
//   when what it draws changes. Background, border, shadow and subviews are
//   drawn by the base.
// - lays out: override `layoutSubviews()` and set subview frames there; call
//   `setNeedsLayout()` when it must run again (a size change does that). It
//   runs from the event loop before the next paint, or at once through
//   `layoutIfNeeded()`. Override `sizeThatFits()`
//   for `sizeToFit()`.
// - receives touches: override `touchesBegan/Moved/Ended/Cancelled`. Touches
//   come from Qt mouse (and touch) events, are hit-tested with `hitTest()`
//   from the render root, and go to the hit view; the base implementations
//   pass them to the superview, like the platform's responder chain. A
//   `TouchObserver` (gestures, the touch marker) sees every touch first and
//   may take a touch away from its view with `Touch::cancelDelivery()`.
// - learns about windows: `willMoveToWindow()` / `didMoveToWindow()` run when
//   the view enters or leaves a shown top-level window (`isInWindow()`).
//
// Ownership: a superview owns its subviews (QObject children).
// `removeFromSuperview()` only detaches; whoever keeps the view owns it then
// (call `deleteLater()` on a view you drop).

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/PixelCache.h"

namespace platform {

class View;
class SubviewsPicture;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where a layer picture sits in its view (the layer's contents gravity).
enum class ContentsGravity {
    Resize,
    ResizeAspect,
    ResizeAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The rectangle a picture of `content` size takes in `box` for a mode.
QRectF contentRect(ContentMode mode, const QSizeF& content, const QRectF& box);
QRectF contentRect(ContentsGravity gravity, const QSizeF& content, const QRectF& box);

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

// A y-axis turn by `degrees` seen from `eyeDistance` points (the platform's
// m34 = -1 / eyeDistance), about the view's centre like every view transform.
QTransform perspectiveTurnY(qreal degrees, qreal eyeDistance = 500.0);

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse) from touch-down to lift.
class Touch {
public:
    // Location in `view`'s bounds coordinates; nullptr gives the render
    // root's coordinates (the window's).
    QPointF locationInView(const View* view) const;
    QPointF previousLocationInView(const View* view) const;
    View* view() const { return m_view.data(); }
    View* root() const { return m_root.data(); }
    int tapCount() const { return m_tapCount; }
    TouchPhase phase() const { return m_phase; }
    double timestamp() const { return m_timestamp; }
    quint64 identifier() const { return m_id; }
    // Stops delivering this touch to its view: the view gets
    // touchesCancelled once, and nothing after that.
    void cancelDelivery();
    bool deliveryCancelled() const { return m_deliveryCancelled; }

private:
    friend class TouchRouter;
    QPointer<View> m_view;
    QPointer<View> m_root;
    QPointF m_location;  // in the root's bounds coordinates
    QPointF m_previous;
    int m_tapCount = 1;
    TouchPhase m_phase = TouchPhase::Began;
    double m_timestamp = 0;
    quint64 m_id = 0;
    bool m_deliveryCancelled = false;
    bool m_cancelSent = false;
};

using TouchSet = QList<Touch*>;

struct TouchEvent {
    TouchSet allTouches;
    double timestamp = 0;
};

// Sees every touch before the views do (gesture recognizers, touch marker).
class TouchObserver {
public:
    virtual ~TouchObserver();
    virtual void touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent& event) = 0;
};

class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    explicit View(const QRectF& frame, QWidget* parent = nullptr);
    ~View() override;

    // --- Geometry (points) ---------------------------------------------
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds);
    QPointF center() const { return m_center; }
    void setCenter(const QPointF& center);
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);

    // Frame accessors used by every hand-made layout.
    qreal x() const { return frame().x(); }
    qreal y() const { return frame().y(); }
    qreal originX() const { return x(); }
    qreal originY() const { return y(); }
    qreal width() const { return frame().width(); }
    qreal height() const { return frame().height(); }
    QPointF origin() const { return frame().topLeft(); }
    QSizeF size() const { return frame().size(); }
    qreal centerX() const { return m_center.x(); }
    qreal centerY() const { return m_center.y(); }
    QRectF boundsKeepOrigin() const { return m_bounds; }
    void setX(qreal x);
    void setY(qreal y);
    void setOriginX(qreal x) { setX(x); }
    void setOriginY(qreal y) { setY(y); }
    void setWidth(qreal w);
    void setHeight(qreal h);
    void setOrigin(const QPointF& origin);
    void setSize(const QSizeF& size);
    void setCenterX(qreal x);
    void setCenterY(qreal y);
    void setBoundsKeepOrigin(const QRectF& rect);

    // --- Appearance ------------------------------------------------------
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    void setVisible(bool visible) override;
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QSizeF& offset);
    qreal shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(qreal opacity);
    qreal shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(qreal radius);
    std::optional<QPainterPath> shadowPath() const { return m_shadowPath; }
    void setShadowPath(const std::optional<QPainterPath>& path);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // The layer picture: drawn over the background, placed by its gravity.
    Image layerContents() const;
    void setLayerContents(const Image& image);
    ContentsGravity contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(ContentsGravity gravity);
    // Asks for a repaint of what `drawRect` draws.
    void setNeedsDisplay();
    // Keeps the picture of this view and its subtree (on whole device
    // pixels, without the view's own alpha) and blits it while nothing in the
    // subtree changes; any change below draws it again. For rows and rounded
    // views painted again and again as they are. Shadows of subviews must lie
    // inside the subtree.
    bool shouldRasterize() const { return m_raster != nullptr; }
    void setShouldRasterize(bool on);
    // Keeps the picture of the subviews (not the view's own drawing) over
    // the bounds and `margin` around them, and on each paint draws again
    // only where a subview came, went, moved or changed; a move of the
    // bounds scrolls the picture. For a layer of many still views panned as
    // one (a map's pins): nothing of the subviews shows past the margin.
    void setKeepsSubviewsPicture(bool on, qreal margin = 0);
    bool keepsSubviewsPicture() const { return m_subviewsPicture != nullptr; }

    // --- Identity, interaction -------------------------------------------
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled);
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }
    bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }

    // --- Hierarchy -------------------------------------------------------
    View* superview() const;
    const QList<View*>& subviews() const { return m_subviews; }
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void exchangeSubviews(int index1, int index2);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    // The topmost view of this tree (the one that paints it).
    View* renderRoot() const;

    // --- Layout ------------------------------------------------------------
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    // Start-up: until the first frame is shown, the display pass leaves a
    // clipping view hidden under an opaque later sibling for the turn after
    // it (the client sets this; off by default).
    static void setLayoutCoveredViewsAfterFirstFrame(bool on);
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    virtual void sizeToFit();
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }

    // --- Window ----------------------------------------------------------
    // In a shown top-level window (hidden views in it count as in it).
    bool isInWindow() const { return m_inWindow; }

    // --- Hit testing and conversion ----------------------------------------
    // `point` in this view's bounds coordinates.
    virtual View* hitTest(const QPointF& point);
    virtual bool pointInside(const QPointF& point) const;
    // nullptr as the other view means the render root's coordinates.
    QPointF convertPointToView(const QPointF& point, const View* view) const;
    QPointF convertPointFromView(const QPointF& point, const View* view) const;
    QRectF convertRectToView(const QRectF& rect, const View* view) const;
    QRectF convertRectFromView(const QRectF& rect, const View* view) const;

    // --- Rendering ---------------------------------------------------------
    // Paints this view and its subtree as it appears in its superview, with
    // the painter in the superview's bounds coordinates.
    void renderInSuperview(QPainter& painter);
    // A picture of the view (its bounds, without its own transform, alpha or
    // position) at `scale` pixels a point; used for snapshots.
    QImage renderImage(qreal scale = 1.0);
    // The same as a picture (snapshots for transitions and tests).
    Image snapshotImage(qreal scale = kMainScreenScale);
    // The view's picture at scale 1.
    Image fullViewImage() { return snapshotImage(1.0); }

    // --- Hosted Qt widgets --------------------------------------------------
    // A plain Qt widget placed in a view (a web page, a video, a map) is
    // drawn by Qt after the tree. It lies in the view order just above its
    // view's own drawing and below that view's subviews; whatever lies above
    // it there (those subviews, later branches, the window's overlays) is
    // drawn again over it by a layer of the render root, and takes the
    // touches where it lies. A widget whose picture its view draws itself (a
    // text editor) is marked so and needs no layer.
    static void setHostedWidgetDrawnByView(QWidget* widget);
    static bool isHostedWidgetDrawnByView(const QWidget* widget);
    // Paints, in the render root's widget coordinates, what lies above the
    // widgets hosted by `host`, a view of this root's tree.
    void paintAboveHostedWidgets(QPainter& painter, View* host);

    // --- Touches -----------------------------------------------------------
    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);
    static void addTouchObserver(TouchObserver* observer);
    static void removeTouchObserver(TouchObserver* observer);

Q_SIGNALS:
    // Emitted after the frame (or bounds or centre) changed.
    void frameChanged();

protected:
    // Custom drawing in bounds coordinates; the base draws nothing.
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    virtual void layoutSubviews();
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(bool entering);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);
    // True when what `drawRect` draws fills the bounds with opaque pixels
    // (a photo): painting, a view wholly under it is then skipped.
    virtual bool drawsOpaqueBounds() const { return false; }
    // What `drawRect` draws, already cut to the rounded corners (`cut`, null
    // for nothing), and where it goes (`target`, in bounds coordinates): a
    // view with rounded clipping and nothing above its own contents is then
    // drawn without a masked layer. False when the view cannot tell.
    virtual bool roundedContents(const QPainter& painter, QImage* cut, QRectF* target) { return false; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TouchRouter;
    friend class HostedLayer;
    // What a change touched: the view's own picture, or only where it sits
    // in its superview (a move, a fade), or nothing at all.
    enum class Change { Content, Placement, None };
    void attach(View* view, int index);
    void detachFromSuperviewList();
    void geometryChanged(const QSizeF& oldSize, Change change = Change::Content);
    void syncWidgetGeometry();
    void syncWidgetStacking();
    void autoresize(const QSizeF& oldSize, const QSizeF& newSize);
    void updateWindowMembership(bool willOnly = false);
    void layoutTreeIfNeeded();
    void layoutSelfIfNeeded();
    void layoutShownIfNeeded();
    bool stillSubview(const QList<View*>& copy, qsizetype i) const;
    void markSubtreeNeedsLayout();
    void updateSubtreeNeedsLayout();
    void paintContents(QPainter& painter, bool ontoClear = false);
    void paintSubviews(QPainter& painter, qsizetype from);
    void paintBorder(QPainter& painter);
    void paintAbove(QPainter& painter, const QList<View*>& chain, qsizetype level);
    void updateMouseTransparency();
    void paintSubtree(QPainter& painter, bool ontoClear = false);
    bool paintRoundedWithoutLayer(QPainter& painter, bool ontoClear);
    void paintBackground(QPainter& painter, bool ontoClear = false);
    QList<QRectF> opaqueSubviewCovers(const QTransform& world, bool drawnCovers = false) const;
    bool isCoveredByLaterSibling(qsizetype index, const QList<QRectF>& covers) const;
    void paintShadow(QPainter& painter);
    bool needsOffscreen() const;
    QRectF subtreeRect() const;
    QRectF paintedRect() const;
    QTransform toSuperviewTransform() const;
    void repaintTree(Change change = Change::Content);

    QRectF m_bounds;
    QPointF m_center;
    QTransform m_transform;
    qreal m_alpha = 1.0;
    bool m_hidden = false;
    Color m_backgroundColor;
    bool m_clipsToBounds = false;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    QColor m_shadowColor = Qt::black;
    QSizeF m_shadowOffset{0, -3};
    qreal m_shadowOpacity = 0;
    qreal m_shadowRadius = 3;
    std::optional<QPainterPath> m_shadowPath;
    // The last blurred outline shadow, reused while shape, radius and colour stay.
    QImage m_shadowCache;
    QPainterPath m_shadowCacheShape;
    qreal m_shadowCacheRadius = 0;
    QColor m_shadowCacheColor;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    Image m_layerContents;  // null: none
    std::unique_ptr<PixelCache> m_raster;  // kept picture; null: painted each time
    friend class SubviewsPicture;
    std::unique_ptr<SubviewsPicture> m_subviewsPicture;  // null: subviews painted each time
    // Counts the changes in this subtree, for a kept picture to tell which
    // of its subviews to draw again.
    quint64 m_treeChanges = 0;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    int m_tag = 0;
    bool m_userInteraction = true;
    bool m_exclusiveTouch = false;
    bool m_multipleTouch = false;
    QList<View*> m_subviews;
    // How far past its frame a subview's glyphs and edges may reach: a
    // subview this near the painted area is painted.
    static constexpr qreal kPaintReach = 16;
    // The view whose subviews list this one; it is the superview while it
    // is also the parent widget.
    View* m_superview = nullptr;
    bool m_needsLayout = true;
    // This view or one below it may need layout: a pass skips the subtrees
    // that do not (a map pans hundreds of still pins every frame).
    bool m_subtreeNeedsLayout = true;
    bool m_layoutPosted = false;
    bool m_inLayout = false;
    unsigned m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_inWindow = false;
    bool m_syncingGeometry = false;
    bool m_reparenting = false;
    // On a render root whose tree hosts Qt widgets: the layer over them.
    QPointer<QWidget> m_hostedLayer;
};

} // namespace platform
