/*
 * Wraps a segmented control in a scroll view and passes its value changes on to a delegate as an
 * index. The constructor and updateTitles both finish in wscConfig, which fits the scrolling area
 * and the row's position to the current titles.
 */
#include "widgets/ScrollSegmentedControl.h"

using namespace platform;

ScrollSegmentedControl::ScrollSegmentedControl(const QRectF& frame, const QStringList& titles, QWidget* parent)
    : View(frame, parent)
{
    setBackgroundColor(Color::whiteColor());
    m_scrollView = new platform::ScrollView(bounds());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(m_scrollView);

    m_wsc = new WidthSegmentedControl(titles);
    m_wsc->addTarget(
        this, [this](Control* sender) { segmentedControlChangedValue(static_cast<WidthSegmentedControl*>(sender)); },
        ControlEventValueChanged);
    m_wsc->setFont(Font::systemFont(17));
    m_wsc->setTextColorNormal(QColor(123, 123, 123));
    m_wsc->setTextColorSelected(colorWithHex(0xF96B61));
    m_wsc->setSelectionIndicatorColor(QColor(255, 0, 0));
    m_wsc->setSegmentEdgeInset(EdgeInsets{5, 8, 0, 8});
    m_scrollView->addSubview(m_wsc);
    // Comes last, so the width is asked for after the font and insets are set.
    wscConfig(m_wsc, titles);
}

void ScrollSegmentedControl::updateTitles(const QStringList& titles)
{
    m_wsc->updateTitles(titles);
    wscConfig(m_wsc, titles);
}

void ScrollSegmentedControl::wscConfig(WidthSegmentedControl* control, const QStringList& titles)
{
    m_segmentCount = unsigned(titles.size());
    const qreal total = control->segmentTotalWidth();
    m_scrollView->setContentSize(QSizeF(total, 40));
    // Starts again from x 0, so a row grown too wide to centre does not keep its earlier centred
    // position.
    control->setOrigin(QPointF(0, 8));
    // In a view 320 wide, a row of 200 runs from 60 to 260, while one of 400 starts at 0.
    if (total < width())
        control->setCenterX(width() / 2);
}

void ScrollSegmentedControl::segmentedControlChangedValue(WidthSegmentedControl* sender)
{
    if (auto* d = m_delegate.get())
        d->scrollSegmentedControlDidSelectIndex(unsigned(sender->selectedIndex()));
}
