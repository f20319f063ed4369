/*
 * Fills the row that closes a day. It adds the day's text and the rule to the base row, and hides
 * the delete button the base has just made.
 */
#include "timemachine/cells/VBTMDateView.h"

using namespace platform;

void VBTMDateView::awakeFromLayout()
{
    VBTimePointView::awakeFromLayout();
    m_dayLabel = outlet<Label>("dayLabel");
    m_hLine = outlet<View>("hLine");
    if (deleteButton())
        deleteButton()->setHidden(true);
    if (m_hLine)
        m_hLine->setBackgroundColor(QColor(183, 183, 183));
}

void VBTMDateView::configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                   bool delVisible, bool forMyTimeline)
{
    VBTimePointView::configWithPoint(point, isFirstCell, delVisible, forMyTimeline);
    // A null point clears the text, so a reused row shows no old day.
    if (m_dayLabel)
        m_dayLabel->setText(point ? point->createdDay : QString());
}
