/*
 * Drives a real TableView in a shown 320 x 568 window and reads back which cells it made, where
 * they lie and what they say. One model object acts as both data source and delegate, so a test
 * can set the rows and also see the selections and deletes the table reports. The usual order is
 * to change the model's sections first, then tell the table by a reload or by row and section
 * changes, then have it lay out its rows, and only then look at cells. Where a change is animated,
 * the test waits for the animation to end before comparing frames.
 */
#include <gtest/gtest.h>

#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "tests/platform_screens/ScreensTestHelpers.h"

using namespace platform;
using testing_support::waitFor;

namespace {

// A list of sections of texts; counts every cell it has to make.
class Model : public TableViewDataSource, public TableViewDelegate {
public:
    // Row counts and cell texts are both read from here at the moment the table asks, so an edit
    // is seen only once the table is told to ask again.
    QList<QStringList> sections;
    QStringList indexTitles;
    // Goes up only when the reuse queue had nothing to give; the difference from the count of
    // requests below is the number of cells used again.
    int made = 0;
    int asked = 0;
    QList<IndexPath> selected;
    QList<IndexPath> committed;
    QString deleteTitle;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    // A section number past the end gives an empty list and so 0 rows, instead of an out-of-range
    // access.
    int numberOfRowsInSection(TableView*, int s) override { return int(sections.value(s).size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& p) override
    {
        ++asked;
        TableViewCell* cell = t->dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++made;
            cell = new TableViewCell(TableViewCellStyle::Default, "row");
        }
        // Set on every request, not just for a new cell: a cell from the queue still carries the
        // text of the row it showed last.
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    QString titleForHeaderInSection(TableView*, int s) override
    {
        // Headers share their letters with the section index. With no index titles the title is a
        // null string, so the plain tests have no header text.
        return indexTitles.isEmpty() ? QString() : indexTitles.value(s);
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    void commitEditingStyle(TableView* t, TableViewCellEditingStyle, const IndexPath& p) override
    {
        // The row leaves the model before the table hears of it, because the table compares its
        // new counts with what the data source says. The path is recorded first, so a test can
        // tell which row was committed.
        committed << p;
        sections[p.section].removeAt(p.row);
        t->deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
    }
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&) override
    {
        return deleteTitle;
    }
    QStringList sectionIndexTitlesForTableView(TableView*) override { return indexTitles; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& p) override { selected << p; }
};

QStringList rows(int n, const QString& prefix = "row")
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return out;
}

// Puts the table and its model on screen for one test. The window is declared before the table
// because the table's initializer takes its address as the parent.
struct TableScreen {
    View window{QRectF(0, 0, 320, 568)};
    TableView* table = new TableView(QRectF(0, 0, 320, 568), TableViewStyle::Plain, &window);
    Model model;
    explicit TableScreen(QList<QStringList> sections)
    {
        model.sections = std::move(sections);
        table->setDataSource(&model);
        table->setDelegate(&model);
        window.show();
        // EXPECT rather than ASSERT, since a failing ASSERT returns from the function, which a
        // constructor cannot do with googletest's macros.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Lays the first rows out now, so that a test can read cells and counts directly after
        // building the screen.
        table->layoutVisibleRows();
    }
    QString textAt(const IndexPath& p)
    {
        // A row without a cell, such as one out of view, gives a text no row has, so a comparison
        // fails with a readable message instead of crashing on null.
        TableViewCell* c = table->cellForRowAtIndexPath(p);
        return c ? c->textLabel()->text() : QString("<none>");
    }
};

} // namespace

TEST(TableViewTest, AThousandRowsMakeCellsOnlyForWhatIsVisibleAndReuseThem)
{
    TableScreen s({rows(1000)});
    // 568 / 44 = 12.9: thirteen rows in view.
    EXPECT_EQ(s.table->visibleCells().size(), 13);
    EXPECT_EQ(s.model.made, 13);
    EXPECT_EQ(s.table->contentSize(), QSizeF(320, 44000));
    // Steps of 50 are far shorter than the view, so no row is jumped over. The last step is y =
    // 43400, where the view ends at 43968; row 999 begins at 43956 and so is just in view.
    for (qreal y = 0; y <= 44000 - 568; y += 50) {
        s.table->setContentOffset(QPointF(0, y));
        s.table->layoutVisibleRows();
    }
    // Between row edges one more row fits: at y = 50 the view reaches to 618 and touches rows 1 to
    // 14, fourteen in all. The bound leaves one cell spare on top of that, against a thousand if
    // none were reused.
    EXPECT_LE(s.model.made, 15);
    EXPECT_GE(s.model.asked, 1000);
    const auto paths = s.table->indexPathsForVisibleRows();
    ASSERT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.last(), IndexPath::forRow(999, 0));
    EXPECT_EQ(s.textAt(IndexPath::forRow(999, 0)), "row 999");
    // Every visible cell is where its row is.
    for (TableViewCell* c : s.table->visibleCells()) {
        // The result is an optional, so it is asserted before the lines below dereference it.
        const auto p = s.table->indexPathForCell(c);
        ASSERT_TRUE(p);
        EXPECT_EQ(c->frame(), s.table->rectForRowAtIndexPath(*p));
        EXPECT_EQ(c->textLabel()->text(), QStringLiteral("row %1").arg(p->row));
    }
}

TEST(TableViewTest, InsertsAndDeletesKeepIndexPathsRight)
{
    TableScreen s({rows(20), rows(5, "b")});
    // Delete rows 1 and 3, insert one at 0, in one batch.
    s.model.sections[0].removeAt(3);
    // The higher index goes first, so that index 1 still means the original row 1.
    s.model.sections[0].removeAt(1);
    s.model.sections[0].insert(0, "new");
    s.table->beginUpdates();
    // Within the batch, deletes name rows as they were before it and inserts name rows as they are
    // after it. Rows 1 and 3 are therefore the old ones whatever else is in the batch, and the
    // inserted row ends at 0.
    s.table->deleteRowsAtIndexPaths({IndexPath::forRow(1, 0), IndexPath::forRow(3, 0)}, TableViewRowAnimation::Fade);
    s.table->insertRowsAtIndexPaths({IndexPath::forRow(0, 0)}, TableViewRowAnimation::Top);
    s.table->endUpdates();
    // Frames and alpha are still on their way while the update animates, so they are compared only
    // after it has ended.
    ASSERT_TRUE(waitFor([&] { return !s.table->isAnimatingUpdates(); }, 3000));
    const QStringList expected{"new", "row 0", "row 2", "row 4", "row 5"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.textAt(IndexPath::forRow(i, 0)), expected[i]) << i;
    for (TableViewCell* c : s.table->visibleCells()) {
        EXPECT_EQ(c->frame(), s.table->rectForRowAtIndexPath(*s.table->indexPathForCell(c)));
        EXPECT_EQ(c->alpha(), 1.0);
    }
    // 20 rows less 2 deleted plus 1 inserted.
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 19);
    // Deleting a whole section moves the next one up.
    s.model.sections.removeAt(0);
    s.table->deleteSections({0}, TableViewRowAnimation::None);
    EXPECT_EQ(s.table->numberOfSections(), 1);
    EXPECT_EQ(s.textAt(IndexPath::forRow(0, 0)), "b 0");
    // A data source that disagrees with the change is reloaded, not trusted.
    s.model.sections[0] << "x" << "y";
    // One insert is announced but two rows were added: 5 + 1 is 6 while the source now says 7, and
    // the table has to end up with the source's count.
    s.table->insertRowsAtIndexPaths({IndexPath::forRow(5, 0)}, TableViewRowAnimation::None);
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 7);
    EXPECT_EQ(s.textAt(IndexPath::forRow(6, 0)), "y");
}

TEST(TableViewTest, SelectionFollowsDeletedRowsAndTapsSelect)
{
    TableScreen s({rows(30)});
    // y = 108 lies in row 2, which spans 88 to 132.
    screens_test::tap(&s.window, QPoint(100, 44 * 2 + 20));
    ASSERT_EQ(s.model.selected, (QList<IndexPath>{IndexPath::forRow(2, 0)}));
    EXPECT_TRUE(s.table->cellForRowAtIndexPath(IndexPath::forRow(2, 0))->isSelected());
    s.model.sections[0].removeAt(0);
    s.table->deleteRowsAtIndexPaths({IndexPath::forRow(0, 0)}, TableViewRowAnimation::None);
    // The selection belongs to the row's content, not to its number: with row 0 gone, the selected
    // row 2 is now row 1.
    EXPECT_EQ(s.table->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    s.table->deselectRowAtIndexPath(IndexPath::forRow(1, 0), false);
    // Deselecting has to clear both the table's record and the cell's own state, so both are
    // checked.
    EXPECT_FALSE(s.table->indexPathForSelectedRow());
    EXPECT_FALSE(s.table->cellForRowAtIndexPath(IndexPath::forRow(1, 0))->isSelected());
}

TEST(TableViewTest, SwipeLeftShowsTheDeleteButtonAndCommitsTheDelete)
{
    TableScreen s({rows(10)});
    s.model.deleteTitle = "删掉";
    // y = 152 lies in row 3 (132 to 176), and the finger moves 150 points to the left without
    // changing height.
    screens_test::drag(&s.window, QPoint(300, 44 * 3 + 20), QPoint(150, 44 * 3 + 20), 10, 5, 100);
    ASSERT_TRUE(waitFor([&] { return s.table->indexPathForSwipedRow().has_value(); }, 2000));
    EXPECT_EQ(*s.table->indexPathForSwipedRow(), IndexPath::forRow(3, 0));
    TableViewCell* cell = s.table->cellForRowAtIndexPath(IndexPath::forRow(3, 0));
    ASSERT_TRUE(cell->deleteConfirmationButton());
    // The button widens over time, and the tap below at x = 300 has to land on it, so the test
    // waits until it is open.
    ASSERT_TRUE(waitFor([&] { return cell->deleteConfirmationButton()->width() >= 81; }, 2000));
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删掉");
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));  // the table did not scroll
    screens_test::tap(&s.window, QPoint(300, 44 * 3 + 20));
    // The tap runs through the model's commit, which removes the row and tells the table; that is
    // why the old row 4 is found at index 3 afterwards.
    ASSERT_EQ(s.model.committed, (QList<IndexPath>{IndexPath::forRow(3, 0)}));
    ASSERT_TRUE(waitFor([&] { return !s.table->isAnimatingUpdates(); }, 3000));
    EXPECT_EQ(s.textAt(IndexPath::forRow(3, 0)), "row 4");
    // A swipe opened and then a tap elsewhere closes it without selecting.
    screens_test::drag(&s.window, QPoint(300, 20), QPoint(150, 20), 10, 5, 100);
    ASSERT_TRUE(waitFor([&] { return s.table->indexPathForSwipedRow().has_value(); }, 2000));
    screens_test::tap(&s.window, QPoint(100, 300));
    ASSERT_TRUE(waitFor([&] { return !s.table->indexPathForSwipedRow().has_value(); }, 2000));
    // Also covers the steps before: neither swipe nor the tap on the delete button may have
    // selected a row.
    EXPECT_TRUE(s.model.selected.isEmpty());
}

TEST(TableViewTest, SectionIndexJumpsToItsSectionAndHeadersFloat)
{
    QList<QStringList> sections;
    QStringList letters;
    for (char c = 'A'; c <= 'F'; ++c) {
        sections << rows(10, QString(QChar(c)));
        letters << QString(QChar(c));
    }
    TableScreen s(sections);
    s.model.indexTitles = letters;
    // The index titles were empty when the screen was built, so the table must ask again to get
    // the index and the headers.
    s.table->reloadData();
    s.table->layoutVisibleRows();
    View* index = s.table->sectionIndexView();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->frame().right(), 320);
    s.table->sectionIndexTouched(3);
    s.table->layoutVisibleRows();
    EXPECT_EQ(s.table->contentOffset().y(), s.table->rectForSection(3).top());
    // The first visible row belongs to section 3 itself, so nothing of section 2 is left in view
    // after the jump.
    EXPECT_EQ(s.table->indexPathsForVisibleRows().first(), IndexPath::forRow(0, 3));
    // The index stays put while the table scrolls.
    EXPECT_EQ(index->frame().top(), s.table->contentOffset().y());
    // Half-way through section D its header still sits at the top.
    s.table->setContentOffset(QPointF(0, s.table->rectForSection(3).top() + 200));
    s.table->layoutVisibleRows();
    View* header = s.table->headerViewForSection(3);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().top(), s.table->contentOffset().y());
    // Touching the index with the finger does not scroll the table.
    const qreal before = s.table->contentOffset().y();
    // x = 313 is inside the index strip at the right edge. The offset does change, but by jumps to
    // sections; a finger drag of the content could leave the table decelerating, which the last
    // check rules out.
    screens_test::drag(&s.window, QPoint(313, 100), QPoint(313, 400), 10, 0, 50);
    EXPECT_NE(s.table->contentOffset().y(), before);
    EXPECT_FALSE(s.table->isDecelerating());
}

// A reload hands each row the cell that showed it before, so that a row whose
// content did not change keeps its layout; rows gone after the reload leave
// the screen, and a changed row shows its new text.
TEST(TableViewTest, ReloadGivesEachRowItsOwnCellAndHidesRowsThatWent)
{
    TableScreen s({rows(30)});
    QMap<int, TableViewCell*> before;
    for (int r = 0; r < 5; ++r)
        before.insert(r, s.table->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    // Taken after the first layout, so that an equal count later proves the reload made no new
    // cell.
    const int made = s.model.made;
    s.model.sections[0][2] = "changed";
    s.table->reloadData();
    s.table->layoutVisibleRows();
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(s.table->cellForRowAtIndexPath(IndexPath::forRow(r, 0)), before.value(r)) << r;
    EXPECT_EQ(s.model.made, made);
    EXPECT_EQ(s.textAt(IndexPath::forRow(2, 0)), "changed");
    EXPECT_EQ(s.textAt(IndexPath::forRow(3, 0)), "row 3");

    s.model.sections[0] = rows(2);
    s.table->reloadData();
    s.table->layoutVisibleRows();
    EXPECT_EQ(s.table->visibleCells().size(), 2);
    // The old pointers are still used here: the cells of rows 2 to 4 are hidden, while those of
    // rows 0 and 1 stay on screen.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(before.value(r)->isHidden(), r >= 2) << r;
}

namespace {

// Counts the hide events a widget gets.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        hides += e->type() == QEvent::Hide ? 1 : 0;
        // False lets the event go on to the cell, so that counting does not change what happens.
        return false;
    }
};

} // namespace

// Hiding a cell and showing it again walks its whole subtree: a row leaving
// in the pass a row comes in hands its cell over still shown, and only a
// cell no row took is hidden, by the end of the pass.
TEST(TableViewTest, ARowLeavingAsAnotherComesInHandsOverItsCellStillShown)
{
    TableScreen s({rows(100)});
    TableViewCell* first = s.table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    ASSERT_TRUE(first);
    HideCounter counter;
    first->installEventFilter(&counter);
    // One row of scrolling shows 44 to 612: row 0 has just left, and row 13, which begins at 572,
    // comes in. Thirteen rows stay in view, so the one cell freed is the one needed.
    s.table->setContentOffset(QPointF(0, 44));
    s.table->layoutVisibleRows();
    EXPECT_EQ(s.table->cellForRowAtIndexPath(IndexPath::forRow(13, 0)), first);
    EXPECT_EQ(s.textAt(IndexPath::forRow(13, 0)), "row 13");
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(counter.hides, 0);

    // Rows that leave with none coming in are hidden.
    const QList<TableViewCell*> shown = s.table->visibleCells();
    // From offset 44 a height of 200 reaches to 244, which touches rows 1 to 5. The other cells
    // have no row to go to.
    s.table->setFrame(QRectF(0, 0, 320, 200));
    s.table->layoutVisibleRows();
    const QList<TableViewCell*> still = s.table->visibleCells();
    EXPECT_EQ(still.size(), 5);
    for (TableViewCell* c : shown)
        EXPECT_EQ(c->isHidden(), !still.contains(c));
}

TEST(TableViewTest, ScrollToRowPlacesItTopMiddleOrBottom)
{
    TableScreen s({rows(100)});
    s.table->setContentInset(EdgeInsets{64, 0, 0, 0});
    struct Case {
        TableViewScrollPosition position;
        qreal expectedY;
    };
    // Row 50 begins at 2200, so the expected offsets are 2136, 1906 and 1676. Top and middle count
    // from below the 64 point inset: at 1906 the free part of the view is centred on 2222, the
    // middle of the row.
    const qreal rowTop = 50 * 44;
    const Case cases[] = {
        {TableViewScrollPosition::Top, rowTop - 64},
        {TableViewScrollPosition::Middle, rowTop + 22 - 64 - (568 - 64) / 2.0},
        {TableViewScrollPosition::Bottom, rowTop + 44 - 568},
    };
    for (const Case& c : cases) {
        s.table->scrollToRowAtIndexPath(IndexPath::forRow(50, 0), c.position, false);
        EXPECT_DOUBLE_EQ(s.table->contentOffset().y(), c.expectedY);
    }
    // Reloading with fewer rows brings the offset back inside the content.
    s.model.sections[0] = rows(5);
    s.table->reloadData();
    // Five rows are 220 points, less than the 504 free below the inset, so the table rests at its
    // top, which is minus the inset.
    EXPECT_EQ(s.table->contentOffset().y(), -64);
    EXPECT_EQ(s.table->visibleCells().size(), 5);
}

TEST(TableViewTest, AHeaderOrFooterMovesWhatFollowsWithItsHeightAndTheOneItReplacesGoes)
{
    // Pairs each setter with its getter as member pointers, so header and footer go through the
    // same steps.
    struct Row {
        const char* name;
        void (TableView::*set)(View*);
        View* (TableView::*get)() const;
    };
    const QList<Row> kinds{{"header", &TableView::setTableHeaderView, &TableView::tableHeaderView},
                           {"footer", &TableView::setTableFooterView, &TableView::tableFooterView}};
    for (const Row& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TableScreen s({rows(3)});
        const qreal rowsHeight = 3 * s.table->rowHeight();
        auto* first = new View(QRectF(0, 0, 320, 30));
        (s.table->*kind.set)(first);
        EXPECT_EQ(first->superview(), s.table);
        EXPECT_EQ(s.table->contentSize().height(), rowsHeight + 30);
        const bool header = kind.set == &TableView::setTableHeaderView;
        // Only a header pushes the rows down; a footer adds to the content height and leaves row 0
        // at 0.
        EXPECT_EQ(s.table->rectForRowAtIndexPath(IndexPath{0, 0}).y(), header ? 30 : 0);

        // Taller: the rows (or the end of the list) follow.
        first->setFrame(QRectF(0, 0, 320, 80));
        // Nobody told the table of the new height: it has to notice the view's frame change by
        // itself.
        EXPECT_EQ(s.table->contentSize().height(), rowsHeight + 80);
        EXPECT_EQ(s.table->rectForRowAtIndexPath(IndexPath{0, 0}).y(), header ? 80 : 0);

        // The same view again changes nothing; another takes its place.
        (s.table->*kind.set)(first);
        EXPECT_EQ(first->superview(), s.table);
        // Becomes null when the view is destroyed, which tells a view that was merely detached
        // from one that was deleted.
        QPointer<View> gone(first);
        auto* second = new View(QRectF(0, 0, 320, 10));
        (s.table->*kind.set)(second);
        EXPECT_EQ((s.table->*kind.get)(), second);
        EXPECT_EQ(s.table->contentSize().height(), rowsHeight + 10);
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->superview(), nullptr);
        // The replaced view is still alive at this point and goes by deferred delete. No event
        // loop runs here, so the pending deletes are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
        // The new one is followed as the first was.
        second->setFrame(QRectF(0, 0, 320, 20));
        EXPECT_EQ(s.table->contentSize().height(), rowsHeight + 20);
    }
}
