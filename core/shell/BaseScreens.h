#pragma once
#include <QPointer>

#include "platform/screens/NavigationController.h"
#include "platform/screens/ViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The root of every screen: page views under the class name, the registry of
// the screen on show, the coloured navigation bar.
class BaseViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit BaseViewController(QObject* parent = nullptr);
    ~BaseViewController() override;

    // The side bar this screen belongs to; it answers the slot
    // "sideBarMenuPressedAction()". Not owned.
    QObject* sideBarController() const { return m_sideBarController; }
    void setSideBarController(QObject* sideBar) { m_sideBarController = sideBar; }
    // 0 back button, 1 menu button, anything else neither.
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int style) { m_backStyle = style; }

    // The bar's background becomes the 0xRRGGBB colour at alpha 0.9.
    void changeNaviBGImageColor(quint32 rgb);
    // The name page views are reported under.
    QString pageName() const;
    // Small pages leave on a pan anywhere on their view.
    void addContentPanToPop();
    void contentPanAction();

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

private:
    QPointer<QObject> m_sideBarController;
    int m_backStyle = 0;
};

// Back or menu button with the unread badge, and a right button.
class VBNavigationVC : public BaseViewController {
    Q_OBJECT
public:
    explicit VBNavigationVC(QObject* parent = nullptr);

    platform::Button* backButton() const { return m_backButton; }
    platform::Button* rightNaviButton() const { return m_rightNaviButton; }
    platform::Label* unreadMsgCountLabel() const { return m_unreadMsgCountLabel; }

    virtual void backButtonTapAction();
    // Subclasses give the right button its action here.
    virtual void rightButtonTapAction() {}
    void unreadMessageCountChangedNoteReceived();
    void unreadMsgCountLabelsAssignValueAndSizeToFit_SideBarMenu();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<platform::Button> m_backButton;
    QPointer<platform::Button> m_rightNaviButton;
    QPointer<platform::Label> m_unreadMsgCountLabel;
};

// A white screen over the background picture behind a white mask.
class MainBaseViewController : public VBNavigationVC {
    Q_OBJECT
public:
    explicit MainBaseViewController(QObject* parent = nullptr);
    ~MainBaseViewController() override;
    // Screens that show the picture plainly take the mask off their view;
    // the screen still owns it.
    platform::View* maskView() const { return m_maskView; }
    platform::ImageView* backgroundView() const { return m_backgroundView; }

protected:
    void viewDidLoad() override;

private:
    QPointer<platform::View> m_maskView;
    QPointer<platform::ImageView> m_backgroundView;
};

// A root screen of the home tab bar: its bar items go to the tab bar's
// navigation item, which is the one shown. They go there as the screen
// comes in front and whenever it sets or changes them while in front, and
// take the place of everything the tab before showed.
class TabBarMainBaseVC : public MainBaseViewController {
    Q_OBJECT
public:
    explicit TabBarMainBaseVC(QObject* parent = nullptr);

    // Puts `screen`'s bar buttons, title and title view on its tab bar
    // controller's navigation item (nothing when it has none).
    static void showBarItemsOnTabBar(platform::ViewController* screen);
    // From now on, a change of `screen`'s bar items shows at once while it is
    // its tab bar controller's selected screen.
    static void followBarItems(platform::ViewController* screen);

protected:
    void viewWillAppear(bool animated) override;
};

// Screens that want none of the back button, badge or background.
class OtherBaseViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit OtherBaseViewController(QObject* parent = nullptr);
};
