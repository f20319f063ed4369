// The member list of a group: paging (a failed next page is asked again),
// the rows (own row, lord mark, the info line), the rows' timelines and the
// follow button, logged in and out.
#include "tests/groups/GroupListsTestSupport.h"
#include "tests/support/FollowOutcomes.h"

#include "app/ClientSetup.h"
#include "core/net/NetLayer.h"
#include "core/session/PoboUser.h"

#include <optional>

using namespace platform;
using namespace group_lists_test;
using testing_support::waitFor;

namespace {

// Runs the member page of a group against the fixture service and compares, step by step, the
// request sent, the members the page holds and the cells it shows. Replies are queued before the
// action that uses them; with none queued the service answers from its demo data. The tests keep a
// running number of requests, because the waits look for the n-th request on a path since the test
// began, not for the next one. Members are reduced to their ids in list order, so that order and
// replacement can be compared in one go.
QList<qint64> memberIds(const VBGroupMemberVC* page)
{
    QList<qint64> out;
    for (const auto& m : page->array())
        out << toInteger(m->ID);
    return out;
}

} // namespace

TEST_F(GroupListsTest, MembersPageByTheNumberHeldSoAFailedPageIsAskedAgain)
{
    auto* page = openList<VBGroupMemberVC>();
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("群组成员"));
    waitForMembers(page, 1);
    EXPECT_EQ(startAndNum(kMembers, 1), qMakePair(0, 18));
    ASSERT_EQ(page->array().size(), 18);
    EXPECT_EQ(toInteger(page->array().first()->ID), kBigGroupLord);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 18);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
    // The first page's ids are the yardstick: later pages must leave them in place, and a refresh
    // must bring the same ones back.
    const QList<qint64> first = memberIds(page);

    struct Step {
        const char* name;
        // Empty means that nothing is queued and the demo data answers.
        std::optional<fixture::Reply> reply;
        int start;
        int rows;
        bool complete;
    };
    // The start asked for is the number of rows held. The three failures add nothing, so each is
    // followed by another request from 18. The good page brings 18 + 18 = 36 rows, and the next
    // one, asked from 36, adds the last 4 and marks the list complete.
    const Step steps[] = {
        {"dropped", fixture::Reply::dropConnection(), 18, 18, false},
        {"refused", fixture::Reply::code(3, QStringLiteral("失败")), 18, 18, false},
        {"malformed", fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", 7}}}}), 18, 18, false},
        {"taken", std::nullopt, 18, 36, false},
        {"the last four", std::nullopt, 36, 40, true},
    };
    // Opening the page already sent request 1, so the first step waits for number 2.
    int sent = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.reply)
            service().enqueue(kMembers, *s.reply);
        page->tableNextPageLoadingAction();
        // Read before the answer is waited for: the index is set when the page is asked for, not
        // when it arrives.
        EXPECT_EQ(page->currentIndex(), s.start);
        waitForMembers(page, ++sent);
        EXPECT_EQ(startAndNum(kMembers, sent), qMakePair(s.start, 18));
        EXPECT_EQ(page->array().size(), s.rows);
        EXPECT_EQ(memberIds(page).mid(0, 18), first);
        EXPECT_EQ(page->tableView()->isAllDataGotten(), s.complete);
    }
    // No member twice, the lord first.
    const QList<qint64> all = memberIds(page);
    // The last step left 40 rows. A row repeated where two pages meet would make the set smaller
    // than the member count.
    EXPECT_EQ(QSet<qint64>(all.cbegin(), all.cend()).size(), kBigGroupMemberCount);

    // A pull starts again from 0 and replaces every row.
    page->tableRefreshAction();
    EXPECT_EQ(page->currentIndex(), 0);
    waitForMembers(page, ++sent);
    EXPECT_EQ(startAndNum(kMembers, sent), qMakePair(0, 18));
    EXPECT_EQ(memberIds(page), first);
    // The refresh also takes back the complete mark set by the last page, since only the first 18
    // rows are held again.
    EXPECT_FALSE(page->tableView()->isAllDataGotten());
}

TEST_F(GroupListsTest, MemberRowsShowTheLordTheOwnRowAndTheInfoLine)
{
    logIn(kOwnAuthor);
    auto* page = openList<VBGroupMemberVC>();
    waitForMembers(page, 1);
    // The lord (kFollowedAuthor, followed by kOwnAuthor), the member himself,
    // then 1003 without a city.
    ASSERT_EQ(memberIds(page).mid(0, 3), (QList<qint64>{kBigGroupLord, kOwnAuthor, 1003}));
    struct Row {
        int row;
        bool lord;
        bool button;
        bool followed;
        const char* name;
        const char* info;
        const char* sex;
    };
    // The info line joins breed, age and city with bars. A missing part takes its bar with it, so
    // the third row ends after the age.
    const Row rows[] = {
        {0, true, true, true, "球球", "泰迪 | 8个月 | 上海", "userSexFemale"},
        {1, false, false, false, "豆豆", "金毛 | 1岁 | 北京", "userSexMale"},
        {2, false, true, false, "可乐", "柯基 | 2岁", "userSexMale"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        auto* cell = listRow<VBGroupMemberTableCell>(page->tableView(), r.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(page->tableView()->tableView()->rectForRowAtIndexPath(IndexPath{0, r.row}).height(), 69);
        EXPECT_EQ(cell->groupLordTagImage()->isHidden(), !r.lord);
        EXPECT_EQ(cell->poboButton()->isHidden(), !r.button);
        // The own row has no button, so its follow state is left unchecked.
        if (r.button) {
            EXPECT_EQ(cell->isFriend(), r.followed);
        }
        EXPECT_EQ(cell->nameLab()->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(cell->memberInfoLab()->text(), QString::fromUtf8(r.info));
        // Only the sizes are compared, and two missing images would have equal sizes, hence the
        // check for a null image after it.
        EXPECT_EQ(cell->sexImageView()->image().size(), Image::named(QString::fromLatin1(r.sex)).size());
        EXPECT_FALSE(cell->sexImageView()->image().isNull());
    }

    // The own row opens the own timeline, another row that member's.
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 1});
    ASSERT_TRUE(waitFor([&] { return top() != page; }));
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MyTimeMachineVC"));
    // Without going back first, top() would already differ from the page and the next wait would
    // end at once.
    m_navi->popToViewController(page, false);
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 2});
    ASSERT_TRUE(waitFor([&] { return top() != page; }));
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "HisTimeMachineVC"));
    EXPECT_EQ(toInteger(top()->property("taId")), 1003);
    m_navi->popToViewController(page, false);

    // Logged out, every row has the button.
    VovePortal::share().setUser(nullptr);
    // Row 1 was the own row without a button; the reload sets it up again, now with no user logged
    // in.
    page->tableView()->reloadData();
    EXPECT_FALSE(listRow<VBGroupMemberTableCell>(page->tableView(), 1)->poboButton()->isHidden());
}

TEST_F(GroupListsTest, AFollowChangesItsMembersRowAloneAndGoesBackOnARefusal)
{
    logIn(kOwnAuthor);
    auto* page = openList<VBGroupMemberVC>();
    waitForMembers(page, 1);
    auto pobo = std::make_shared<PoboUser>();
    pobo->ID = QStringLiteral("1003");
    // A separate object for the same member in the shared nearby list. Each round checks that the
    // outcome of the follow reaches it as well as the page's own entry.
    DataCenter::singleton().nearbyUsers().append(pobo);
    int sent = 0;
    for (const testing_support::FollowOutcome& c : testing_support::followOutcomes()) {
        SCOPED_TRACE(c.name);
        fixture::Reply reply = c.reply;
        // The delay holds the answer back, so the checks after the tap see the row as it is before
        // any reply.
        service().enqueue(QStringLiteral("friend/addFrnd"), reply.withDelay(150));
        auto* cell = listRow<VBGroupMemberTableCell>(page->tableView(), 2);
        // Each round needs the member unfollowed, and nothing resets him in between. An outcome
        // that keeps the follow can therefore only stand last in followOutcomes().
        ASSERT_TRUE(cell && !cell->isFriend());
        tap(cell->poboButton());
        // At once, on this member's row alone.
        EXPECT_TRUE(page->array().at(2)->isMyFriend);
        EXPECT_TRUE(listRow<VBGroupMemberTableCell>(page->tableView(), 2)->isFriend());
        EXPECT_FALSE(page->array().at(3)->isMyFriend);
        EXPECT_FALSE(listRow<VBGroupMemberTableCell>(page->tableView(), 3)->isFriend());
        EXPECT_TRUE(page->array().at(0)->isMyFriend); // the lord stays followed
        ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == sent + 1; }));
        ++sent;
        // The service has counted the request before the client has dealt with the answer. The
        // follow is settled once no request is held for this member, and the short spin after it
        // lets the row catch up.
        ASSERT_TRUE(waitFor([] { return !NetLayer::sharedInstance().followRequestFor(QStringLiteral("1003")); }));
        testing_support::spin(50);
        EXPECT_EQ(page->array().at(2)->isMyFriend, c.kept);
        EXPECT_EQ(listRow<VBGroupMemberTableCell>(page->tableView(), 2)->isFriend(), c.kept);
        EXPECT_EQ(pobo->isfriend, c.kept);
    }
    EXPECT_EQ(lastSent(QStringLiteral("friend/addFrnd")).value("friendWoId").toString(), QStringLiteral("1003"));
    // The kept state survives a reused row: scrolled away and back.
    listRow<VBGroupMemberTableCell>(page->tableView(), 17);
    // Relies on the last outcome having kept the follow. Scrolling to row 17 moves row 2 out of
    // view, so its state has to come from the held member when it is shown again.
    EXPECT_TRUE(listRow<VBGroupMemberTableCell>(page->tableView(), 2)->isFriend());
    // The nearby list is shared by the whole process, so the entry must not stay for other tests.
    DataCenter::singleton().nearbyUsers().clear();
}

TEST_F(GroupListsTest, LoggedOutAFollowWaitsForTheLoginAndThenForTheAnswer)
{
    auto* page = openList<VBGroupMemberVC>();
    waitForMembers(page, 1);
    auto* cell = listRow<VBGroupMemberTableCell>(page->tableView(), 2);
    ASSERT_TRUE(cell && !cell->isFriend());
    tap(cell->poboButton());
    EXPECT_EQ(m_prompts->shown.count(QStringLiteral("tips")), 1);
    testing_support::spin(100);
    // The spin before this gives a request sent too early the time to arrive; only then does a
    // count of 0 mean something.
    EXPECT_EQ(count(QStringLiteral("friend/addFrnd")), 0);
    EXPECT_FALSE(page->array().at(2)->isMyFriend);

    // Logged in from the tips: the follow goes, and the row changes on the answer.
    fixture::Reply taken = fixture::Reply::code(0);
    service().enqueue(QStringLiteral("friend/addFrnd"), taken.withDelay(300));
    logIn(kOwnAuthor);
    // Logging in only sets up the session. This call, given the waiting member's id, is what sends
    // the follow.
    NetLayer::sharedInstance().loginSuccess(QStringLiteral("1003"));
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == 1; }));
    // A follow made while logged in marks the row at once, but this one waits for the answer. The
    // delayed reply leaves time to see the row still unchanged.
    EXPECT_FALSE(page->array().at(2)->isMyFriend);
    ASSERT_TRUE(waitFor([&] { return page->array().at(2)->isMyFriend; }));
    EXPECT_TRUE(listRow<VBGroupMemberTableCell>(page->tableView(), 2)->isFriend());
    EXPECT_FALSE(page->array().at(3)->isMyFriend);
}

TEST_F(GroupListsTest, TheClientOpensTheMembersAndTheAlbumFromTheGroupPagesHeader)
{
    app::ClientSetup client(QSizeF(320, screenHeight()));
    // Points the home navigation at the test's own stack, the one top() reads.
    BNPointers::singleton().setHomeNavi(m_navi);
    auto* page = open(kBigGroup);
    tap(header(page)->memberButton());
    // Both conditions are needed: the new screen can be on top while the push is still running,
    // and the stack should be at rest before it is popped.
    ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
    auto* members = qobject_cast<VBGroupMemberVC*>(top());
    ASSERT_TRUE(members);
    EXPECT_EQ(toInteger(members->groupID()), kBigGroup);
    waitForMembers(members, 1);
    EXPECT_EQ(members->array().size(), 18);
    m_navi->popToViewController(page, false);

    tap(header(page)->pictureButton());
    ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
    auto* album = qobject_cast<VBGroupPictureVC*>(top());
    ASSERT_TRUE(album);
    EXPECT_EQ(toInteger(album->groupID()), kBigGroup);
    waitForPics(album, 1);
    EXPECT_EQ(album->photoInfos().size(), 18);
}
