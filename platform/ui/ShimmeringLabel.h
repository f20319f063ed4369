#pragma once
#include "platform/ui/Label.h"

namespace platform {

// A label whose text a band of light crosses again and again, left to right:
// the band, `gradientWidth` of the label's width wide, tints the glyphs with
// `shimmerTint` and takes `animationDuration` seconds for one crossing. Time
// is the platform clock's, so a manual clock steps it.
class ShimmeringLabel : public Label {
    Q_OBJECT
public:
    explicit ShimmeringLabel(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~ShimmeringLabel() override;

    QColor shimmerTint() const { return m_tint; }
    void setShimmerTint(const QColor& tint);
    qreal gradientWidth() const { return m_gradientWidth; }
    void setGradientWidth(qreal fraction);
    double animationDuration() const { return m_duration; }
    void setAnimationDuration(double seconds);

    void startShimmer();
    void stopShimmer();
    bool isShimmering() const { return m_shimmering; }
    // Where the band's centre is, as a fraction of the width (it starts and
    // ends outside the text); nothing while not shimmering.
    std::optional<qreal> bandCentre() const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void scheduleFrame();

    QColor m_tint = Qt::white;
    qreal m_gradientWidth = 0.1;
    double m_duration = 1.5;
    bool m_shimmering = false;
    qint64 m_startUs = 0;
    quint64 m_frame = 0;
};

} // namespace platform
