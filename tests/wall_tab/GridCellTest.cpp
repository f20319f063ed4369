// The wall's grid rows, both kinds: view counts, marks by item type and
// status, event marks at screen scale, reuse, failed loads and taps.
#include "platform/ui/Image.h"
#include "tests/wall_tab/CellTestSupport.h"
#include "wall/tab/MengPetShowCell.h"
#include "wall/tab/PhotosCell.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::waitFor;

namespace {

// One reported tap from either kind of cell. The -1 defaults match no id or status used here, so
// an unfilled record stands out.
struct Tap {
    qint64 id = -1;
    Image image;
    int status = -1;
};

// Implements both cells' delegate interfaces and puts their calls into one list, so a typed test
// reads taps the same way whichever cell it runs on.
class Recorder : public QObject, public MengPetShowCellDelegate, public PhotosCellDelegate {
public:
    void MengPetShowCellImageViewPressedWithContentID(qint64 id, const Image& image, int status) override
    {
        taps << Tap{id, image, status};
    }
    void photosCellImageViewPressedWithContentID(qint64 id, const Image& image, int status) override
    {
        taps << Tap{id, image, status};
    }
    QList<Tap> taps;
};

// One adapter per row kind, so that every case runs on both.
struct MengRow {
    using Cell = MengPetShowCell;
    // Passed to the cell with the items. A row may hold fewer items than columns, which is how the
    // tests get an empty column.
    static constexpr int kColumns = 2;
    // The height against which the event mark's position is worked out, since the mark sits near
    // the bottom of the picture.
    static constexpr qreal kPicHeight = 160;
    static void config(Cell* c, const QVariantList& items) { c->configWithContents(items, kColumns); }
    static ImageView* thumb(Cell* c, int i) { return c->columns().at(i).imageView; }
    static ImageView* eventMark(Cell* c, int i) { return c->columns().at(i).eventIV; }
    static View* countBadge(Cell* c, int i) { return c->columns().at(i).viewNumBg; }
    static QString count(Cell* c, int i) { return c->columns().at(i).viewNum->text(); }
    static View* play(Cell* c, int i) { return c->columns().at(i).playIcon; }
    static View* review(Cell* c, int i) { return c->columns().at(i).review; }
    // Whether column i shows anything of an item.
    static bool shown(Cell* c, int i) { return !c->columns().at(i).tray->isHidden(); }
};

struct PhotosRow {
    using Cell = PhotosCell;
    static constexpr int kColumns = 3;
    static constexpr qreal kPicHeight = 107;
    static void config(Cell* c, const QVariantList& items) { c->configWithContent(items, kColumns); }
    static ImageView* thumb(Cell* c, int i) { return c->slots().at(i).imageView; }
    static ImageView* eventMark(Cell* c, int i) { return c->slots().at(i).eventIV; }
    static View* countBadge(Cell* c, int i) { return c->slots().at(i).viewNumBg; }
    static QString count(Cell* c, int i) { return c->slots().at(i).viewNum->text(); }
    static View* play(Cell* c, int i) { return c->slots().at(i).playIcon; }
    static View* review(Cell* c, int i) { return c->slots().at(i).review; }
    // There is no tray to ask here, so the picture decides. An item without a thumbnail still gets
    // the placeholder, so a null image means that the column has no item.
    static bool shown(Cell* c, int i) { return !c->slots().at(i).imageView->image().isNull(); }
};

// The base class depends on the template parameter, so inherited members such as m_cell and
// baseUrl() must be reached through this-> here and in the typed tests.
template <class Row>
class GridCellTest : public wall_cells::CellWindowTest<typename Row::Cell, Recorder> {
protected:
    void SetUp() override
    {
        wall_cells::CellWindowTest<typename Row::Cell, Recorder>::SetUp();
        this->show(new typename Row::Cell(TableViewCellStyle::Default, QStringLiteral("grid")), 201);
    }
    QString pic(int w, int h, const QString& tag, int delayMs = 0)
    {
        return wall_cells::picture(this->baseUrl(), w, h, tag, delayMs);
    }
    // Holds the keys id, itemtype, status and info. The keys smallpath, event and viewnum are left
    // out on purpose: tests add them, and their absence is a case of its own.
    static QVariantMap item(qint64 id, const QString& type = QStringLiteral("pic"), int status = 0)
    {
        return {{QStringLiteral("id"), id}, {QStringLiteral("itemtype"), type}, {QStringLiteral("status"), status},
                {QStringLiteral("info"), QStringLiteral("第%1只").arg(id)}};
    }
};

using Rows = ::testing::Types<MengRow, PhotosRow>;
// Runs each typed test once per adapter. A further kind of row needs an adapter with the same
// static members and an entry in Rows.
TYPED_TEST_SUITE(GridCellTest, Rows);

TYPED_TEST(GridCellTest, ViewCountsInFullBelowTenThousandElseWholeTenThousands)
{
    using Row = TypeParam;
    // The count is cut, not rounded: 19999 / 10000 gives 1 and 25900 / 10000 gives 2. A count of 0
    // is still shown as "0", while the invalid QVariant stands for an item without the key.
    const QList<QPair<QVariant, QString>> cases = {
        {9999, QStringLiteral("9999")},   {10000, QStringLiteral("1万")}, {19999, QStringLiteral("1万")},
        {25900, QStringLiteral("2万")},   {0, QStringLiteral("0")},       {QVariant(), QString()},
    };
    for (const auto& [viewnum, text] : cases) {
        QVariantMap one = this->item(1);
        if (viewnum.isValid())
            one.insert(QStringLiteral("viewnum"), viewnum);
        Row::config(this->m_cell, {one});
        SCOPED_TRACE(viewnum.toString().toStdString());
        // A null text marks the case without a count, where the badge must be hidden. The test is
        // isNull, not isEmpty, because QString() is null.
        EXPECT_EQ(Row::countBadge(this->m_cell, 0)->isHidden(), text.isNull());
        if (!text.isNull()) {
            EXPECT_EQ(Row::count(this->m_cell, 0), text);
        }
    }
}

TYPED_TEST(GridCellTest, PlayAndReviewMarksFollowItemTypeAndStatus)
{
    using Row = TypeParam;
    struct Case {
        const char* type;
        int status;
        bool play;
        bool review;
    };
    // Here a video gets the review mark with status 4 and also with 5, unlike the feed row, where
    // 5 shows the play mark alone. Pictures and gifs get neither mark, whatever status is listed.
    const Case cases[] = {
        {"pic", 4, false, false},  {"pic", 5, false, false},  {"gif", 5, false, false}, {"video", 4, true, true},
        {"video", 5, true, true},  {"video", 0, true, false}, {"video", 1, true, false},
    };
    // Each case after a row that showed both marks, so nothing is left over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.status));
        Row::config(this->m_cell, {this->item(9, QStringLiteral("video"), 5)});
        Row::config(this->m_cell, {this->item(1, QString::fromLatin1(c.type), c.status)});
        EXPECT_EQ(!Row::play(this->m_cell, 0)->isHidden(), c.play);
        EXPECT_EQ(!Row::review(this->m_cell, 0)->isHidden(), c.review);
    }
}

TYPED_TEST(GridCellTest, EventMarkTakesItsPixelsAtScreenScaleAgainstTheLeftEdge)
{
    using Row = TypeParam;
    QVariantMap one = this->item(1);
    one.insert(QStringLiteral("event"), QVariantMap{{QStringLiteral("icon"), this->pic(60, 30, QStringLiteral("ev"))}});
    Row::config(this->m_cell, {one});
    ImageView* mark = Row::eventMark(this->m_cell, 0);
    ASSERT_TRUE(waitFor([&] { return !mark->isHidden(); }));
    EXPECT_EQ(mark->frame().size(), QSizeF(30, 15));
    // The mark's bottom edge lies 3 points above the picture's: with a height of 160 the centre is
    // at 160 - 7.5 - 3 = 149.5, with 107 it is at 96.5.
    EXPECT_EQ(mark->frame().center(), QPointF(15, Row::kPicHeight - 7.5 - 3));
}

TYPED_TEST(GridCellTest, ALateEventMarkOfAnEarlierRowNeverShows)
{
    using Row = TypeParam;
    QVariantMap first = this->item(1);
    first.insert(QStringLiteral("event"),
                 QVariantMap{{QStringLiteral("icon"), this->pic(60, 30, QStringLiteral("late"), 700)}});
    // Two items fill columns 0 and 1, so the one-item row that follows must also empty column 1.
    Row::config(this->m_cell, {first, this->item(2)});

    // Reused for a row whose item has no event: the mark stays hidden and empty.
    Row::config(this->m_cell, {this->item(3)});
    // Waits past the delay of 700, so the first row's mark could have arrived by the time the
    // checks run.
    testing_support::spin(1200);
    EXPECT_TRUE(Row::eventMark(this->m_cell, 0)->isHidden());
    EXPECT_TRUE(Row::eventMark(this->m_cell, 0)->image().isNull());
    EXPECT_FALSE(Row::shown(this->m_cell, 1));

    // Reused for a row with its own, quicker mark: only that one shows.
    Row::config(this->m_cell, {first});
    QVariantMap other = this->item(4);
    other.insert(QStringLiteral("event"), QVariantMap{{QStringLiteral("icon"), this->pic(40, 20, QStringLiteral("now"))}});
    Row::config(this->m_cell, {other});
    ImageView* mark = Row::eventMark(this->m_cell, 0);
    ASSERT_TRUE(waitFor([&] { return !mark->isHidden(); }));
    // Waits on after the quick mark is up, because a late one could still replace it. The size
    // tells them apart: 40 by 20 pixels give 20 by 10 points, the late mark would give 30 by 15.
    testing_support::spin(1200);
    EXPECT_EQ(mark->frame().size(), QSizeF(20, 10));
}

TYPED_TEST(GridCellTest, AFailedEventMarkStaysHidden)
{
    using Row = TypeParam;
    QVariantMap one = this->item(1);
    one.insert(QStringLiteral("event"),
               QVariantMap{{QStringLiteral("icon"), this->baseUrl() + QStringLiteral("/pics/broken-x.png")}});
    Row::config(this->m_cell, {one});
    // Makes sure that a request was really sent; without this the test would also pass if the cell
    // never asked for the mark. The item has no smallpath, so the icon is the one address it
    // carries.
    ASSERT_TRUE(waitFor([&] { return this->service().httpRequests().size() >= 1; }));
    // Leaves time for the failed answer to reach the cell before the mark is checked.
    testing_support::spin(500);
    EXPECT_TRUE(Row::eventMark(this->m_cell, 0)->isHidden());
}

TYPED_TEST(GridCellTest, AnEmptyThumbnailAddressShowsThePlaceholder)
{
    using Row = TypeParam;
    QVariantMap one = this->item(1);
    one.insert(QStringLiteral("smallpath"), this->pic(12, 12, QStringLiteral("thumb")));
    Row::config(this->m_cell, {one});
    ImageView* thumb = Row::thumb(this->m_cell, 0);
    // A real thumbnail must be on screen first, so that the next configuration has something to
    // replace. Its 12 pixels count as 12 here, without the halving applied to event marks.
    ASSERT_TRUE(waitFor([&] { return thumb->image().size() == QSizeF(12, 12); }));

    Row::config(this->m_cell, {this->item(2)});
    testing_support::spin(300);
    EXPECT_EQ(thumb->image(), Image::named(QStringLiteral("starDefaultImage")));
    // Guards the comparison above: if the named image could not be found, two null images might
    // compare equal and hide the failure.
    EXPECT_FALSE(thumb->image().isNull());
}

TYPED_TEST(GridCellTest, ATapReportsIdPictureOnScreenAndStatusAndEmptyColumnsStayQuiet)
{
    using Row = TypeParam;
    QVariantMap one = this->item(42, QStringLiteral("video"), 5);
    // The long delay keeps the thumbnail from arriving before the tap, so the delegate must be
    // given the placeholder that is on screen at that moment.
    one.insert(QStringLiteral("smallpath"), this->pic(12, 12, QStringLiteral("slow"), 3000));
    Row::config(this->m_cell, {one});
    wall_cells::tap(Row::thumb(this->m_cell, 0));
    // ASSERT, because the checks below read at(0), which must not be called on an empty list.
    ASSERT_EQ(this->m_recorder.taps.size(), 1);
    EXPECT_EQ(this->m_recorder.taps.at(0).id, 42);
    EXPECT_EQ(this->m_recorder.taps.at(0).status, 5);
    EXPECT_EQ(this->m_recorder.taps.at(0).image, Image::named(QStringLiteral("starDefaultImage")));

    // Column 1 exists but has no item, so the count staying at 1 shows that this tap was not
    // reported.
    wall_cells::tap(Row::thumb(this->m_cell, 1));
    EXPECT_EQ(this->m_recorder.taps.size(), 1);
}

} // namespace
