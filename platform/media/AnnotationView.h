#pragma once
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "platform/media/Annotation.h"

class QLabel;
class QPropertyAnimation;

namespace platform {

class MapView;

// The view of one annotation: a picture (or its own drawing) whose centre,
// moved by centerOffset, stands on the annotation's coordinate.
class AnnotationView : public QWidget {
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

    // Sets the picture; the view takes the picture's size.
    void setImage(const QPixmap& image);
    QPixmap image() const { return m_image; }
    void setCenterOffset(const QPointF& offset) { m_centerOffset = offset; }
    QPointF centerOffset() const { return m_centerOffset; }
    void setCalloutOffset(const QPointF& offset) { m_calloutOffset = offset; }
    QPointF calloutOffset() const { return m_calloutOffset; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    bool canShowCallout() const { return m_canShowCallout; }
    // Accessory views of the callout; the annotation view owns them (and
    // deletes the ones they replace).
    void setLeftCalloutAccessoryView(QWidget* view);
    QWidget* leftCalloutAccessoryView() const { return m_left; }
    void setRightCalloutAccessoryView(QWidget* view);
    QWidget* rightCalloutAccessoryView() const { return m_right; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

    MapView* mapView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:

    AnnotationPtr m_annotation;
    QString m_reuseIdentifier;
    QPixmap m_image;
    QPointF m_centerOffset;
    QPointF m_calloutOffset;
    bool m_canShowCallout = false;
    bool m_selected = false;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QPoint m_pressPos;
    bool m_pressed = false;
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
    // Runs the drop to the given top-left position (the map calls it when it adds the view).
    void dropTo(const QPoint& finalTopLeft);
    bool isDropping() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PinColor m_color = PinColor::Red;
    bool m_animatesDrop = false;
    QPointer<QPropertyAnimation> m_drop;
};

// The blue dot of the member's own position.
class UserLocationView : public AnnotationView {
    Q_OBJECT
public:
    explicit UserLocationView(AnnotationPtr annotation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The bubble over a selected annotation view: title, subtitle and the view's
// left and right accessories.
class CalloutView : public QWidget {
    Q_OBJECT
public:
    explicit CalloutView(QWidget* parent = nullptr);
    void present(AnnotationView* view);
    // Gives the accessories back to their annotation view.
    void dismiss();
    AnnotationView* annotationView() const { return m_view; }
    QString titleText() const;
    QString subtitleText() const;
    static constexpr int kArrowHeight = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<AnnotationView> m_view;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
};

} // namespace platform
