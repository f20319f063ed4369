/*
 * Styles the placeholder's line and hides the delete button, which exists only after the base's
 * awakeFromLayout() has run.
 */
#include "timemachine/cells/VBTMFakeView.h"

#include "platform/ui/Font.h"

using namespace platform;

void VBTMFakeView::awakeFromLayout()
{
    VBTimePointView::awakeFromLayout();
    m_label1 = outlet<Label>("label1");
    if (m_label1) {
        m_label1->setFont(Font::helveticaLight(12));
        m_label1->setTextColor(grey123());
    }
    if (deleteButton())
        deleteButton()->setHidden(true);
}
