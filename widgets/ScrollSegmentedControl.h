#pragma once
#include "platform/media/WeakDelegate.h"
#include "platform/screens/ScrollView.h"
#include "widgets/WidthSegmentedControl.h"

class ScrollSegmentedControlDelegate {
public:
    virtual ~ScrollSegmentedControlDelegate() = default;
    virtual void scrollSegmentedControlDidSelectIndex(unsigned index) = 0;
};

// A WidthSegmentedControl in a horizontally scrolling strip (the group tab's
// category strip): a short row is centred, a long one scrolls; it never
// scrolls by itself to the selection.
class ScrollSegmentedControl : public platform::View {
    Q_OBJECT
public:
    ScrollSegmentedControl(const QRectF& frame, const QStringList& titles, QWidget* parent = nullptr);

    ScrollSegmentedControlDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ScrollSegmentedControlDelegate* delegate) { m_delegate.set(delegate); }

    platform::ScrollView* scrollView() const { return m_scrollView; }
    WidthSegmentedControl* wsc() const { return m_wsc; }
    unsigned segmentCount() const { return m_segmentCount; }

    unsigned selectedIndex() const { return unsigned(m_wsc->selectedIndex()); }
    // Animated: the delegate hears of it 0.15 s later, even for the index on show.
    void setSelectedIndex(unsigned index) { m_wsc->setSelectedIndex(int(index), true); }

    void updateTitles(const QStringList& titles);
    void wscConfig(WidthSegmentedControl* control, const QStringList& titles);

private:
    void segmentedControlChangedValue(WidthSegmentedControl* sender);

    platform::WeakDelegate<ScrollSegmentedControlDelegate> m_delegate;
    platform::ScrollView* m_scrollView = nullptr;
    WidthSegmentedControl* m_wsc = nullptr;
    unsigned m_segmentCount = 0;
};
