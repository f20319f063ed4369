#pragma once
#include "platform/media/WeakDelegate.h"
#include "widgets/SegItem.h"

#include <QList>

class SegControl;

class SegControlDelegate {
public:
    virtual ~SegControlDelegate() = default;
    virtual void changeSegmentValue(SegControl* control) = 0;
};

// A row of picture segments (the list/map switch of the nearby and store
// screens). A selection may be made before its item exists; the item then
// shows selected when it is added.
class SegControl : public platform::View {
    Q_OBJECT
public:
    explicit SegControl(int height, QWidget* parent = nullptr);

    void addItem(SegItem* item);
    void setSegSelectedIndex(int index);
    int segSelectedIndex() const { return m_curSelectedIndex; }
    int curSelectedIndex() const { return m_curSelectedIndex; }
    // Null for an index outside the items.
    SegItem* itemAtIndex(int index) const;
    const QList<SegItem*>& arraySegItem() const { return m_arraySegItem; }

    SegControlDelegate* segmentDelgt() const { return m_segmentDelgt.get(); }
    void setSegmentDelgt(SegControlDelegate* delegate) { m_segmentDelgt.set(delegate); }

private:
    void buttonSelected(platform::Control* sender);

    QList<SegItem*> m_arraySegItem;
    int m_curSelectedIndex = -1;
    platform::WeakDelegate<SegControlDelegate> m_segmentDelgt;
};
