// The message centre as a member reads, opens and deletes messages.
#include "core/shell/VBPoboTipsViews.h"
#include "tests/accounts_messages/MessagesTestSupport.h"
#include "tests/support/PageWrites.h"

using namespace platform;
using testing_support::waitFor;

// Pairs the number a page is opened with and what must follow from it: the segment selected and
// the type sent to the service.
struct FirstPageCase {
    int firstPage;
    int segment;
    int type;
};

class FirstPage : public MessageCentreTest, public ::testing::WithParamInterface<FirstPageCase> {};

// Also fixes the shape of a first request: start 0 and a page of 12 rows, with the member's id and
// token.
TEST_P(FirstPage, SelectsItsSegmentAndLoadsItsKind)
{
    const FirstPageCase c = GetParam();
    auto* page = open(c.firstPage);
    EXPECT_EQ(page->segment()->selectedSegmentIndex(), c.segment);
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 1));
    const QJsonObject sent = lastSent(QStringLiteral("message/messageList"));
    EXPECT_EQ(sent.value("type").toInt(), c.type);
    EXPECT_EQ(sent.value("start").toInt(), 0);
    EXPECT_EQ(sent.value("num").toInt(), 12);
    EXPECT_EQ(sent.value("woId").toInt(), 7);
    EXPECT_EQ(sent.value("token").toString(), QStringLiteral("tok-7"));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->messageArray().size(), 12);
    // The segments are locked while a list loads, so this shows that the end of the load unlocks
    // them.
    EXPECT_TRUE(page->segment()->isUserInteractionEnabled());
}

// Segment order and message type differ: type 0 sits on the last segment, index 2. The unknown
// value 9 falls back to the same segment and type as 1.
INSTANTIATE_TEST_SUITE_P(Kinds, FirstPage,
                         ::testing::Values(FirstPageCase{1, 0, 1}, FirstPageCase{2, 1, 2}, FirstPageCase{0, 2, 0},
                                           FirstPageCase{9, 0, 1}));

TEST_F(MessageCentreTest, BadgesShowTheCountsWhereTheSegmentsAre)
{
    // The last three numbers are the unread counts, chosen for three kinds of badge: 0 for none, 7
    // for a plain number and 120 for one too large to be written out.
    service().enqueue(QStringLiteral("message/messageList"), messagesReply(1, 0, 3, 0, 7, 120));
    auto* page = open(1);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(DataCenter::singleton().unreadCommentMsgNum(), 7);
    struct Badge {
        Label* label;
        QString text;
        qreal m;
    };
    // The factor m is the badge's place in segment widths: 0.5 is the middle of the first segment,
    // 1.5 of the second and 2.5 of the third.
    const Badge badges[] = {{page->unreadNormalMsgCountLabel(), QString(), 0.5},
                            {page->unreadCommentMsgCountLabel(), QStringLiteral("7"), 1.5},
                            {page->unreadSystemMsgCountLabel(), QStringLiteral("99+"), 2.5}};
    const QRectF seg = page->segment()->frame();
    for (const Badge& b : badges) {
        SCOPED_TRACE(b.m);
        EXPECT_EQ(b.label->text(), b.text);
        // With the control at x 10 and 300 wide, a segment is 100 wide and the badges start at 80,
        // 180 and 280.
        const qreal x = seg.x() + seg.width() / 3 * b.m + 20;
        EXPECT_EQ(b.label->frame().topLeft(), QPointF(x, seg.y() + 7));
        if (b.text.isEmpty()) {
            // An empty badge has no height, so nothing is drawn for a count of zero.
            EXPECT_EQ(b.label->frame().height(), 0);
        } else {
            EXPECT_EQ(b.label->frame().height(), 16);
            // The text's width plus 6, but never under 16, so a single digit keeps a badge at
            // least as wide as it is high.
            EXPECT_EQ(b.label->frame().width(), std::max<qreal>(16, b.label->sizeThatFits(QSizeF()).width() + 6));
        }
    }
    EXPECT_GT(page->unreadSystemMsgCountLabel()->width(), 16);

    // Every centre redraws on every set: a second one, opened by a push.
    auto* pushed = new MessageController;
    m_navi->pushViewController(pushed, false);
    // Asking for the view makes the second centre build its labels before the count is set.
    pushed->view();
    DataCenter::singleton().setUnreadNormalMsgNum(4);
    EXPECT_EQ(page->unreadNormalMsgCountLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(pushed->unreadNormalMsgCountLabel()->text(), QStringLiteral("4"));
}

TEST_F(MessageCentreTest, PagesUntilAShortPageAndARefusedPageKeepsRowsAndCounters)
{
    auto* page = open(1); // the demo member has 15 praise and follow messages, 7 unread
    ASSERT_TRUE(loaded(page));
    ASSERT_EQ(page->messageArray().size(), 12);
    EXPECT_EQ(page->unreadNormalMsgCountLabel()->text(), QStringLiteral("7"));
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    // False asks for the next page, where a refresh would start again from 0.
    page->requestActionForMessageListWithRefreshFlag(false);
    ASSERT_TRUE(waitFor([&] { return page->messageArray().size() == 15; }));
    // The next page starts at the number of rows already held.
    EXPECT_EQ(lastSent(QStringLiteral("message/messageList")).value("start").toInt(), 12);
    // Only 3 of a possible 12 rows came, and a page that is not full marks the end of the list.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // A reply with a code other than 0 is a refusal. The rows and counters from before must
    // survive it, even though a refresh asks from the start.
    service().enqueue(QStringLiteral("message/messageList"), fixture::Reply::code(9, QStringLiteral("no")));
    page->refresh();
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 3));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->messageArray().size(), 15);
    EXPECT_EQ(DataCenter::singleton().unreadNormalMsgNum(), 7);
    // Here no reply comes at all, a different path from the refusal above, with the same result
    // for the rows.
    service().enqueue(QStringLiteral("message/messageList"), fixture::Reply::dropConnection());
    page->refresh();
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 4));
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->messageArray().size(), 15);
}

TEST_F(MessageCentreTest, ASegmentSwitchOutrunsTheOldReply)
{
    // The three counts of 50 are markers: one found later would mean that the old reply had been
    // used.
    service().enqueue(QStringLiteral("message/messageList"), messagesReply(1, 0, 12, 50, 50, 50).withDelay(600));
    auto* page = open(1);
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 1));
    EXPECT_FALSE(page->segment()->isUserInteractionEnabled());
    // Moves the segment and calls its handler directly, since the control takes no taps while the
    // first list loads.
    page->segment()->setSelectedSegmentIndex(1);
    page->segmentChange();
    // The row count alone is not enough, as the old list would have 12 rows too; no request may be
    // left running.
    ASSERT_TRUE(waitFor([&] { return page->messageArray().size() == 12 && !page->messageRequest(); }));
    EXPECT_TRUE(page->segment()->isUserInteractionEnabled());
    // Outlasts the old reply's 600 ms, so that reply has its chance to do harm before the checks.
    testing_support::spin(900);
    EXPECT_EQ(lastSent(QStringLiteral("message/messageList")).value("type").toInt(), 2);
    // The rows are comments and the counters are the comment reply's.
    ASSERT_EQ(page->messageArray().size(), 12);
    EXPECT_EQ(page->heightForRowAtIndexPath(table(page), IndexPath::forRow(0, 0)), 72);
    EXPECT_NE(DataCenter::singleton().unreadNormalMsgNum(), 50);
    EXPECT_TRUE(qobject_cast<MyCommentCell*>(table(page)->cellForRowAtIndexPath(IndexPath::forRow(0, 0))));
}

// One message, described by its segment, type and picture, with the screen it must open and the
// property of that screen that must hold the given value.
struct OpenCase {
    int segment;
    int normalMsgType;
    QString picUrl;
    const char* screen; // nullptr: nothing opens
    const char* property;
    qint64 value;
};

class RowOpening : public MessageCentreTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(RowOpening, OpensWhatTheMessageIsAbout)
{
    const OpenCase c = GetParam();
    const int kind = MessageController::messageTypeFromSelectedSegmentIndex(c.segment);
    // The member's id 1009 and the picture's id 321 differ, so the value found on the opened
    // screen shows which of them was passed on.
    QJsonObject m{{"id", 1}, {"mWoId", 1009}, {"picId", 321}, {"picUrl", c.picUrl},
                  {"normalMsgType", c.normalMsgType}, {"content", "x"}, {"msgType", kind}};
    service().enqueue(QStringLiteral("message/messageList"),
                      fixture::Reply::code(0, QString(), QJsonObject{{"messageList", QJsonArray{m}}}));
    auto* page = open(kind);
    ASSERT_TRUE(waitFor([&] { return page->messageArray().size() == 1; }));
    page->didSelectRowAtIndexPath(table(page), IndexPath::forRow(0, 0));
    if (!c.screen) {
        // A depth of 2 means the message centre is still on top; an opened screen makes it 3.
        EXPECT_EQ(depth(), 2);
        return;
    }
    ASSERT_EQ(depth(), 3);
    // Asks for the exact class, so a subclass does not pass; the class really found is printed on
    // failure.
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), c.screen)) << top()->metaObject()->className();
    EXPECT_EQ(top()->property(c.property).toLongLong(), c.value);
}

// On the last segment the picture address decides: with one the content opens, without one nothing
// does, although picId is set in both cases.
INSTANTIATE_TEST_SUITE_P(
    Table, RowOpening,
    ::testing::Values(OpenCase{0, 3, "", "HisTimeMachineVC", "taId", 1009},
                      OpenCase{0, 1, "", "ContentDetailVC", "contentID", 321},
                      OpenCase{1, 4, "", "VBPostDetailVC", "commentID", 321},
                      OpenCase{1, 5, "", "VBHelpOnlineDetailVC", "commentID", 321},
                      OpenCase{1, 6, "", "ContentDetailVC", "contentID", 321},
                      OpenCase{2, 0, "http://127.0.0.1:1/p.jpg", "ContentDetailVC", "contentID", 321},
                      OpenCase{2, 0, "", nullptr, nullptr, 0}));

TEST_F(MessageCentreTest, DeletingOneFindsItsMessageWhereverItNowIs)
{
    auto* page = open(1);
    ASSERT_TRUE(loaded(page));
    // The ids are noted while the rows are still in their first places, as indexes mean nothing
    // once rows go.
    const qint64 third = idAt(page, 2);
    const qint64 fifth = idAt(page, 4);
    // Two deletes in flight; the first answers late, after the rows moved.
    service().enqueue(QStringLiteral("message/deleteMessage"), fixture::Reply::code(0).withDelay(500));
    page->commitEditingStyle(table(page), TableViewCellEditingStyle::Delete, IndexPath::forRow(2, 0));
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/deleteMessage"), 1));
    // This second delete is answered first and moves the third message from row 2 to row 1.
    // Removing by the old index would then take the wrong message.
    page->commitEditingStyle(table(page), TableViewCellEditingStyle::Delete, IndexPath::forRow(0, 0));
    // Row 0 is still there, because its reply cannot be handled before the event loop runs.
    const qint64 first = idAt(page, 0);
    // A loaded machine may hand both answers over in one turn of the loop.
    ASSERT_TRUE(waitFor([&] { return page->messageArray().size() == 10; }, 15000));
    QList<qint64> ids;
    for (int i = 0; i < page->messageArray().size(); ++i)
        ids << idAt(page, i);
    EXPECT_FALSE(ids.contains(third));
    EXPECT_FALSE(ids.contains(first));
    // A neighbour that must survive: it would be lost if a late reply removed by position.
    EXPECT_TRUE(ids.contains(fifth));
    // The deletion the store answered sticks (the late one was a queued stand-in).
    page->refresh();
    // Full again: the service still has more than 12 of the member's 15 messages.
    ASSERT_TRUE(waitFor([&] { return page->messageArray().size() == 12 && !page->messageRequest(); }));
    for (int i = 0; i < page->messageArray().size(); ++i)
        EXPECT_NE(idAt(page, i), first);

    // Another member's message: 252, the row stays.
    page->delcurRowData(999999);
    // The service refuses to delete this id, and the member is told so.
    ASSERT_TRUE(waitFor([&] { return page->notificationText() == QStringLiteral("删除消息失败"); }));
    EXPECT_EQ(page->messageArray().size(), 12);
}

TEST_F(MessageCentreTest, DeletingAllEmptiesOnlyTheKindStillShown)
{
    auto* page = open(0);
    ASSERT_TRUE(loaded(page));
    ASSERT_GT(page->messageArray().size(), 0);
    page->rightButtonTapAction();
    // The newest tip is the last in the list, which is why last() is used below.
    auto tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.last()->text(), QStringLiteral("您确定要删除所有信息吗?"));
    // Confirmed on the tip, which goes (a later tip waits while one is up).
    tips.last()->rightButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // The button stays off until the delete is answered, so the same request cannot be sent twice.
    EXPECT_FALSE(page->rightNaviButton()->isEnabled());
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/deleteMsgsByType"), 1));
    EXPECT_EQ(lastSent(QStringLiteral("message/deleteMsgsByType")).value("msgType").toInt(), 0);
    // The member moves to the comments before the reply (it cannot come before
    // the event loop runs again).
    page->segment()->setSelectedSegmentIndex(1);
    page->segmentChange();
    // The button coming back on marks the arrival of the delete's reply, by now with the comments
    // on show.
    ASSERT_TRUE(waitFor([&] { return page->rightNaviButton()->isEnabled(); }));
    ASSERT_TRUE(loaded(page));
    // The comments keep their rows: the reply was for type 0, and the rows shown are of another
    // type.
    EXPECT_EQ(page->messageArray().size(), 12);

    // Back on the notices: gone for good; deleting again asks nothing.
    page->segment()->setSelectedSegmentIndex(2);
    page->segmentChange();
    ASSERT_TRUE(loaded(page));
    EXPECT_TRUE(page->messageArray().isEmpty());
    // Called directly, without the question first, to reach the case of a list that is already
    // empty.
    page->confirmButtonAction();
    auto plain = onWindow<VBPoboTipsView>();
    ASSERT_FALSE(plain.isEmpty());
    // Still the one request from before, so an empty list ends in a plain tip and not in a second
    // delete.
    EXPECT_EQ(service().requestCount(QStringLiteral("message/deleteMsgsByType")), 1);
}

TEST_F(MessageCentreTest, TheSideBarsCentreRefreshesFromTheHeaderButton)
{
    // The client's own start-up registers the real screens.
    auto* centre = root<MessageController>(4);
    if (!centre) {
        // The side bar was built before this process registered the screens.
        m_sideBar = new VBSideBarVC;
        // The new side bar has to be the window's root before its centre is looked up again.
        m_window->setRootViewController(m_sideBar);
        QCoreApplication::processEvents();
        centre = root<MessageController>(4);
    }
    ASSERT_TRUE(centre);
    logIn();
    // Asking for the view loads the page, which sends the first list request.
    centre->view();
    ASSERT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 1));
    // The first load must be over, so that the second request counted below comes from the button.
    ASSERT_TRUE(waitFor([&] { return !centre->messageRequest(); }));
    m_sideBar->showSideBarAnimated(false);
    m_sideBar->sideBarHeader()->messageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // The button also selects the centre's own place in the side bar.
    EXPECT_EQ(sideIndex(), 4);
    EXPECT_TRUE(waitForRequests(QStringLiteral("message/messageList"), 2));
}

// The member deletes and leaves the page at once: the delete still reaches
// the service, and its late reply finds no page to change.
TEST_F(MessageCentreTest, ADeleteStillReachesTheServiceWhenThePageGoesAtOnce)
{
    // Names the two ways of deleting, each with the request path it must produce and the action
    // that starts it.
    struct Case {
        const char* name;
        const char* path;
        std::function<void(MessageController*)> act;
    };
    const Case cases[] = {
        {"one", "message/deleteMessage",
         [this](MessageController* page) {
             page->commitEditingStyle(table(page), TableViewCellEditingStyle::Delete, IndexPath::forRow(1, 0));
         }},
        {"all", "message/deleteMsgsByType",
         [this](MessageController* page) {
             page->rightButtonTapAction();
             const auto tips = onWindow<VBPoboOperateTipsView>();
             // A fatal assertion inside a lambda leaves only the lambda, which has to return void
             // for it to compile.
             ASSERT_FALSE(tips.isEmpty());
             tips.last()->rightButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failure messages, as both cases run the same lines.
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        // Opened anew for each case, because the helper below makes the page go away.
        auto* page = open(1);
        ASSERT_TRUE(loaded(page));
        testing_support::expectWriteOutlivesPage(service(), m_navi, page, path, c.act);
    }
}
