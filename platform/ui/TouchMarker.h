#pragma once
// The touch marker: a picture laid under every touch while touches are
// shown (the application shows them always).

#include "platform/ui/ImageView.h"

namespace platform {

class TouchMarkerView : public ImageView {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 70, kHeight = 100;
    // Centred on the point; the hue is not used.
    TouchMarkerView(const QPointF& point, qreal hue, const Image& image, QWidget* parent = nullptr);
    explicit TouchMarkerView(const Image& image, QWidget* parent = nullptr);
    void moveTo(const QPointF& point);
};

// Watches every touch and keeps a marker under each one on the touched
// window's root view.
class TouchMarkers : public QObject, public TouchObserver {
    Q_OBJECT
public:
    explicit TouchMarkers(QObject* parent = nullptr);
    ~TouchMarkers() override;
    // Shared instance used by the application.
    static TouchMarkers& shared();

    void setImage(const Image& image) { m_image = image; }
    Image image() const { return m_image; }
    // Off: no markers (they appear only while mirroring, which this
    // desktop stand-in never does).
    void setAlwaysShow(bool always);
    bool alwaysShow() const { return m_always; }
    // Markers on screen now.
    QList<TouchMarkerView*> markers() const;

    void touchEvent(TouchPhase phase, const TouchSet& touches, const TouchEvent& event) override;

private:
    Image m_image;
    bool m_always = false;
    QHash<quint64, QPointer<TouchMarkerView>> m_markers;
};

} // namespace platform
