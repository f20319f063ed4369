/*
 * Lays out three kinds of segmented control, taps them and reads back frames, indices and reports.
 * The width tests start from tenAndForty(), whose segments are 26 and 56 points wide, so expected
 * positions can be worked out by hand. Recorder collects what the delegates are told. Where a
 * report comes after an animation, the test first takes over the animation clock and then advances
 * it before reading the result.
 */
#include "tests/widgets_controls/ControlsTestSupport.h"
#include "platform/ui/Text.h"
#include "widgets/ScrollSegmentedControl.h"
#include "widgets/SegControl.h"
#include "widgets/WidthSegmentedControl.h"

using namespace platform;

namespace {

// CJK characters are one em wide: in a 10-point font these titles measure 10
// and 40 points.
const QString kShort = QStringLiteral("一");
const QString kLong = QStringLiteral("一二三四");

// Sets the font and the insets, then passes the titles again so that the measured widths include
// both: 10 + 8 + 8 = 26 and 40 + 8 + 8 = 56. The caller owns the control until it adds it to a
// window.
WidthSegmentedControl* tenAndForty()
{
    auto* c = new WidthSegmentedControl(QStringList{kShort, kLong});
    c->setFont(Font::systemFont(10));
    c->setSegmentEdgeInset(EdgeInsets{0, 8, 0, 8});
    c->updateTitles(QStringList{kShort, kLong});
    return c;
}

// One recorder serves both delegate interfaces. The lists keep order and repeats, so a report that
// came twice can be told from one that came once.
struct Recorder : ScrollSegmentedControlDelegate, SegControlDelegate {
    QList<unsigned> strip;
    QList<SegControl*> seg;
    void scrollSegmentedControlDidSelectIndex(unsigned index) override { strip << index; }
    void changeSegmentValue(SegControl* control) override { seg << control; }
};

} // namespace

class SegmentedControlTest : public ControlsWindowTest {};

TEST_F(SegmentedControlTest, WidthsAndHitTests)
{
    // The numbers below rest on these two measurements, so a font that measures differently ends
    // the test here.
    ASSERT_EQ(sizeOfText(kShort, Font::systemFont(10), QSizeF(kTextNoLimit, kTextNoLimit)).width(), 10);
    ASSERT_EQ(sizeOfText(kLong, Font::systemFont(10), QSizeF(kTextNoLimit, kTextNoLimit)).width(), 40);
    std::unique_ptr<WidthSegmentedControl> c(tenAndForty());
    EXPECT_EQ(c->segmentWidths(), (QList<qreal>{26, 56}));
    // The single width is that of the widest segment. The total is the sum, 26 + 56 = 82, and also
    // the width of the bounds.
    EXPECT_EQ(c->segmentWidth(), 56);
    EXPECT_EQ(c->segmentTotalWidth(), 82);
    EXPECT_EQ(c->bounds(), QRectF(0, 0, 82, 32));
    EXPECT_EQ(c->xPositionFromIndex(-1), 0);
    EXPECT_EQ(c->xPositionFromIndex(1), 26);
    // A segment owns its left edge but not its right one: 25.9 belongs to segment 0 and 26 to
    // segment 1. From the total width of 82 on, the answer falls back to 0, not to the last
    // segment.
    const struct {
        qreal x;
        int index;
    } table[] = {{0, 0}, {25.9, 0}, {26, 1}, {81.9, 1}, {82, 0}, {400, 0}};
    for (const auto& row : table)
        EXPECT_EQ(c->indexFromCPosX(row.x), row.index) << "x " << row.x;
    // With no titles there is no segment to find, and the answer is still 0.
    EXPECT_EQ(WidthSegmentedControl(QStringList{}).indexFromCPosX(10), 0);
}

TEST_F(SegmentedControlTest, TouchesSelectBySegment)
{
    Animations::setManualClock(true);
    WidthSegmentedControl* c = tenAndForty();
    m_window->addSubview(c);
    c->setOrigin(QPointF(0, 100));
    int changes = 0;
    c->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    // The point is in the control's own coordinates, so its origin at y 100 plays no part.
    tap(c, QPointF(26, 10));
    EXPECT_EQ(c->selectedIndex(), 1);
    // The index changes with the touch, but the report is counted after 0.2 seconds, when the move
    // has ended.
    Animations::advance(0.2);
    EXPECT_EQ(changes, 1);
    tap(c, QPointF(25.9, 10));
    EXPECT_EQ(c->selectedIndex(), 0);
    // A touch on the selected segment changes nothing.
    tap(c, QPointF(5, 10));
    // Two taps came since the last advance, so a total of 2 means that one of them was reported.
    Animations::advance(0.2);
    EXPECT_EQ(changes, 2);
}

TEST_F(SegmentedControlTest, IndicatorFramesInBothModes)
{
    std::unique_ptr<WidthSegmentedControl> c(tenAndForty());
    const qreal th = sizeOfText(kLong, Font::systemFont(10), QSizeF(kTextNoLimit, kTextNoLimit)).height();
    // Segment 1 runs from 26 to 82 with its middle at 54, so the 40-point text puts the indicator
    // at x 34.
    c->setSelectedIndex(1);
    // Mode 0: as wide as the text, centred in the segment, 7 below the text.
    EXPECT_EQ(c->frameForSelectionIndicator(), QRectF(26 + 28 - 20, th + 7, 40, 6));
    EXPECT_EQ(c->selectedSegmentLayer()->frame(), c->frameForSelectionIndicator());
    c->setSelectionIndicatorMode(1);
    // Mode 1 takes the whole segment, 56 wide from x 26, and a top of 7 that does not depend on
    // the text height.
    EXPECT_EQ(c->frameForSelectionIndicator(), QRectF(26, 7, 56, 6));
    c->setSelectedIndex(0);
    EXPECT_EQ(c->selectedSegmentLayer()->frame(), QRectF(0, 7, 26, 6));
    // An index beyond the titles leaves the indicator where it was.
    c->setSelectedIndex(5);
    EXPECT_EQ(c->frameForSelectionIndicator(), QRectF(0, 7, 26, 6));
    // The layer is hidden, not emptied: it still has its contents.
    EXPECT_TRUE(c->selectedSegmentLayer()->isHidden());
    EXPECT_FALSE(c->selectedSegmentLayer()->layerContents().isNull());
}

TEST_F(SegmentedControlTest, AnimatedSelectionTellsAfterItsQuarterOfASecond)
{
    Animations::setManualClock(true);
    WidthSegmentedControl* c = tenAndForty();
    m_window->addSubview(c);
    QStringList events;
    c->addAction(ControlEventValueChanged, [&](Control*) { events << QStringLiteral("changed"); });
    c->indexChangeBlock = [&](int index) { events << QStringLiteral("block %1").arg(index); };
    c->setSelectedIndex(1, true);
    EXPECT_EQ(c->selectedIndex(), 1);
    // At 0.1 seconds the move is still under way: nothing has been told and the layer is short of
    // its target. At 0.16 it is over, and the action has fired before the block.
    Animations::advance(0.1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_NE(c->selectedSegmentLayer()->frame(), c->frameForSelectionIndicator());
    Animations::advance(0.06);
    EXPECT_EQ(events, (QStringList{QStringLiteral("changed"), QStringLiteral("block 1")}));
    EXPECT_EQ(c->selectedSegmentLayer()->frame(), c->frameForSelectionIndicator());
    // Without animation it tells at once.
    events.clear();
    c->setSelectedIndex(0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("changed"), QStringLiteral("block 0")}));
}

TEST_F(SegmentedControlTest, NoValueChangedWithoutASuperview)
{
    std::unique_ptr<WidthSegmentedControl> c(tenAndForty());
    int changes = 0;
    QList<int> blocks;
    c->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    c->indexChangeBlock = [&](int index) { blocks << index; };
    // Outside a view the control skips the value-changed action but still calls the block, so
    // whoever must hear from a detached control needs the block.
    c->setSelectedIndex(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(blocks, QList<int>{1});
}

TEST_F(SegmentedControlTest, StripCentresAShortRowAndScrollsALongOne)
{
    ScrollSegmentedControl shortRow(QRectF(0, 0, 320, 42), {QStringLiteral("推荐"), QStringLiteral("附近"), QStringLiteral("同城")});
    EXPECT_EQ(shortRow.segmentCount(), 3u);
    WidthSegmentedControl* wsc = shortRow.wsc();
    EXPECT_LT(wsc->width(), 320);
    EXPECT_DOUBLE_EQ(wsc->centerX(), 160);
    EXPECT_EQ(wsc->y(), 8);
    EXPECT_EQ(shortRow.scrollView()->contentSize(), QSizeF(wsc->width(), 40));
    EXPECT_EQ(shortRow.scrollView()->contentOffset(), QPointF(0, 0));

    QStringList many;
    for (int i = 0; i < 10; ++i)
        many << QStringLiteral("分类%1").arg(i);
    // The new titles go into the same inner control, so the wsc pointer taken above is still the
    // one to look at.
    shortRow.updateTitles(many);
    EXPECT_EQ(shortRow.segmentCount(), 10u);
    EXPECT_GT(wsc->width(), 320);
    // A row wider than the strip starts at x 0 instead of being centred, which would put its first
    // titles left of the scrollable content.
    EXPECT_EQ(wsc->origin(), QPointF(0, 8));
    EXPECT_EQ(shortRow.scrollView()->contentSize().width(), wsc->segmentTotalWidth());
    // Selecting the last title does not scroll to it.
    shortRow.setSelectedIndex(9);
    EXPECT_EQ(shortRow.scrollView()->contentOffset(), QPointF(0, 0));
}

TEST_F(SegmentedControlTest, StripTellsItsDelegateLaterEvenForTheCurrentIndex)
{
    Animations::setManualClock(true);
    auto* strip = new ScrollSegmentedControl(QRectF(0, 100, 320, 42),
                                             {QStringLiteral("推荐"), QStringLiteral("附近"), QStringLiteral("同城")});
    m_window->addSubview(strip);
    Recorder delegate;
    strip->setDelegate(&delegate);
    // Index 0 is already selected, yet setting it from code is reported once the animation ends,
    // unlike a touch on it.
    strip->setSelectedIndex(0);
    EXPECT_TRUE(delegate.strip.isEmpty());
    Animations::advance(0.16);
    EXPECT_EQ(delegate.strip, QList<unsigned>{0});
    // A touch on the selected title reports nothing; one on another reports it.
    WidthSegmentedControl* wsc = strip->wsc();
    tap(wsc, QPointF(wsc->segmentWidths().at(0) / 2, 10));
    Animations::advance(0.2);
    EXPECT_EQ(delegate.strip, QList<unsigned>{0});
    tap(wsc, QPointF(wsc->segmentWidths().at(0) + 5, 10));
    Animations::advance(0.2);
    EXPECT_EQ(delegate.strip, (QList<unsigned>{0, 1}));
    EXPECT_EQ(strip->selectedIndex(), 1u);
}

TEST_F(SegmentedControlTest, SegControlTakesASelectionBeforeItsItems)
{
    auto* seg = new SegControl(30);
    m_window->addSubview(seg);
    seg->setOrigin(QPointF(110, 100));
    Recorder delegate;
    seg->setSegmentDelgt(&delegate);
    EXPECT_EQ(seg->segSelectedIndex(), -1);
    // There are no items yet, so the control has to keep this index and apply it when item 1
    // arrives.
    seg->setSegSelectedIndex(1);
    const Image list = Image::named(QStringLiteral("nearbyListNormal"));
    const Image listOn = Image::named(QStringLiteral("nearbyListHighlighted"));
    const Image map = Image::named(QStringLiteral("nearbyMapNormal"));
    const Image mapOn = Image::named(QStringLiteral("nearbyMapHighlighted"));
    ASSERT_FALSE(list.isNull());
    seg->addItem(new SegItem(50, QString(), list, listOn));
    seg->addItem(new SegItem(50, QString(), map, mapOn));
    // The height stays at the 30 given to the constructor, and the width is the sum of the items,
    // 50 + 50.
    EXPECT_EQ(seg->frame().size(), QSizeF(100, 30));
    EXPECT_EQ(seg->itemAtIndex(0)->frame(), QRectF(0, 0, 50, 30));
    EXPECT_EQ(seg->itemAtIndex(1)->frame(), QRectF(50, 0, 50, 30));
    EXPECT_EQ(seg->itemAtIndex(1)->button()->frame(), QRectF(0, 0, 50, 30));
    EXPECT_EQ(seg->itemAtIndex(2), nullptr);
    EXPECT_EQ(seg->segSelectedIndex(), 1);
    // Selection shows as a swap of pictures: the selected item has its highlighted picture as the
    // normal background too, the other its plain one.
    EXPECT_EQ(seg->itemAtIndex(0)->button()->backgroundImageForState(ControlStateNormal), list);
    EXPECT_EQ(seg->itemAtIndex(1)->button()->backgroundImageForState(ControlStateNormal), mapOn);

    tap(seg, QPointF(25, 15));
    EXPECT_EQ(seg->curSelectedIndex(), 0);
    EXPECT_EQ(seg->itemAtIndex(0)->button()->backgroundImageForState(ControlStateNormal), listOn);
    EXPECT_EQ(seg->itemAtIndex(0)->button()->backgroundImageForState(ControlStateHighlighted), listOn);
    EXPECT_EQ(seg->itemAtIndex(1)->button()->backgroundImageForState(ControlStateNormal), map);
    // A single entry also shows that neither the index set from code nor the adding of items was
    // reported.
    EXPECT_EQ(delegate.seg, QList<SegControl*>{seg});
    // The selected segment again: nothing.
    tap(seg, QPointF(25, 15));
    EXPECT_EQ(delegate.seg.size(), 1);
    // Selections out of range or negative.
    seg->setSegSelectedIndex(-3);
    // A negative index is ignored, and the tapped segment stays selected.
    EXPECT_EQ(seg->segSelectedIndex(), 0);
}
