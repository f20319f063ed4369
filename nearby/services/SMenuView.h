#pragma once
#include <QPointer>

#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

class SMenuView;

class MenuViewDelegate {
public:
    virtual ~MenuViewDelegate() = default;
    // index: the kind's wheel index (0 "不限", then the eleven kinds).
    virtual void menuViewDidSelectedAtIndex(SMenuView* menu, int index) = 0;
};

// The store list's grid of the twelve service kinds, dropping from under
// the navigation bar. A kind tap tells the delegate (the menu stays: its
// owner closes it); a tap outside the grid closes it without a choice.
class SMenuView : public platform::View {
    Q_OBJECT
public:
    static constexpr int kFirstButtonTag = 100;
    static constexpr qreal kButtonSide = 80;
    static constexpr int kColumns = 4;
    static constexpr qreal kGridHeight = 240;
    static constexpr qreal kBarsHeight = 64;
    static constexpr double kDuration = 0.3;

    // Spans the screen.
    explicit SMenuView(QWidget* parent = nullptr);

    MenuViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MenuViewDelegate* delegate) { m_delegate.set(delegate); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // In a view now.
    bool isShow() const { return superview() != nullptr; }

    // Rebuilds the grid, puts the menu's top at y + 64 in `view` and opens
    // the grid downwards over 0.3 s.
    void showInView(platform::View* view, qreal viewY);
    // Leaves its view at once.
    void dismiss();
    void buttonDown(platform::Control* sender);

    platform::View* contentView() const { return m_contentView; }
    platform::Control* bgView() const { return m_bgView; }
    // The button of kind `index`, null before the first build.
    platform::Button* kindButton(int index) const;

private:
    void setupContentView();

    platform::WeakDelegate<MenuViewDelegate> m_delegate;
    int m_selectedIndex = 0;
    QPointer<platform::View> m_contentView;
    QPointer<platform::Control> m_bgView;
};
