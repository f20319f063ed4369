/*
 * Lines up picture segments from left to right and keeps one index as the selection. A tap on a
 * segment's button goes through buttonSelected, which changes the selection and then tells the
 * delegate; setSegSelectedIndex called directly tells nobody.
 */
#include "widgets/SegControl.h"

using namespace platform;

SegControl::SegControl(int height, QWidget* parent) : View(QRectF(0, 0, 0, height), parent) {}

void SegControl::addItem(SegItem* item)
{
    if (!item)
        return;
    const qreal w = width();
    // The bar's width so far is the next item's x: items 40 and 60 wide stand at 0 and 40 and
    // leave the bar 100 wide.
    item->setNewFrame(QRectF(w, 0, item->width(), height()));
    item->button()->addTarget(this, [this](Control* sender) { buttonSelected(sender); }, ControlEventTouchUpInside);
    setWidth(w + item->width());
    addSubview(item);
    m_arraySegItem << item;
    item->setSelected(m_arraySegItem.size() - 1 == m_curSelectedIndex);
}

void SegControl::setSegSelectedIndex(int index)
{
    if (index < 0 || index == m_curSelectedIndex)
        return;
    if (index < m_arraySegItem.size()) {
        if (SegItem* old = itemAtIndex(m_curSelectedIndex))
            old->setSelected(false);
        m_arraySegItem.at(index)->setSelected(true);
    }
    m_curSelectedIndex = index;
}

SegItem* SegControl::itemAtIndex(int index) const
{
    if (index < 0 || index >= m_arraySegItem.size())
        return nullptr;
    return m_arraySegItem.at(index);
}

void SegControl::buttonSelected(Control* sender)
{
    int index = -1;
    for (int i = 0; i < m_arraySegItem.size(); ++i) {
        // The sender is the button inside the item, so the item is found by comparing buttons.
        if (m_arraySegItem.at(i)->button() == sender) {
            index = i;
            break;
        }
    }
    if (index < 0 || index == m_curSelectedIndex)
        return;
    setSegSelectedIndex(index);
    if (auto* d = m_segmentDelgt.get())
        d->changeSegmentValue(this);
}
