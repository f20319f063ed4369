/*
 * Shows the logged-in member's own timeline, or demo rows while nobody is logged in, as host of a
 * TimelineList. Each appearance runs a login check that either refreshes the list or ends its
 * loading state, and replies return through timelineRefreshed into the counters and card that the
 * cell and the drawer display. The screen also deletes points, shows a swipe hint on the window,
 * and opens the publish tray. What it holds about a member is dropped when the session changes, so
 * one account's data never stays for the next.
 */
#include "timemachine/screens/MyTimeMachineVC.h"

#include "core/net/NetLayer.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/OptimisticDelete.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "groups/data/NetLayer_Group.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/TabBarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "publish/NetLayer_Publish.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishProgressManager.h"

using namespace platform;

namespace {

// Null when the shell has no side bar of this type, so each caller checks the result.
VBSideBarVC* sideBar() { return BNPointers::singleton().sideBarAs<VBSideBarVC>(); }

// Sets nothing but the hour: the day text and the ID of a demo point stay empty.
template <class T>
std::shared_ptr<T> demoPoint(const char* hour)
{
    auto point = std::make_shared<T>();
    point->createdHour = QString::fromLatin1(hour);
    return point;
}

// `ecode` is already a client kind here, for instance 3 for Vaccine and 5 for MemorialDay, because
// demo records do not pass through clientEcode.
std::shared_ptr<VBTimelinePointEntity> demoRecord(int ecode, const char* hour, const QString& title,
                                                  const QString& content)
{
    auto record = demoPoint<VBTimelinePointEntity>(hour);
    record->ecode = ecode;
    record->realTime = QStringLiteral("2013-09-08");
    record->title = title;
    record->content = content;
    return record;
}

} // namespace

MyTimeMachineVC::MyTimeMachineVC(QObject* parent) : TabBarMainBaseVC(parent)
{
    initNotLoginArray();
    // With `this` as the context object, Qt ends the connection when the screen is destroyed, so
    // the lambda cannot run on a dead screen.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] { dropMemberData(); });
}

// Clears everything tied to one member. It can run before viewDidLoad, since the constructor
// connects it, which is why the list is checked for null.
void MyTimeMachineVC::dropMemberData()
{
    m_statusNum = VBTimelineStatusNum();
    m_myInfo.reset();
    m_extraAccouts.clear();
    // A delete question still open from the former member then finds no point, and confirming it
    // does nothing.
    m_deletingPoint.reset();
    hideDeleteHint();
    if (m_timeline)
        m_timeline->dropMemberData();
}

MyTimeMachineVC::~MyTimeMachineVC()
{
    // The list calls back into this screen: it goes first.
    delete m_timeline;
    m_timeline = nullptr;
    // The publish observer's lambda holds a bare `this`. The screen may be destroyed without
    // viewWillDisappear having run, so the observer is removed here as well.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_userInfoCell)
        m_userInfoCell->setDelegate(nullptr);
    if (m_drawer)
        m_drawer->setDelegate(nullptr);
    // The hint lies on the window and not in this screen's view, so it would not go away with that
    // view.
    hideDeleteHint();
    if (m_publishOptionView)
        m_publishOptionView->setDelegate(nullptr);
}

void MyTimeMachineVC::initNotLoginArray()
{
    auto permit = demoPoint<VBTimelinePointResidencePermit>("08:25");
    permit->nickname = QStringLiteral("啵啵");
    permit->raceName = QStringLiteral("狗");
    permit->familyName = QStringLiteral("混血");
    permit->birthday = QStringLiteral("2012年09月04");
    auto pic = demoPoint<VBTimelinePointPic>("08:27");
    pic->content = QStringLiteral("发张萌照秀一秀，各位小伙伴们快看过来");
    auto topic = demoPoint<VBTimelinePointTopic>("08:29");
    topic->title = QStringLiteral("我加入了狗狗群，这是我的处女贴哦~");
    topic->content = QStringLiteral("狗狗群好多小伙伴呀，发张帖子得瑟一下，求回复呀");
    m_notLoginArray = {permit, pic, topic,
                       demoRecord(3, "14:40", QStringLiteral("三联疫苗"),
                                  QStringLiteral("今天麻麻带着我去打三联疫苗了，啵啵窝贴心的提醒我要打疫苗来着~")),
                       demoRecord(5, "17:30", QStringLiteral("被麻麻抱回来"),
                                  QStringLiteral("今天好开心，去年的今天麻麻把我抱回来喽，我爱麻麻"))};
}

void MyTimeMachineVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("我的时光机"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // Both states get the same image, so the button keeps its icon while pressed.
    if (Button* setting = rightNaviButton()) {
        setting->setImage(Image::named(QStringLiteral("myTMSettingIcon")), ControlStateNormal);
        setting->setImage(Image::named(QStringLiteral("myTMSettingIcon")), ControlStateHighlighted);
    }
    m_drawer = BNNibView::create<VBMyTimeDrawer>();
    m_drawer->setDelegate(this);
    // The traits are true here and false for another member's timeline, and build receives this
    // screen as its second argument where the other passes null.
    m_timeline = new TimelineList(this, this, TimelineTraits{true});
    m_timeline->build(m_drawer, this);
    m_guides = new MyTimelineGuides(this);
    m_guides->setDrawer(m_drawer);
    // Only the wiring is done here; the guides are started by guideForMemberAdd once the screen is
    // in view.
    m_guides->setPublishPop([this] { showPublishOptionMenu(); });
}

void MyTimeMachineVC::viewWillAppear(bool animated)
{
    TabBarMainBaseVC::viewWillAppear(animated);
    // The delay of 0 postpones the login check to a later turn of the run loop, so the rest of
    // viewWillAppear is done before a refresh starts.
    performAfterDelay(this, 0, [this] { myTMLoginJudgement(); });
    if (VovePortal::share().isLogin() && m_userInfoCell)
        m_userInfoCell->refreshCityInfo();
    // The rows take horizontal swipes.
    if (VBSideBarVC* bar = sideBar())
        bar->disableContentSwipGestures();
    // The flag keeps the registration single when the screen appears twice without disappearing in
    // between; two observers would run publishCompleteAction twice for one publish.
    if (!m_observesPublish) {
        m_observesPublish = true;
        NotificationCenter::defaultCenter().addObserver(this, kNotePublishComplete,
                                                        [this](const Notification&) { publishCompleteAction(); });
    }
    // The progress view is held by a singleton and not by this screen, so it is attached again at
    // each appearance.
    view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());
}

void MyTimeMachineVC::viewDidAppear(bool animated)
{
    TabBarMainBaseVC::viewDidAppear(animated);
    VBSideBarVC* bar = sideBar();
    if (bar)
        bar->myTimelineButtonStatusJudgement();
    // The view can appear while another tab is selected, so the guides need both a login and this
    // tab in front.
    if (VovePortal::share().isLogin() && bar && bar->homeTabBarCtrl() &&
        bar->homeTabBarCtrl()->selectedIndex() == VBSideBarVC::homeTabIndex_MyTimeline)
        guideForMemberAdd();
}

// Undoes what viewWillAppear set up: the side bar gets its swipes back and the publish observer
// goes.
void MyTimeMachineVC::viewWillDisappear(bool animated)
{
    TabBarMainBaseVC::viewWillDisappear(animated);
    if (VBSideBarVC* bar = sideBar())
        bar->enableContentSwipGestures();
    // A publish that completes while this screen is away is not handled here; the login check at
    // the next appearance refreshes the list anyway.
    if (m_observesPublish) {
        m_observesPublish = false;
        NotificationCenter::defaultCenter().removeObserver(this, kNotePublishComplete);
    }
    if (m_drawer)
        m_drawer->shrinkDrawer();
}

void MyTimeMachineVC::viewDidDisappear(bool animated)
{
    TabBarMainBaseVC::viewDidDisappear(animated);
    if (VBSideBarVC* bar = sideBar())
        bar->myTimelineButtonStatusJudgement();
}

void MyTimeMachineVC::rightButtonTapAction() { open(QStringLiteral("SettingMainVC")); }

// --- Calls of the shell ------------------------------------------------------------------------

void MyTimeMachineVC::myTMLoginJudgement()
{
    // Before viewDidLoad there is no list to judge. After it, a logged-in member gets a refresh,
    // while a logged-out one gets the demo rows without a request being sent.
    if (!m_timeline)
        return;
    if (!VovePortal::share().isLogin()) {
        // Marks the list as complete, since the demo has no further page to fetch.
        m_timeline->tableView()->setAllDataGotten(true);
        // No load ends while logged out: the list, kept hidden until one
        // does, shows its demo now.
        m_timeline->tableView()->didEndRefreshmentWithRequestFinished(false, 0);
        m_timeline->reloadData();
        return;
    }
    refresh();
}

// Does nothing before viewDidLoad, so callers need not check whether the view is loaded.
void MyTimeMachineVC::refresh()
{
    if (m_timeline)
        m_timeline->tableRefreshAction();
}

void MyTimeMachineVC::scrollTopRefreshedViewWillAppear()
{
    if (!tableView())
        return;
    // tableView() is the pull-to-refresh wrapper and the rows live in the table inside it. The
    // count is checked because an empty table has no row 0 to scroll to.
    TableView* table = tableView()->tableView();
    if (table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableViewScrollPosition::Top, false);
}

void MyTimeMachineVC::showPublishOptionMenu()
{
    auto* tray = BNNibView::create<VBPublishOptionView>();
    tray->setDelegate(this);
    // It slides in once on the window.
    ShellOverlay::addToAppWindow(tray);
    // Remembered so that the destructor can detach this screen from a tray that is still on the
    // window.
    m_publishOptionView = tray;
}

// Updates the shell's button and loads nothing; the timeline is fetched by myTMLoginJudgement.
void MyTimeMachineVC::LoginSuccessed()
{
    if (VBSideBarVC* bar = sideBar())
        bar->myTimelineButtonStatusJudgement();
}

void MyTimeMachineVC::loginAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &MyTimeMachineVC::LoginSuccessed));
}

void MyTimeMachineVC::guideForMemberAdd()
{
    if (m_guides)
        m_guides->start();
}

// The tips depend on how the publish began: only entrance 1 shows one, with type 1 for a picture
// or video and type 2 for a post. Any other combination goes straight to the scroll and the
// refresh.
void MyTimeMachineVC::publishCompleteAction()
{
    const DataCenter& centre = DataCenter::singleton();
    if (centre.publishEntrance() == 1) {
        if (centre.publishType() == 1)
            VBPoboTipsView::poboTipsOnce(QString::fromLatin1(kPicVideoTipDone),
                                         QStringLiteral("您发布的图片/视频会同步在分享模块哦~"));
        else if (centre.publishType() == 2)
            VBPoboTipsView::poboTipsOnce(QString::fromLatin1(kPostTipDone),
                                         QStringLiteral("您发布的帖子会同步在群组模块哦~"));
    }
    // Index 3 is the fourth row, so it exists only when there are more than 3; with exactly 3 rows
    // the last index is 2.
    if (tableView() && tableView()->tableView()->numberOfRowsInSection(0) > 3)
        tableView()->tableView()->scrollToRowAtIndexPath(IndexPath{0, 3}, TableViewScrollPosition::Top, false);
    refresh();
}

// --- The list ----------------------------------------------------------------------------------

void MyTimeMachineVC::tableRefreshAction() { refresh(); }

// Runs ahead of a load and rebuilds the account list from the database, so accounts added or
// removed since the last refresh are noticed.
void MyTimeMachineVC::timelineWillRefresh()
{
    // The first two other accounts stored, in the store's order.
    auto user = VovePortal::share().user();
    // With nobody logged in this is 0, and every stored account with another id counts as one of
    // the others.
    const qint64 me = user ? toInteger(user->woid()) : 0;
    Accounts others;
    if (auto rows = BNDB::selectWhereAs(VBUserStoreEntity())) {
        for (const auto& row : *rows) {
            // With 7, 9, 12 and 15 stored and 9 logged in, the result is 7 and 12; the loop goes
            // on past them but adds nothing more.
            if (row && toInteger(row->woID()) != me && others.size() < 2)
                others << row;
        }
    }
    m_extraAccouts = others;
    // Shows the new accounts on the card at once instead of after the reply.
    if (m_timeline)
        m_timeline->reloadData();
}

TableViewCell* MyTimeMachineVC::timelineCardCell(TableView*)
{
    // The single card cell is created on first use and kept, so its delegate is set once while its
    // content is set on every call.
    if (!m_userInfoCell) {
        m_userInfoCell = BNNibCell::create<VBUserInfoForMyTimeCell>();
        m_userInfoCell->setDelegate(this);
        m_userInfoCell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    m_userInfoCell->configWithUserInfo(m_myInfo, m_extraAccouts);
    return m_userInfoCell;
}

void MyTimeMachineVC::timelineRowsCounted()
{
    if (!m_drawer)
        return;
    // A logged-out visitor has no counters to look at, so the drawer is hidden; it is still
    // configured, and is up to date when shown again.
    m_drawer->setHidden(!VovePortal::share().isLogin());
    m_drawer->configWithStatus(m_statusNum);
}

// Taken from the session and not from the card, so it is available before the first reply.
QString MyTimeMachineVC::timelineBigIcon() const
{
    auto user = VovePortal::share().user();
    return user ? user->bigIcon() : QString();
}

// Gives an invalid QVariant when nobody is logged in; the casebook shortcut passes it on as it is.
QVariant MyTimeMachineVC::timelineMemberId() const
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

// The session is read at each request, so a load made after an account switch carries the new
// member's ids and token.
void MyTimeMachineVC::timelineRequest(NetLayer_TimeMachine* layer, int start, int count,
                                      NetLayer_TimeMachine::TimelineSuccess success,
                                      NetLayer_TimeMachine::Callback failure)
{
    auto user = VovePortal::share().user();
    layer->myTimelineDataWithWoID(user ? user->woid() : QVariant(), user ? user->tId() : QVariant(),
                                  user ? QVariant(user->token()) : QVariant(), start, count, std::move(success),
                                  std::move(failure));
}

void MyTimeMachineVC::timelineRefreshed(const std::shared_ptr<VBTimelineStatusNum>& status,
                                        const std::shared_ptr<VBTimeUser>& card)
{
    // Missing counters keep the former ones, but the card is replaced by whatever comes, null
    // included.
    if (status)
        m_statusNum = *status;
    m_myInfo = card;
}

// Turns false after a logout or a switch to another account, so that data asked for by one member
// can be told from the current member's.
bool MyTimeMachineVC::timelineAnswersFor(const QVariant& asked) const
{
    return VovePortal::share().isLogin() && VovePortal::share().isSessionMember(asked);
}

bool MyTimeMachineVC::timelineShowsDemo() const { return !VovePortal::share().isLogin(); }

// Row 1 gets VBMyTMNotLoginCell and every other row VBMyTMLoginCell. The class name serves as
// reuse identifier, and a new cell gets its delegate and selection style once, when created.
TableViewCell* MyTimeMachineVC::timelineDemoCell(TableView* table, int row)
{
    if (row == 1) {
        auto* cell = qobject_cast<VBMyTMNotLoginCell*>(table->dequeueReusableCellWithIdentifier(
            QStringLiteral("VBMyTMNotLoginCell")));
        if (!cell) {
            cell = BNNibCell::create<VBMyTMNotLoginCell>();
            cell->setDelegate(this);
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        return cell;
    }
    auto* cell = qobject_cast<VBMyTMLoginCell*>(table->dequeueReusableCellWithIdentifier(
        QStringLiteral("VBMyTMLoginCell")));
    if (!cell) {
        cell = BNNibCell::create<VBMyTMLoginCell>();
        cell->setDelegate(this);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    return cell;
}

// --- Deletes -----------------------------------------------------------------------------------

void MyTimeMachineVC::timelineDeletePressed(const std::shared_ptr<VBTimelinePointDay>& point)
{
    // Pictures, posts and records are deleted without a question here. A followed member or a
    // joined group asks first, because deleting the point also unfollows or leaves. Separators,
    // placeholders and the residence point cannot be deleted. The point must not be null.
    switch (point->kind()) {
    case VBTimelinePointDay::Kind::Pic:
    case VBTimelinePointDay::Kind::Topic:
    case VBTimelinePointDay::Kind::Entity:
        trueDeleteActionWithPoint(point);
        break;
    case VBTimelinePointDay::Kind::Friend:
        m_deletingPoint = point;
        VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("删除会一并取消关注该啵友，确定要删除吗？"),
                                                   QStringLiteral("取消"), QStringLiteral("确定"), this);
        break;
    case VBTimelinePointDay::Kind::Member:
        m_deletingPoint = point;
        VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("删除会一并进行退群操作，确定要删除吗?"),
                                                   QStringLiteral("取消"), QStringLiteral("确定"), this);
        break;
    default:
        break;
    }
}

// The waiting point is cleared before the delete starts, so a second confirmation finds nothing.
// Cancelling leaves it in place until the next question or a session change replaces or clears it.
void MyTimeMachineVC::confirmButtonAction()
{
    if (auto point = m_deletingPoint) {
        m_deletingPoint.reset();
        trueDeleteActionWithPoint(point);
    }
}

// Works in two steps: it chooses the request that fits the point's kind, then hands that request
// to optimistic_delete::remove with a test that finds the row and a reload of the list. The
// success callbacks are left empty, so a request reports back only when it fails.
void MyTimeMachineVC::trueDeleteActionWithPoint(const std::shared_ptr<VBTimelinePointDay>& entry)
{
    // Day separators derive from the base class alone and have no ID, so the cast gives null for
    // them and the method stops.
    auto* point = dynamic_cast<VBTimelinePoint*>(entry.get());
    auto user = VovePortal::share().user();
    // Nobody logged in deletes nothing.
    if (!point || !m_timeline || !user)
        return;
    // Id and kind are copied so that the lambdas below do not depend on the entry, which may have
    // left the list by the time they run.
    const QVariant id = point->ID;
    const auto kind = point->kind();
    std::function<void(std::function<void()>)> send;
    switch (kind) {
    case VBTimelinePointDay::Kind::Pic:
        send = [id](std::function<void()> failed) { NetLayer_Publish::picDeleteWithPicID(toInteger(id), {}, failed); };
        break;
    case VBTimelinePointDay::Kind::Topic:
        // The member's id is captured now, so the request names the one who asked for the delete
        // even if the session changes before it is sent.
        send = [layer = groupLayer(), id, woid = user->woid()](std::function<void()> failed) {
            layer->postDeleteWithPostID(id, woid, {}, failed);
        };
        break;
    case VBTimelinePointDay::Kind::Entity:
        send = [id](std::function<void()> failed) { NetLayer_Publish::entityDeleteWithEntityID(id, {}, failed); };
        break;
    case VBTimelinePointDay::Kind::Friend:
        send = [id](std::function<void()> failed) {
            // A cancelled request does not count as a failure; a refusal by the service or any
            // other error does.
            NetLayer::unwatchFriendWithTaId(toText(id), {}, [failed](const NetLayer::Outcome& outcome) {
                if (outcome.kind == NetLayer::Outcome::Kind::Refused
                    || (outcome.kind == NetLayer::Outcome::Kind::Failed && !outcome.error.isCancellation()))
                    failed();
            });
        };
        break;
    case VBTimelinePointDay::Kind::Member:
        send = [layer = groupLayer(), id](std::function<void()> failed) { layer->groupQuit(id, {}, failed); };
        break;
    default:
        return;
    }
    // A refresh may have replaced the list while the question was open: the
    // listed point of that kind and id goes, if there is one.
    optimistic_delete::remove(
        this, &m_timeline->array(),
        [kind, id](const std::shared_ptr<VBTimelinePointDay>& listed) {
            auto* other = dynamic_cast<VBTimelinePoint*>(listed.get());
            // Kind and id must both match, because a picture and a post could carry the same
            // number. The ids are compared as text, so 42 as a number equals "42" as a string.
            return other && other->kind() == kind && toText(other->ID) == toText(id);
        },
        send, [this] {
            if (m_timeline)
                m_timeline->reloadData();
        });
}

// Created on the first post or group delete and reused for later ones.
NetLayer_Group* MyTimeMachineVC::groupLayer()
{
    if (!m_groupLayer)
        m_groupLayer = new NetLayer_Group(this);
    return m_groupLayer;
}

// --- The delete hint -----------------------------------------------------------------------------

void MyTimeMachineVC::timelineScrolled(ScrollView* scrollView)
{
    // The hint waits until a logged-in member has scrolled more than 100 down; at exactly 100
    // nothing happens. Scrolling calls this often, and m_hintView stops a second hint while one is
    // up.
    if (!VovePortal::share().isLogin() || m_hintView || scrollView->contentOffset().y() <= 100)
        return;
    // deleteHint runs through this call and fills m_hintLabel, which the next step uses; when the
    // call returns false, there is no label to animate.
    if (!ShellOverlay::addOnceInTurn(QString::fromLatin1(kDeleteHintDone), [this] { return deleteHint(); }))
        return;
    m_hintLabel->startShimmer();
    performAfterDelay(this, 0.1, [this] { clawAnimating(); });
}

// Builds a dark sheet over the whole window with a shimmering label and a claw image, and returns
// it together with the action for a left swipe. That same action also serves the sheet's own swipe
// recogniser.
ShellOverlay::InTurn MyTimeMachineVC::deleteHint()
{
    const QRectF window = ShellOverlay::appWindowBounds();
    auto* dark = new View;
    dark->setFrame(QRectF(QPointF(0, 0), window.size()));
    dark->setBackgroundColor(Color(QColor(0, 0, 0)));
    dark->setAlpha(0.7);
    auto* label = new ShimmeringLabel(QRectF(0, 0, 230, 60));
    // The label is 230 wide and centred at x 160, so it spans 45 to 275. In a window 480 high its
    // centre is at 320, and it covers 290 to 350.
    label->setCenter(QPointF(160, window.height() * 2 / 3));
    label->setFont(Font::fontWithName(QStringLiteral("Helvetica-light"), 24));
    label->setTextColor(Color::colorWithHex(0x9F5151));
    label->setShimmerTint(Color::colorWithHex(0xFFB4B4));
    label->setGradientWidth(0.1);
    label->setAnimationDuration(1.5);
    label->setAlpha(0.8);
    label->setText(QStringLiteral("<左滑屏幕可以删除哦"));
    dark->addSubview(label);
    auto* claw = new ImageView(QRectF(0, 0, 70, 100));
    claw->setImage(Image::named(QStringLiteral("commonClaw@2x.png")));
    // Starts invisible; clawAnimating shows it at the beginning of each pass.
    claw->setAlpha(0);
    dark->addSubview(claw);
    // The sheet lives on the window and may outlast this screen, so the action checks the QPointer
    // first.
    QPointer<MyTimeMachineVC> self(this);
    const auto swiped = [self] {
        if (!self)
            return;
        // The sheet covers the list, so the list cannot receive the swipe itself; the hint is
        // taken down and the swipe is then passed on by hand.
        self->hideDeleteHint();
        if (self->m_timeline)
            self->m_timeline->timePointViewSwippedLeft();
    };
    new SwipeGestureRecognizer(dark, SwipeDirectionLeft, [swiped](GestureRecognizer*) { swiped(); });
    m_hintView = dark;
    m_hintLabel = label;
    m_claw = claw;
    return {dark, swiped};
}

void MyTimeMachineVC::clawAnimating()
{
    if (!m_hintLabel || !m_claw)
        return;
    const QRectF frame = m_hintLabel->frame();
    QPointer<MyTimeMachineVC> self(this);
    m_claw->setCenter(QPointF(frame.right(), frame.center().y()));
    m_claw->setTransform(QTransform::fromScale(1.1, 1.1));
    m_claw->setAlpha(1);
    animate(0.25, [self] {
        if (self && self->m_claw)
            self->m_claw->setTransform(QTransform());
    }, [self, frame](bool) {
        if (!self || !self->m_claw || !self->m_hintLabel)
            return;
        // With the label's duration of 1.5 this lasts 1.0 s, so a whole pass takes 1.25 s.
        animate(self->m_hintLabel->animationDuration() - 0.5, [self, frame] {
            if (self && self->m_claw) {
                self->m_claw->setCenter(QPointF(frame.left(), frame.center().y()));
                self->m_claw->setAlpha(0);
            }
        }, [self](bool) {
            // Animations that end at once would repeat without a pause.
            if (self && !Animations::completesImmediately())
                self->clawAnimating();
        });
    });
}

// May be called with no hint on show, as the destructor and dropMemberData do; each step is then
// skipped or merely sets null again.
void MyTimeMachineVC::hideDeleteHint()
{
    // Comes before the sheet is released, because the label is a child of the sheet.
    if (m_hintLabel)
        m_hintLabel->stopShimmer();
    if (m_hintView)
        ShellOverlay::removeAndRelease(m_hintView);
    // Null pointers stop the claw's loop at its next check and let timelineScrolled pass its test
    // for an open hint.
    m_hintView = nullptr;
    m_hintLabel = nullptr;
    m_claw = nullptr;
}

// --- Card, drawer and tray ---------------------------------------------------------------------

void MyTimeMachineVC::open(const QString& name, const QVariantMap& properties, bool onHomeStack)
{
    TimelineList::openScreen(this, name, properties, onHomeStack);
}

void MyTimeMachineVC::myTimelineCityInfoButtonPressed() { open(QStringLiteral("VBCityModifyVC")); }
void MyTimeMachineVC::myTimelineHeaderIVTapped() { open(QStringLiteral("SettingMainVC")); }
void MyTimeMachineVC::myTimelineIconMoreTapped() { open(QStringLiteral("VBAccountManageVC")); }

// Only starts the switch; the former member's data is cleared by dropMemberData when the session
// reports the change.
void MyTimeMachineVC::myTimelineIconIVTappedWith(const std::shared_ptr<VBUserStoreEntity>& account)
{
    if (account)
        VBUserStoreEntity::databaseSwitchUserTo(account);
}

// Fans and friends share one screen: contentType 0 stands for fans, 1 for friends.
void MyTimeMachineVC::myTimeDrawerTappedToFansAction()
{
    open(QStringLiteral("MyFriendsOrFansVC"), {{QStringLiteral("contentType"), 0}});
}

void MyTimeMachineVC::myTimeDrawerTappedToFriendAction()
{
    open(QStringLiteral("MyFriendsOrFansVC"), {{QStringLiteral("contentType"), 1}});
}

void MyTimeMachineVC::myTimeDrawerTappedToCoinAction()
{
    open(QStringLiteral("MyGoldViewController"), {{QStringLiteral("backStyle"), 0}});
}

void MyTimeMachineVC::myTimeDrawerTappedToPostAction() { open(QStringLiteral("VBUserPostsVC")); }

void MyTimeMachineVC::myTimeDrawerTappedToIllnessAction()
{
    // The casebook screen also serves other members' timelines, so the own id is passed
    // explicitly.
    open(QStringLiteral("VBCasebookVC"), {{QStringLiteral("userID"), timelineMemberId()}});
}

void MyTimeMachineVC::myTimeDrawerTappedToAlbumAction()
{
    open(QStringLiteral("AlbumVC"), {{QStringLiteral("type"), 0}});
}

void MyTimeMachineVC::myTimeDrawerTappedToCollectionAction()
{
    open(QStringLiteral("CollectionVC"), {{QStringLiteral("collectTitle"), QStringLiteral("我的收藏")}});
}

// Holds the side bar's null check in one place for the four media buttons, which differ only in
// the member function they name. This screen is handed to the picker as its delegate.
void MyTimeMachineVC::sideBarMediaCall(void (VBSideBarVC::*openPicker)(ViewController*))
{
    if (VBSideBarVC* bar = sideBar())
        (bar->*openPicker)(this);
}

void MyTimeMachineVC::publishOptionMenuLocalAlbumBtnPressed()
{
    sideBarMediaCall(&VBSideBarVC::openPhotoLibraryWithDelegate);
}

void MyTimeMachineVC::publishOptionMenuTakePicBtnPressed()
{
    sideBarMediaCall(&VBSideBarVC::openCameraToCapturePhotoWithDelegate);
}

void MyTimeMachineVC::publishOptionMenuLocalVideoBtnPressed()
{
    sideBarMediaCall(&VBSideBarVC::openMovieLibraryWithDelegate);
}

void MyTimeMachineVC::publishOptionMenuTakeVideoBtnPressed()
{
    sideBarMediaCall(&VBSideBarVC::openCameraToCaptureVideoWithDelegate);
}

void MyTimeMachineVC::publishOptionMenuPostBtnPressed() { open(QStringLiteral("VBPostPublishGuideVC")); }
// This and the next three record screens pass true for onHomeStack, unlike the post guide above.
void MyTimeMachineVC::publishOptionMenuMarkDayBtnPressed() { open(QStringLiteral("VBMemorialDayVC"), {}, true); }
void MyTimeMachineVC::publishOptionMenuVaccinBtnPressed() { open(QStringLiteral("VBVaccineOptionVC"), {}, true); }
void MyTimeMachineVC::publishOptionMenuDrugBtnPressed() { open(QStringLiteral("VBDrugSelectionVC"), {}, true); }
void MyTimeMachineVC::publishOptionMenuIllnessBtnPressed() { open(QStringLiteral("VBDiseaseSelectionVC"), {}, true); }
