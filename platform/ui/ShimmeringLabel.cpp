/*
 * Moves a tinted band over a label's text. While shimmering, a one-shot clock callback asks for a
 * repaint and books the next one about 33 ms later; the paint works out the band's place from the
 * time passed since the start, so late frames don't slow the band down. Stopping cancels the
 * pending callback and goes back to the plain label drawing.
 */
#include "platform/ui/ShimmeringLabel.h"

#include "platform/foundation/Clock.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace platform {

namespace {

// About thirty pictures a second are enough for a slow band.
constexpr qint64 kFrameUs = 33000;

} // namespace

ShimmeringLabel::ShimmeringLabel(const QRectF& frame, QWidget* parent) : Label(frame, parent) {}

ShimmeringLabel::~ShimmeringLabel() { stopShimmer(); }

void ShimmeringLabel::setShimmerTint(const QColor& tint)
{
    m_tint = tint;
    setNeedsDisplay();
}

void ShimmeringLabel::setGradientWidth(qreal fraction)
{
    // At least 0.01, so the gradient in drawRect() keeps some width.
    m_gradientWidth = qBound<qreal>(0.01, fraction, 1.0);
    setNeedsDisplay();
}

void ShimmeringLabel::setAnimationDuration(double seconds)
{
    // Zero or less falls back to 1.5, since bandCentre() divides by it.
    m_duration = seconds > 0 ? seconds : 1.5;
}

void ShimmeringLabel::startShimmer()
{
    // A second call neither restarts the band nor starts a second chain of callbacks.
    if (m_shimmering)
        return;
    m_shimmering = true;
    m_startUs = Clock::nowUs();
    scheduleFrame();
    setNeedsDisplay();
}

void ShimmeringLabel::stopShimmer()
{
    if (!m_shimmering)
        return;
    m_shimmering = false;
    Clock::cancel(m_frame);
    m_frame = 0;
    setNeedsDisplay();
}

void ShimmeringLabel::scheduleFrame()
{
    // Should the callback run once the label is gone, the QPointer reads null and the chain ends.
    QPointer<ShimmeringLabel> self = this;
    m_frame = Clock::callAt(Clock::nowUs() + kFrameUs, [self] {
        if (!self || !self->m_shimmering)
            return;
        self->setNeedsDisplay();
        self->scheduleFrame();
    });
}

std::optional<qreal> ShimmeringLabel::bandCentre() const
{
    if (!m_shimmering)
        return std::nullopt;
    const double elapsed = double(Clock::nowUs() - m_startUs) / 1e6;
    // With a width of 0.1 and a duration of 1.5, 0.75 s give phase 0.5 and centre -0.1 + 0.5 * 1.2
    // = 0.5.
    const double phase = std::fmod(elapsed / m_duration, 1.0);
    // From a band's width left of the text to a band's width right of it.
    return -m_gradientWidth + phase * (1 + 2 * m_gradientWidth);
}

void ShimmeringLabel::drawRect(QPainter& painter, const QRectF& rect)
{
    const std::optional<qreal> centre = bandCentre();
    if (!centre || text().isEmpty()) {
        Label::drawRect(painter, rect);
        return;
    }
    // The text on a layer of its own, then the band over its glyphs only.
    const QRectF b = bounds();
    // Device pixels per unit: a label 100 wide at scale 2 gets a layer of 200 pixels.
    const qreal scale = painter.worldTransform().map(QLineF(0, 0, 1, 0)).length()
                        * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    QImage layer((b.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-b.topLeft());
        Label::drawRect(p, b);
        const qreal half = b.width() * m_gradientWidth / 2;
        const qreal x = b.x() + b.width() * *centre;
        QLinearGradient band(QPointF(x - half, 0), QPointF(x + half, 0));
        QColor clear = m_tint;
        clear.setAlpha(0);
        band.setColorAt(0, clear);
        band.setColorAt(0.5, m_tint);
        band.setColorAt(1, clear);
        // Source-atop keeps the layer's alpha, so blank parts stay clear. Straight on the painter,
        // it would also tint what lies behind the text.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(b, band);
    }
    painter.drawImage(b, layer);
}

} // namespace platform
