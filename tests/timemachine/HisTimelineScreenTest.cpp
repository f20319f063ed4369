// Another member's timeline pushed on a shown stack against the fixture
// service: the member asked for as a number or a text, logged out too, the
// eight shortcuts, no deletes, taps for anybody, and two stacked timelines
// whose loads never cancel each other.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "tools/fixture-service/demo/timemachine.h"

#include <QJsonArray>

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;
using Kind = VBTimelinePointDay::Kind;

namespace {

// One path serves for queuing replies, counting requests and reading the last one sent, so all
// three speak of the same call.
const QString kIts = QStringLiteral("timeline/its");

class HisTimelineScreenTest : public TimelineScreensTest {
protected:
    // Sets the member before the push, so the first load already carries the id. `loads` is the
    // total the service has been asked on this path, not the number this screen makes: a second
    // opening in the same test has to pass 2. The check is an EXPECT because gtest's ASSERT cannot
    // be used in a function that returns a value.
    HisTimeMachineVC* openHis(const QVariant& taId, int loads = 1)
    {
        auto* his = new HisTimeMachineVC;
        his->setTaId(taId);
        open(his);
        EXPECT_TRUE(loadsEnded(his->timeline(), kIts, loads));
        return his;
    }
};

} // namespace

TEST_F(HisTimelineScreenTest, AsksForTheMemberGivenAsANumberOrATextLoggedOutToo)
{
    for (const QVariant& taId : {QVariant(qint64(1005)), QVariant(QStringLiteral("1005"))}) {
        SCOPED_TRACE(taId.toString().toStdString());
        // Taken again on each pass, since the requests of both passes add up: if the first pass
        // starts at 0 it waits for 1, and the second then waits for 2.
        const int before = count(kIts);
        auto* his = openHis(taId, before + 1);
        TimelineList* list = his->timeline();
        EXPECT_EQ(lastBusiness(kIts).value("woId").toVariant().toLongLong(), 1005);
        EXPECT_EQ(lastBusiness(kIts).value("start").toInt(), 0);
        EXPECT_EQ(lastBusiness(kIts).value("num").toInt(), 6);
        EXPECT_EQ(his->navigationItem()->title(), QStringLiteral("TA的时光机"));
        EXPECT_FALSE(list->array().isEmpty());
        // Four rows stand above the entries, rows 0 to 3, so the entry at index 0 is row 4. Seven
        // entries would make eleven rows.
        EXPECT_EQ(rows(list), list->array().size() + 4);
        // The card answers for the member asked for, for the follow toggle.
        ASSERT_TRUE(his->hisUserInfo());
        EXPECT_EQ(toInteger(his->hisUserInfo()->ID), 1005);
        // The count row has no record button here.
        auto* countRow = rowView<VBWonderCountView>(list, 3);
        ASSERT_TRUE(countRow);
        EXPECT_TRUE(countRow->recordButton()->isHidden());
        // Back to the root, so the text form of the id starts from the same stack as the number
        // did.
        m_navi->popToRootViewController(false);
    }
}

TEST_F(HisTimelineScreenTest, TheDrawerOpensItsEightShortcutsForTheMember)
{
    auto* his = openHis(qint64(1005));
    struct Case {
        const char* button;
        const char* screen;
        const char* property;
        QVariant value;
    };
    // Values are compared as text further down, so a screen may hold the id as a number or as a
    // string and still match 1005.
    const Case cases[] = {
        {"FansShortcut", "HisFriendAndFansVC", "nvTitle", QStringLiteral("TA的粉丝")},
        {"FriendShortcut", "HisFriendAndFansVC", "nvTitle", QStringLiteral("TA的啵友")},
        {"CoinShortcut", "HisGoldViewController", "userID", qint64(1005)},
        {"PostShortcut", "VBUserPostsVC", "userID", qint64(1005)},
        {"IllnessShortcut", "VBCasebookVC", "userID", qint64(1005)},
        {"AlbumShortcut", "AlbumVC", "type", 1},
        {"CollectionShortcut", "CollectionVC", "mfriendId", qint64(1005)},
        {"GroupShortcut", "VBHisGroupVC", "taID", qint64(1005)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        his->drawer()->unfoldDrawer();
        // Found by its Qt object name, so renaming a button's object breaks this test at run time
        // and not at compile time.
        auto* button = his->drawer()->findChild<Button*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), c.screen); }));
        EXPECT_EQ(toText(top()->property(c.property)), toText(c.value));
        // The shortcut's screen has to go before the next press. Fans and friends both open
        // HisFriendAndFansVC, so one left on top would satisfy the second wait before its button
        // had done anything.
        m_navi->popToViewController(his, false);
    }
}

TEST_F(HisTimelineScreenTest, PointsOpenForAnybodyAndNothingIsDeleted)
{
    auto* his = openHis(qint64(1005));
    TimelineList* list = his->timeline();
    // No swipes reach the list from these rows, and a delete does nothing.
    const int row = rowOf(list, Kind::Topic);
    // Checks two things at once: that a post was found, since a missing kind gives a negative row,
    // and that it lies below the four rows at the top.
    ASSERT_GE(row, 4);
    auto topic = list->entryAtRow(row);
    const int entries = list->array().size();
    list->timePointViewDeleteButtonPressedWithPoint(topic);
    EXPECT_EQ(list->array().size(), entries);
    // A request that should not be sent gives nothing to wait for, so the event loop runs for 50
    // ms to let a stray one show up before the count is read.
    testing_support::spin(50);
    EXPECT_EQ(count(QStringLiteral("topic/delTopic")), 0);
    // Logged out, a post opens its thread.
    select(list, row);
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostDetailVC"); }));
    EXPECT_EQ(toText(top()->property("postID")), toText(std::dynamic_pointer_cast<VBTimelinePoint>(topic)->ID));
}

TEST_F(HisTimelineScreenTest, ARepliedPageOfNoPointLeavesOneSeparatorAndFailuresKeepTheRows)
{
    using fixture::Reply;
    auto* his = openHis(qint64(1005));
    TimelineList* list = his->timeline();
    // The entries are shared pointers, so comparing with this copy asks for the very same points
    // in the same order, not for a rebuilt list that looks alike.
    const VBTimelineEntries shown = list->array();
    for (const Reply& reply : {Reply::code(3, QStringLiteral("不行")), Reply::httpStatus(500)}) {
        const int before = count(kIts);
        service().enqueue(kIts, reply);
        his->refresh();
        ASSERT_TRUE(loadsEnded(list, kIts, before + 1));
        EXPECT_EQ(list->array(), shown);
    }
    const int before = count(kIts);
    // This reply succeeds and its list is empty, unlike the two failures above. It is an answer,
    // so it does replace the rows: one separator without a day remains, and the table is told
    // there is no more to fetch.
    service().enqueue(kIts, Reply::code(0, QString(), {{"data", QJsonObject{{"timelines", QJsonArray()}}}}));
    his->refresh();
    ASSERT_TRUE(loadsEnded(list, kIts, before + 1));
    ASSERT_EQ(list->array().size(), 1);
    EXPECT_TRUE(list->array().first()->isSeparator());
    EXPECT_TRUE(list->array().first()->createdDay.isEmpty());
    EXPECT_TRUE(list->tableView()->isAllDataGotten());
}

TEST_F(HisTimelineScreenTest, TwoStackedTimelinesBothFillWhenTheFirstReplyIsLate)
{
    using fixture::Reply;
    // The first timeline's reply comes late, after the second one's.
    QJsonObject point{{"type", "friend"},
                      {"user", QJsonObject{{"id", 1007}, {"ctime", 1797251400000LL}, {"name", QStringLiteral("小七")}}}};
    service().enqueue(kIts, Reply::code(0, QString(),
                                        {{"data", QJsonObject{{"timelines", QJsonArray{point}}, {"timelinenum", 1}}}})
                                .withDelay(400));
    auto* first = new HisTimeMachineVC;
    first->setTaId(qint64(1006));
    open(first);
    // The delayed reply is queued for whichever request comes first. Waiting until the service has
    // been asked once makes sure the first timeline takes it, and not the second.
    ASSERT_TRUE(waitFor([&] { return count(kIts) >= 1; }));
    auto* second = openHis(qint64(1005), 2);
    EXPECT_FALSE(second->timeline()->array().isEmpty());
    // Both requests have been counted by now, so what is still awaited here is the end of the
    // first timeline's own load.
    ASSERT_TRUE(loadsEnded(first->timeline(), kIts, 2));
    EXPECT_EQ(first->timeline()->array().size(), 2); // the point and its day's separator
    EXPECT_EQ(toInteger(first->hisUserInfo()->ID), 1006);
    EXPECT_GT(second->timeline()->array().size(), 2);
}

TEST_F(HisTimelineScreenTest, AFollowedMembersPointOpensTheirTimelineAndTheOwnIdTheOwnOne)
{
    logIn(1002);
    auto* his = openHis(qint64(1001));
    TimelineList* list = his->timeline();
    // Pages until a followed member shows.
    int row = rowOf(list, Kind::Friend);
    // Asks for up to four more pages and stops at the first followed member. Request type 2
    // fetches the page after the points shown, and the count is read anew for each page because
    // each adds one request.
    for (int page = 0; row < 0 && page < 4; ++page) {
        const int before = count(kIts);
        list->timelineRequestWithRequestType(2);
        ASSERT_TRUE(loadsEnded(list, kIts, before + 1));
        row = rowOf(list, Kind::Friend);
    }
    ASSERT_GE(row, 4);
    auto point = std::dynamic_pointer_cast<VBTimelinePoint>(list->entryAtRow(row));
    select(list, row);
    ASSERT_TRUE(waitFor([&] { return top() != his; }));
    // Which screen opens depends on the point found: id 1002 is the member logged in and leads to
    // the own timeline, another id leads to that member's. The wait above therefore accepts
    // whatever screen comes on top.
    const bool own = toInteger(point->ID) == 1002;
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), own ? "MyTimeMachineVC" : "HisTimeMachineVC"));
    if (!own) {
        EXPECT_EQ(toText(top()->property("taId")), toText(point->ID));
    }
}

TEST_F(HisTimelineScreenTest, TheCardsToggleFollowsTheMemberAskedForAndARefusalPutsItBack)
{
    using fixture::Reply;
    logIn(1001);
    auto* his = openHis(qint64(1005));
    TimelineList* list = his->timeline();
    // Lays the table out first, so that the card's cell exists when it is asked for.
    table(list)->layoutIfNeeded();
    VBUserInfoForHisTimeCell* card = his->userInfoCell();
    ASSERT_TRUE(card && card->smellButton());
    ASSERT_TRUE(his->hisUserInfo()->isFriend); // 1001 follows 1005
    // Refused: the card and the button flip, then go back.
    service().enqueue(QStringLiteral("friend/delFrnd"), Reply::code(1, QStringLiteral("不行")));
    card->smellButtonPressed();
    // Read straight after the press, before a reply can have been handled: the flag changes at
    // once and does not wait for the service.
    EXPECT_FALSE(his->hisUserInfo()->isFriend);
    // Both conditions are needed. The count rises when the request arrives, while the flag goes
    // back when the refusal has been handled.
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/delFrnd")) == 1 && his->hisUserInfo()->isFriend; }));
    EXPECT_EQ(toInteger(lastBusiness(QStringLiteral("friend/delFrnd")).value("friendWoId").toVariant()), 1005);
    EXPECT_EQ(card->smellButton()->backgroundImageForState(ControlStateNormal), Image::named(QStringLiteral("poboUnTaBut")));
    // Accepted: it stays unfollowed.
    card->smellButtonPressed();
    // The refused request counts too, so the accepted one is the second. The pause after it gives
    // a wrong restore time to happen before the flag is read.
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/delFrnd")) == 2; }));
    testing_support::spin(50);
    EXPECT_FALSE(his->hisUserInfo()->isFriend);
    EXPECT_EQ(card->smellButton()->backgroundImageForState(ControlStateNormal), Image::named(QStringLiteral("poboTaBut")));
}
