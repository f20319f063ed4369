// The group page against the fixture service: what it asks for, its header
// and tag grid, the order menu and the tags as filters, paging, the refresh
// after a reply, joining and quitting, leaving, and the hooks its subclasses
// rely on.
#include "tests/groups_page/GroupPageTestSupport.h"

#include "app/ClientSetup.h"
#include "core/net/NetOperation.h"
#include "platform/foundation/NotificationCenter.h"
#include "publish/PublishNotes.h"
#include "tools/fixture-service/demo/walltab.h"
#include "wall/tab/BNBannerScrollView.h"
#include "wall/tab/VBBanner.h"

using namespace platform;
using namespace groups_page_test;
using testing_support::waitFor;

// open() returns once the group and the first posts request have both ended, so the counts and
// fields below describe a finished opening, with nothing still on its way.
TEST_F(GroupPageTest, OpensWithTheGroupAndItsFirstSixPosts)
{
    // Logged in before the page opens, because the group request carries the member's id as woId.
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    ASSERT_EQ(count(kGroup), 1);
    EXPECT_EQ(lastSent(kGroup).value("groupId").toInteger(), kMainGroup);
    EXPECT_EQ(lastSent(kGroup).value("woId").toInteger(), kOwnAuthor);
    ASSERT_EQ(count(kPosts), 1);
    const QJsonObject sent = lastSent(kPosts);
    EXPECT_EQ(sent.value("groupId").toInteger(), kMainGroup);
    EXPECT_EQ(sent.value("start").toInt(), 0);
    EXPECT_EQ(sent.value("num").toInt(), 6);
    // No choice yet: the service's own order, no filter.
    for (const char* key : {"order", "topicType", "tagId", "title"})
        EXPECT_FALSE(sent.contains(QLatin1String(key))) << key;
    EXPECT_EQ(ids(page), (QList<qint64>{3001, 3002, 3003, 3004, 3005, 3006}));
    // Row 0 of the table is the header, so six posts make seven rows, and post i of the array sits
    // in row i + 1.
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 7);

    VBGroupDetailHeadView* head = page->headView();
    EXPECT_EQ(head->groupNameLab()->text(), QStringLiteral("金毛之家"));
    EXPECT_LE(head->groupNameLab()->width(), 140);
    EXPECT_EQ(head->postNumLab()->text(), QStringLiteral("帖子 %1").arg(kMainPostCount));
    EXPECT_EQ(head->pictureButton()->currentTitle(), QStringLiteral("相册 %1").arg(page->group()->pictureNum));
    EXPECT_EQ(head->memberButton()->currentTitle(), QStringLiteral("成员 3"));
    EXPECT_EQ(head->joinButton()->currentTitle(), QStringLiteral("加入"));
    // The tag carries the joined state, 0 for not joined and 1 for joined. The joining test waits
    // on it.
    EXPECT_EQ(head->joinButton()->tag(), 0);

    // The title is a button with the menu's triangle; the menu waits hidden under it.
    Button* title = page->titleButton();
    ASSERT_TRUE(title);
    EXPECT_EQ(page->navigationItem()->titleView(), title);
    EXPECT_EQ(title->bounds(), QRectF(0, 0, 82, 32));
    EXPECT_EQ(title->currentTitle(), QStringLiteral("最新发表"));
    EXPECT_EQ(page->triangleDownImageView()->frame(), QRectF(72, 12, 11, 9));
    VBGroupDetailMenu* menu = page->menu();
    EXPECT_TRUE(menu->isHidden());
    // Centred on the 320 wide screen: half the screen less half the menu's own width.
    EXPECT_EQ(menu->x(), 160 - menu->width() / 2);
    EXPECT_EQ(menu->y(), 69);
    EXPECT_EQ(page->menuHeight(), menu->height());
    EXPECT_EQ(menu->menuEssence()->currentTitle(), QStringLiteral("只看精华"));
    EXPECT_FALSE(page->maskView()->superview());
}

// "全部" takes the first place, so there is one button more than there are tags, and the header is
// 170 + 60 * (tags / 5) high in whole-number division. Four tags still fit one row; the fifth
// opens a second one and gives 230; sixteen give 170 + 60 * 3 = 350.
TEST_F(GroupPageTest, TagsGoInRowsOfFiveAndTheHeaderGrowsSixtyARow)
{
    struct Case {
        qint64 group;
        int tags;
        qreal height;
        // The last button has index `tags`, so with sixteen tags it is in column 16 % 5 = 1 and
        // row 16 / 5 = 3, at (72, 190).
        QPointF lastButton;
    };
    const Case cases[] = {
        {kNoTagsGroup, 0, 170, {9, 10}},
        {kMainGroup, 4, 170, {9 + 63 * 4, 10}},
        {kFiveTagsGroup, 5, 230, {9, 70}},
        {kTenTagsGroup, 10, 290, {9, 130}},
        {kSixteenTagsGroup, 16, 350, {9 + 63, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        auto* page = open(c.group);
        VBGroupDetailHeadView* head = page->headView();
        const auto& buttons = head->tagButtons();
        // Stops here on a wrong count, since the checks below take the first and last button and
        // the loop runs over the list's own size.
        ASSERT_EQ(buttons.size(), c.tags + 1);
        EXPECT_EQ(buttons.first()->currentTitle(), QStringLiteral("全部"));
        EXPECT_EQ(head->chosenTagIndex(), 0);
        for (int i = 0; i < buttons.size(); ++i) {
            // Columns are 63 apart and rows 60. Button 7, for example, is in column 2 of row 1, at
            // (135, 70). The fifth column ends at 9 + 252 + 50 = 311, inside the 320 of the
            // screen.
            EXPECT_EQ(buttons.at(i)->frame(), QRectF(9 + 63 * (i % 5), 10 + 60 * (i / 5), 50, 50)) << i;
            // Every button lies on the screen.
            EXPECT_LE(buttons.at(i)->frame().right(), 320) << i;
        }
        EXPECT_EQ(buttons.last()->frame().topLeft(), c.lastButton);
        EXPECT_EQ(head->height(), c.height);
        // The 110 points above the tag grid stay the same, so the grid's background takes up all
        // the growth: 60 for one row, 240 for four.
        EXPECT_EQ(head->bgTwoView()->height(), c.height - 110);
        EXPECT_EQ(head->bgTwoAlphaView()->height(), head->bgTwoView()->height());
        // The table's row height and the static calculation must agree with the height the view
        // gives itself, or the first post would overlap the header or leave a gap below it.
        EXPECT_EQ(page->heightForRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 0}), c.height);
        EXPECT_EQ(VBGroupDetailHeadView::heightWithVBUserGroup(page->group().get()), c.height);
        m_navi->popViewController(false);
    }
    // Before the group arrives the header is one row high.
    EXPECT_EQ(VBGroupDetailHeadView::heightWithVBUserGroup(nullptr), 170);
}

// waitForPosts counts the posts requests since the test began. Opening the page is the first, so
// each choice below waits for the next number, and a choice that sent nothing would fail its wait.
TEST_F(GroupPageTest, TheMenuChoosesTheOrderAndTheTagsFilterTheSamePages)
{
    auto* page = open(kMainGroup);
    // The title opens and closes the menu.
    page->titleButtonPressed();
    EXPECT_FALSE(page->menu()->isHidden());
    EXPECT_EQ(page->menu()->height(), page->menuHeight());
    page->titleButtonPressed();
    // Hidden once its closing ends.
    EXPECT_TRUE(testing_support::waitFor([&] { return page->menu()->isHidden(); }));

    page->titleButtonPressed();
    tap(page->menu()->menuEssence());
    waitForPosts(page, 2);
    EXPECT_TRUE(page->menu()->isHidden());
    EXPECT_FALSE(page->titleButton()->isSelected());
    EXPECT_EQ(page->titleButton()->currentTitle(), QStringLiteral("只看精华"));
    EXPECT_EQ(lastSent(kPosts).value("topicType").toString(), QStringLiteral("best"));
    // The two kinds of choice exclude each other: "只看精华" sends a topicType and no order, while the
    // other two entries send an order and no topicType. Leaving the old key in would mix two
    // choices in one request.
    EXPECT_FALSE(lastSent(kPosts).contains("order"));
    EXPECT_EQ(lastSent(kPosts).value("start").toInt(), 0);
    // A menu choice asks for the group again too.
    EXPECT_EQ(count(kGroup), 2);
    for (const auto& p : page->array())
        EXPECT_TRUE(p->type.best);

    // A tag keeps the kind chosen and does not ask for the group.
    const int groups = count(kGroup);
    // Index 0 is "全部", so index 1 is the group's first tag.
    tap(page->headView()->tagButtons().at(1));
    waitForPosts(page, 3);
    EXPECT_EQ(lastSent(kPosts).value("tagId").toInteger(), kDogTag);
    EXPECT_EQ(lastSent(kPosts).value("topicType").toString(), QStringLiteral("best"));
    EXPECT_EQ(count(kGroup), groups);
    EXPECT_EQ(page->headView()->chosenTagIndex(), 1);

    page->menuLastReplyPressed();
    waitForPosts(page, 4);
    EXPECT_EQ(page->titleButton()->currentTitle(), QStringLiteral("最后回复"));
    EXPECT_EQ(lastSent(kPosts).value("order").toString(), QStringLiteral("reply"));
    EXPECT_FALSE(lastSent(kPosts).contains("topicType"));
    // Changing the order drops the kind but keeps the tag; the menu and the tags are separate
    // choices that meet in one request.
    EXPECT_EQ(lastSent(kPosts).value("tagId").toInteger(), kDogTag);

    page->menuNewPublishPressed();
    waitForPosts(page, 5);
    // Once chosen from the menu this order is sent by name, unlike at the first opening, where the
    // key is absent.
    EXPECT_EQ(lastSent(kPosts).value("order").toString(), QStringLiteral("default"));

    // "全部" sends no tag.
    tap(page->headView()->tagButtons().at(0));
    waitForPosts(page, 6);
    EXPECT_FALSE(lastSent(kPosts).contains("tagId"));
    EXPECT_EQ(lastSent(kPosts).value("order").toString(), QStringLiteral("default"));
}

TEST_F(GroupPageTest, PagesOfSixAndAGroupWithoutPosts)
{
    auto* page = open(kMainGroup);
    page->tableNextPageLoadingAction();
    waitForPosts(page, 2);
    // The next page starts at the number of posts already loaded, here 6.
    EXPECT_EQ(lastSent(kPosts).value("start").toInt(), 6);
    EXPECT_EQ(lastSent(kPosts).value("num").toInt(), 6);
    EXPECT_EQ(page->array().size(), 12);
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 13);
    EXPECT_FALSE(page->tableView()->isAllDataGotten());

    // A pull asks for the group and the first page again, replacing the posts.
    page->tableView()->refreshAnimated(false);
    waitForPosts(page, 3);
    EXPECT_EQ(lastSent(kPosts).value("start").toInt(), 0);
    EXPECT_EQ(page->array().size(), 6);
    EXPECT_EQ(count(kGroup), 2);

    // A refused or failed page keeps the posts.
    service().enqueue(kPosts, fixture::Reply::code(4, QStringLiteral("忙")));
    page->tableNextPageLoadingAction();
    // A refused request is counted like any other, so the wait moves on to the fourth.
    waitForPosts(page, 4);
    // Six from the pull before: nothing was appended and nothing was lost.
    EXPECT_EQ(page->array().size(), 6);
    // The list has to leave its loading state after a refusal as well as after a success.
    EXPECT_FALSE(page->tableView()->isLoading());
    service().enqueue(kPosts, fixture::Reply::code(0));
    page->tableRefreshAction();
    waitForPosts(page, 5);
    // A good first page replaces the posts, so this shows that they are not emptied before the
    // answer has proved usable.
    EXPECT_EQ(page->array().size(), 6);

    m_navi->popViewController(false);
    auto* empty = open(kNoTagsGroup);
    EXPECT_TRUE(empty->array().isEmpty());
    // The header row stays when there are no posts.
    EXPECT_EQ(empty->tableView()->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(empty->tableView()->isAllDataGotten());
}

// The rows asked for are whole pages, (row / 6 + 1) * 6 in whole-number division: row 5 gives 6,
// row 6 gives 12 and row 13 gives 18. The count starts from the table row, where the header is row
// 0.
TEST_F(GroupPageTest, AfterAReplyTheRefreshKeepsTheRepliedPostLoaded)
{
    struct Count {
        int row, asked;
    };
    for (const Count c : {Count{0, 6}, Count{5, 6}, Count{6, 12}, Count{11, 12}, Count{13, 18}})
        EXPECT_EQ(group_paging::keepingCount(c.row, 6), c.asked) << c.row;

    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    page->tableNextPageLoadingAction();
    waitForPosts(page, 2);
    struct Case {
        int row, asked;
    };
    // Requests so far, the opening and the next page; each refresh below adds one.
    int n = 2;
    // The order matters. Row 8 needs the twelve posts loaded above, and its refresh loads twelve
    // again; after row 3 there are six left and row 8 would no longer exist.
    for (const Case c : {Case{8, 12}, Case{3, 6}}) {
        SCOPED_TRACE(c.row);
        VBGroupDetailTableCell* cell = row(page, c.row);
        // row() gives null when the cell is not shown or is of another type.
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->tag(), c.row);
        tap(cell->replyButton());
        // In spite of its name this holds the table row replied to, not a number of posts: 8 here,
        // from which the refresh asks for 12.
        EXPECT_EQ(page->requestMinCount(), c.row);
        // One less than the row because of the header: row 8 is the post at index 7.
        EXPECT_EQ(page->entity()->postID(), page->array().at(c.row - 1)->ID);
        // Closed without sending, the row is still the one to keep.
        page->hideEmojiBoardSystem();
        // Back at the top, so the reloaded rows ask for no next page.
        page->tableView()->tableView()->setContentOffset(QPointF(0, 0));
        // Posted by hand in place of a publish queue that has finished, so no reply has to be
        // sent.
        NotificationCenter::defaultCenter().post(kNotePublishComplete);
        waitForPosts(page, ++n);
        EXPECT_EQ(lastSent(kPosts).value("start").toInt(), 0);
        EXPECT_EQ(lastSent(kPosts).value("num").toInt(), c.asked);
        EXPECT_EQ(page->array().size(), c.asked);
        // Used up by one refresh, so that a later one does not ask for more than its own first
        // page.
        EXPECT_EQ(page->requestMinCount(), 0);
    }
    // A refused refresh also clears the row and keeps the posts.
    page->replyBtnPressedActionWithPostID(3001, 1002, 9);
    page->hideEmojiBoardSystem();
    service().enqueue(kPosts, fixture::Reply::code(4));
    page->refresh();
    waitForPosts(page, ++n);
    // Left at 9, the row would make the next plain refresh ask for two pages.
    EXPECT_EQ(page->requestMinCount(), 0);
    EXPECT_EQ(page->array().size(), 6);
}

TEST_F(GroupPageTest, JoiningAndQuittingTakeTheStateAskedForAndShowTheirPrompts)
{
    logIn(kOwnAuthor);
    // SetUp leaves no coin detail, so the test supplies its own before the join.
    VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::GroupJoin, 0, 2, 6));
    auto* page = open(kMainGroup);
    // This pointer is used through all the reloads below, so the header must keep its button and
    // not build a new one.
    Button* join = page->headView()->joinButton();
    tap(join);
    ASSERT_TRUE(waitFor([&] { return join->tag() == 1; }));
    EXPECT_EQ(join->currentTitle(), QStringLiteral("已加入"));
    EXPECT_TRUE(page->group()->hadJoined);
    // Read from the service's own data, so that a page which merely changed its label would fail.
    EXPECT_TRUE(hasJoined(service(), kOwnAuthor, kMainGroup));
    EXPECT_EQ(m_prompts->shown, QStringList{"coin:2"});
    // Any reload of the rows keeps showing it.
    page->tableView()->reloadData();
    settle(page);
    EXPECT_EQ(join->currentTitle(), QStringLiteral("已加入"));

    m_prompts->shown.clear();
    tap(join);
    ASSERT_TRUE(waitFor([&] { return join->tag() == 0; }));
    EXPECT_EQ(join->currentTitle(), QStringLiteral("加入"));
    // The group object must follow the change too: the rows reload from it, and a stale value
    // would bring "已加入" back.
    EXPECT_FALSE(page->group()->hadJoined);
    EXPECT_EQ(m_prompts->shown, QStringList{"text:退出群组成功"});
    page->tableView()->reloadData();
    settle(page);
    EXPECT_EQ(join->currentTitle(), QStringLiteral("加入"));

    // Refused (another member's token): nothing changes, nothing shows.
    logIn(kOwnAuthor, {{"token", "tok-1002"}});
    m_prompts->shown.clear();
    // Counted before the tap, so the wait can tell when the refused request has arrived.
    const int joins = count(QStringLiteral("group/doJoin"));
    tap(join);
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("group/doJoin")) == joins + 1; }));
    // A refusal changes nothing that could be waited for, so its answer is given a fixed time to
    // come in before the state is checked.
    testing_support::spin(200);
    EXPECT_EQ(join->tag(), 0);
    EXPECT_TRUE(m_prompts->shown.isEmpty());

    // Logged out: nothing is sent.
    VovePortal::share().setUser(nullptr);
    tap(join);
    testing_support::spin(200);
    EXPECT_EQ(count(QStringLiteral("group/doJoin")), joins + 1);
    EXPECT_EQ(join->tag(), 0);
}

TEST_F(GroupPageTest, BackPopsOnceOrToTheRootAfterTheComposerAndTellsTheGroupTab)
{
    int told = 0;
    QObject observer;
    // The observer captures `told` by reference and is therefore removed before the test ends.
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("NOTE_MYGROUP_NEED_REFRESHED"),
                                                    [&told](const Notification&) { ++told; });
    // A null entry leaves the enter type unset and goes back one screen; "postGuide" goes back to
    // the root.
    for (const QString& entry : {QString(), QStringLiteral("postGuide")}) {
        SCOPED_TRACE(entry.toStdString());
        // One more screen under the page, so that popping once and popping to the root end at
        // different depths.
        m_navi->pushViewController(new MainBaseViewController, false);
        const int depth = int(m_navi->viewControllers().size());
        auto* page = open(kMainGroup, false, entry);
        page->backButtonTapAction();
        // Going back is animated, and the stack is compared after the transition has ended.
        ASSERT_TRUE(waitFor([&] { return !m_navi->isTransitioning(); }));
        EXPECT_EQ(m_navi->viewControllers().size(), entry.isNull() ? depth : 1);
        m_navi->popToRootViewController(false);
    }
    // One notice for each of the two ways of leaving; a page that told twice or not at all would
    // show here.
    EXPECT_EQ(told, 2);
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

namespace {

// A page that loads its own way, as the help home and the expert home do.
class OwnLoadsPage : public VBGroupDetailVC {
public:
    void groupRequestAction() override { calls << "group"; }
    void requestActionWithType(int type) override
    {
        calls << QStringLiteral("page:%1").arg(type);
        if (type == 1)
            array() = {VBPost::entityFromDictionary({{"id", 1}, {"title", "一"}})};
        // Type 1 is the first page and reports a full page although the array holds one post, so
        // the list still offers a next one. The following page reports 0 and ends it.
        endListLoad(type, true, type == 1 ? kCountPerPage : 0);
    }
    int numberOfRowsInSection(TableView* table, int section) override
    {
        // One row more than the base page gives: header, one post and this one make the three
        // checked below.
        return VBGroupDetailVC::numberOfRowsInSection(table, section) + 1;
    }
    QStringList calls;
};

} // namespace

TEST_F(GroupPageTest, PullsAndPagingGoThroughTheHooksASubclassReplaces)
{
    // Not waited for as loaded: this page's group hook fetches nothing, so open() would wait in
    // vain for a group.
    auto* page = open<OwnLoadsPage>(kMainGroup, false);
    settle(page);
    EXPECT_EQ(page->calls, (QStringList{"group", "page:1"}));
    // The replaced hooks are the sole way to the service here; a base request slipping past them
    // would be counted.
    EXPECT_EQ(count(kGroup) + count(kPosts), 0);
    page->tableView()->refreshAnimated(false);
    settle(page);
    page->tableView()->BNFooterViewDidTriggerNextPageLoading();
    settle(page);
    // A pull runs the group hook and then the first page; paging runs the page hook alone, with
    // type 2.
    EXPECT_EQ(page->calls, (QStringList{"group", "page:1", "group", "page:1", "page:2"}));
    EXPECT_EQ(page->tableView()->tableView()->numberOfRowsInSection(0), 3);
    // The reply and its refresh are the base page's.
    page->replyBtnPressedActionWithPostID(1, 1002, 1);
    EXPECT_EQ(page->requestMinCount(), 1);
    EXPECT_EQ(page->entity()->createrID().toInt(), 1002);
}

TEST_F(GroupPageTest, TheClientOpensTheGroupFromThePhotoWallsBanner)
{
    // The client's own set-up registers the group page.
    app::ClientSetup client(QSizeF(320, screenHeight()));
    BNPointers::singleton().setHomeNavi(m_navi);
    // The registry hands out a bare pointer and this page is not pushed on any stack, so the test
    // owns it and frees it.
    std::unique_ptr<ViewController> made(ScreenRegistry::create(QStringLiteral("VBGroupDetailVC")));
    // The cast below would also accept a subclass; this check does not.
    EXPECT_TRUE(ScreenRegistry::isExactly(made.get(), "VBGroupDetailVC"));
    EXPECT_TRUE(qobject_cast<VBGroupDetailVC*>(made.get()));

    // The wall's banners as the service gives them.
    QList<std::shared_ptr<VBBanner>> banners;
    NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("banner/getBannerPicList"), QVariantMap{{"type", "1"}},
        [&banners](HttpOperation&, const ServiceReply& reply, qint64) {
            banners = VBBanner::entitiesFromJsonArray(reply.listFor(QStringLiteral("list")));
        },
        {});
    ASSERT_TRUE(waitFor([&] { return banners.size() == fixture::walltab_demo::kBannerCount; }));
    // Stays -1 when no banner matches, and the check after the loop stops the test before that
    // could be used as an index.
    int groupBanner = -1;
    for (int i = 0; i < banners.size(); ++i)
        if (banners.at(i)->bannertype == 4 && banners.at(i)->dataType == 4)
            groupBanner = i;
    ASSERT_GE(groupBanner, 0);
    auto* strip = new BNBannerScrollView(QRectF(0, 64, 320, 125));
    m_navi->topViewController()->view()->addSubview(strip);
    strip->setBannerWithArray(banners);
    strip->buttonPress(groupBanner);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBGroupDetailVC*>(top()) != nullptr; }));
    auto* page = qobject_cast<VBGroupDetailVC*>(top());
    EXPECT_EQ(platform::toInteger(page->groupID()), kMainGroup);
    // The banner pushes the page itself, so the waiting that open() does elsewhere is done here,
    // for the group and a first page of six.
    ASSERT_TRUE(waitFor([&] { return page->group() && page->array().size() == 6; }));
    EXPECT_EQ(page->group()->name, QStringLiteral("金毛之家"));
}
