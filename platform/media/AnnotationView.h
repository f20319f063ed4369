#pragma once
#include <QPointF>
#include <QPointer>
#include <functional>

#include "platform/media/Annotation.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

class MapView;
class Label;

// The view of one annotation: a picture (or its own drawing, or subviews)
// whose centre, moved by centerOffset, stands on the annotation's
// coordinate. Its frame is in the coordinates of the map's annotation layer
// (see MapView::annotationVisibleRect). Touches on it go to the map, which
// selects it on a tap and pans on a drag.
class AnnotationView : public View {
    Q_OBJECT
public:
    explicit AnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier = QString(),
                            QWidget* parent = nullptr);
    ~AnnotationView() override;

    AnnotationPtr annotation() const { return m_annotation; }
    void setAnnotation(AnnotationPtr annotation) { m_annotation = std::move(annotation); }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Called before the view is handed out again from the reuse queue.
    virtual void prepareForReuse();

    // Sets the picture; the view takes the picture's size (keeping its centre).
    void setImage(const Image& image);
    Image image() const { return m_image; }
    void setCenterOffset(const QPointF& offset) { m_centerOffset = offset; }
    QPointF centerOffset() const { return m_centerOffset; }
    void setCalloutOffset(const QPointF& offset) { m_calloutOffset = offset; }
    QPointF calloutOffset() const { return m_calloutOffset; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    bool canShowCallout() const { return m_canShowCallout; }
    // Accessory views of the callout; the annotation view owns them (and
    // deletes the ones they replace). A tap on an accessory that is a
    // control is told to the map's delegate.
    void setLeftCalloutAccessoryView(View* view);
    View* leftCalloutAccessoryView() const { return m_left; }
    void setRightCalloutAccessoryView(View* view);
    View* rightCalloutAccessoryView() const { return m_right; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

    MapView* mapView() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    friend class MapView;
    void setAccessory(QPointer<View>& slot, View* view);

    AnnotationPtr m_annotation;
    QString m_reuseIdentifier;
    Image m_image;
    QPointF m_centerOffset;
    QPointF m_calloutOffset;
    bool m_canShowCallout = false;
    bool m_selected = false;
    QPointer<View> m_left;
    QPointer<View> m_right;
    // Where the map stacks it: further south in front.
    double m_stackKey = 0;
};

// The standard pin, drawn in code, with an optional drop from the top of the map.
class PinAnnotationView : public AnnotationView {
    Q_OBJECT
public:
    enum class PinColor { Red, Green, Purple };
    explicit PinAnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier = QString(),
                               QWidget* parent = nullptr);
    void setPinColor(PinColor color);
    PinColor pinColor() const { return m_color; }
    void setAnimatesDrop(bool animates) { m_animatesDrop = animates; }
    bool animatesDrop() const { return m_animatesDrop; }
    bool isDropping() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    PinColor m_color = PinColor::Red;
    bool m_animatesDrop = false;
};

// The blue dot of the member's own position.
class UserLocationView : public AnnotationView {
    Q_OBJECT
public:
    explicit UserLocationView(AnnotationPtr annotation, QWidget* parent = nullptr);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
};

// The bubble over a selected annotation view: the view's left accessory,
// title and subtitle, and its right accessory, over an arrow pointing down
// at the view. The accessories are lent to it while it shows.
class CalloutView : public View {
    Q_OBJECT
public:
    explicit CalloutView(QWidget* parent = nullptr);
    ~CalloutView() override;
    void present(AnnotationView* view);
    // Gives the accessories back to their annotation view.
    void dismiss();
    AnnotationView* annotationView() const { return m_view; }
    QString titleText() const;
    QString subtitleText() const;
    static constexpr qreal kArrowHeight = 10;

    // A control among the accessories was tapped.
    std::function<void(AnnotationView* view, Control* control)> onAccessoryTapped;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;
    // The bubble takes its touches: a tap on it neither reaches the map nor
    // closes it.
    void touchesBegan(const TouchSet&, const TouchEvent&) override {}
    void touchesMoved(const TouchSet&, const TouchEvent&) override {}
    void touchesEnded(const TouchSet&, const TouchEvent&) override {}
    void touchesCancelled(const TouchSet&, const TouchEvent&) override {}

private:
    void lend(View* accessory);
    void giveBack(QPointer<View>& slot);
    QSizeF measure() const;

    QPointer<AnnotationView> m_view;
    Label* m_title = nullptr;
    Label* m_subtitle = nullptr;
    QPointer<View> m_left;
    QPointer<View> m_right;
};

} // namespace platform
