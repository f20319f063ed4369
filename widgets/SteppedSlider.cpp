/*
 * Holds the geometry and drawing shared by stepped sliders: where each step lies, which step a
 * position snaps to, and how a thumb travels there. Positions are worked out from the view's width
 * and the step list on each call, so labels, thumbs and snapping agree. Subclasses store their
 * steps, make and place their thumbs, and size the fill in fitFill.
 */
#include "widgets/SteppedSlider.h"

#include <QPainter>
#include <cmath>

#include "platform/interaction/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

const QColor kLabelGrey(0x80, 0x80, 0x80);
const quint32 kFillColor = 0x3A97FF;

Font labelFont() { return Font::boldSystemFont(12); }

} // namespace

SteppedSlider::SteppedSlider(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    setMultipleTouchEnabled(true);
    setBackgroundColor(Color::clearColor());
    m_backgroundView = new ImageView(QRectF(kInset, kTrackY, trackLength(), kTrackHeight));
    m_backgroundView->setBackgroundColor(Color::white(0.84, 1));
    m_backgroundView->setCornerRadius(2);
    m_backgroundView->setClipsToBounds(true);
    addSubview(m_backgroundView);
    // Starts with no width; fitFill gives it one when a thumb is placed.
    m_viewSlider = new ImageView(QRectF(0, 0, 0, kTrackHeight));
    m_viewSlider->setBackgroundColor(Color::colorWithHex(kFillColor));
    m_backgroundView->addSubview(m_viewSlider);
}

qreal SteppedSlider::trackLength() const { return qMax<qreal>(0, width() - 2 * kInset); }

qreal SteppedSlider::stepWidth() const
{
    const auto n = m_steps.size();
    // Five steps have four gaps: a slider 340 wide has a track of 300 and steps 75 apart. Fewer
    // than two steps have no gap, which also avoids dividing by zero.
    return n >= 2 ? trackLength() / qreal(n - 1) : 0;
}

qreal SteppedSlider::stepX(int index) const
{
    const auto n = m_steps.size();
    if (n < 2)
        return kInset;
    // An index outside the steps is held at the nearest end.
    index = qBound(0, index, int(n - 1));
    return kInset + index * trackLength() / qreal(n - 1);
}

int SteppedSlider::snapIndex(qreal centerX) const
{
    const auto n = m_steps.size();
    const qreal length = trackLength();
    if (n < 2 || length <= 0)
        return 0;
    // (p + s / 2) / length × (n − 1), computed so that a thumb exactly
    // half-way lands on the upper step without rounding error.
    const qreal p = centerX - kInset;
    // With five steps on a track of 300, a centre at 207.5 gives p = 187.5 and (750 + 150) / 300 =
    // 3, the upper step; at 207 it gives 2.99, so step 2.
    const qreal index = std::floor((p * qreal(n - 1) + length / 2) / length);
    return qBound(0, int(index), int(n - 1));
}

int SteppedSlider::indexOfStep(const QString& text) const
{
    // A value that is no step (or none yet) stands on the first step.
    return qMax(0, int(m_steps.indexOf(text)));
}

QString SteppedSlider::stepText(int index) const { return m_steps.value(index); }

QRectF SteppedSlider::labelRect(int index) const
{
    const QString text = m_steps.value(index);
    const QSizeF size = sizeOfText(text, labelFont(), QSizeF(kTextNoLimit, kTextNoLimit), LineBreakMode::Clip, 1);
    // Centred under the step: a text 30 wide at step x 95 starts at 80. With the default labelsTop
    // its top is 40 + 6 = 46.
    return QRectF(stepX(index) - size.width() / 2, labelsTop() + kLabelGap, size.width(), size.height());
}

qreal SteppedSlider::labelsTop() const { return kThumbSide; }

void SteppedSlider::storeSteps(const QStringList& steps)
{
    if (steps != m_steps)
        m_steps = steps;
    // Only a truncated copy: a step width of 42.86 is kept as 42. Positions come from stepX, so
    // the lost fraction never shifts a thumb.
    m_interval = int(stepWidth());
    setNeedsDisplay();
}

ImageView* SteppedSlider::makeThumb()
{
    auto* thumb = new ImageView(QRectF(0, 0, kThumbSide, kThumbSide));
    thumb->setUserInteractionEnabled(true);
    thumb->setImage(Image::named(QStringLiteral("slider_thumb.png")));
    thumb->setContentMode(ContentMode::Center);
    addSubview(thumb);
    return thumb;
}

void SteppedSlider::placeThumb(ImageView* thumb, int index, bool animated)
{
    if (!thumb)
        return;
    const qreal x = stepX(index);
    // Guarded pointers, because the slider or the thumb may be gone by the time the changes run.
    QPointer<SteppedSlider> self(this);
    QPointer<ImageView> moving(thumb);
    const auto changes = [self, moving, x] {
        if (!self || !moving)
            return;
        moving->setCenterX(x);
        // The fill is fitted in the same block as the move, so both change under the same
        // animation.
        self->fitFill();
    };
    // Without animation the thumb jumps, also out of a glide under way.
    platform::animate(animated ? 0.2 : 0, 0, AnimationCurve::EaseInOut, changes);
}

void SteppedSlider::drawRect(QPainter& painter, const QRectF&)
{
    for (int i = 0; i < m_steps.size(); ++i)
        drawText(painter, m_steps.at(i), labelFont(), kLabelGrey, labelRect(i), LineBreakMode::Clip,
                 TextAlignment::Left, 1);
}
