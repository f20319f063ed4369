// The member's own timeline pushed on a shown stack against the fixture
// service: the logged-out demo, the member's pages with the keys they need,
// replies that change nothing, the stored accounts on the card, taps,
// swipes and deletes that reach the service.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "core/session/BNDB.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "publish/PublishNotes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/support/ViewTestSupport.h"
#include "timemachine/cells/VBMyTMLoginCell.h"
#include "timemachine/cells/VBMyTMNotLoginCell.h"
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/drawer/VBPublishOptionView.h"
#include "widgets/VBSwithImageView.h"

#include <QJsonArray>

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;
using Kind = VBTimelinePointDay::Kind;

namespace {

constexpr qint64 kOwner = 1001;
const QString kMine = QStringLiteral("timeline/mine");

class MyTimelineScreenTest : public TimelineScreensTest {
protected:
    // Needs a member logged in beforehand: logged out, the screen asks the service for nothing and
    // this wait would not be met. Counting from the present total lets a test open the screen
    // several times, as the case tables below do.
    MyTimeMachineVC* openMine()
    {
        // Its own load: one more than the service has been asked.
        const int before = count(kMine);
        auto* mine = open(new MyTimeMachineVC);
        EXPECT_TRUE(loadsEnded(mine->timeline(), kMine, before + 1));
        return mine;
    }
    // Writes an account row directly, so its table must have been created first. A failed ASSERT
    // in here leaves this helper alone; the calling test runs on.
    static void store(qint64 id)
    {
        VBUserStoreEntity row;
        row.setWoID(id);
        row.setValue(VBUserStoreEntity::Nickname, QStringLiteral("号%1").arg(id));
        ASSERT_TRUE(BNDB::insert(row));
    }
};

} // namespace

TEST_F(MyTimelineScreenTest, LoggedOutShowsTheDemoAndItsLoginCellsOpenTheGate)
{
    // Opened without openMine(), whose wait for a request could not end here. The sign that the
    // demo stands is the table reporting that all data has been fetched.
    auto* mine = open(new MyTimeMachineVC);
    TimelineList* list = mine->timeline();
    ASSERT_TRUE(waitFor([&] { return list->tableView()->isAllDataGotten(); }));
    // Rows 0 to 7: the login card is row 1, the five demo points are rows 2 to 6, and the last
    // login cell is row 7.
    EXPECT_EQ(rows(list), 8);
    EXPECT_EQ(count(kMine), 0);
    EXPECT_TRUE(mine->drawer()->isHidden());
    EXPECT_EQ(mine->notLoginArray().size(), 5);
    EXPECT_EQ(list->slideshowUrls().size(), 2);
    // Shipped pictures go by name.
    EXPECT_EQ(list->slideshowUrls(), QList<QUrl>({QUrl(QStringLiteral("switchImage1.jpg")),
                                                  QUrl(QStringLiteral("switchImage2.jpg"))}));
    // The demo points open nothing.
    for (int row = 2; row <= 6; ++row) {
        select(list, row);
        EXPECT_EQ(top(), mine) << row;
    }
    // Both login cells open the gate for this screen.
    table(list)->layoutIfNeeded();
    auto* card = qobject_cast<VBMyTMNotLoginCell*>(table(list)->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(card);
    card->loginButtonPressed();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), mine);
    // Clears the callback the card has just registered. Otherwise the check after the last cell's
    // button would pass on the target left by the first.
    VovePortal::share().loginConfigDelegate(LoginCallback());
    // The last row is scrolled into view and laid out before its cell is fetched, because the cast
    // and the press below need a real cell.
    table(list)->scrollToRowAtIndexPath(IndexPath{0, 7}, TableViewScrollPosition::Bottom, false);
    table(list)->layoutIfNeeded();
    auto* last = qobject_cast<VBMyTMLoginCell*>(table(list)->cellForRowAtIndexPath(IndexPath{0, 7}));
    ASSERT_TRUE(last);
    last->loginButtonPressed();
    EXPECT_EQ(VovePortal::share().loginCallback().target(), mine);
}

TEST_F(MyTimelineScreenTest, AsksWithTheMembersKeysAndRefreshesOnEveryAppearance)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    // Kept now, because the loads made further down replace what the service reports as the last
    // request.
    const QJsonObject asked = lastBusiness(kMine);
    auto user = VovePortal::share().user();
    EXPECT_EQ(asked.value("woId").toVariant().toLongLong(), kOwner);
    EXPECT_EQ(asked.value("tId").toVariant().toLongLong(), user->tId().toLongLong());
    EXPECT_EQ(asked.value("token").toString(), user->token());
    EXPECT_EQ(asked.value("start").toInt(), 0);
    EXPECT_EQ(asked.value("num").toInt(), 6);
    EXPECT_EQ(lastBusiness(QStringLiteral("timeline/getBanners")).value("woId").toVariant().toLongLong(), kOwner);
    // Six points over their days, each day closed by a separator.
    int points = 0;
    // A page of six counts points, while the list also holds separators. Six points over three
    // days would make nine entries and, with the four rows above them, thirteen rows.
    for (const auto& entry : list->array())
        points += entry->isSeparator() ? 0 : 1;
    EXPECT_EQ(points, 6);
    EXPECT_TRUE(list->array().last()->isSeparator());
    EXPECT_EQ(rows(list), list->array().size() + 4);
    EXPECT_FALSE(mine->drawer()->isHidden());
    EXPECT_GT(list->wonderCount(), 0);
    ASSERT_TRUE(mine->myInfo());

    // The banners, then the member's big head picture.
    ASSERT_TRUE(waitFor([&] { return list->bannerPicUrlStrings().has_value(); }));
    const QList<QUrl> urls = list->slideshowUrls();
    // The head picture adds one address when the member has one: two banners and a picture make
    // three, two banners without it stay two.
    ASSERT_EQ(urls.size(), list->bannerPicUrlStrings()->size() + (user->bigIcon().isEmpty() ? 0 : 1));

    // Another screen over it and back: a new first page.
    m_navi->pushViewController(new MainBaseViewController, false);
    m_navi->popViewController(false);
    // Two in all: the load from opening and the one from coming back. The start of 0 below shows
    // that the second one asks for the first page again and does not go on from the points shown.
    EXPECT_TRUE(loadsEnded(list, kMine, 2));
    EXPECT_EQ(lastBusiness(kMine).value("start").toInt(), 0);

    // The next page starts after the points shown, separators left out.
    list->timelineRequestWithRequestType(2);
    EXPECT_TRUE(loadsEnded(list, kMine, 3));
    // The offset has to be the number of points. Sending the size of the list would count the
    // separators as well, so with three days it would ask from 9 and skip three points.
    EXPECT_EQ(lastBusiness(kMine).value("start").toInt(), 6);
}

TEST_F(MyTimelineScreenTest, RefusedMalformedAndFailedRepliesKeepTheRows)
{
    using fixture::Reply;
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    const VBTimelineEntries shown = list->array();
    const int moments = list->wonderCount();
    // Held beside the rows and the moment count, since a bad reply must leave all three alone.
    const auto card = mine->myInfo();
    ASSERT_FALSE(shown.isEmpty());
    // Refusals, replies with parts absent, and failures of the connection itself. The case without
    // timelines still carries a count of 3, which shows that the moment count is not taken from a
    // reply that has no list.
    const std::pair<const char*, Reply> cases[] = {
        {"refused", Reply::code(1, QStringLiteral("不行"))},
        {"no data", Reply::code(0)},
        {"no timelines", Reply::code(0, QString(), {{"data", QJsonObject{{"timelinenum", 3}}}})},
        {"server error", Reply::httpStatus(500)},
        {"dropped", Reply::dropConnection()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Each bad reply meets both request types. Type 2 asks for the following page, where a
        // failure must not add rows or drop those shown.
        for (int type : {1, 2}) {
            const int before = count(kMine);
            // Queued just before the request it is meant for, so no other load on this path can
            // use it up.
            service().enqueue(kMine, reply);
            list->timelineRequestWithRequestType(type);
            ASSERT_TRUE(loadsEnded(list, kMine, before + 1));
            EXPECT_EQ(list->array(), shown);
            EXPECT_EQ(list->wonderCount(), moments);
            EXPECT_EQ(mine->myInfo(), card);
        }
    }
    // A banner reply without a list changes nothing.
    const auto banners = list->bannerPicUrlStrings();
    service().enqueue(QStringLiteral("timeline/getBanners"), Reply::code(0, QString(), {{"data", QJsonObject()}}));
    const int asked = count(QStringLiteral("timeline/getBanners"));
    list->bannerPicsRequest();
    // The count rises when the service gets the request. That the net layer no longer holds a
    // banner request shows that the reply has been dealt with as well; without that half, the
    // comparison could run too early.
    ASSERT_TRUE(waitFor([&] {
        return count(QStringLiteral("timeline/getBanners")) > asked &&
               !list->netLayer()->request(NetLayer_TimeMachine::TimelineBanners);
    }));
    EXPECT_EQ(list->bannerPicUrlStrings(), banners);
}

TEST_F(MyTimelineScreenTest, TheCardShowsTheFirstTwoOtherStoredAccounts)
{
    // Stored ids on the left, ids expected on the card on the right. With 1004, 1001, 1005 and
    // 1006 stored, the member's own 1001 drops out, and of the three left the first two stay: 1004
    // and 1005.
    const std::pair<QList<qint64>, QList<qint64>> cases[] = {
        {{}, {}},
        {{kOwner, 1003}, {1003}},
        {{1004, kOwner, 1005, 1006}, {1004, 1005}},
    };
    ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
    for (const auto& [stored, shown] : cases) {
        for (qint64 id : stored)
            store(id);
        logIn(kOwner);
        auto* mine = openMine();
        QList<qint64> ids;
        for (const auto& row : mine->extraAccouts())
            ids << row->woID().toLongLong();
        // Compared as lists, so the order in which the accounts appear counts too.
        EXPECT_EQ(ids, shown);
        table(mine->timeline())->layoutIfNeeded();
        ASSERT_TRUE(mine->userInfoCell());
        EXPECT_EQ(mine->userInfoCell()->extraAccounts().size(), shown.size());
        m_navi->popToRootViewController(false);
        // Takes this case's rows out again, matched by the id alone. Left in the table, 1003 from
        // the second case could take one of the two places in the third.
        for (qint64 id : stored) {
            VBUserStoreEntity row;
            row.setWoID(id);
            BNDB::deleteWhere(row);
        }
    }
}

TEST_F(MyTimelineScreenTest, PointsOpenTheirPagesOnlyWhileLoggedIn)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    // The first page: a video under review, a GIF, a picture, a post, a group, a followed member.
    struct Case {
        Kind kind;
        // How many entries of the kind to pass over: 0 takes the first, 2 the third. The picture
        // cases use it to tell apart three entries that share one kind.
        int skip;
        const char* opens; // nullptr: nothing
        const char* property;
    };
    const Case cases[] = {
        {Kind::Pic, 0, nullptr, nullptr},            // under review: a prompt only
        {Kind::Pic, 1, nullptr, nullptr},            // GIF
        {Kind::Pic, 2, "ContentDetailVC", nullptr},  // picture
        {Kind::Topic, 0, "VBPostDetailVC", "postID"},
        {Kind::Member, 0, "VBGroupDetailVC", "groupID"},
        {Kind::Friend, 0, "HisTimeMachineVC", "taId"},
    };
    for (const Case& c : cases) {
        // Looked up for each case from the kind, so the table does not depend on how many
        // separators lie between the points.
        const int row = rowOf(list, c.kind, c.skip);
        ASSERT_GE(row, 4);
        auto point = std::dynamic_pointer_cast<VBTimelinePoint>(list->entryAtRow(row));
        select(list, row);
        if (!c.opens) {
            EXPECT_EQ(top(), mine);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), c.opens); })) << c.opens;
        if (c.property) {
            EXPECT_EQ(toText(top()->property(c.property)), toText(point->ID)) << c.opens;
        }
        // Puts the timeline back on top, because the cases that open nothing and the next wait
        // both judge by the top screen.
        m_navi->popToViewController(mine, false);
    }
    // Logged out, the same rows open nothing.
    VovePortal::share().setUser(nullptr);
    const int row = rowOf(list, Kind::Topic);
    select(list, row);
    EXPECT_EQ(top(), mine);
}

TEST_F(MyTimelineScreenTest, SwipesShiftEveryVisibleEntryRowAndLaterRowsComeShifted)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    const int first = timeline_rows::kHeaderRows;
    // Reads how far the row's content is moved sideways; a shift to the left is negative. It uses
    // the row's view without a check, so each use comes after an ASSERT that the view is there.
    auto shift = [&](int row) { return rowView(list, row)->contentView()->transform().dx(); };
    ASSERT_TRUE(rowView(list, first));
    EXPECT_EQ(shift(first), 0);
    list->timePointViewSwippedLeft();
    EXPECT_TRUE(list->isCellDeleteButtonVisible());
    EXPECT_EQ(shift(first), -VBTimePointView::kDeleteShift);
    // A row scrolled into view later comes shifted.
    const int lastRow = rows(list) - 1;
    // The last row is brought in after the swipe. Its shift shows that the list remembers the
    // uncovered state and applies it to rows that appear later, beyond those visible when the
    // swipe came.
    table(list)->scrollToRowAtIndexPath(IndexPath{0, lastRow}, TableViewScrollPosition::Bottom, false);
    ASSERT_TRUE(rowView(list, lastRow));
    EXPECT_EQ(shift(lastRow), -VBTimePointView::kDeleteShift);
    list->timePointViewSwippedRight();
    EXPECT_FALSE(list->isCellDeleteButtonVisible());
    EXPECT_EQ(shift(lastRow), 0);
}

TEST_F(MyTimelineScreenTest, DeletesReachTheServiceAndTwoQuickPictureDeletesBothGo)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    // Both points are fetched before either is deleted. Once the first picture is gone the
    // remaining ones move up, and passing over two would no longer reach the same entry.
    auto pic1 = list->entryAtRow(rowOf(list, Kind::Pic, 0));
    auto pic2 = list->entryAtRow(rowOf(list, Kind::Pic, 2));
    ASSERT_TRUE(pic1 && pic2);
    const int entries = list->array().size();
    list->timePointViewDeleteButtonPressedWithPoint(pic1);
    // Sent right behind the first, with no wait between, so the first delete is still under way.
    // Both must reach the service, which fails if starting one cancels the other.
    list->timePointViewDeleteButtonPressedWithPoint(pic2);
    EXPECT_EQ(list->array().size(), entries - 2);
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("share/delPic")) == 2; }));
    // A set, because the order of arrival does not matter here. It still catches one picture being
    // asked for twice: two equal ids would leave one element, not two.
    QSet<qint64> asked;
    for (const auto& r : service().requests(QStringLiteral("share/delPic")))
        asked << r.business.value("picId").toVariant().toLongLong();
    EXPECT_EQ(asked, (QSet<qint64>{std::dynamic_pointer_cast<VBTimelinePoint>(pic1)->ID.toLongLong(),
                                   std::dynamic_pointer_cast<VBTimelinePoint>(pic2)->ID.toLongLong()}));

    // A post goes at once.
    auto topic = list->entryAtRow(rowOf(list, Kind::Topic));
    list->timePointViewDeleteButtonPressedWithPoint(topic);
    EXPECT_FALSE(list->array().contains(topic));
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("topic/delTopic")) == 1; }));

    // A followed member asks first: "取消" keeps it, "确定" unfollows.
    auto friendPoint = list->entryAtRow(rowOf(list, Kind::Friend));
    ASSERT_TRUE(friendPoint);
    list->timePointViewDeleteButtonPressedWithPoint(friendPoint);
    QList<VBPoboOperateTipsView*> tips = onWindow<VBPoboOperateTipsView>();
    // The question comes up on the window before anything is removed, so the point is still listed
    // when the left button is pressed.
    ASSERT_EQ(tips.size(), 1);
    tips.first()->leftButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(list->array().contains(friendPoint));
    list->timePointViewDeleteButtonPressedWithPoint(friendPoint);
    tips = onWindow<VBPoboOperateTipsView>();
    // Takes the last question found and does not insist on a single one, so the cancelled one may
    // still be on the window.
    ASSERT_FALSE(tips.isEmpty());
    tips.last()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_FALSE(list->array().contains(friendPoint));
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("friend/delFrnd")) == 1; }));

    // The group question, confirmed after a refresh replaced the list: the
    // quit still goes, and the listed point of that group goes.
    auto group = list->entryAtRow(rowOf(list, Kind::Member));
    ASSERT_TRUE(group);
    // The id is copied out because the refresh below puts new point objects in the list, and the
    // one held here is then no longer among them.
    const QVariant groupId = std::dynamic_pointer_cast<VBTimelinePoint>(group)->ID;
    list->timePointViewDeleteButtonPressedWithPoint(group);
    const int loads = count(kMine);
    mine->refresh();
    ASSERT_TRUE(loadsEnded(list, kMine, loads + 1));
    tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_FALSE(tips.isEmpty());
    tips.last()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(waitFor([&] { return count(QStringLiteral("group/doQuit")) == 1; }));
    // Looks for the group by kind and id. Comparing with the old pointer would prove nothing,
    // since the refreshed list holds other objects. Separators give a null cast and pass.
    for (const auto& entry : list->array()) {
        auto* point = dynamic_cast<VBTimelinePoint*>(entry.get());
        EXPECT_FALSE(point && point->kind() == Kind::Member && toText(point->ID) == toText(groupId));
    }
}

TEST_F(MyTimelineScreenTest, TheDeleteHintShowsOnceAndItsSwipeUncoversTheButtons)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    table(list)->setContentOffset(QPointF(0, 150));
    // Called by hand once the offset is set, so the test does not depend on when the table reports
    // its scrolling.
    mine->timelineScrolled(table(list));
    ASSERT_TRUE(mine->hintView());
    EXPECT_EQ(mine->hintLabel()->text(), QStringLiteral("<左滑屏幕可以删除哦"));
    // Already stored while the hint is still on screen: having been shown is enough, whether or
    // not the member swipes it away.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(MyTimeMachineVC::kDeleteHintDone)));
    // Its left swipe takes it away and uncovers the delete buttons.
    {
        View* hint = mine->hintView();
        // Drags 200 to the left at one height, from 260 to 60. The inner block ends the
        // synthesizer's life before the wait below, during which the hint it works on goes away.
        TouchSynthesizer finger(hint);
        finger.drag(QPointF(260, 300), QPointF(60, 300), 4, hint);
    }
    ASSERT_TRUE(waitFor([&] { return !mine->hintView(); }));
    EXPECT_FALSE(mine->hintView());
    EXPECT_TRUE(list->isCellDeleteButtonVisible());
    // Once only.
    mine->timelineScrolled(table(list));
    EXPECT_FALSE(mine->hintView());
}

TEST_F(MyTimelineScreenTest, TheCountRowAndTheCentreCallOpenTheTray)
{
    logIn(kOwner);
    auto* mine = openMine();
    mine->wonderCountViewRecordButtonAction();
    EXPECT_EQ(onWindow<VBPublishOptionView>().size(), 1);
    // Reached by its name as text, so renaming the method would still compile and fail here. The
    // first tray is left open, which is why the count then has to be two.
    EXPECT_TRUE(ScreenRegistry::call(mine, "showPublishOptionMenu"));
    EXPECT_EQ(onWindow<VBPublishOptionView>().size(), 2);
}

TEST_F(MyTimelineScreenTest, AFinishedPublishTipsOnceByEntranceAndTypeAndRefreshes)
{
    struct Case {
        int entrance;
        int type;
        const char* tip; // nullptr: none
        const char* key;
    };
    // The order matters, since the stored flags carry over from one case to the next: the second
    // repeats the first and expects silence because the first has set its key.
    const Case cases[] = {
        {1, 1, "您发布的图片/视频会同步在分享模块哦~", MyTimeMachineVC::kPicVideoTipDone},
        {1, 1, nullptr, nullptr}, // once only
        {1, 2, "您发布的帖子会同步在群组模块哦~", MyTimeMachineVC::kPostTipDone},
        {0, 2, nullptr, nullptr}, // from another tab's tray
    };
    // The first-use guide and the delete hint seen before: the tips do not
    // wait behind them.
    for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone,
                            MyTimelineGuides::kPublishDone, MyTimeMachineVC::kDeleteHintDone})
        UserDefaults::standard().setBool(QString::fromLatin1(key), true);
    logIn(kOwner);
    auto* mine = openMine();
    DataCenter& centre = DataCenter::singleton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip ? c.tip : "no tip");
        for (VBPoboTipsView* shown : onWindow<VBPoboTipsView>())
            ShellOverlay::removeAndRelease(shown);
        // Runs the deletions Qt has put off for later. Without it, tips just removed could still
        // be found on the window and counted for this case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Entrance and type must be in place before the notification is posted, because the screen
        // decides on its tip while that call runs.
        centre.setPublishEntrance(c.entrance);
        centre.setPublishType(c.type);
        const int loads = count(kMine);
        NotificationCenter::defaultCenter().post(kNotePublishComplete);
        // Read directly after the post, with no wait: the tip is up by the time the call returns.
        // The reload that goes with it takes longer and is awaited at the end of the case, with or
        // without a tip.
        const QList<VBPoboTipsView*> tips = onWindow<VBPoboTipsView>();
        if (c.tip) {
            ASSERT_EQ(tips.size(), 1);
            EXPECT_EQ(tips.first()->text(), QString::fromUtf8(c.tip));
            EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(c.key)));
        } else {
            EXPECT_TRUE(tips.isEmpty());
        }
        EXPECT_TRUE(loadsEnded(mine->timeline(), kMine, loads + 1));
    }
    // The data centre is a singleton and outlives this test, so the values set by the cases are
    // put back.
    centre.setPublishEntrance(0);
    centre.setPublishType(0);
    // Covered by another screen, the timeline does not hear it.
    m_navi->pushViewController(new MainBaseViewController, false);
    // Counted after the push, so that a request made up to then is not taken for an answer to the
    // notification.
    const int loads = count(kMine);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    testing_support::spin(100);
    EXPECT_EQ(count(kMine), loads);
}

TEST_F(MyTimelineScreenTest, TheGuideWorksTheTimelinesDrawerAndEndsInItsTray)
{
    logIn(kOwner);
    auto* mine = openMine();
    // Made before the guide starts, so the guide's delays run on this clock and pass only when the
    // test advances it.
    ManualClock clock;
    mine->guideForMemberAdd();
    ASSERT_TRUE(mine->guides()->guide());
    tap(mine->guides()->guide()->memberAddButton());
    // Fetched again after the tap, because each step is a view of its own. The pointer is kept to
    // tell the next step from this one.
    VBMyTMGuide1View* drawerStep = mine->guides()->guide();
    ASSERT_TRUE(drawerStep);
    tap(drawerStep->drawerBtnView());
    // The timeline's own drawer opens, and closes half a second later.
    const qreal full = mine->drawer()->containerContentHeight();
    EXPECT_EQ(mine->drawer()->panelHeight(), full);
    clock.advanceMs(500);
    // Closed means half the full height here, not zero: a full height of 300 would leave 150. The
    // next step comes up after another half second, one second after the tap in all.
    EXPECT_EQ(mine->drawer()->panelHeight(), full * 0.5);
    clock.advanceMs(500);
    VBMyTMGuide1View* publishStep = mine->guides()->guide();
    ASSERT_TRUE(publishStep && publishStep != drawerStep);
    // The last step alone opens nothing; the tray has to come from the tap on its button.
    EXPECT_TRUE(onWindow<VBPublishOptionView>().isEmpty());
    tap(publishStep->publishBtn());
    EXPECT_EQ(onWindow<VBPublishOptionView>().size(), 1);
}

TEST_F(MyTimelineScreenTest, BannersFromTheServiceAreRemotePicturesOnly)
{
    logIn(kOwner);
    // The packaged picture must really exist. If it did not, its blank place further down would
    // say nothing about whether such a file is turned away.
    const QString packaged = Bundle::pathForResource(QStringLiteral("switchImage1.jpg"));
    ASSERT_FALSE(packaged.isEmpty());
    const QString remote = service().baseUrl() + QStringLiteral("/files/demo/pet3.jpg");
    const QJsonArray list{QUrl::fromLocalFile(packaged).toString(), QStringLiteral("switchImage2.jpg"), remote};
    // Queued before the screen opens, because opening it is what sends the banner request.
    service().enqueue(QStringLiteral("timeline/getBanners"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"list", list}}}}));
    auto* mine = openMine();
    TimelineList* timeline = mine->timeline();
    ASSERT_TRUE(waitFor([&] { return timeline->bannerPicUrlStrings().has_value(); }));
    const QList<QUrl> urls = timeline->slideshowUrls();
    // At least three, as the member's head picture may follow the banners.
    ASSERT_GE(urls.size(), 3);
    // A file inside the package and a shipped name keep their places, unread.
    EXPECT_EQ(urls.mid(0, 3), QList<QUrl>({QUrl(), QUrl(), QUrl(remote)}));
    ASSERT_TRUE(waitFor([&] { return timeline->switchIV() && !timeline->switchIV()->imageURLs().isEmpty(); }));
    // The first place has an empty address, so the front view shows the default banner in it.
    EXPECT_EQ(timeline->switchIV()->frontIV()->image(), Image::named(QStringLiteral("starShowDefaultBanner")));
}

// --- Another member and nobody --------------------------------------------------------------------

// Member B after A: whatever B's first load answers, nothing of A's (points,
// card, counters, moment count, banners) stays on the timeline.
TEST_F(MyTimelineScreenTest, AnotherMembersTimelineKeepsNothingOfTheFormerOnesWhenItsLoadFails)
{
    using fixture::Reply;
    const std::pair<const char*, Reply> cases[] = {
        {"refused", Reply::code(1, QStringLiteral("不行"))},
        {"dropped", Reply::dropConnection()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        logIn(kOwner);
        auto* mine = openMine();
        TimelineList* list = mine->timeline();
        // These checks make sure there is something to lose: points, card, moment count and
        // banners are all present before the member changes. Otherwise finding them empty
        // afterwards would prove nothing.
        ASSERT_FALSE(list->array().isEmpty());
        ASSERT_TRUE(mine->myInfo());
        ASSERT_GT(list->wonderCount(), 0);
        ASSERT_TRUE(waitFor([&] { return list->bannerPicUrlStrings().has_value(); }));
        list->timePointViewSwippedLeft();

        const int before = count(kMine);
        // Queued after the first member's load has ended, so the failure falls to the second
        // member's first load.
        service().enqueue(kMine, reply);
        logIn(1002);
        // The same screen stays up while the member changes, so what is shown has to be cleared by
        // this refresh and not by building a new timeline.
        mine->refresh();
        ASSERT_TRUE(loadsEnded(list, kMine, before + 1));
        EXPECT_EQ(lastBusiness(kMine).value("woId").toVariant().toLongLong(), 1002);
        EXPECT_TRUE(list->array().isEmpty());
        EXPECT_EQ(list->wonderCount(), 0);
        EXPECT_EQ(mine->myInfo(), nullptr);
        EXPECT_EQ(mine->statusNum().fansNum + mine->statusNum().friendNum + mine->statusNum().collectNum, 0);
        EXPECT_FALSE(list->isCellDeleteButtonVisible());
        // No entry rows are left, just those that stand above the entries.
        EXPECT_EQ(rows(list), timeline_rows::kHeaderRows);
        m_navi->popToRootViewController(false);
    }
}

// Swiped open, then logged out: the demo shows unshifted, with no delete
// button to find, and a delete asked for anyway sends nothing.
TEST_F(MyTimelineScreenTest, AfterALogoutTheDemoShowsNoDeleteButtonAndNothingIsDeleted)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    // Kept from the logged-in list, to try later whether a point that outlives the session can
    // still be deleted.
    const auto pic = list->entryAtRow(rowOf(list, Kind::Pic));
    ASSERT_TRUE(pic);
    list->timePointViewSwippedLeft();
    ASSERT_TRUE(list->isCellDeleteButtonVisible());

    VovePortal::share().setUser(nullptr);
    // Called by hand so that the screen looks at the session again and changes to the demo.
    mine->myTMLoginJudgement();
    ASSERT_EQ(rows(list), 8);
    EXPECT_FALSE(list->isCellDeleteButtonVisible());
    for (int row = 2; row <= 6; ++row) {
        // Each demo row is scrolled in before its view is fetched, as the check needs a view that
        // exists.
        table(list)->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollPosition::Middle, false);
        VBTimePointView* view = rowView(list, row);
        ASSERT_TRUE(view) << row;
        EXPECT_EQ(view->contentView()->transform().dx(), 0) << row;
    }
    // Swiping the demo uncovers nothing; its rows and an old point delete nothing.
    list->timePointViewSwippedLeft();
    EXPECT_FALSE(list->isCellDeleteButtonVisible());
    list->timePointViewDeleteButtonPressedWithPoint(list->entryAtRow(2));
    list->timePointViewDeleteButtonPressedWithPoint(pic);
    // Goes straight to the step that carries out the delete, past the button's handler, so that
    // step has to hold back by itself when nobody is logged in.
    mine->trueDeleteActionWithPoint(pic);
    testing_support::spin(150);
    // Covers the delete paths of the different kinds, so a request sent under the wrong kind would
    // be noticed too.
    for (const char* path : {"share/delPic", "entity/delEntity", "topic/delTopic", "friend/delFrnd", "group/doQuit"})
        EXPECT_EQ(count(QString::fromLatin1(path)), 0) << path;
}

// A delete the service refuses, or that never arrives, brings the point back
// where it stood, with a prompt.
TEST_F(MyTimelineScreenTest, ARefusedOrLostDeleteBringsThePointBackWhereItStood)
{
    using fixture::Reply;
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    const std::pair<const char*, Reply> cases[] = {
        {"refused", Reply::code(5, QStringLiteral("不能删除"))},
        {"dropped", Reply::dropConnection()},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Emptied on each pass, so the single prompt expected below must come from this delete.
        m_prompts->shown.clear();
        const VBTimelineEntries before = list->array();
        const auto pic = list->entryAtRow(rowOf(list, Kind::Pic));
        ASSERT_TRUE(pic);
        const int sent = count(QStringLiteral("share/delPic"));
        service().enqueue(QStringLiteral("share/delPic"), reply);
        list->timePointViewDeleteButtonPressedWithPoint(pic);
        EXPECT_FALSE(list->array().contains(pic));
        // The point leaves at once and returns when the failure has been handled, so the request
        // count alone would be met too early. Comparing the whole list also checks the place: a
        // point put back at the end would not match.
        ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("share/delPic")) == sent + 1 && list->array() == before; }));
        EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    }
}

// A group point the service gave without its id: the quit cannot be sent,
// so the point comes back where it stood, with the prompt.
TEST_F(MyTimelineScreenTest, AGroupQuitThatCannotBeSentBringsThePointBack)
{
    logIn(kOwner);
    auto* mine = openMine();
    TimelineList* list = mine->timeline();
    const auto group = list->entryAtRow(rowOf(list, Kind::Member));
    ASSERT_TRUE(group);
    // The cast shares the object with the list, so clearing the id here changes the listed point
    // itself.
    std::dynamic_pointer_cast<VBTimelinePoint>(group)->ID = QVariant();
    const VBTimelineEntries before = list->array();
    m_prompts->shown.clear();
    list->timePointViewDeleteButtonPressedWithPoint(group);
    const QList<VBPoboOperateTipsView*> tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_FALSE(tips.isEmpty());
    tips.last()->rightButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Nothing reaches the service in this case, so there is no request to count; the restored list
    // is the sign that the attempt has ended.
    EXPECT_TRUE(waitFor([&] { return list->array() == before; }));
    EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    // Leaves time for a late request to arrive before the count of zero is trusted.
    testing_support::spin(100);
    EXPECT_EQ(count(QStringLiteral("group/doQuit")), 0);
}
