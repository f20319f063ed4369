/*
 * Connects the logged-in member's screen to a TimelineList, which keeps the rows, the paging and
 * the requests, while this class supplies what depends on the member. The list calls back through
 * the timeline... overrides to learn whose data to ask for, to fetch it, to get the card and to
 * fall back to the demo rows. Taps on the card, the drawer, the count row, the tray and the login
 * cells arrive through the delegate overrides. The views are held as guarded pointers, while the
 * member's data is held by value or shared pointer.
 */
#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "core/session/VBUserStoreEntity.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/ui/ShimmeringLabel.h"
#include "timemachine/cells/VBMyTMLoginCell.h"
#include "timemachine/cells/VBMyTMNotLoginCell.h"
#include "timemachine/cells/VBUserInfoForMyTimeCell.h"
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"
#include "timemachine/drawer/VBPublishOptionView.h"
#include "timemachine/timeline/TimelineList.h"

class NetLayer_Group;
class VBSideBarVC;

// The member's own time machine, the centre tab's root: the slideshow, the
// card with the other stored accounts, the drawer, the moment count and the
// timeline, refreshed on every appearance. Points are deleted by swiping;
// the "+" tray publishes. Logged out it shows a fixed demo timeline with two
// login prompts.
class MyTimeMachineVC : public TabBarMainBaseVC,
                        public TimelineListHost,
                        public VBUserInfoForMyTimeCellDelegate,
                        public VBMyTimeDrawerDelegate,
                        public VBWonderCountViewDelegate,
                        public VBPublishOptionViewDelegate,
                        public VBMyTMLoginCellDelegate,
                        public VBMyTMNotLoginCellDelegate,
                        public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    using Accounts = VBUserInfoForMyTimeCell::Accounts;

    static constexpr const char* kDeleteHintDone = "KEY_FIRST_TIMEMACHINE_DELETE";
    static constexpr const char* kPicVideoTipDone = "KEY_TIESHI_PIC_VIDEO_POSTED";
    static constexpr const char* kPostTipDone = "KEY_TIESHI_POST_POSTED";

    explicit MyTimeMachineVC(QObject* parent = nullptr);
    ~MyTimeMachineVC() override;

    // Q_INVOKABLE lets these four be called by name through Qt's meta-object system, so after a
    // rename a caller using the old string still compiles but no longer reaches the method.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void scrollTopRefreshedViewWillAppear();
    Q_INVOKABLE void showPublishOptionMenu();
    Q_INVOKABLE void LoginSuccessed();

    TimelineList* timeline() const { return m_timeline; }
    // Null while there is no list, so callers must test the result before using it.
    BNPullTableView* tableView() const { return m_timeline ? m_timeline->tableView() : nullptr; }
    // Like the other view getters backed by a QPointer, this gives null once the view has been
    // deleted.
    VBMyTimeDrawer* drawer() const { return m_drawer; }
    VBUserInfoForMyTimeCell* userInfoCell() const { return m_userInfoCell; }
    VBPublishOptionView* publishOptionView() const { return m_publishOptionView; }
    MyTimelineGuides* guides() const { return m_guides; }
    const Accounts& extraAccouts() const { return m_extraAccouts; }
    std::shared_ptr<VBTimeUser> myInfo() const { return m_myInfo; }
    const VBTimelineStatusNum& statusNum() const { return m_statusNum; }
    const VBTimelineEntries& notLoginArray() const { return m_notLoginArray; }
    std::shared_ptr<VBTimelinePointDay> deletingPoint() const { return m_deletingPoint; }
    platform::View* hintView() const { return m_hintView; }
    platform::ShimmeringLabel* hintLabel() const { return m_hintLabel; }

    void myTMLoginJudgement();
    void tableRefreshAction();
    void guideForMemberAdd();
    void publishCompleteAction();
    void trueDeleteActionWithPoint(const std::shared_ptr<VBTimelinePointDay>& point);

    // The list.
    platform::TableViewCell* timelineCardCell(platform::TableView* table) override;
    // Runs at the start of the list's tableRefreshAction, before either request reads
    // timelineMemberId, so a change of member made here already counts for both.
    void timelineWillRefresh() override;
    // The list calls this at the start of every row count, before it asks timelineShowsDemo, so it
    // can run often and must not trigger a reload itself.
    void timelineRowsCounted() override;
    QString timelineBigIcon() const override;
    QVariant timelineMemberId() const override;
    // The list passes back the id a request was made with. False makes it drop the reply, which
    // keeps a former member's points and banners off the screen.
    bool timelineAnswersFor(const QVariant& asked) const override;
    // One of the two callbacks has to run in the end. Until then the list counts the load as
    // pending, and during a pending refresh it turns next pages away.
    void timelineRequest(NetLayer_TimeMachine* layer, int start, int count,
                         NetLayer_TimeMachine::TimelineSuccess success, NetLayer_TimeMachine::Callback failure) override;
    // Called for an accepted refresh only, not for a next page, and before the list replaces its
    // entries, so timeline() still holds the old rows here.
    void timelineRefreshed(const std::shared_ptr<VBTimelineStatusNum>& status,
                           const std::shared_ptr<VBTimeUser>& card) override;
    // The list calls this only for a point that it still holds and never while the demo is shown.
    void timelineDeletePressed(const std::shared_ptr<VBTimelinePointDay>& point) override;
    // Switches the whole row layout of the list: row count, cells, heights and slideshow all
    // follow it, so a change of the answer needs a reload.
    bool timelineShowsDemo() const override;
    // Asked for the rows below the slideshow that have no demo entry: row 1 and those after the
    // last entry.
    platform::TableViewCell* timelineDemoCell(platform::TableView* table, int row) override;
    // Hands out the member itself, not a copy. The list shows its first entry at row 2, so
    // changing the array while the demo is visible changes what the rows resolve to.
    const VBTimelineEntries* timelineDemoEntries() const override { return &m_notLoginArray; }
    void timelineScrolled(platform::ScrollView* scrollView) override;

    // The card.
    void myTimelineCityInfoButtonPressed() override;
    void myTimelineHeaderIVTapped() override;
    void myTimelineIconIVTappedWith(const std::shared_ptr<VBUserStoreEntity>& account) override;
    void myTimelineIconMoreTapped() override;
    // The drawer.
    void myTimeDrawerTappedToFansAction() override;
    void myTimeDrawerTappedToCoinAction() override;
    void myTimeDrawerTappedToPostAction() override;
    void myTimeDrawerTappedToIllnessAction() override;
    void myTimeDrawerTappedToFriendAction() override;
    void myTimeDrawerTappedToAlbumAction() override;
    void myTimeDrawerTappedToCollectionAction() override;
    // The count row.
    void wonderCountViewRecordButtonAction() override { showPublishOptionMenu(); }
    // The tray.
    void publishOptionMenuLocalAlbumBtnPressed() override;
    void publishOptionMenuTakePicBtnPressed() override;
    void publishOptionMenuPostBtnPressed() override;
    void publishOptionMenuLocalVideoBtnPressed() override;
    void publishOptionMenuTakeVideoBtnPressed() override;
    void publishOptionMenuMarkDayBtnPressed() override;
    void publishOptionMenuVaccinBtnPressed() override;
    void publishOptionMenuDrugBtnPressed() override;
    void publishOptionMenuIllnessBtnPressed() override;
    // The login cells.
    void myTMLoginCellLoginButtonPressed() override { loginAction(); }
    void myTMNotLoginCellLoginButtonPressed() override { loginAction(); }
    // The delete question.
    void confirmButtonAction() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonTapAction() override;

private:
    void initNotLoginArray();
    // The session member changed: nothing of the former one stays.
    void dropMemberData();
    void loginAction();
    // The delete hint, built for its turn over the window.
    ShellOverlay::InTurn deleteHint();
    void clawAnimating();
    void hideDeleteHint();
    void open(const QString& name, const QVariantMap& properties = {}, bool onHomeStack = false);
    NetLayer_Group* groupLayer();
    // Takes the side bar's picker as a pointer to member, so callers can share one path and differ
    // only in the method they pass.
    void sideBarMediaCall(void (VBSideBarVC::*openPicker)(platform::ViewController*));

    // TimelineList makes the screen it is given its QObject parent, so this plain pointer is not
    // the owner.
    TimelineList* m_timeline = nullptr;
    MyTimelineGuides* m_guides = nullptr;
    VBTimelineEntries m_notLoginArray;
    VBTimelineStatusNum m_statusNum;
    std::shared_ptr<VBTimeUser> m_myInfo;
    Accounts m_extraAccouts;
    // Shared ownership keeps the point valid even if a refresh drops it from the list's entries in
    // the meantime.
    std::shared_ptr<VBTimelinePointDay> m_deletingPoint;
    NetLayer_Group* m_groupLayer = nullptr;
    bool m_observesPublish = false;
    // QPointer does not own the view and turns null when the view is deleted, so each use needs a
    // test first.
    QPointer<VBMyTimeDrawer> m_drawer;
    QPointer<VBUserInfoForMyTimeCell> m_userInfoCell;
    QPointer<VBPublishOptionView> m_publishOptionView;
    QPointer<platform::View> m_hintView;
    QPointer<platform::ShimmeringLabel> m_hintLabel;
    QPointer<platform::ImageView> m_claw;
};
