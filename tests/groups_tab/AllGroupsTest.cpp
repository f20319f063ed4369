// All groups: the categories and their paging, the minute rule, the category
// bar's place, swipes, banners, joining and quitting, and failures.
#include "tests/groups_tab/GroupTabTestSupport.h"

#include "core/session/VBMyCoinDetail.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "publish/PublishNotes.h"

using namespace platform;
using namespace group_tab_test;
using testing_support::waitFor;

namespace {

// Section 0 starts with the banner row and the category bar's row, so this is the groups shown
// plus two: 10 groups give 12.
int rows(VBAllGroupsVC* page) { return page->table()->tableView()->numberOfRowsInSection(0); }

} // namespace

// Follows paging through the first category, then the first visits to the others, then visits
// within the minute. `sent` runs through all of it, so a single request too many or too few breaks
// the later steps.
TEST_F(AllGroupsTest, EachCategoryAsksByItsGtypeTenAtATimeFromTheNumberHeld)
{
    auto* page = openAllGroups();
    // The four trailing spaces are part of each title and count in the comparison.
    EXPECT_EQ(VBAllGroupsVC::titles(), (QStringList{"地区    ", "狗狗    ", "猫咪    ", "小宠    "}));
    EXPECT_EQ(page->ssc()->segmentCount(), 4u);
    EXPECT_GE(count(kBanners), 1);
    // Region: 23 groups, asked for from 0, 10 and 20.
    struct Page {
        int start;
        int held;
        bool gotten;
    };
    // The last page brings 3 groups instead of 10, and that short page is what marks the list as
    // complete.
    const Page region[] = {{0, 10, false}, {10, 20, false}, {20, 23, true}};
    // Opening the page has already sent the first search, so counting starts at 1.
    int sent = 1;
    for (const Page& p : region) {
        SCOPED_TRACE(p.start);
        // The page from 0 came with the opening; only the later ones are asked for here.
        if (p.start > 0) {
            page->BNPullTableViewDidTriggerNextPageLoading();
            waitForSearch(page, ++sent);
        }
        const QJsonObject b = sentAt(kSearch, sent);
        EXPECT_EQ(b.value("gtype").toInt(), kRegionGtype);
        // The start is the number of groups already held, so 10 held ask from 10.
        EXPECT_EQ(b.value("start").toInt(), p.start);
        EXPECT_EQ(b.value("num").toInt(), 10);
        // Browsing a category sends no title key at all, not even an empty one.
        EXPECT_FALSE(b.contains("title"));
        EXPECT_EQ(page->keptList(0).size(), p.held);
        EXPECT_EQ(rows(page), p.held + 2);
        EXPECT_EQ(page->table()->isAllDataGotten(), p.gotten);
    }
    // Other tests pick their groups by place in this order: the main group is at index 1 and the
    // big group at index 3.
    EXPECT_EQ(groupIds(page->keptList(0)).mid(0, 4),
              (QList<qint64>{kNoTagsGroup, kMainGroup, kTenTagsGroup, kBigGroup}));

    // The other categories, each on its first visit: a first page by its gtype.
    struct Category {
        unsigned index;
        int gtype;
        int held;
        bool gotten;
    };
    // Ten dogs fill a page, so more may follow; 7 cats and no small pets fall short of ten and end
    // their lists at once.
    const Category others[] = {{1, kDogsGtype, 10, false}, {2, kCatsGtype, 7, true}, {3, kSmallPetsGtype, 0, true}};
    for (const Category& c : others) {
        SCOPED_TRACE(c.index);
        pick(page, c.index);
        waitForSearch(page, ++sent);
        const QJsonObject b = sentAt(kSearch, sent);
        EXPECT_EQ(b.value("gtype").toInt(), c.gtype);
        EXPECT_EQ(b.value("start").toInt(), 0);
        EXPECT_EQ(page->keptList(int(c.index)).size(), c.held);
        // An empty category shows the banner row and the bar's row only.
        EXPECT_EQ(rows(page), c.held + 2);
        EXPECT_EQ(page->table()->isAllDataGotten(), c.gotten);
    }

    // Back within the minute: no request; a list whose count is not a
    // multiple of ten is whole, an empty one may still ask.
    const Category back[] = {{1, 0, 10, false}, {3, 0, 0, false}, {2, 0, 7, true}, {0, 0, 23, true}};
    // The gtype is not used in this round. Small pets now count as unfinished although their first
    // page ended them, because 0 is a multiple of ten; 7 and 23 are not, so those lists stay
    // complete.
    for (const Category& c : back) {
        SCOPED_TRACE(c.index);
        pick(page, c.index);
        // Read straight after the pick with no wait: the rows come from the kept list.
        EXPECT_EQ(count(kSearch), sent);
        EXPECT_EQ(rows(page), c.held + 2);
        EXPECT_EQ(page->table()->isAllDataGotten(), c.gotten);
    }
    // Dogs' ten make a next page from 10, which brings none.
    pick(page, 1);
    page->BNPullTableViewDidTriggerNextPageLoading();
    waitForSearch(page, ++sent);
    EXPECT_EQ(sentAt(kSearch, sent).value("start").toInt(), 10);
    EXPECT_EQ(sentAt(kSearch, sent).value("gtype").toInt(), kDogsGtype);
    // The empty page leaves the ten groups in place and only then marks the list complete.
    EXPECT_EQ(page->keptList(1).size(), 10);
    EXPECT_TRUE(page->table()->isAllDataGotten());
}

TEST_F(AllGroupsTest, WithinAMinuteOfItsFirstPageACategoryOnlyReloadsItsRows)
{
    // Has to exist before the page opens, so that the first load is stamped with this clock. Time
    // then stands still until it is advanced, which is why exact comparisons of dates hold.
    ManualClock clock;
    auto* page = openAllGroups();
    const qint64 loadedAt = page->lastRefreshMs(0);
    EXPECT_EQ(loadedAt, Clock::nowMs());
    // A category not yet visited is dated more than a year back, so its first visit is past the
    // minute without a special case.
    EXPECT_LT(page->lastRefreshMs(1), loadedAt - 365LL * 24 * 3600 * 1000); // the distant past
    pick(page, 1);
    waitForSearch(page, 2);
    // Counted after both first loads, as the number that later banner requests are measured
    // against.
    const int banners = count(kBanners);

    clock.advanceSeconds(59);
    // The region's first page is 59 seconds old here, still within the minute.
    pick(page, 0);
    EXPECT_EQ(count(kSearch), 2);
    EXPECT_EQ(count(kBanners), banners);
    EXPECT_EQ(page->lastRefreshMs(0), loadedAt);

    // A minute on: the banners and the first page again, the date renewed.
    clock.advanceSeconds(2);
    // 59 + 2 makes the dogs' first page 61 seconds old, just past the limit.
    pick(page, 1);
    waitForSearch(page, 3);
    EXPECT_EQ(sentAt(kSearch, 3).value("gtype").toInt(), kDogsGtype);
    EXPECT_EQ(sentAt(kSearch, 3).value("start").toInt(), 0);
    // The banners are a separate request from the search, so they may arrive at the service at
    // another moment and need their own wait.
    EXPECT_TRUE(waitFor([&] { return count(kBanners) == banners + 1; }));
    EXPECT_EQ(page->lastRefreshMs(1), Clock::nowMs());

    // The tab's way in passes the rule: every entry reloads.
    page->refreshAnimated(false);
    // The dogs' page was renewed at this very clock time, so by the minute rule alone nothing
    // would have been sent.
    waitForSearch(page, 4);
    EXPECT_TRUE(waitFor([&] { return count(kBanners) == banners + 2; }));
}

TEST_F(AllGroupsTest, TheCategoryBarRidesOnItsRowAndStopsUnderTheTopBar)
{
    auto* page = openAllGroups();
    View* bar = page->sectionOneHeaderView();
    ASSERT_TRUE(bar);
    // At rest the list's offset is -64, and the bar lies over its row below the 135 point banner
    // row: 135 + 64 = 199.
    EXPECT_EQ(bar->frame(), QRectF(0, 199, 320, 45));
    EXPECT_EQ(bar->superview(), page->view());
    EXPECT_EQ(page->ssc()->frame(), QRectF(0, 0, 320, 42));
    // The list lies under it, the bar over the list.
    EXPECT_LT(page->view()->subviews().indexOf(page->table()), page->view()->subviews().indexOf(bar));
    // The expected place is 135 minus the offset, but never above 64. Offset -120 gives 255, 0
    // gives 135, 71 gives exactly 64, and 300 would give -165 and is held at 64. The last entry
    // scrolls back, showing that the bar comes loose again, and leaves it at 199 for the next
    // check.
    const struct {
        qreal offset;
        qreal y;
    } cases[] = {{-64, 199}, {-120, 255}, {0, 135}, {71, 64}, {300, 64}, {-64, 199}};
    for (const auto& c : cases) {
        page->table()->tableView()->setContentOffset(QPointF(0, c.offset));
        EXPECT_EQ(bar->y(), c.y) << c.offset;
    }
    // Other scroll views leave it alone.
    ScrollView other(QRectF(0, 0, 100, 100));
    other.setContentOffset(QPointF(0, 300));
    // An offset of 300 would put the bar at 64 if this scroll view were mistaken for the list.
    page->scrollViewDidScroll(&other);
    EXPECT_EQ(bar->y(), 199);
    // Rows: banners 135, the bar's 45, groups 61.
    TableView* table = page->table()->tableView();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 135);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 45);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 2}).height(), 61);
}

TEST_F(AllGroupsTest, SwipesStepThroughTheCategoriesAndStopAtTheLast)
{
    auto* page = openAllGroups();
    page->swipLeftOnTableAction();
    // The selection moves at once, while the rows' category is waited for: dataSourceCategory may
    // follow later.
    EXPECT_EQ(page->selectedCategory(), 1u);
    waitForSearch(page, 2);
    EXPECT_TRUE(waitFor([&] { return page->dataSourceCategory() == 1; }));
    // The group request has to be over before the kept list is read; the switch of category alone
    // does not mean that the page has arrived.
    EXPECT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::Groups); }));
    EXPECT_EQ(page->keptList(1).size(), 10);
    page->swipRightOnTableAction();
    EXPECT_TRUE(waitFor([&] { return page->dataSourceCategory() == 0; }));
    EXPECT_EQ(page->selectedCategory(), 0u);
    // Each swipe waits until the rows have followed, so the next one starts from a settled
    // category.
    for (unsigned i = 1; i <= 3; ++i) {
        page->swipLeftOnTableAction();
        EXPECT_TRUE(waitFor([&] { return page->dataSourceCategory() == i; })) << i;
    }
    // Requests from the steps above must be finished before the searches are counted, or a late
    // one would be blamed on the swipe that follows.
    EXPECT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::Groups); }));
    testing_support::spin(100);
    const int sent = count(kSearch);
    // On the last category a swipe to the left does nothing.
    page->swipLeftOnTableAction();
    // Long enough for a wrongly started switch or search to show up before the checks that nothing
    // changed.
    testing_support::spin(300);
    EXPECT_EQ(page->selectedCategory(), 3u);
    EXPECT_EQ(page->dataSourceCategory(), 3u);
    EXPECT_EQ(count(kSearch), sent);
    // A swipe on the list itself is heard.
    page->swipRightOnTableAction();
    EXPECT_TRUE(waitFor([&] { return page->dataSourceCategory() == 2; }));
}

TEST_F(AllGroupsTest, BannersOpenAGroupOrAPostOnlyForAWholeNumber)
{
    auto* page = openAllGroups();
    ASSERT_TRUE(waitFor([&] { return page->leftBannerModel() && page->rightBannerModel(); }));
    // The banner models arrive apart from the rows, so the list is reloaded to hand them to the
    // banner cell.
    page->table()->reloadData();
    settleList(page);
    auto* row = qobject_cast<VBGroupBannerCell*>(page->table()->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    // The left one opens the main group, the right one the post.
    row->leftBannerTaped();
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBGroupDetailVC"); }));
    EXPECT_EQ(toInteger(top()->property("groupID")), kMainGroup);
    // Takes the opened screen off again, so that the next tap starts from the groups page.
    m_navi->popViewController(false);
    row->rightBannerTaped();
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostDetailVC"); }));
    EXPECT_EQ(toInteger(top()->property("postID")), kAllBadgesPost);
    m_navi->popViewController(false);
    testing_support::spin(50);

    struct Case {
        const char* name;
        int bannertype;
        int def1;
        const char* clickurl;
    };
    // The last four spoil only the number: trailing letters, a minus sign, twenty digits that do
    // not fit in 64 bits, and no digits at all. A lenient parser could read "302abc" as 302 and
    // open a post.
    const Case nothing[] = {{"a web banner", 1, 4, "302"},   {"an expert group", 4, 7, "10006"},
                            {"a timeline", 4, 0, "1001"},    {"not a number", 4, 4, "302abc"},
                            {"a negative id", 4, 5, "-3001"}, {"too long", 4, 4, "99999999999999999999"},
                            {"empty", 4, 4, ""}};
    // Opening any screen would make the stack deeper, so an unchanged depth means that nothing
    // opened.
    const int depth = int(m_navi->viewControllers().size());
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.name);
        auto banner = VBGroupBanner::objectFromDic(
            {{"bannertype", c.bannertype}, {"def1", c.def1}, {"clickurl", QString::fromLatin1(c.clickurl)}});
        page->bannerPressedWithBannerModel(banner);
        // A side may have no banner, so a null model must be accepted and open nothing.
        page->bannerPressedWithBannerModel(nullptr);
        testing_support::spin(30);
        EXPECT_EQ(m_navi->viewControllers().size(), depth);
    }
}

TEST_F(AllGroupsTest, BannerSidesKeepTheirDefaultUntilABannerWithAPictureComes)
{
    // Queued before the page opens, because opening it already asks for the banners. The left side
    // comes empty; the right one has a banner without a picture.
    service().enqueue(kBanners, fixture::Reply::code(0, QString(),
                                                     {{"data", QJsonObject{{"left", QJsonArray()},
                                                                           {"right", QJsonArray{QJsonObject{
                                                                                         {"id", 9}, {"bannertype", 4}}}}}}}));
    auto* page = openAllGroups();
    ASSERT_TRUE(waitFor([&] { return page->rightBannerModel() != nullptr; }));
    page->table()->reloadData();
    settleList(page);
    auto* row = qobject_cast<VBGroupBannerCell*>(page->table()->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    const Image fallback = Image::named(QStringLiteral("photoWallDefault"));
    // Guards the comparisons below: if the default picture failed to load, two null images could
    // pass as equal.
    ASSERT_FALSE(fallback.isNull());
    EXPECT_EQ(row->leftIV()->image(), fallback);
    EXPECT_EQ(row->rightIV()->image(), fallback);
    EXPECT_EQ(page->leftBannerModel(), nullptr);
    // A failed banner request keeps the banners held.
    const auto right = page->rightBannerModel();
    service().enqueue(kBanners, fixture::Reply::code(5, QStringLiteral("失败")));
    // Counted before the refresh, so that the wait can tell this request from the earlier ones.
    const int asked = count(kBanners);
    page->bannerRefresh();
    // The count shows that the request was received; only the cleared request shows that the page
    // has dealt with the failure.
    ASSERT_TRUE(waitFor([&] { return count(kBanners) == asked + 1 && !page->netLayer()->request(NetLayer_Group::GroupBanner); }));
    EXPECT_EQ(page->rightBannerModel(), right);
    // The demo's two come with pictures, shown when the rows reload.
    page->bannerRefresh();
    ASSERT_TRUE(waitFor([&] { return page->leftBannerModel() != nullptr; }));
    page->table()->reloadData();
    settleList(page);
    // Pictures load on their own time, so the image may still be the default right after the
    // reload.
    EXPECT_TRUE(waitFor([&] { return !row->leftIV()->image().isNull() && row->leftIV()->image() != fallback; }));
}

TEST_F(AllGroupsTest, JoiningAndQuittingGoToTheGroupTheyWereSentFor)
{
    // Logged in before the page opens, so the joined flags in the list are this member's.
    logIn(kOwnAuthor);
    VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::GroupJoin, 0, 2, 6));
    auto* page = openAllGroups();
    // Region: 301 and 302 not joined, the big group (fourth) joined.
    EXPECT_EQ(groupRow(page, 3)->joinButton()->currentTitle(), QStringLiteral("已加入"));
    VBAllGroupsTableCell* row = groupRow(page, 1);
    ASSERT_TRUE(row);
    // Makes sure the row shows the group whose join is checked at the service below.
    ASSERT_EQ(toInteger(row->group()->ID), kMainGroup);
    Button* button = row->joinButton();
    // The button's tag carries the state: 0 for not joined, 1 for joined. It must agree with the
    // title.
    EXPECT_EQ(button->tag(), 0);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("加入"));
    EXPECT_EQ(row->infoLab()->text(), QStringLiteral("帖子 %1 | 相册 %2 | 成员 %3")
                                          .arg(row->group()->postTotalNum)
                                          .arg(row->group()->pictureNum)
                                          .arg(row->group()->memberNum));
    EXPECT_EQ(row->nameLab()->text(), QStringLiteral("金毛之家"));

    tap(button);
    ASSERT_TRUE(waitFor([&] { return button->tag() == 1; }));
    EXPECT_EQ(button->currentTitle(), QStringLiteral("已加入"));
    // The kept group is updated along with the button, so a row configured from it later shows the
    // same state. The service is checked next, as the third place that has to agree.
    EXPECT_TRUE(page->keptList(0).at(1)->hadJoined);
    EXPECT_TRUE(hasJoined(service(), kOwnAuthor, kMainGroup));
    EXPECT_EQ(lastSent(kJoin).value("groupId").toInteger(), kMainGroup);
    EXPECT_EQ(m_prompts->shown, QStringList{"coin:2"});

    // A quit asks nothing first.
    m_prompts->shown.clear();
    tap(button);
    ASSERT_TRUE(waitFor([&] { return button->tag() == 0; }));
    EXPECT_EQ(button->currentTitle(), QStringLiteral("加入"));
    EXPECT_FALSE(page->keptList(0).at(1)->hadJoined);
    EXPECT_FALSE(hasJoined(service(), kOwnAuthor, kMainGroup));
    EXPECT_EQ(m_prompts->shown, QStringList{"text:退出群组成功"});

    // Refused: nothing changes, nothing of the page's own shows.
    logIn(kOwnAuthor, {{"token", "tok-1002"}});
    m_prompts->shown.clear();
    tap(button);
    // This is only the second join the service has seen, as the quit in between is not counted
    // under kJoin. The reply has been handled once nothing is pending for the group.
    ASSERT_TRUE(waitFor([&] { return count(kJoin) == 2 && !page->netLayer()->joinOrQuitPending(kMainGroup); }));
    testing_support::spin(100);
    EXPECT_EQ(button->tag(), 0);
    EXPECT_FALSE(page->keptList(0).at(1)->hadJoined);
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

TEST_F(AllGroupsTest, ASlowJoinLandsOnItsGroupWhateverRowShowsItNow)
{
    logIn(kOwnAuthor);
    auto* page = openAllGroups();
    VBAllGroupsTableCell* row = groupRow(page, 0);
    ASSERT_TRUE(row);
    // Holding the group itself keeps it within reach after the rows have moved on to another
    // category.
    const std::shared_ptr<VBUserGroup> sentFor = row->group();
    ASSERT_EQ(toInteger(sentFor->ID), kNoTagsGroup);
    // Slow enough to be still on its way after the switch on a loaded machine.
    fixture::Reply slow = fixture::Reply::code(0);
    // The delay of 3 seconds leaves time to switch category while the join is under way.
    service().enqueue(kJoin, slow.withDelay(3000));
    tap(row->joinButton());
    // Meanwhile the rows show the dogs, whose first the member has joined.
    pick(page, 1);
    waitForSearch(page, 2);
    VBAllGroupsTableCell* dogs = groupRow(page, 0);
    ASSERT_TRUE(dogs);
    ASSERT_EQ(toInteger(dogs->group()->ID), kFiveTagsGroup);
    // The dogs' first group sits in the same place as the one being joined but is joined already,
    // so the two can be told apart.
    ASSERT_EQ(dogs->joinButton()->tag(), 1);
    // If the reply had landed by now, the switch would have come too late and the test would prove
    // nothing.
    ASSERT_FALSE(sentFor->hadJoined);
    ASSERT_TRUE(waitFor([&] { return sentFor->hadJoined; }));
    testing_support::spin(50);
    // Every row still shows its own group's state.
    TableView* table = page->table()->tableView();
    for (TableViewCell* cell : table->visibleCells()) {
        // The cast passes over the banner row and the bar's row, which hold no group.
        if (auto* r = qobject_cast<VBAllGroupsTableCell*>(cell); r && r->group()) {
            // The button is compared with its own group, and the group with the service, so a join
            // applied to the wrong row shows up on either side.
            EXPECT_EQ(r->joinButton()->tag(), r->group()->hadJoined ? 1 : 0) << toInteger(r->group()->ID);
            EXPECT_EQ(r->group()->hadJoined, hasJoined(service(), kOwnAuthor, toInteger(r->group()->ID)));
        }
    }
    EXPECT_TRUE(page->keptList(1).first()->hadJoined);
    // Back at the region, the group's own row shows it joined.
    pick(page, 0);
    VBAllGroupsTableCell* again = groupRow(page, 0);
    ASSERT_TRUE(again);
    // The region is still within its minute, so its list was not fetched again and the very same
    // object comes back.
    EXPECT_EQ(again->group(), sentFor);
    EXPECT_EQ(again->joinButton()->tag(), 1);
    EXPECT_EQ(again->joinButton()->currentTitle(), QStringLiteral("已加入"));
}

TEST_F(AllGroupsTest, LoggedOutAJoinShowsTheLoginTipsAndTheLoginRefreshesTheList)
{
    auto* page = openAllGroups();
    VBAllGroupsTableCell* row = groupRow(page, 1);
    ASSERT_TRUE(row);
    tap(row->joinButton());
    testing_support::spin(100);
    // Checked after a short wait, so a join sent by mistake would have had time to arrive.
    EXPECT_EQ(count(kJoin), 0);
    ASSERT_EQ(loginTips().size(), 1);
    tap(loginTips().first()->rightButton());
    EXPECT_TRUE(waitFor([] { return loginTips().isEmpty(); }));
    // The page registers itself for the login's end when the tips are confirmed.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
    // The gate's callback joins nothing; the login note refreshes the list.
    logIn(kJoinedMember);
    // Any search still under way must end before the counts are taken, or it would pass for the
    // refresh expected next.
    ASSERT_TRUE(waitFor([&] { return !page->netLayer()->request(NetLayer_Group::Groups); }));
    const int banners = count(kBanners);
    const int searches = count(kSearch);
    VovePortal::share().loginCallback().invoke(QVariant());
    NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
    waitForSearch(page, searches + 1);
    EXPECT_EQ(count(kJoin), 0);
    EXPECT_EQ(sentAt(kSearch, searches + 1).value("start").toInt(), 0);
    EXPECT_TRUE(waitFor([&] { return count(kBanners) > banners; }));
    // The service's flags for the member now logged in.
    EXPECT_TRUE(page->keptList(0).at(1)->hadJoined);
    EXPECT_EQ(groupRow(page, 1)->joinButton()->currentTitle(), QStringLiteral("已加入"));
}

TEST_F(AllGroupsTest, AFailedPageKeepsTheListAndItsDateAndEndsUnfinished)
{
    auto* page = openAllGroups();
    // A second page is loaded first, so a failure that fell back to the first ten would be
    // noticed.
    page->BNPullTableViewDidTriggerNextPageLoading();
    waitForSearch(page, 2);
    const QList<qint64> held = groupIds(page->keptList(0));
    ASSERT_EQ(held.size(), 20);
    const qint64 date = page->lastRefreshMs(0);
    // Three ways to fail: an error code, a lost connection, and a success whose list is a number
    // instead of an array.
    const fixture::Reply failures[] = {fixture::Reply::code(3, QStringLiteral("失败")), fixture::Reply::dropConnection(),
                                       fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", 7}}}})};
    int sent = 2;
    for (const fixture::Reply& failure : failures) {
        // Every failure is tried on a first page and on a next page, six runs in all. A first page
        // would replace the list, so it must not clear anything before its reply proves good.
        for (bool first : {true, false}) {
            SCOPED_TRACE(first);
            service().enqueue(kSearch, failure);
            if (first)
                page->refresh();
            else
                page->requestActionWithRefreshFlag(false);
            waitForSearch(page, ++sent);
            EXPECT_EQ(groupIds(page->keptList(0)), held);
            // The date must stay too: renewing it on a failure would keep the category from
            // reloading for a minute.
            EXPECT_EQ(page->lastRefreshMs(0), date);
            EXPECT_FALSE(page->table()->isLoading());
            // The 20 groups held plus the banner row and the bar's row.
            EXPECT_EQ(rows(page), 22);
            EXPECT_TRUE(m_prompts->shown.isEmpty());
        }
    }
    // The next page is asked again from the number held.
    page->requestActionWithRefreshFlag(false);
    waitForSearch(page, ++sent);
    // Six failed requests have not moved the start, so no group is skipped or fetched twice.
    EXPECT_EQ(sentAt(kSearch, sent).value("start").toInt(), 20);
    EXPECT_EQ(page->keptList(0).size(), 23);
}

TEST_F(AllGroupsTest, ARowOpensItsGroupOnTheHomeStack)
{
    auto* page = openAllGroups();
    TableView* table = page->table()->tableView();
    // The banner row and the bar's row open nothing.
    for (int r : {0, 1}) {
        // Selection is reported directly for these two rows, which stand before the groups and so
        // have no group of their own.
        page->didSelectRowAtIndexPath(table, IndexPath{0, r});
        testing_support::spin(30);
        EXPECT_EQ(top(), page) << r;
    }
    VBAllGroupsTableCell* row = groupRow(page, 3);
    ASSERT_TRUE(row);
    // The tap lands on the name inside the row and must still count as a tap on the row.
    tap(row->nameLab());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBGroupDetailVC"); }));
    EXPECT_EQ(toInteger(top()->property("groupID")), kBigGroup);
}

TEST_F(AllGroupsTest, APublishedPostRefreshesThePageOnlyWhileItIsOnScreen)
{
    auto* page = openAllGroups();
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    waitForSearch(page, 2);
    // Covers the page with another screen; the page stays on the stack and still exists when the
    // second note is posted.
    m_navi->pushViewController(new MainBaseViewController, false);
    testing_support::spin(50);
    NotificationCenter::defaultCenter().post(kNotePublishComplete);
    testing_support::spin(300);
    // The opening and the first note account for both searches, so the second note sent none.
    EXPECT_EQ(count(kSearch), 2);
}
