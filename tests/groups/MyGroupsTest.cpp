// The member's groups and another member's: the hint over the list by login
// state and first reply, its buttons, the one-time tip, the section headers
// (badge, counts, cut names) and post rows (badges, tag, cut titles), paging
// by eight, the refresh after publishing, and another member's page with
// and without groups or id.
#include "tests/groups/MemberGroupsTestSupport.h"
#include "timemachine/screens/HisTimeMachineVC.h"

#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "publish/PublishNotes.h"

#include <QJsonArray>

using namespace platform;
using namespace member_groups_test;
using testing_support::waitFor;

namespace {

// Puts the own groups page or another member's on a window and checks requests, held groups and
// views together. The demo service answers unless a test needs an exact shape; then the small JSON
// builders make a reply, which is queued before the load that takes it. Posts built here also go
// straight into a single cell. The waits count the requests on the groups path across all pages of
// a test, so the number given must include those sent by earlier pages. A post without a picture
// or with tag 0 leaves the key out altogether.
QJsonObject postJson(qint64 id, const QString& type, const QString& title, bool picture, qint64 tag = 0)
{
    QJsonObject o{{"id", id}, {"groupid", 900}, {"createrid", 1002}, {"topictype", type}, {"title", title}};
    if (picture)
        o.insert("pics", QJsonArray{QJsonObject{{"id", id * 10}, {"smallpath", "http://127.0.0.1:1/none.jpg"}}});
    if (tag)
        o.insert("tag", QJsonObject{{"id", tag}, {"name", QStringLiteral("狗狗")}});
    return o;
}

// The three counts differ, so a mix-up shows in the info line: 4 posts, 5 pictures and 6 members
// must come out in that order.
QJsonObject groupJson(qint64 id, const QString& name, int news = 0, const QJsonArray& topics = {})
{
    return {{"id", id}, {"title", name}, {"newsnum", news}, {"topcnum", 4}, {"picsnum", 5}, {"membnum", 6},
            {"topics", topics}};
}

// A success code with the groups as its list; an empty array stands for a member without groups.
fixture::Reply groupsReply(const QJsonArray& groups)
{
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", groups}}}});
}

// Gives null when the table has no header view for the section, as can happen to one scrolled out
// of sight, so callers assert before use. The head view sits in the reusable header's content and
// is found by its tag.
VBMyGroupTableHeadView* headOf(MemberGroupsListVC* page, int section)
{
    auto* header = qobject_cast<TableViewHeaderFooterView*>(page->tableView()->tableView()->headerViewForSection(section));
    return header ? qobject_cast<VBMyGroupTableHeadView*>(header->contentView()->viewWithTag(10001)) : nullptr;
}

qreal right(const View* v) { return v->x() + v->width(); }

} // namespace

TEST_F(MemberGroupsTest, MyGroupsShowTheLoginHintTheEmptyHintOrTheList)
{
    // Logged out: the login hint, and a pull sends nothing and ends at once.
    auto* page = onTab(new VBMyGroupVC);
    VBMyGroupCommonView* hint = page->commonView();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(shown(hint));
    EXPECT_FALSE(shown(page->tableView()));
    EXPECT_EQ(hint->desOneLab()->text(), QStringLiteral("登录后即可看到加入的群组动态"));
    EXPECT_EQ(hint->desTwoLab()->text(), QStringLiteral("发帖还可以赢取啵啵币哦"));
    EXPECT_EQ(hint->commonButton()->titleForState(ControlStateNormal), QStringLiteral("马上登录"));
    // Type 0 goes with the login hint and 1 with the empty hint; the press hands this number on.
    EXPECT_EQ(hint->type(), 0);
    page->refreshAnimated(false);
    // With no request sent there is no answer to end the loading state, so the pull has to end it
    // itself.
    EXPECT_FALSE(page->tableView()->isLoading());
    testing_support::spin(50);
    EXPECT_EQ(count(kUserGroups), 0);

    // A member without groups: while the first page is on its way the list
    // shows; once it is in, the empty hint lies over the empty label.
    m_navi->popToRootViewController(false);
    logIn(kNoGroupsMember);
    // The long delay holds the first page back, so the state between sending and answer can be
    // checked.
    service().enqueue(kUserGroups, groupsReply({}).withDelay(800));
    page = onTab(new VBMyGroupVC);
    hint = page->commonView();
    page->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return count(kUserGroups) == 1; }));
    EXPECT_TRUE(shown(page->tableView()));
    EXPECT_FALSE(shown(hint));
    waitForGroups(page, 1);
    EXPECT_EQ(lastSent(kUserGroups).value("woId").toInteger(), kNoGroupsMember);
    EXPECT_TRUE(shown(hint));
    EXPECT_FALSE(shown(page->tableView()));
    EXPECT_EQ(hint->desOneLab()->text(), QStringLiteral("哎呦？还没加入群组呀?"));
    EXPECT_EQ(hint->desTwoLab()->text(), QStringLiteral("这是要out的节奏呀~"));
    EXPECT_EQ(hint->commonButton()->titleForState(ControlStateNormal), QStringLiteral("逛逛群组"));
    EXPECT_EQ(hint->type(), 1);
    ASSERT_TRUE(page->nothingView());
    EXPECT_EQ(page->nothingView()->text(), QStringLiteral("还没有加入任何群组哦~"));
    // A view counts as shown only if no superview is hidden, so the label cannot be lying inside
    // the hidden list.
    EXPECT_TRUE(shown(page->nothingView()));

    // The demo member: the list, one section per group, with its latest posts.
    m_navi->popToRootViewController(false);
    logInDemoMember();
    page = onTab(new VBMyGroupVC);
    page->refreshAnimated(false);
    waitForGroups(page, 1);
    // The member without groups sent request 1, so this page's is number 2.
    EXPECT_EQ(startAndNum(kUserGroups, 2), qMakePair(0, 8));
    EXPECT_FALSE(shown(page->commonView()));
    EXPECT_FALSE(shown(page->nothingView()));
    EXPECT_TRUE(shown(page->tableView()));
    TableView* table = page->tableView()->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), kLatestPostsPerGroup);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    // Three groups are fewer than the eight asked for, so the list is already complete.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // Logged out again: the login hint shows, and the former member's
    // groups are gone with him.
    VovePortal::share().setUser(nullptr);
    // Covering the page and coming back makes it appear again, and with that it takes up the
    // changed login state.
    m_navi->pushViewController(new MainBaseViewController, false);
    m_navi->popViewController(false);
    EXPECT_TRUE(shown(page->commonView()));
    EXPECT_EQ(page->commonView()->type(), 0);
    EXPECT_TRUE(page->array().isEmpty());
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(MemberGroupsTest, HintButtonsOpenTheLoginGateOrAllGroups)
{
    auto* page = onTab(new VBMyGroupVC);
    tap(page->commonView()->commonButton());
    // The press leaves the page as the one to be told of the login, and the tab is not asked to
    // change.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
    EXPECT_TRUE(m_tab->selected.isEmpty());

    // The login succeeds: the hint goes and the list loads.
    logInDemoMember();
    // Takes the place of the login screen reporting success; logging in above only set the
    // session.
    VovePortal::share().loginCallback().invoke(QVariant());
    // The hint gives way as soon as the callback has run, before the list's answer is waited for.
    EXPECT_FALSE(shown(page->commonView()));
    EXPECT_TRUE(shown(page->tableView()));
    waitForGroups(page, 1);
    EXPECT_EQ(page->array().size(), 3);

    // No groups after a pull: the empty hint's button flips the tab to all groups.
    service().enqueue(kUserGroups, groupsReply({}));
    page->tableRefreshAction();
    waitForGroups(page, 2);
    ASSERT_TRUE(shown(page->commonView()));
    tap(page->commonView()->commonButton());
    EXPECT_EQ(m_tab->selected, QList<int>{2});
}

TEST_F(MemberGroupsTest, TheTipShowsTheFirstTimeAMemberSeesThePageAndNeverAgain)
{
    // The fixture marks the tip as already seen; unless that is taken back, none would show here.
    UserDefaults::standard().setBool(QStringLiteral("KEY_MYGROUP_ENTERED"), false);
    auto tips = [this] { return testing_support::subviewsOfType<VBPoboTipsView>(m_window.get()); };
    onTab(new VBMyGroupVC);
    EXPECT_TRUE(tips().isEmpty());
    // A visit while logged out must not use up the one showing.
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("KEY_MYGROUP_ENTERED")));

    logInDemoMember();
    m_navi->popToRootViewController(false);
    onTab(new VBMyGroupVC);
    ASSERT_EQ(tips().size(), 1);
    EXPECT_EQ(tips().first()->text(),
              QStringLiteral("啵啵帮您挑选了几个群组，看看合不合您的口味，您也可以到全部群组中逛逛哦~"));
    // The mark is set when the tip is shown, not when it is dismissed.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("KEY_MYGROUP_ENTERED")));
    // Removed by hand, so that the count at the end finds only a tip that was shown again.
    delete tips().first();

    // Neither on the page's next showing nor on another page's first.
    m_navi->pushViewController(new MainBaseViewController, false);
    m_navi->popViewController(false);
    onTab(new VBMyGroupVC);
    EXPECT_TRUE(tips().isEmpty());
}

TEST_F(MemberGroupsTest, HeadersShowTheBadgeBesideTheNameAndTheCounts)
{
    logInDemoMember();
    auto* page = onTab(new VBMyGroupVC);
    page->refreshAnimated(false);
    waitForGroups(page, 1);

    VBMyGroupTableHeadView* main = headOf(page, 0);
    ASSERT_TRUE(main);
    EXPECT_EQ(page->tableView()->tableView()->rectForHeaderInSection(0).height(), 65);
    EXPECT_EQ(main->groupNameLab()->text(), QStringLiteral("金毛之家"));
    EXPECT_EQ(main->groupNameLab()->font(), Font::helveticaLight(17));
    EXPECT_FALSE(main->groupNewNumberLab()->isHidden());
    EXPECT_EQ(main->groupNewNumberLab()->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(main->groupNewNumberLab()->x(), right(main->groupNameLab()) + 3);
    EXPECT_EQ(main->groupNewNumberLab()->height(), 16);
    // Half of the height of 16, which gives the badge round ends.
    EXPECT_EQ(main->groupNewNumberLab()->cornerRadius(), 8);
    // The main group: 20 posts, 15 pictures on them, 3 members.
    EXPECT_EQ(main->groupInfoLab()->text(), QStringLiteral("帖子 20  相册 15  成员 3"));
    // The third section can start below the window, where it may have no header view; scrolling to
    // its first row brings the header up.
    page->tableView()->tableView()->scrollToRowAtIndexPath(IndexPath{2, 0}, TableViewScrollPosition::Bottom, false);
    VBMyGroupTableHeadView* big = headOf(page, 2);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->groupNewNumberLab()->isHidden()); // no new posts
    EXPECT_EQ(page->tableView()->tableView()->rectForFooterInSection(0).height(), 10);

    // Head views are made once per reusable header.
    const auto made = page->headViewCells().size();
    // Three sections need three head views at most.
    EXPECT_LE(made, 3);
    for (int i = 0; i < 3; ++i) {
        page->tableView()->reloadData();
        // Laying out after each reload makes the table ask for its headers again. A head view made
        // anew each time would raise the count.
        page->tableView()->tableView()->layoutVisibleRows();
    }
    EXPECT_EQ(page->headViewCells().size(), made);

    // A long name is cut at 220 points, the badge follows it.
    const QString longName = QStringLiteral("这是一个名字非常非常非常非常非常长的宠物群组");
    service().enqueue(kUserGroups, groupsReply({groupJson(901, longName, 1)}));
    page->tableRefreshAction();
    waitForGroups(page, 2);
    VBMyGroupTableHeadView* cut = headOf(page, 0);
    ASSERT_TRUE(cut);
    // Only the name is held to 220. The badge is placed from the name's right edge, so here it
    // starts at that edge plus 3, as with a short name.
    EXPECT_EQ(cut->groupNameLab()->width(), 220);
    EXPECT_DOUBLE_EQ(cut->groupNewNumberLab()->x(), right(cut->groupNameLab()) + 3);
    EXPECT_EQ(cut->groupNewNumberLab()->text(), QStringLiteral("1"));
    EXPECT_EQ(cut->groupInfoLab()->text(), QStringLiteral("帖子 4  相册 5  成员 6"));
}

TEST_F(MemberGroupsTest, PostRowsLayTheirBadgesTagAndTitleFromLeftToRight)
{
    const QString longTitle = QStringLiteral("一个非常非常长的标题，长到这一行无论如何也放不下它的全部文字");
    struct Case {
        const char* name;
        QJsonObject post;
        bool activity, picked, fresh, tag, picture;
        // The title must end by 280 beside a picture and by 310 without one.
        qreal titleRightLimit;
    };
    // The post type is a list of words parted by commas, and event, best and new each bring their
    // badge. The words top and normal bring none, so those titles start at 12.
    const Case cases[] = {
        {"every badge, a tag and a picture", postJson(1, "event,best,new", QStringLiteral("周末"), true, 21), true,
         true, true, true, true, 280},
        {"only on top: no badge", postJson(2, "top", QStringLiteral("置顶"), false), false, false, false, false, false,
         310},
        {"picked and new, a long title beside a picture", postJson(3, "best,new", longTitle, true), false, true, true,
         false, true, 280},
        {"a long title alone", postJson(4, "normal", longTitle, false), false, false, false, false, false, 310},
    };
    // One cell serves all cases in turn, so a badge, tag or picture left over from the case before
    // would be caught.
    std::unique_ptr<VBMyGroupsTableCell> cell(VBMyGroupsTableCell::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->configWithDictionary(VBPost::entityFromDictionary(c.post.toVariantMap()), 5, 0);
        EXPECT_EQ(!cell->postActivityImage()->isHidden(), c.activity);
        EXPECT_EQ(!cell->postHandpickImage()->isHidden(), c.picked);
        EXPECT_EQ(!cell->postNewImage()->isHidden(), c.fresh);
        EXPECT_EQ(!cell->postTagLab()->isHidden(), c.tag);
        EXPECT_EQ(!cell->postImageView()->isHidden(), c.picture);
        // Each shown item starts 3 points after the last one.
        qreal x = 12;
        // Walks the items in their order on the row. Hidden ones take no room: with only picked
        // and new shown, the first starts at 12 and the second 3 points after the first one's
        // right edge.
        for (View* item : QList<View*>{cell->postActivityImage(), cell->postHandpickImage(), cell->postNewImage(),
                                       cell->postTagLab()}) {
            if (item->isHidden())
                continue;
            // Its own position is not checked, but its right edge still decides where the next
            // item starts.
            if (item != cell->postActivityImage()) { // the activity badge keeps its own place
                EXPECT_DOUBLE_EQ(item->x(), x);
            }
            x = right(item) + 3;
        }
        EXPECT_DOUBLE_EQ(cell->postTitleLab()->x(), x);
        EXPECT_LE(right(cell->postTitleLab()), c.titleRightLimit + 0.01);
        if (cell->postTitleLab()->text() == longTitle) {
            // A title too long for the row must fill all the room up to the limit, while a short
            // one may end sooner.
            EXPECT_DOUBLE_EQ(right(cell->postTitleLab()), c.titleRightLimit);
        }
        if (c.tag) {
            EXPECT_EQ(cell->postTagLab()->text(), QStringLiteral("# 狗狗 #"));
        }
    }
}

TEST_F(MemberGroupsTest, EightGroupsAPageAFailedPageKeepsTheRowsAndAPublishReloadsOnlyInView)
{
    logInDemoMember();
    QJsonArray eight;
    for (int i = 0; i < 8; ++i)
        eight << groupJson(910 + i, QStringLiteral("群%1").arg(i));
    // The demo member has only three groups, so a full page has to be made by hand. Eight of eight
    // leaves the list open for more.
    service().enqueue(kUserGroups, groupsReply(eight));
    auto* page = onTab(new VBMyGroupVC);
    page->refreshAnimated(false);
    waitForGroups(page, 1);
    EXPECT_EQ(page->array().size(), 8);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());

    service().enqueue(kUserGroups, fixture::Reply::dropConnection());
    page->requestActionWithType(2);
    waitForGroups(page, 2);
    // The start is the number of groups held. The dropped page added none, so the next request
    // asks from 8 once more.
    EXPECT_EQ(startAndNum(kUserGroups, 2), qMakePair(8, 8));
    EXPECT_EQ(page->array().size(), 8);

    service().enqueue(kUserGroups, groupsReply({groupJson(920, QStringLiteral("第九个"))}));
    page->requestActionWithType(2);
    waitForGroups(page, 3);
    EXPECT_EQ(startAndNum(kUserGroups, 3), qMakePair(8, 8));
    EXPECT_EQ(page->array().size(), 9);
    // One group where eight were asked for ends the list, at 8 + 1 = 9.
    EXPECT_TRUE(page->tableView()->isAllDataGotten());

    // A publish reloads the first page while the page is in view, not after.
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    waitForGroups(page, 4);
    EXPECT_EQ(startAndNum(kUserGroups, 4), qMakePair(0, 8));
    // Nothing is queued for this load, so the demo's three groups replace all nine rows.
    EXPECT_EQ(page->array().size(), 3);
    m_navi->pushViewController(new MainBaseViewController, false);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    testing_support::spin(100);
    // The spin gives an unwanted reload time to reach the service before the count is compared.
    EXPECT_EQ(count(kUserGroups), 4);
}

TEST_F(MemberGroupsTest, HeadersOpenTheGroupAndRowsTheThread)
{
    logInDemoMember();
    auto* page = onTab(new VBMyGroupVC);
    page->refreshAnimated(false);
    waitForGroups(page, 1);
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 2});
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostDetailVC") && !m_navi->isTransitioning(); }));
    // The first group's posts have ids running on from kFirstPost, so row 2 is kFirstPost + 2.
    EXPECT_EQ(toInteger(top()->property("postID")), kFirstPost + 2);
    // The page is a child of the tab and not itself on the stack, so the tab is the screen to go
    // back to.
    m_navi->popToViewController(m_tab, false);
    VBMyGroupTableHeadView* second = headOf(page, 1);
    ASSERT_TRUE(second);
    tap(second);
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBGroupDetailVC") && !m_navi->isTransitioning(); }));
    EXPECT_EQ(toInteger(top()->property("groupID")), kSixteenTagsGroup);
}

TEST_F(MemberGroupsTest, AnotherMembersGroupsWithGroupsWithoutAndWithoutAnId)
{
    struct Case {
        const char* name;
        QVariant taID;
        // How many requests the case adds to the running total, which goes 1, 2, 2.
        int requests;
        int sections;
        // The label needs an answer without groups. With no id nothing is asked, so neither label
        // nor sections appear.
        bool label;
    };
    const Case cases[] = {
        {"a member with groups", kOwnAuthor, 1, 2, false},
        {"a member without", kNoGroupsMember, 1, 0, true},
        {"no id", QVariant(), 0, 0, false},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = new VBHisGroupVC;
        page->setTaID(c.taID);
        m_navi->pushViewController(page, false);
        EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("TA的群组"));
        sent += c.requests;
        if (c.requests)
            waitForGroups(page, sent);
        // In the case without an id there is no answer to wait for; this gives a stray request
        // time to show up.
        testing_support::spin(50);
        EXPECT_EQ(count(kUserGroups), sent);
        EXPECT_FALSE(page->tableView()->isLoading());
        EXPECT_EQ(page->tableView()->tableView()->numberOfSections(), c.sections);
        EXPECT_EQ(shown(page->nothingView()), c.label);
        // The text is in place in every case, even while the label is hidden.
        EXPECT_EQ(page->nothingView()->text(), QStringLiteral("TA还没有加入任何群组哦~"));
        if (c.sections) {
            // Narrower than on the own groups page, where the gap is 10.
            EXPECT_EQ(page->tableView()->tableView()->rectForFooterInSection(0).height(), 3);
        }
        m_navi->popToRootViewController(false);
    }
    // The request must carry the id of the member being looked at; this test itself logs nobody
    // in.
    EXPECT_EQ(service().requests(kUserGroups).first().business.value("woId").toInteger(), kOwnAuthor);
}

TEST_F(MemberGroupsTest, AnotherMembersPageLeavesTheMembersOwnLoadRunning)
{
    logInDemoMember();
    // A single slow reply with one group, which keeps the own load under way while the other page
    // loads.
    service().enqueue(kUserGroups, groupsReply({groupJson(930, QStringLiteral("慢"))}).withDelay(600));
    auto* mine = onTab(new VBMyGroupVC);
    mine->refreshAnimated(false);
    // The slow reply goes to whichever request comes first, so the own one must have reached the
    // service before the other page is pushed.
    ASSERT_TRUE(waitFor([&] { return count(kUserGroups) == 1; }));
    auto* his = new VBHisGroupVC;
    his->setTaID(kOwnAuthor);
    m_navi->pushViewController(his, false);
    waitForGroups(his, 2);
    // Also 2, as both pages' requests are counted on one path. What this waits for is the own
    // page's request to end.
    waitForGroups(mine, 2);
    // One group from the slow reply here and two from the demo there: neither load was dropped,
    // and no answer went to the wrong page.
    EXPECT_EQ(mine->array().size(), 1);
    EXPECT_EQ(his->array().size(), 2);
}

TEST_F(MemberGroupsTest, TheTimelineDrawerOpensTheMembersGroups)
{
    ViewController* timeline = ScreenRegistry::create(QStringLiteral("HisTimeMachineVC"));
    ASSERT_TRUE(timeline);
    // The id is set by property name, before the push. The groups page at the end must have
    // received the same id from the timeline.
    ScreenRegistry::set(timeline, "taId", kOwnAuthor);
    m_navi->pushViewController(timeline, false);
    auto* screen = qobject_cast<HisTimeMachineVC*>(timeline);
    ASSERT_TRUE(screen && screen->drawer());
    screen->drawer()->unfoldDrawer();
    auto* groups = screen->drawer()->findChild<Button*>(QStringLiteral("GroupShortcut"));
    ASSERT_TRUE(groups);
    // Sent to the button itself, so the result does not depend on where the unfolding drawer has
    // put it.
    groups->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBHisGroupVC*>(top()) && !m_navi->isTransitioning(); }));
    auto* his = qobject_cast<VBHisGroupVC*>(top());
    EXPECT_EQ(toInteger(his->taID()), kOwnAuthor);
    waitForGroups(his, 1);
    EXPECT_EQ(his->array().size(), 2);
}
