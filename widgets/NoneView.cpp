/*
 * Finds and styles the label once the layout is loaded; until then setText() drops its text.
 */
#include "widgets/NoneView.h"

using namespace platform;

void NoneView::awakeFromLayout()
{
    m_label = outlet<Label>("label");
    if (!m_label)
        return;
    m_label->setFont(Font::helveticaLight(15));
    m_label->setTextColor(colorWithHex(0xFF7A81));
}

void NoneView::setText(const QString& text)
{
    if (m_label)
        m_label->setText(text);
}
