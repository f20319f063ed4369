#pragma once
#include <QPointer>
#include <QStringList>
#include <functional>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBMediaPicker.h"
#include "core/shell/VBSideBarHeaderCellView.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "platform/screens/TableView.h"

// The window's root: the side menu with the member header, and over it the
// ten navigation stacks, the first of which is the home tab bar. The content
// slides 199 points right to show the menu.
//
// Screens of the feature folders are built by class name and called by
// method name (ScreenRegistry); a class nobody registered leaves an empty
// screen in its place.
class VBSideBarVC : public MainBaseViewController,
                    public platform::TableViewDataSource,
                    public platform::TableViewDelegate,
                    public platform::TabBarControllerDelegate,
                    public VBPoboOperateTipsViewDelegate,
                    public platform::ImagePickerDelegate {
    Q_OBJECT
public:
    // Stacks of the side tab bar controller.
    static constexpr int sideTabIndex_Home = 0;
    static constexpr int sideTabIndex_FriendAdd = 1;
    static constexpr int sideTabIndex_GoodApp = 2;
    static constexpr int sideTabIndex_Tucao = 3;
    static constexpr int sideTabIndex_Message = 4;
    static constexpr int sideTabIndex_Setting = 5;
    static constexpr int sideTabIndex_MyCoin = 6;
    static constexpr int sideTabIndex_Store = 7;
    static constexpr int sideTabIndex_Test = 8;
    static constexpr int sideTabIndex_AccountManager = 9;
    static constexpr int kSideTabCount = 10;
    // Tabs of the home tab bar.
    static constexpr int homeTabIndex_ContentWall = 0;
    static constexpr int homeTabIndex_HelpOnline = 1;
    static constexpr int homeTabIndex_MyTimeline = 2;
    static constexpr int homeTabIndex_Group = 3;
    static constexpr int homeTabIndex_Plaza = 4;
    // The menu row that shows the version.
    static constexpr int versionCellIndex = 6;
    // How far the content slides, and how long it takes.
    static constexpr qreal kSlideDistance = 199;
    static constexpr double kSlideDuration = 0.25;
    static constexpr qreal kContentShadowOpacity = 0.4;

    explicit VBSideBarVC(QObject* parent = nullptr);
    ~VBSideBarVC() override;

    // --- The menu ---------------------------------------------------------------
    void showSideBarAnimated(bool animated);
    // The block runs when the animation ends (animated only).
    void showSideBarAnimated(bool animated, std::function<void(bool)> complete);
    void hideSideBarAnimated(bool animated);
    void hideSideBarAnimated(bool animated, std::function<void(bool)> complete);
    Q_INVOKABLE void hideSideBarAnimated();
    // Selects a stack and closes the menu (an index without a stack only closes it).
    Q_INVOKABLE void selectSideBarTabBarIndex(int index);
    bool isSideBarShown() const;

    // --- Home --------------------------------------------------------------------
    Q_INVOKABLE void toMyTimeline();
    Q_INVOKABLE void myTimelineButtonStatusJudgement();
    Q_INVOKABLE void groupNewsHintJudgement();
    Q_INVOKABLE void hasGroupNews();
    Q_INVOKABLE void noGroupNews();

    // --- Media ---------------------------------------------------------------------
    Q_INVOKABLE void cameraPressedAction();
    // Shows the camera menu for the screen; the result is pushed on its stack.
    Q_INVOKABLE void cameraTrueActionWithDelegate(platform::ViewController* screen);
    Q_INVOKABLE void openPhotoLibraryWithDelegate(platform::ViewController* screen);
    Q_INVOKABLE void openCameraToCapturePhotoWithDelegate(platform::ViewController* screen);
    Q_INVOKABLE void openMovieLibraryWithDelegate(platform::ViewController* screen);
    Q_INVOKABLE void openCameraToCaptureVideoWithDelegate(platform::ViewController* screen);

    // --- Accessors -------------------------------------------------------------------
    QStringList tableArray() const { return m_tableArray; }
    platform::TableView* menuTable() const { return m_menuTable; }
    platform::TabBarController* sideBarTabBarCtrl() const { return m_sideBarTabBarCtrl; }
    platform::TabBarController* homeTabBarCtrl() const { return m_homeTabBarCtrl; }
    // The view that slides (the side tab bar controller's).
    platform::View* contentView() const;
    platform::View* contentCover() const { return m_contentCover; }
    platform::SwipeGestureRecognizer* swipLeft() const { return m_swipLeft; }
    platform::SwipeGestureRecognizer* swipRight() const { return m_swipRight; }
    platform::View* newMSGHint4Group() const { return m_newMSGHint4Group; }
    VBSideBarHeaderCellView* sideBarHeader() const { return m_sideBarHeader; }
    platform::Button* myTimeMachineButton() const { return m_myTimeMachineButton; }
    platform::ImageView* headerIV() const { return m_headerIV; }
    platform::ViewController* cameraDelegate() const { return m_cameraDelegate; }
    platform::MoviePlayer* moviePC() const { return m_mediaPicker ? m_mediaPicker->moviePC() : nullptr; }
    // Kept roots, for the calls the shell makes on them.
    platform::ViewController* contentWallVC() const { return m_contentWallVC; }
    platform::ViewController* help() const { return m_help; }
    platform::ViewController* myTimeVC() const { return m_myTimeVC; }
    platform::ViewController* group() const { return m_group; }
    platform::ViewController* plazaVC() const { return m_plazaVC; }
    platform::ViewController* messageVC() const { return m_messageVC; }
    platform::ViewController* settingVC() const { return m_settingVC; }
    platform::ViewController* myCoinVC() const { return m_myCoinVC; }
    // The stack (navigation controller) at a side index, or null.
    platform::NavigationController* sideStack(int index) const;

    // --- Table ---------------------------------------------------------------------
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;

    // --- Home tab bar ----------------------------------------------------------------
    bool shouldSelectViewController(platform::TabBarController* tabs, platform::ViewController* vc) override;

    // --- Login tips ------------------------------------------------------------------
    void confirmButtonAction() override;

    // --- Image picker ----------------------------------------------------------------
    void imagePickerDidFinishPicking(platform::ImagePicker* picker, const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePicker* picker) override;

public Q_SLOTS:
    // The menu button of every root screen.
    void sideBarMenuPressedAction();
    void enableContentSwipGestures();
    void disableContentSwipGestures();
    void myTimeMachineButtonPressed();
    void swipRightAction();
    void swipLeftAction();
    void loginAction();
    void loginActionForMyTM();
    void LoginSuccessed();

    // The header's buttons.
    void sideBarHeaderMessageButtonAction();
    void sideBarHeaderPartnerButtonAction();
    void sideBarHeaderNotLoginButtonPressedAction();
    void sideBarHeaderHeaderTapAction();
    void sideBarheaderGoldViewButtonAction();
    void sidebarheaderStoreViewButtonAction();

    // The camera menu's choices.
    void pictureTakenButtonPressed();
    void localAlbumButtonPressed();
    void localVideoButtonPressed();
    void videoTakenButtonPressed();

protected:
    void viewDidLoad() override;

private:
    void buildHomeTabBar();
    void buildStacks();
    platform::ViewController* makeRoot(const char* className);
    void adoptRoot(platform::ViewController* root);
    void slideTo(qreal x, qreal coverAlpha, bool animated, std::function<void(bool)> complete);
    void selectHomeTab(int index);
    void clearImageCache();
    void showLoginTips();
    // The picker of a choice over `screen`, which takes what is picked.
    void openFor(platform::ViewController* screen, VBMediaPicker::Choice choice);
    void photoPicked(const platform::Image& photo);
    void movieFramed(const QImage& frame, const QUrl& movie);

    QStringList m_tableArray;
    QPointer<platform::TableView> m_menuTable;
    QPointer<platform::TabBarController> m_sideBarTabBarCtrl;
    QPointer<platform::TabBarController> m_homeTabBarCtrl;
    QPointer<platform::View> m_contentCover;
    QPointer<platform::SwipeGestureRecognizer> m_swipLeft;
    QPointer<platform::SwipeGestureRecognizer> m_swipRight;
    QPointer<platform::View> m_newMSGHint4Group;
    QPointer<VBSideBarHeaderCellView> m_sideBarHeader;
    QPointer<platform::Button> m_myTimeMachineButton;
    QPointer<platform::ImageView> m_headerIV;
    QPointer<platform::ViewController> m_cameraDelegate;
    VBMediaPicker* m_mediaPicker = nullptr;
    QPointer<platform::ViewController> m_contentWallVC;
    QPointer<platform::ViewController> m_help;
    QPointer<platform::ViewController> m_myTimeVC;
    QPointer<platform::ViewController> m_group;
    QPointer<platform::ViewController> m_plazaVC;
    QPointer<platform::ViewController> m_messageVC;
    QPointer<platform::ViewController> m_settingVC;
    QPointer<platform::ViewController> m_myCoinVC;
};
