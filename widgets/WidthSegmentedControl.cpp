/*
 * Lays out, draws and hit-tests a row of titles whose segments differ in width.
 * updateSegmentsRects measures the titles into m_segmentWidths, and drawing, touch lookup and the
 * indicator's frame all work from that list; while it is empty, no title is drawn and the
 * indicator is hidden. Titles, insets or a height that are merely stored reach the widths and
 * bounds at its next run. A touch goes through indexFromCPosX to setSelectedIndex, which moves the
 * indicator and ends in notifySelection.
 */
#include "widgets/WidthSegmentedControl.h"

#include "platform/interaction/Animation.h"
#include "platform/ui/Text.h"

#include <QPointer>

using namespace platform;

namespace {
// The indicator takes no touches: it only shows the arrow.
class IndicatorLayer : public View {
public:
    using View::View;
    View* hitTest(const QPointF&) override { return nullptr; }
};
} // namespace

WidthSegmentedControl::WidthSegmentedControl(const QRectF& frame, QWidget* parent) : Control(frame, parent)
{
    commonInit();
}

WidthSegmentedControl::WidthSegmentedControl(const QStringList& sectionTitles, QWidget* parent)
    : Control(QRectF(), parent), m_sectionTitles(sectionTitles)
{
    commonInit();
}

void WidthSegmentedControl::commonInit()
{
    // Both constructors come through here. The titles are left alone, since the second constructor
    // has already set them.
    m_font = Font::helveticaLight(18);
    m_textColorNormal = Qt::black;
    m_textColorSelected = QColor(255, 0, 0);
    m_selectionIndicatorColor = QColor(52, 181, 229);
    m_selectionIndicatorMode = 0;
    m_selectedIndex = 0;
    m_height = 32;
    m_selectionIndicatorHeight = 6;
    m_segmentEdgeInset = EdgeInsets{0, 5, 0, 5};
    m_segmentWidth = 0;
    m_segmentWidths.clear();
    setBackgroundColor(Color::clearColor());
    m_selectedSegmentLayer = new IndicatorLayer;
    m_selectedSegmentLayer->setLayerContents(Image::named(QStringLiteral("groupSelectedArrow")));
    m_selectedSegmentLayer->setContentsGravity(ContentsGravity::ResizeAspect);
    addSubview(m_selectedSegmentLayer);
}

void WidthSegmentedControl::updateTitles(const QStringList& titles)
{
    m_sectionTitles = titles;
    updateSegmentsRects();
    setNeedsDisplay();
}

void WidthSegmentedControl::setFont(const Font& font)
{
    m_font = font;
    placeIndicator();
    setNeedsDisplay();
}

void WidthSegmentedControl::setSelectionIndicatorMode(int mode)
{
    m_selectionIndicatorMode = mode;
    placeIndicator();
}

void WidthSegmentedControl::setSelectionIndicatorHeight(qreal height)
{
    m_selectionIndicatorHeight = height;
    placeIndicator();
}

void WidthSegmentedControl::setTextColorNormal(const QColor& color)
{
    m_textColorNormal = color;
    setNeedsDisplay();
}

void WidthSegmentedControl::setTextColorSelected(const QColor& color)
{
    m_textColorSelected = color;
    setNeedsDisplay();
}

// An index out of range gives a default QSizeF, which is invalid and has width -1, not 0, so
// callers check the index first.
QSizeF WidthSegmentedControl::titleSize(int index) const
{
    if (!validIndex(index))
        return {};
    return sizeOfText(m_sectionTitles.at(index), m_font, QSizeF(kTextNoLimit, kTextNoLimit), LineBreakMode::Clip, 1);
}

// Titles 40 and 60 wide with side insets of 5 give widths 50 and 70, m_segmentWidth 70 and bounds
// 120 wide. The indicator is placed last because its frame is worked out from the new widths.
void WidthSegmentedControl::updateSegmentsRects()
{
    m_segmentWidth = 0;
    m_segmentWidths.clear();
    for (int i = 0; i < m_sectionTitles.size(); ++i) {
        const qreal w = titleSize(i).width() + m_segmentEdgeInset.left + m_segmentEdgeInset.right;
        m_segmentWidths << w;
        m_segmentWidth = qMax(m_segmentWidth, w);
    }
    setBounds(QRectF(0, 0, segmentTotalWidth(), m_height));
    placeIndicator();
}

qreal WidthSegmentedControl::segmentTotalWidth() const
{
    qreal total = 0;
    for (qreal w : m_segmentWidths)
        total += w;
    return total;
}

qreal WidthSegmentedControl::xPositionFromIndex(int index) const
{
    qreal x = 0;
    for (int i = 0; i < index && i < m_segmentWidths.size(); ++i)
        x += m_segmentWidths.at(i);
    return x;
}

int WidthSegmentedControl::indexFromCPosX(qreal x) const
{
    // A boundary belongs to the segment on its right; at or past the end is 0.
    for (int i = 0; i < m_segmentWidths.size(); ++i) {
        // With widths 50 and 70, x = 50 leaves 0 after the first step, which is not below zero,
        // then -70 after the second: index 1.
        x -= m_segmentWidths.at(i);
        if (x < 0)
            return i;
    }
    return 0;
}

QRectF WidthSegmentedControl::frameForSelectionIndicator() const
{
    const int s = m_selectedIndex;
    // Without a measured segment the indicator's present frame is returned, so a caller that
    // applies the result moves nothing.
    if (!validIndex(s) || s >= m_segmentWidths.size())
        return m_selectedSegmentLayer->frame();
    const QSizeF title = titleSize(s);
    const qreal xs = xPositionFromIndex(s);
    const qreal ws = m_segmentWidths.at(s);
    // For a 60 wide title in a 70 wide segment starting at 50, x is 50 + 35 - 30 = 55: centred
    // under the title, 7 points below it.
    if (m_selectionIndicatorMode == 0)
        return QRectF(xs + ws / 2 - title.width() / 2, title.height() + 7, title.width(), m_selectionIndicatorHeight);
    return QRectF(xs, 7, ws, m_selectionIndicatorHeight);
}

void WidthSegmentedControl::placeIndicator()
{
    if (validIndex(m_selectedIndex) && m_selectedIndex < m_segmentWidths.size())
        m_selectedSegmentLayer->setFrame(frameForSelectionIndicator());
    // The selected index may point at no title, or at one not measured yet; the indicator is then
    // hidden and its old frame kept.
    m_selectedSegmentLayer->setHidden(!validIndex(m_selectedIndex) || m_selectedIndex >= m_segmentWidths.size());
}

void WidthSegmentedControl::drawRect(QPainter& painter, const QRectF&)
{
    // Both counts are checked because setSectionTitles can change the titles while the widths are
    // still those of the old ones.
    for (int i = 0; i < m_sectionTitles.size() && i < m_segmentWidths.size(); ++i) {
        const QSizeF title = titleSize(i);
        const QColor color = i == m_selectedIndex ? m_textColorSelected : m_textColorNormal;
        drawText(painter, m_sectionTitles.at(i), m_font, color,
                 QRectF(xPositionFromIndex(i), 0, m_segmentWidths.at(i), title.height()), LineBreakMode::Clip,
                 TextAlignment::Center, 1);
    }
}

void WidthSegmentedControl::setSelectedIndex(int index, bool animated)
{
    // Stored at once and without a range check, so selectedIndex() already gives the new value
    // while the indicator is still gliding. An index out of range selects no title.
    m_selectedIndex = index;
    if (animated) {
        QPointer<WidthSegmentedControl> self(this);
        const bool valid = validIndex(index) && index < m_segmentWidths.size();
        const QRectF target = frameForSelectionIndicator();
        animate(0.15, [self, valid, target] {
            if (self && valid) {
                self->m_selectedSegmentLayer->setHidden(false);
                self->m_selectedSegmentLayer->setFrame(target);
            }
        });
        // The selection is told when its 0.15 s are over, also when the
        // indicator had nowhere to move.
        LayerAnimation timing;
        timing.property = LayerAnimation::Property::Opacity;
        // Equal ends change nothing on screen: this animation serves as a clock.
        timing.from = timing.to = m_selectedSegmentLayer->alpha();
        timing.duration = 0.15;
        // The index is captured, so with two quick selections each callback passes on its own
        // index, though m_selectedIndex already holds the later one.
        timing.onStop = [self, index](bool) {
            if (self)
                self->notifySelection(index);
        };
        // The counter gives each timing a key of its own, so two overlapping selections never
        // share one.
        Animations::addLayerAnimation(m_selectedSegmentLayer, QStringLiteral("selection-%1").arg(++m_selectionCount),
                                      timing);
    } else {
        // No motion: the indicator jumps (and stops any glide on its way).
        animate(0, [this] { placeIndicator(); });
        notifySelection(index);
    }
    setNeedsDisplay();
}

void WidthSegmentedControl::notifySelection(int index)
{
    // Only the control event depends on a superview; the block is called without one too.
    if (superview())
        sendActionsForControlEvents(ControlEventValueChanged);
    if (indexChangeBlock)
        indexChangeBlock(index);
}

void WidthSegmentedControl::willMoveToSuperview(View* newSuperview)
{
    Control::willMoveToSuperview(newSuperview);
    // Measured on entry, so titles, font and insets set beforehand all count. Removal passes null
    // and needs no layout.
    if (newSuperview)
        updateSegmentsRects();
}

void WidthSegmentedControl::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    if (touches.isEmpty())
        return;
    const QPointF at = touches.first()->locationInView(this);
    // indexFromCPosX answers 0 for a point past the end, so a touch outside must be dropped before
    // it could select the first segment.
    if (!bounds().contains(at))
        return;
    const int index = indexFromCPosX(at.x());
    // Touching the selected segment again moves nothing and notifies nobody.
    if (index != m_selectedIndex)
        setSelectedIndex(index, true);
}

// The selection is made when the touch begins. These empty overrides keep the base class's
// handlers from running for the rest of it.
void WidthSegmentedControl::touchesMoved(const TouchSet&, const TouchEvent&) {}
void WidthSegmentedControl::touchesEnded(const TouchSet&, const TouchEvent&) {}
void WidthSegmentedControl::touchesCancelled(const TouchSet&, const TouchEvent&) {}
