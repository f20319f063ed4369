// The store list's drop-downs and their stepped sliders, driven in a shown
// window over a screen with a filter bar at its bottom, as the store list
// hosts them: what they show when opened, what a drag or a tap does to the
// thumbs, and what each hands back (a step text, a pair, a row, or nothing
// from the mask).
#include "tests/nearby/NearbyTestSupport.h"

#include "nearby/services/FilterDistanceVC.h"
#include "nearby/services/FilterPriceVC.h"
#include "nearby/services/SortView.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "widgets/FilterCheckSlider.h"
#include "widgets/FilterRedioSlider.h"
#include "widgets/PillTabBar.h"

#include <QObject>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Both lists are read from the panels, so the tests drag over the same steps the panels offer. The
// positions below need six entries in each, the first at the left end and the last at the right.
// They are filled during static initialisation, before any fixture exists.
const QStringList kDistance = FilterDistanceVC::distanceSteps();
const QStringList kPrice = FilterPriceVC::priceSteps();

// What the drop-downs hand back, in order.
struct Answers : SortViewDelegate, FilterDistanceDelegate, FilterPriceDelegate, PillTabBarDelegate {
    // An entry without a value means the panel answered with nothing, while a list that has not
    // grown means it did not answer at all. The tests check both, so compare the size before the
    // content.
    QList<std::optional<IndexPath>> rows;
    QList<std::optional<QString>> distances;
    QList<std::optional<QString>> prices;
    QList<int> tabs;
    void sortViewDidSelectRowAtIndexPath(SortView*, const std::optional<IndexPath>& indexPath) override
    {
        rows << indexPath;
    }
    void filterRedioWithFilter(FilterDistanceVC*, const std::optional<QString>& filter) override
    {
        distances << filter;
    }
    void filterCheckWithFilter(FilterPriceVC*, const std::optional<QString>& filter) override { prices << filter; }
    // Allows every index, so that a tap on a tab goes on to tabBarDidSelectIndex and is recorded
    // there.
    bool tabBarShouldSelectIndex(PillTabBar*, int) override { return true; }
    void tabBarDidSelectIndex(PillTabBar*, int index) override { tabs << index; }
};

// An option that is no string.
class NamedOption : public QObject, public SortItemPtc {
public:
    // The QObject base lets the option travel in a QVariant as a QObject pointer, and SortItemPtc
    // gives it a text to show. FilterRadio::textOfOption has to find that text from the QObject
    // pointer alone.
    explicit NamedOption(const QString& text) : m_text(text) {}
    QString showText() const override { return m_text; }

private:
    QString m_text;
};

class StoreFiltersTest : public NearbyWindowTest {
protected:
    // The base set-up must run first, because host() reads m_navi, which this class never assigns.
    // screenHeight() is virtual, so a derived fixture moves the bar and every position computed
    // from it.
    void SetUp() override
    {
        NearbyWindowTest::SetUp();
        // The filter bar along the bottom of the screen, as the store list has it.
        m_bar = new PillTabBar(QRectF(0, screenHeight() - 50, 320, 50));
        m_bar->setBackgroundImage(Image::named(QStringLiteral("tabBar_bg.png")));
        m_bar->setDelegate(&m_answers);
        QList<PillTabBarItem> items;
        for (const QString& title : {QStringLiteral("排序"), QStringLiteral("价格筛选"), QStringLiteral("距离筛选")})
            items << PillTabBarItem{title, Image::named(QStringLiteral("tabBarItem_press.png")),
                                    Image::named(QStringLiteral("tabBarItem.png"))};
        // The order of the titles fixes the tab indexes used later: 0 for sorting, 1 for price, 2
        // for distance.
        m_bar->setTabBarItems(items);
        host()->addSubview(m_bar);
        // Lays the bar out at once, so that its place and its tab buttons can be used before the
        // window gets round to it.
        host()->layoutIfNeeded();
    }
    View* host() const { return m_navi->viewControllers().first()->view(); }
    // Gives the view's rectangle in window coordinates. Panels and bar have different parents, so
    // their edges can be compared only after this conversion.
    QRectF onWindow(View* view) const { return view->convertRectToView(view->bounds(), nullptr); }
    // The centre is in the coordinates of the thumb's parent, the slider. A 40 by 40 thumb at x
    // 104 therefore has its centre at 124, whatever the slider's own place on screen.
    static QPointF thumbCentre(View* thumb) { return thumb->center(); }

    // Opens a sort panel with one option per title and the given row chosen; no value means no row
    // is chosen. The options go in before the panel is shown, since its height follows from their
    // number.
    SortView* openSort(bool withPosition, std::optional<int> selected = 0)
    {
        // The 50 is the height of the filter bar; the panel stops that far above the bottom of the
        // host, which leaves the bar free for taps.
        auto* sort = new SortView(0, SortView::panelWidth(withPosition), 50);
        FilterRadio radio;
        for (const QString& title : SortView::sortTitles(withPosition))
            radio.filterContent << title;
        radio.filterRadio = selected;
        sort->setDelegate(&m_answers);
        sort->setFilterRadio(radio);
        sort->showInView(host());
        // Creates the row cells now, so that callers can fetch them by index path straight away.
        sort->tableViewList()->layoutVisibleRows();
        return sort;
    }
    // The value is set before the step list, the reverse of addRadioSlider, so the two together
    // cover both orders. The thumb has to stand on the value either way.
    FilterDistanceVC* openDistance(const QString& value)
    {
        auto* vc = new FilterDistanceVC(50, host());
        vc->setDelegate(&m_answers);
        vc->setFilterRadio(value);
        vc->setArrayRadio(kDistance);
        vc->showInView(host());
        return vc;
    }
    // The value is a pair of step texts joined by a comma, lower first, as in "￥50,￥300". The
    // panel hands back the same form.
    FilterPriceVC* openPrice(const QString& value)
    {
        auto* vc = new FilterPriceVC(50, host());
        vc->setDelegate(&m_answers);
        vc->setFilterCheck(value);
        vc->setArrayCheck(kPrice);
        vc->showInView(host());
        return vc;
    }
    // A finger on a thumb's centre, moved by dx in steps; lifted unless asked.
    void drag(View* thumb, qreal dx, TouchSynthesizer& finger, bool lift = true)
    {
        View* slider = thumb->superview();
        // Taken once, before the press: the thumb moves with the finger, so reading its centre
        // again inside the loop would add each move on top of the last.
        const QPointF from = thumbCentre(thumb);
        finger.press(0, from, slider);
        // Eight even moves, multiplied before dividing, so the last lands exactly on dx. For 78
        // the first move is 9.75 and the eighth 78, which matters where a single point decides the
        // step.
        for (int i = 1; i <= 8; ++i)
            finger.move(0, from + QPointF(dx * i / 8, 0), slider);
        // With lift false the finger stays down, so the caller can look at the held position and
        // must then release or cancel the touch itself.
        if (lift)
            finger.release(0);
        // Lets anything the touches queued run before the caller reads the slider.
        QCoreApplication::processEvents();
    }
    // The slider has the same size as the one in the distance panel, so positions agree between
    // the slider tests and the panel tests. It belongs to the host once added; tests that add
    // several delete each one before the next takes the same place.
    FilterRedioSlider* addRadioSlider(const QString& value)
    {
        auto* slider = new FilterRedioSlider(QRectF(10, 100, 300, 80));
        host()->addSubview(slider);
        slider->setArrayRadio(kDistance);
        slider->setFilterRadio(value, false);
        return slider;
    }
    // Sets both texts before the steps exist, so the thumbs find their places when the list
    // arrives. This places the thumbs but leaves sliderRange() at {0, 0}; only the end of a touch
    // or setSliderRange() fills it.
    FilterCheckSlider* addCheckSlider(const QString& lower, const QString& upper)
    {
        auto* slider = new FilterCheckSlider(QRectF(10, 100, 300, 80));
        host()->addSubview(slider);
        slider->setMinThumb(lower);
        slider->setMaxThumb(upper);
        slider->setArrayCheck(kPrice);
        return slider;
    }

    // Shared by the bar and every panel a test opens, so sizes add up over a test. Each test gets
    // a new fixture and starts with empty lists.
    Answers m_answers;
    PillTabBar* m_bar = nullptr;
};

class StoreFilterShots : public StoreFiltersTest, public ::testing::WithParamInterface<int> {
protected:
    // The parameter is the screen height. Overriding it here reaches the set-up too, so the bar
    // and the panels take their places for that height.
    qreal screenHeight() const override { return GetParam(); }
    void shot(const QString& name) { testing_support::keptShot(m_window.get(), name, GetParam()); }
};

} // namespace

TEST_F(StoreFiltersTest, TheSingleThumbRestsOnStepsOfTheTrack)
{
    FilterRedioSlider* slider = addRadioSlider(QStringLiteral("10KM内"));
    EXPECT_EQ(slider->backgroundView()->frame(), QRectF(20, 18, 260, 3));
    // Six steps leave five gaps on a track 260 wide, so one interval is 260 / 5 = 52. Step i then
    // stands at 20 + 52 * i, and "10KM内", at index 2, stands at 124.
    EXPECT_EQ(slider->interval(), 52);
    EXPECT_EQ(slider->thumbView()->frame(), QRectF(104, 0, 40, 40));
    // The fill is placed relative to the track, which begins at x 20, so its width is the thumb's
    // centre less 20: 124 - 20 = 104.
    EXPECT_EQ(slider->viewSlider()->frame(), QRectF(0, 0, 104, 3));
    EXPECT_EQ(slider->filterRadio(), QStringLiteral("10KM内"));
    const qreal steps[] = {20, 72, 124, 176, 228, 280};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(slider->stepX(i), steps[i]);
        // Each label stands centred under its step, six points below the thumb.
        const QRectF label = slider->labelRect(i);
        EXPECT_DOUBLE_EQ(label.center().x(), steps[i]) << i;
        EXPECT_DOUBLE_EQ(label.top(), 46) << i;
        EXPECT_GT(label.width(), 0) << i;
    }
    // A value that is no step stands on the first step; a new list puts the
    // thumb back on the text it holds.
    slider->setFilterRadio(QStringLiteral("8KM内"), false);
    EXPECT_DOUBLE_EQ(thumbCentre(slider->thumbView()).x(), 20);
    slider->setFilterRadio(QStringLiteral("不限"));
    EXPECT_DOUBLE_EQ(thumbCentre(slider->thumbView()).x(), 20);
    // With two steps there is one gap of 260. The held text is now second in the list, so the
    // thumb goes from the left end to 280 without the value being set again.
    slider->setArrayRadio({QStringLiteral("1KM内"), QStringLiteral("不限")});
    EXPECT_DOUBLE_EQ(thumbCentre(slider->thumbView()).x(), 280);
    EXPECT_EQ(slider->interval(), 260);
    EXPECT_EQ(slider->filterRadio(), QStringLiteral("不限"));
}

TEST_F(StoreFiltersTest, TheSingleThumbFollowsTheFingerAndSnapsToTheNearestStep)
{
    // The step is the distance from the left end divided by 52, rounded with halves going up. From
    // 20, a drag of 77 gives 77 / 52 = 1.48 and step 1; 78 gives exactly 1.5 and step 2. In the
    // last case 280 - 130 = 150 is 2.5 intervals along and goes up to step 3, at 176.
    struct Case {
        const char* from;
        qreal dx;
        qreal heldAt;  // the centre while the finger is down
        const char* value;
        qreal restsAt;
    } cases[] = {
        {"3KM内", 77, 97, "5KM内", 72},    // nearer the second step
        {"3KM内", 78, 98, "10KM内", 124},  // half-way goes up
        {"5KM内", -200, 20, "3KM内", 20},  // stopped at the left end
        {"5KM内", 400, 280, "不限", 280},  // and at the right end
        {"不限", -130, 150, "20KM内", 176},
    };
    for (const Case& c : cases) {
        FilterRedioSlider* slider = addRadioSlider(QString::fromUtf8(c.from));
        TouchSynthesizer finger(slider);
        drag(slider->thumbView(), c.dx, finger, false);
        EXPECT_DOUBLE_EQ(thumbCentre(slider->thumbView()).x(), c.heldAt) << c.from << " " << c.dx;
        EXPECT_DOUBLE_EQ(slider->viewSlider()->width(), c.heldAt - 20);
        // The value changes only when the finger lifts.
        EXPECT_EQ(slider->filterRadio(), QString::fromUtf8(c.from));
        finger.release(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(slider->filterRadio(), QString::fromUtf8(c.value)) << c.from << " " << c.dx;
        EXPECT_DOUBLE_EQ(thumbCentre(slider->thumbView()).x(), c.restsAt);
        EXPECT_DOUBLE_EQ(slider->viewSlider()->width(), c.restsAt - 20);
        delete slider;
    }
}

TEST_F(StoreFiltersTest, ADragTheSystemCancelsSnapsWhereItStopped)
{
    FilterRedioSlider* radio = addRadioSlider(QStringLiteral("3KM内"));
    TouchSynthesizer finger(radio);
    // The thumb is held at 20 + 150 = 170, which is 2.88 intervals along, so a cancel must settle
    // it on step 3 at 176, just as a lift would.
    drag(radio->thumbView(), 150, finger, false);
    EXPECT_DOUBLE_EQ(thumbCentre(radio->thumbView()).x(), 170);
    finger.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(radio->filterRadio(), QStringLiteral("20KM内"));
    EXPECT_DOUBLE_EQ(thumbCentre(radio->thumbView()).x(), 176);

    FilterCheckSlider* range = addCheckSlider(QStringLiteral("￥0"), QStringLiteral("不限"));
    TouchSynthesizer other(range);
    // The upper thumb goes from 280 to 130, or 2.12 intervals along, and settles on step 2. The
    // lower one has not moved, so the range is {0, 2}.
    drag(range->maxThumbView(), -150, other, false);
    other.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(range->minThumb(), QStringLiteral("￥0"));
    EXPECT_EQ(range->maxThumb(), QStringLiteral("￥150"));
    EXPECT_EQ(range->sliderRange(), (SliderRange{0, 2}));
}

TEST_F(StoreFiltersTest, AFingerBesideTheThumbsMovesNothing)
{
    FilterRedioSlider* radio = addRadioSlider(QStringLiteral("5KM内"));
    TouchSynthesizer finger(radio);
    // Along a label and across the track.
    finger.drag(QPointF(176, 55), QPointF(260, 55), 6, radio);
    // This drag passes right over the thumb, which covers x 52 to 92, yet must not move it. What
    // counts is where the finger goes down, not what it crosses later.
    finger.drag(QPointF(200, 20), QPointF(40, 20), 6, radio);
    QCoreApplication::processEvents();
    EXPECT_EQ(radio->filterRadio(), QStringLiteral("5KM内"));
    EXPECT_DOUBLE_EQ(thumbCentre(radio->thumbView()).x(), 72);
    delete radio;

    FilterCheckSlider* range = addCheckSlider(QStringLiteral("￥50"), QStringLiteral("￥300"));
    TouchSynthesizer other(range);
    // The point lies in the label row, below the thumbs, under a step between the two. Tapping a
    // label must not bring a thumb to it.
    other.tap(QPointF(124, 55), range);
    other.drag(QPointF(124, 55), QPointF(20, 55), 6, range);
    QCoreApplication::processEvents();
    EXPECT_EQ(range->minThumb(), QStringLiteral("￥50"));
    EXPECT_EQ(range->maxThumb(), QStringLiteral("￥300"));
    EXPECT_DOUBLE_EQ(thumbCentre(range->minThumbView()).x(), 72);
    EXPECT_DOUBLE_EQ(thumbCentre(range->maxThumbView()).x(), 176);
    // The touch's end snapped both thumbs onto the steps they stand on.
    EXPECT_EQ(range->sliderRange(), (SliderRange{1, 2}));
}

TEST_F(StoreFiltersTest, TheRangeThumbsKeepAStepApartAndStopShortOfTheEnds)
{
    // The held columns are centres with the finger still down; the values and the range are read
    // after the lift. In the second case the lower thumb reaches 20 + 80 = 100 and pushes the
    // upper from 124 to 152. On the lift each snaps on its own: 1.54 intervals go to step 2 and
    // 2.54 to step 3, so the gap of one step survives.
    struct Case {
        const char* lower;
        const char* upper;
        bool dragLower;
        qreal dx;
        qreal lowerHeld, upperHeld;
        const char* lowerValue;
        const char* upperValue;
        // A range is the index of the lower step and the number of steps up to the upper one. {4,
        // 1} means steps 4 and 5, here "￥500" and "不限".
        SliderRange range;
    } cases[] = {
        // The lower thumb pushed against the right end stops a step short.
        {"￥0", "不限", true, 400, 228, 280, "￥500", "不限", {4, 1}},
        // It pushes the upper thumb ahead, 52 points away.
        {"￥0", "￥150", true, 80, 100, 152, "￥150", "￥300", {2, 1}},
        // The upper thumb pushed to the left end stops a step above it.
        {"￥150", "￥500", false, -400, 20, 72, "￥0", "￥50", {0, 1}},
        {"￥0", "不限", false, -100, 20, 180, "￥0", "￥300", {0, 3}},
    };
    for (const Case& c : cases) {
        FilterCheckSlider* slider = addCheckSlider(QString::fromUtf8(c.lower), QString::fromUtf8(c.upper));
        EXPECT_EQ(slider->interval(), 52);
        TouchSynthesizer finger(slider);
        drag(c.dragLower ? slider->minThumbView() : slider->maxThumbView(), c.dx, finger, false);
        EXPECT_DOUBLE_EQ(thumbCentre(slider->minThumbView()).x(), c.lowerHeld) << c.lower << " " << c.dx;
        EXPECT_DOUBLE_EQ(thumbCentre(slider->maxThumbView()).x(), c.upperHeld) << c.lower << " " << c.dx;
        // The fill runs between the thumbs.
        EXPECT_EQ(slider->viewSlider()->frame(), QRectF(c.lowerHeld - 20, 0, c.upperHeld - c.lowerHeld, 3));
        finger.release(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(slider->minThumb(), QString::fromUtf8(c.lowerValue)) << c.lower << " " << c.dx;
        EXPECT_EQ(slider->maxThumb(), QString::fromUtf8(c.upperValue)) << c.lower << " " << c.dx;
        EXPECT_EQ(slider->sliderRange(), c.range);
        // Ties the three results together: the thumbs must rest exactly on the steps that the
        // reported range names.
        EXPECT_DOUBLE_EQ(thumbCentre(slider->minThumbView()).x(), slider->stepX(int(c.range.location)));
        EXPECT_DOUBLE_EQ(thumbCentre(slider->maxThumbView()).x(),
                         slider->stepX(int(c.range.location + c.range.length)));
        delete slider;
    }
}

TEST_F(StoreFiltersTest, TheRangeSetterPlacesBothThumbsAndIgnoresAnEmptyRange)
{
    FilterCheckSlider* slider = addCheckSlider(QStringLiteral("￥0"), QStringLiteral("不限"));
    // The thumbs already stand at both ends, but the range still reads {0, 0}, so before a touch
    // it does not tell where they are.
    EXPECT_EQ(slider->sliderRange(), (SliderRange{0, 0}));
    EXPECT_DOUBLE_EQ(thumbCentre(slider->minThumbView()).x(), 20);
    EXPECT_DOUBLE_EQ(thumbCentre(slider->maxThumbView()).x(), 280);
    // A range of length 0 would put both thumbs on one step, so it is ignored as a whole: neither
    // the stored range nor a thumb changes.
    slider->setSliderRange(SliderRange{2, 0});
    EXPECT_EQ(slider->sliderRange(), (SliderRange{0, 0}));
    EXPECT_DOUBLE_EQ(thumbCentre(slider->minThumbView()).x(), 20);
    // Steps 1 and 1 + 3 = 4 stand at 72 and 228. The fill starts at 72 - 20 = 52 within the track
    // and is 228 - 72 = 156 wide.
    slider->setSliderRange(SliderRange{1, 3});
    EXPECT_EQ(slider->sliderRange(), (SliderRange{1, 3}));
    EXPECT_DOUBLE_EQ(thumbCentre(slider->minThumbView()).x(), 72);
    EXPECT_DOUBLE_EQ(thumbCentre(slider->maxThumbView()).x(), 228);
    EXPECT_EQ(slider->viewSlider()->frame(), QRectF(52, 0, 156, 3));
    // The upper thumb lies on top of the lower one.
    EXPECT_GT(slider->subviews().indexOf(slider->maxThumbView()), slider->subviews().indexOf(slider->minThumbView()));
}

TEST_F(StoreFiltersTest, TheSortPanelRisesFromTheFilterBarWithOneRowPerOrder)
{
    const qreal h = screenHeight();
    // Each row is 40 high, so five rows give 200 and four give 160. The width depends on
    // withPosition as well.
    struct Case {
        bool withPosition;
        qreal width, height;
        int rows;
    } cases[] = {{true, 106, 200, 5}, {false, 160, 160, 4}};
    for (const Case& c : cases) {
        SortView* sort = openSort(c.withPosition);
        ASSERT_TRUE(sort->isShow());
        EXPECT_EQ(sort->superview(), host());
        EXPECT_EQ(sort->frame(), QRectF(0, 0, 320, h - 50));
        EXPECT_EQ(sort->controlMask()->frame(), sort->bounds());
        EXPECT_DOUBLE_EQ(sort->controlMask()->alpha(), 0.6);
        // The panel sits at the lower left of the sort view, whose own height is h - 50. On a
        // screen of 568 the five-row panel begins at 568 - 50 - 200 = 318.
        EXPECT_EQ(sort->viewContent()->frame(), QRectF(0, h - 50 - c.height, c.width, c.height));
        // The panel's foot lies on the filter bar's top edge.
        EXPECT_EQ(onWindow(sort->viewContent()).bottom(), onWindow(m_bar).top());
        EXPECT_EQ(sort->tableViewList()->frame(), QRectF(0, 0, c.width, c.height));
        // The panel is exactly as tall as its rows, so there is nothing to scroll.
        EXPECT_FALSE(sort->tableViewList()->isScrollEnabled());
        ASSERT_EQ(sort->tableViewList()->numberOfRowsInSection(0), c.rows);
        const QStringList titles = SortView::sortTitles(c.withPosition);
        for (int row = 0; row < c.rows; ++row) {
            TableViewCell* cell = sort->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            ASSERT_TRUE(cell) << row;
            EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("HSortTableViewListTCID"));
            EXPECT_EQ(cell->frame().height(), 40);
            EXPECT_EQ(cell->textLabel()->text(), titles.at(row));
            EXPECT_EQ(cell->textLabel()->textColor(), QColor(0x43, 0x43, 0x43));
        }
        sort->dismissWithMask();
        // The view leaves the host some time after the call, hence the wait. Searching the host
        // for the pointer never reads through it, so the check holds even if the panel has been
        // released by then.
        ASSERT_TRUE(waitFor([&] { return host()->subviews().indexOf(sort) < 0; }));
    }
    EXPECT_EQ(SortView::sortTitles(false),
              (QStringList{QStringLiteral("推荐"), QStringLiteral("按评分"), QStringLiteral("按价格 △"),
                           QStringLiteral("按价格 ▽")}));
}

TEST_F(StoreFiltersTest, AChosenRowIsHandedBackAndShowsSelectedWhenReopened)
{
    SortView* sort = openSort(true, 0);
    // The panel may be deleted once it has closed. The guarded pointer turns null then, so each
    // later check accepts either a deleted panel or one that is down and out of the host.
    QPointer<SortView> first(sort);
    TableViewCell* byRating = sort->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(2, 0));
    ASSERT_TRUE(byRating);
    tap(byRating);
    ASSERT_TRUE(waitFor([&] { return m_answers.rows.size() == 1; }));
    EXPECT_EQ(m_answers.rows.first(), std::optional<IndexPath>(IndexPath::forRow(2, 0)));
    // Lowered, out of the host and released.
    EXPECT_TRUE(first.isNull() || !first->isShow());
    ASSERT_TRUE(waitFor([&] { return first.isNull() || !first->superview(); }));

    // A new panel knows nothing of the earlier tap; the selection comes back only because the
    // chosen row is passed in as filterRadio.
    SortView* again = openSort(true, 2);
    QPointer<SortView> second(again);
    TableViewCell* cell = again->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(2, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->selectedBackgroundView()->isHidden());
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor().qcolor(), QColor(0xED, 0x6A, 0x71));
    EXPECT_FALSE(again->tableViewList()->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->isSelected());
    // A mask tap above the panel hands back nothing.
    tap(again->controlMask());
    ASSERT_TRUE(waitFor([&] { return m_answers.rows.size() == 2; }));
    EXPECT_EQ(m_answers.rows.last(), std::nullopt);
    EXPECT_TRUE(second.isNull() || !second->isShow());
    EXPECT_TRUE(waitFor([&] { return second.isNull() || !second->superview(); }));
}

TEST_F(StoreFiltersTest, AnEmptyOptionListGivesNoPanelAndTheMaskStillCloses)
{
    auto* sort = new SortView(0, 106, 50);
    sort->setDelegate(&m_answers);
    FilterRadio radio;
    radio.filterID = QStringLiteral("sort");
    auto* named = new NamedOption(QStringLiteral("按人气"));
    // The variant holds a bare pointer and does not own the option, so the test deletes it, and
    // only after the last read of its text.
    radio.filterContent << QVariant::fromValue<QObject*>(named);
    // A copy keeps the list and holds its own selection.
    FilterRadio copy = radio.mutableCopy();
    // Choosing a row in the copy must leave the original without a choice, which is checked below.
    copy.filterRadio = 0;
    EXPECT_EQ(copy.filterID, QStringLiteral("sort"));
    EXPECT_EQ(FilterRadio::textOfOption(copy.filterContent.first()), QStringLiteral("按人气"));
    EXPECT_FALSE(radio.filterRadio.has_value());
    delete named;

    // No options means no rows and a panel of height 0. The mask does not depend on the rows, so
    // it still takes the tap and answers with nothing.
    sort->setFilterRadio(FilterRadio{});
    sort->showInView(host());
    EXPECT_EQ(sort->viewContent()->height(), 0);
    EXPECT_EQ(sort->tableViewList()->numberOfRowsInSection(0), 0);
    tap(sort->controlMask());
    ASSERT_TRUE(waitFor([&] { return m_answers.rows.size() == 1; }));
    EXPECT_EQ(m_answers.rows.first(), std::nullopt);
}

TEST_F(StoreFiltersTest, TheDistancePanelHandsBackAStepText)
{
    const qreal h = screenHeight();
    FilterDistanceVC* vc = openDistance(QStringLiteral("10KM内"));
    ASSERT_TRUE(vc->isShow());
    EXPECT_EQ(vc->tabBarHeight(), 50);
    EXPECT_EQ(vc->view()->superview(), host());
    EXPECT_EQ(vc->view()->frame(), QRectF(0, 0, 320, h - 50));
    // The content is 120 high and ends at the bar: h - 50 - 120 = h - 170. Its 120 points are the
    // title row of 40 and the slider of 80.
    EXPECT_EQ(vc->contentView()->frame(), QRectF(0, h - 170, 320, 120));
    EXPECT_EQ(onWindow(vc->contentView()).bottom(), onWindow(m_bar).top());
    EXPECT_EQ(vc->titleLabel()->text(), QStringLiteral("范围"));
    EXPECT_EQ(vc->titleLabel()->frame(), QRectF(0, 0, 60, 40));
    EXPECT_EQ(vc->confirmButton()->frame(), QRectF(260, 5, 60, 30));
    EXPECT_EQ(vc->slider()->frame(), QRectF(10, 40, 300, 80));
    EXPECT_EQ(vc->slider()->arrayRadio(), kDistance);
    EXPECT_DOUBLE_EQ(thumbCentre(vc->slider()->thumbView()).x(), 124);

    // Confirmed untouched: the value it was opened with.
    tap(vc->confirmButton());
    ASSERT_EQ(m_answers.distances.size(), 1);
    EXPECT_EQ(m_answers.distances.first(), std::optional<QString>(QStringLiteral("10KM内")));
    EXPECT_FALSE(vc->isShow());
    // Unlike the sort panel, this one has left the host as soon as the tap returns, so no wait is
    // needed. The controller and its view must still be alive here.
    EXPECT_EQ(vc->view()->superview(), nullptr);
    // A second dismiss does nothing.
    vc->dismiss();
    EXPECT_EQ(vc->view()->superview(), nullptr);

    // Dragged to the first step and confirmed: its text, never a number.
    FilterDistanceVC* next = openDistance(QStringLiteral("5KM内"));
    TouchSynthesizer finger(next->view());
    // 72 - 60 = 12 lies left of the track, so the thumb stops at 20 and the lift settles it on the
    // first step.
    drag(next->slider()->thumbView(), -60, finger);
    EXPECT_EQ(next->slider()->filterRadio(), QStringLiteral("3KM内"));
    EXPECT_TRUE(m_answers.distances.size() == 1) << "moving reports nothing";
    tap(next->confirmButton());
    ASSERT_EQ(m_answers.distances.size(), 2);
    EXPECT_EQ(m_answers.distances.last(), std::optional<QString>(QStringLiteral("3KM内")));

    // The mask hands back nothing.
    FilterDistanceVC* masked = openDistance(QStringLiteral("不限"));
    EXPECT_DOUBLE_EQ(thumbCentre(masked->slider()->thumbView()).x(), 280);
    tap(masked->controlMask());
    ASSERT_EQ(m_answers.distances.size(), 3);
    EXPECT_EQ(m_answers.distances.last(), std::nullopt);
    EXPECT_EQ(masked->view()->superview(), nullptr);
}

TEST_F(StoreFiltersTest, ThePricePanelHandsBackThePairOfSteps)
{
    FilterPriceVC* vc = openPrice(QStringLiteral("￥0,不限"));
    EXPECT_EQ(vc->titleLabel()->text(), QStringLiteral("价格"));
    EXPECT_EQ(vc->slider()->arrayCheck(), kPrice);
    EXPECT_DOUBLE_EQ(thumbCentre(vc->slider()->minThumbView()).x(), 20);
    EXPECT_DOUBLE_EQ(thumbCentre(vc->slider()->maxThumbView()).x(), 280);
    tap(vc->confirmButton());
    ASSERT_EQ(m_answers.prices.size(), 1);
    EXPECT_EQ(m_answers.prices.first(), std::optional<QString>(QStringLiteral("￥0,不限")));

    // Reopened on the stored pair, the upper thumb dragged up a step.
    FilterPriceVC* next = openPrice(QStringLiteral("￥50,￥300"));
    EXPECT_DOUBLE_EQ(thumbCentre(next->slider()->minThumbView()).x(), 72);
    EXPECT_DOUBLE_EQ(thumbCentre(next->slider()->maxThumbView()).x(), 176);
    TouchSynthesizer finger(next->view());
    // The upper thumb goes from 176 to 236, or 4.15 intervals along, and settles on step 4,
    // "￥500". The lower one stays, so only the second half of the pair changes.
    drag(next->slider()->maxThumbView(), 60, finger);
    tap(next->confirmButton());
    ASSERT_EQ(m_answers.prices.size(), 2);
    EXPECT_EQ(m_answers.prices.last(), std::optional<QString>(QStringLiteral("￥50,￥500")));

    FilterPriceVC* masked = openPrice(QStringLiteral("￥150,不限"));
    tap(masked->controlMask());
    ASSERT_EQ(m_answers.prices.size(), 3);
    EXPECT_EQ(m_answers.prices.last(), std::nullopt);
}

TEST_F(StoreFiltersTest, TheFilterBarTakesTapsWhileADropDownIsOpen)
{
    SortView* sort = openSort(true);
    // The mask ends at the bar's top edge, so the tap reaches the tab. Were the mask to cover the
    // bar, it would close the panel and add an empty answer to rows.
    tap(m_bar->tabButton(1));
    ASSERT_EQ(m_answers.tabs, QList<int>{1});
    // The mask did not take the tap.
    EXPECT_TRUE(m_answers.rows.isEmpty());
    EXPECT_TRUE(sort->isShow());
    sort->dismiss();

    // Clears the bar's selection and lays it out again, so that the second half starts from a bar
    // with no tab chosen.
    m_bar->setSelectedIndex(-1);
    m_bar->layoutIfNeeded();
    FilterPriceVC* price = openPrice(QStringLiteral("￥0,不限"));
    tap(m_bar->tabButton(2));
    EXPECT_EQ(m_answers.tabs, (QList<int>{1, 2}));
    EXPECT_TRUE(m_answers.prices.isEmpty());
    EXPECT_TRUE(price->isShow());
}

TEST_F(StoreFiltersTest, AGoneDelegateLeavesTheChoiceToCloseOnly)
{
    // Being a QObject, the delegate has an end of life that Qt can report to whoever watches it.
    struct Gone : QObject, FilterDistanceDelegate {
        int told = 0;
        void filterRedioWithFilter(FilterDistanceVC*, const std::optional<QString>&) override { ++told; }
    };
    auto* gone = new Gone;
    auto* vc = new FilterDistanceVC(50, host());
    vc->setDelegate(gone);
    vc->setFilterRadio(QStringLiteral("3KM内"));
    vc->setArrayRadio(kDistance);
    vc->showInView(host());
    // Deleted while the panel is open, so the confirm that follows has nobody to tell. It must
    // still close the panel and must not call through the old pointer.
    delete gone;
    tap(vc->confirmButton());
    EXPECT_FALSE(vc->isShow());
    EXPECT_EQ(vc->view()->superview(), nullptr);
}

TEST_P(StoreFilterShots, TheThreeDropDownsOverTheFilterBar)
{
    SortView* sort = openSort(true, 2);
    testing_support::spin(50);
    shot(QStringLiteral("store-filter-sort"));
    EXPECT_EQ(onWindow(sort->viewContent()).bottom(), GetParam() - 50);
    sort->dismiss();
    // The sort view must be gone from the host before the next panel opens, or it would show up in
    // the next picture.
    ASSERT_TRUE(waitFor([&] { return host()->subviews().indexOf(sort) < 0; }));

    FilterDistanceVC* distance = openDistance(QStringLiteral("10KM内"));
    testing_support::spin(50);
    shot(QStringLiteral("store-filter-distance"));
    EXPECT_EQ(onWindow(distance->contentView()), QRectF(0, GetParam() - 170, 320, 120));
    distance->dismiss();

    FilterPriceVC* price = openPrice(QStringLiteral("￥50,￥300"));
    testing_support::spin(50);
    // Calls keptShot directly because shot() drops the image, which is needed here for reading
    // pixels.
    const QImage image = testing_support::keptShot(m_window.get(), QStringLiteral("store-filter-price"), GetParam());
    // The fill between the thumbs is drawn in its blue on the track.
    const QRectF track = onWindow(price->slider()->backgroundView());
    // The sample is at 124 in the slider, less 20 for the start of the track. That is midway
    // between the thumbs at 72 and 176, clear of both, since they reach only to 92 and from 156.
    EXPECT_EQ(testing_support::shotPixel(image, track.left() + 124 - 20, track.center().y()), QColor(0x3A, 0x97, 0xFF));
    // Ten points into the track is x 30 in the slider, left of the lower thumb's edge at 52, so
    // the bare track must show there.
    EXPECT_NE(testing_support::shotPixel(image, track.left() + 10, track.center().y()), QColor(0x3A, 0x97, 0xFF));
}

// Runs the picture test once for each screen height. The panels hang from the bottom, so the
// distance panel begins at 398 on the taller screen and at 310 on the shorter.
INSTANTIATE_TEST_SUITE_P(BothScreens, StoreFilterShots, ::testing::Values(568, 480));
