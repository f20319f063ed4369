/*
 * Shows the number of moments, for example 3 as "3 个精彩瞬间" and 0 as blank, and passes the record
 * button's action on to the delegate, if one is set.
 */
#include "timemachine/cells/VBWonderCountView.h"

#include "platform/ui/Font.h"

using namespace platform;

void VBWonderCountView::awakeFromLayout()
{
    m_countLabel = outlet<Label>("countLabel");
    m_recordButton = outlet<Button>("recordButton");
    if (m_countLabel)
        m_countLabel->setFont(Font::helveticaLight(18));
}

void VBWonderCountView::configWithWonderCount(int count)
{
    if (m_countLabel)
        m_countLabel->setText(count >= 1 ? QStringLiteral("%1 个精彩瞬间").arg(count) : QString());
}

void VBWonderCountView::recordButtonAction()
{
    if (auto* d = delegate())
        d->wonderCountViewRecordButtonAction();
}
