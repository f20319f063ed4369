#pragma once
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QList>

// The plain model of one tab: a nil title makes a picture-only tab.
struct PillTabBarItem {
    QString title;
    platform::Image selectedImage;
    platform::Image unselectedImage;
};

class PillTabBar;

class PillTabBarDelegate {
public:
    virtual ~PillTabBarDelegate() = default;
    virtual bool tabBarShouldSelectIndex(PillTabBar* bar, int index) = 0;
    virtual void tabBarDidSelectIndex(PillTabBar* bar, int index) = 0;
};

// A row of equal-width tabs over a background picture (the store list's
// filter bar). Tab i is the button tagged 100 + i; the background is tag 999.
// The tabs are rebuilt on every layout pass; the selected one takes no touches.
class PillTabBar : public platform::View {
    Q_OBJECT
public:
    static constexpr int kBackgroundTag = 999;
    static constexpr int kFirstTabTag = 100;

    explicit PillTabBar(const QRectF& frame, QWidget* parent = nullptr);

    void setBackgroundImage(const platform::Image& image);
    platform::ImageView* backgroundImageView() const { return m_backgroundImageView; }
    const QList<PillTabBarItem>& tabBarItems() const { return m_tabBarItems; }
    void setTabBarItems(const QList<PillTabBarItem>& items);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    PillTabBarDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PillTabBarDelegate* delegate) { m_delegate.set(delegate); }

    void layoutButtons();
    // The button of tab i, null when there is none.
    platform::Button* tabButton(int index);

protected:
    void layoutSubviews() override;

private:
    void buttonTapped(platform::Control* sender);

    platform::ImageView* m_backgroundImageView = nullptr;
    QList<PillTabBarItem> m_tabBarItems;
    int m_selectedIndex = -1;
    platform::WeakDelegate<PillTabBarDelegate> m_delegate;
};
