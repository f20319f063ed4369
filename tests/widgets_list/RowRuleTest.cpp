// When a row coming into view asks for the next page, and when it tells the
// dog that a short last page has arrived.
#include <gtest/gtest.h>

#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"
#include "widgets/BNPullTableView.h"

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

struct RuleCase {
    bool friendFeed;
    qint64 n;
    qint32 perPage;
    qint32 perRow;
    qint64 row;
    bool nearEnd;
    bool lastRowOfShortPage;
};

TEST(RowRuleTest, NearTheEndAndLastRowByModeCountPageRowAndTag)
{
    const RuleCase cases[] = {
        // Ordinary mode: a list shorter than a page has no row near the end.
        {false, 7, 10, 1, 6, false, true},
        {false, 7, 10, 1, 5, false, false},
        // Exactly one page: every row is near the end; no short page.
        {false, 20, 20, 1, 0, true, false},
        {false, 20, 20, 1, 19, true, false},
        // Two pages: only the last page's rows.
        {false, 24, 12, 1, 11, false, false},
        {false, 24, 12, 1, 12, true, false},
        {false, 24, 12, 1, 23, true, false},
        {false, 29, 12, 1, 16, false, false},
        {false, 29, 12, 1, 17, true, false},
        {false, 29, 12, 1, 28, true, true},
        // Grids of three: the page's rows are counted in rows of items.
        {false, 18, 18, 3, 5, true, false},
        {false, 18, 18, 3, 6, false, false},
        {false, 40, 18, 3, 6, false, false},
        {false, 40, 18, 3, 7, true, false},
        {false, 40, 18, 3, 12, true, true},
        {false, 40, 18, 3, 13, false, false},
        {false, 0, 12, 1, 0, false, false},
        // No paging without both counts: nothing is near, nothing divides.
        {false, 5, 0, 1, 4, false, false},
        {false, 20, 12, 0, 3, false, false},
        {false, 20, -12, 1, 19, false, false},
        // Friend-feed mode counts signed: short of a page, every row below n / R.
        {true, 3, 5, 1, 0, true, false},
        {true, 3, 5, 1, 2, true, true},
        {true, 3, 5, 1, 3, false, false},
        {true, 0, 5, 1, 0, false, false},
        {true, 0, 5, 1, -1, true, false},
        {true, 7, 5, 2, 0, false, false},
        {true, 7, 5, 2, 1, true, false},
        {true, 7, 5, 2, 2, true, true},
        {true, 7, 5, 2, 3, false, false},
        {true, 10, 5, 2, 4, true, false},
        {true, 10, 0, 2, 4, false, false},
        {true, 10, 5, 0, 4, false, false},
    };
    for (const RuleCase& c : cases) {
        const auto rule = BNPullTableView::rowRule(c.friendFeed, c.n, c.perPage, c.perRow, c.row);
        EXPECT_EQ(rule.nearEnd, c.nearEnd)
            << "friend " << c.friendFeed << " n " << c.n << " P " << c.perPage << " R " << c.perRow << " row "
            << c.row;
        EXPECT_EQ(rule.lastRowOfShortPage, c.lastRowOfShortPage)
            << "friend " << c.friendFeed << " n " << c.n << " P " << c.perPage << " R " << c.perRow << " row "
            << c.row;
    }
}

// A host with rows of its own and no service: it counts what it is asked.
class CountingHost : public QObject, public BNPullTableViewDelegate {
public:
    int rows = 0;
    int tagBase = -1;  // >= 0: the host tags its cells itself
    int refreshes = 0;
    int nextPages = 0;
    void BNPullTableViewDidTriggerRefreshment() override { ++refreshes; }
    void BNPullTableViewDidTriggerNextPageLoading() override { ++nextPages; }
    int numberOfRowsInSection(TableView*, int) override { return rows; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& p) override
    {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("Row"));
        if (!cell)
            cell = new TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("Row"));
        if (tagBase >= 0)
            cell->setTag(tagBase + p.row);
        return cell;
    }
};

class ShownListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
        list = new BNPullTableView(QRectF(0, 0, 320, 568), window.get());
        list->setDelegate(&host);
        list->setCountPerPage(10);
    }
    void show(int rows)
    {
        host.rows = rows;
        list->didEndRefreshmentWithRequestFinished(true, rows);
        list->tableView()->layoutVisibleRows();
    }
    QList<int> visibleTags() const
    {
        QList<int> tags;
        for (const IndexPath& p : list->tableView()->indexPathsForVisibleRows())
            tags << list->tableView()->cellForRowAtIndexPath(p)->tag();
        return tags;
    }
    CountingHost host;
    std::unique_ptr<platform::Window> window;
    BNPullTableView* list = nullptr;
};

TEST_F(ShownListTest, OrdinaryRowsAreTaggedWithTheirRowAndFriendFeedRowsKeepTheHostsTags)
{
    show(5);
    EXPECT_EQ(visibleTags(), (QList<int>{0, 1, 2, 3, 4}));
    list->setUsedForPoboFriends(true);
    host.tagBase = 100;
    show(3);
    EXPECT_EQ(visibleTags(), (QList<int>{100, 101, 102}));
}

TEST_F(ShownListTest, FriendFeedModeCountsItsOwnItemsAndOrdinaryModeTheArray)
{
    QList<int> items(30);
    list->setDataSourceArray(&items);
    show(30);
    list->setAllDataGotten(false);
    // Ordinary: rows 20 to 29 are near the end once the list is scrolled down.
    list->tableView()->setContentOffset(QPointF(0, 44 * 5));
    list->tableView()->layoutVisibleRows();
    EXPECT_EQ(host.nextPages, 0);
    list->tableView()->setContentOffset(QPointF(0, 44 * 20 - 568 + 44));
    list->tableView()->layoutVisibleRows();
    EXPECT_EQ(host.nextPages, 1);
    EXPECT_TRUE(list->isLoading());
    list->didEndNextPageLoadingWithRequestFinished(true, 10);

    // Friend-feed mode with no count of its own set: no row is near the end.
    list->setUsedForPoboFriends(true);
    host.tagBase = 0;
    list->tableView()->setContentOffset(QPointF(0, 0));
    list->reloadData();
    list->tableView()->layoutVisibleRows();
    list->tableView()->setContentOffset(QPointF(0, 44 * 20 - 568 + 44));
    list->tableView()->layoutVisibleRows();
    EXPECT_EQ(host.nextPages, 1);
    // With its count, a row from (n - P) / R on asks.
    list->setPoboFriendsDataCount(30);
    list->tableView()->setContentOffset(QPointF(0, 0));
    list->tableView()->layoutVisibleRows();
    list->tableView()->setContentOffset(QPointF(0, 44 * 20 - 568 + 44));
    list->tableView()->layoutVisibleRows();
    EXPECT_EQ(host.nextPages, 2);
}

TEST_F(ShownListTest, ListWithoutPagingNeverAsksForANextPage)
{
    QList<int> items(30);
    list->setDataSourceArray(&items);
    list->setCountPerPage(0);
    show(30);
    EXPECT_FALSE(list->isAllDataGotten());
    // Scrolled down through every row and past the end: nothing is asked, no dog.
    for (qreal y = 0; y <= 44 * 30 + 90 - 568 + 20; y += 40) {
        list->tableView()->setContentOffset(QPointF(0, y));
        list->tableView()->layoutVisibleRows();
    }
    EXPECT_EQ(host.nextPages, 0);
    EXPECT_FALSE(list->nextPageFooterView()->isDogRunning());
}

TEST_F(ShownListTest, ShortLastPageRowStopsTheDog)
{
    QList<int> items(7);
    list->setDataSourceArray(&items);
    show(7);
    list->setAllDataGotten(false);
    list->nextPageFooterView()->startDogRunning();
    ASSERT_TRUE(list->nextPageFooterView()->isDogRunning());
    // Row 6 of 7 with ten a page: the last row of a short page comes into view.
    list->reloadData();
    list->tableView()->layoutVisibleRows();
    EXPECT_FALSE(list->nextPageFooterView()->isDogRunning());
    EXPECT_EQ(host.nextPages, 0);
}

} // namespace

namespace {

// A host that answers only the two triggers: the table gets the list's defaults.
class BareHost : public QObject, public BNPullTableViewDelegate {
public:
    void BNPullTableViewDidTriggerRefreshment() override {}
    void BNPullTableViewDidTriggerNextPageLoading() override {}
};

// Rows and a record of which table each call named.
class RowsHost : public BareHost {
public:
    int numberOfRowsInSection(TableView* t, int) override
    {
        tables << t;
        return 2;
    }
    QList<TableView*> tables;
};

TEST_F(ShownListTest, HostWithoutAnswersGetsTheListsDefaultsAndCallsNameTheWrappedTable)
{
    RowsHost rows;
    list->setDelegate(&rows);
    list->didEndRefreshmentWithRequestFinished(true, 2);
    TableView* table = list->tableView();
    table->layoutVisibleRows();
    ASSERT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    ASSERT_FALSE(rows.tables.isEmpty());
    for (TableView* t : rows.tables)
        EXPECT_EQ(t, table);
    // Rows 44 high, each a stand-in cell, editable without an editing control.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), QRectF(0, 44, 320, 44));
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("no Cell return id"));
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("no Cell return"));
    auto* source = dynamic_cast<platform::TableViewDataSource*>(table->dataSource());
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->canEditRowAtIndexPath(table, {0, 0}));
    EXPECT_EQ(table->tableDelegate()->editingStyleForRowAtIndexPath(table, {0, 0}),
              platform::TableViewCellEditingStyle::None);
    EXPECT_EQ(table->tableDelegate()->heightForHeaderInSection(table, 0), 0);

    // Without any host the table shows nothing and nothing is asked.
    list->setDelegate(nullptr);
    list->reloadData();
    table->layoutVisibleRows();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    list->refreshAnimated(false);
    EXPECT_FALSE(list->isLoading());
}

TEST(PullTableViewLinesTest, SeparatorLinesBelowTheLastRowGoWhenTheListFirstEntersAWindow)
{
    platform::Window window(QRectF(0, 0, 320, 568));
    window.makeKeyAndVisible();
    auto* list = new BNPullTableView(QRectF(0, 0, 320, 568));
    EXPECT_EQ(list->tableView()->tableFooterView(), nullptr);
    list->tableView()->setSeparatorStyle(platform::TableViewCellSeparatorStyle::SingleLine);
    window.addSubview(list);
    platform::View* footer = list->tableView()->tableFooterView();
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->backgroundColor().isClear());
    // Once per list: later visits keep the same footer.
    list->removeFromSuperview();
    window.addSubview(list);
    EXPECT_EQ(list->tableView()->tableFooterView(), footer);

    // A table without separators keeps its own footer.
    platform::TableView plain(QRectF(0, 0, 320, 100));
    plain.setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    BNPullTableView::setExtraCellLineHidden(&plain);
    EXPECT_EQ(plain.tableFooterView(), nullptr);
}

} // namespace

namespace {

class NegativeRowsHost : public BareHost {
public:
    int numberOfRowsInSection(TableView*, int) override { return -3; }
};

TEST_F(ShownListTest, NegativeRowCountShowsNoRowsAndNoEmptyState)
{
    list->setNothingView(new platform::View(QRectF(0, 0, 100, 40)));
    show(2);
    ASSERT_FALSE(list->noGoods());
    NegativeRowsHost negative;
    list->setDelegate(&negative);
    list->didEndRefreshmentWithRequestFinished(true, 0);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->noGoods());
}

} // namespace

namespace {

// A host that is no QObject, so the list cannot notice it going: it counts the calls it gets.
class PlainHost : public BNPullTableViewDelegate {
public:
    void BNPullTableViewDidTriggerRefreshment() override { ++calls; }
    void BNPullTableViewDidTriggerNextPageLoading() override { ++calls; }
    int numberOfRowsInSection(TableView*, int) override
    {
        ++calls;
        return 30;
    }
    int calls = 0;
};

TEST(PullTableViewTeardownTest, GoingAwayAsksTheHostNothing)
{
    platform::Window window(QRectF(0, 0, 320, 568));
    window.makeKeyAndVisible();
    PlainHost host;
    auto* list = new BNPullTableView(QRectF(0, 0, 320, 568), &window);
    list->setDelegate(&host);
    list->didEndRefreshmentWithRequestFinished(true, 30);
    list->tableView()->layoutVisibleRows();
    // Scrolled past the end, so the table moves its content while it lets go.
    list->tableView()->setContentOffset(QPointF(0, 2000));
    const int before = host.calls;
    delete list;
    EXPECT_EQ(host.calls, before);
}

} // namespace
