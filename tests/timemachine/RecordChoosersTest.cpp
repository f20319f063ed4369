// The record choosers pushed on a shown stack against the fixture service:
// the tray opens them, each asks for its kind, shows its tip once to a
// logged-in member, lists what the service answers and hands the choice to
// the composer.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ViewTestSupport.h"
#include "timemachine/choosers/RecordSectionsChooserVC.h"
#include "timemachine/choosers/VBMemorialDayVC.h"
#include "timemachine/choosers/VBVaccineOptionVC.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/records_cates.h"

#include <QJsonArray>

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;
namespace cates = fixture::records_cates_demo;

namespace {

// Drives the record choosers against the fixture service and checks three things: what they ask,
// which rows they show and what the composer receives. openChooser pushes a chooser and returns
// when its category request has ended; the tests then call the chooser's row, tab, swipe or button
// handlers, and composer() reads the result from the top screen. Requests are told apart by
// comparing count(kCates) with a value read earlier. A reply set with enqueue has to be queued
// before the step that sends the request it is meant for.
const QString kCates = QStringLiteral("entity/getCates");

class RecordChoosersTest : public TimelineScreensTest {
protected:
    // Pushes a chooser and waits for its first request to end.
    template <class S>
    S* openChooser(S* chooser)
    {
        // Read before the push, because a test may open several choosers and the earlier requests
        // stay in the count.
        const int before = count(kCates);
        open(chooser);
        // Both conditions are needed: the count can rise before the answer is handled, and a
        // missing request alone would also be true before one was sent.
        EXPECT_TRUE(waitFor([&] { return count(kCates) > before && !chooser->netLayer()->request(NetLayer_TimeMachine::Categories); }));
        // Lets work queued by the answer run before a test reads the rows.
        testing_support::spin(20);
        return chooser;
    }
    QList<VBPoboTipsView*> tips() const { return testing_support::subviewsOfType<VBPoboTipsView>(m_window.get()); }
    // The loop runs over a list returned by value, so removing views does not disturb it. Sending
    // the deferred deletes by hand destroys objects waiting on deleteLater at once, so the next
    // tips() starts from a window without the old ones.
    void dropTips()
    {
        for (VBPoboTipsView* tip : tips())
            ShellOverlay::removeAndRelease(tip);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The composer on top, with what it was handed.
    struct HandOver {
        bool pushed = false;
        QVariant ecode, cateId, title;
    };
    // Reads the hand-over through property names, so the test needs no composer class. With no top
    // screen, or another one there, pushed stays false and the variants stay invalid; those
    // convert to 0 or an empty string, so pushed has to be checked before the values mean
    // something.
    HandOver composer() const
    {
        HandOver h;
        ViewController* t = top();
        if (!t || !ScreenRegistry::isExactly(t, RecordChooserVC::kComposer))
            return h;
        h.pushed = true;
        h.ecode = t->property("ecode");
        h.cateId = t->property("cateId");
        h.title = t->property("title");
        return h;
    }
    static int rowsIn(TableView* table, int section = 0) { return table->numberOfRowsInSection(section); }
};

} // namespace

// One timeline screen stays on the stack as the base, and each tray handler is called on it
// through a member pointer. The check is for the exact class, and the cast then shows that the
// screen shares the common chooser base.
TEST_F(RecordChoosersTest, TheTrayButtonsOpenTheFourChoosers)
{
    struct Case {
        void (MyTimeMachineVC::*press)();
        const char* chooser;
    };
    const Case cases[] = {
        {&MyTimeMachineVC::publishOptionMenuVaccinBtnPressed, "VBVaccineOptionVC"},
        {&MyTimeMachineVC::publishOptionMenuDrugBtnPressed, "VBDrugSelectionVC"},
        {&MyTimeMachineVC::publishOptionMenuIllnessBtnPressed, "VBDiseaseSelectionVC"},
        {&MyTimeMachineVC::publishOptionMenuMarkDayBtnPressed, "VBMemorialDayVC"},
    };
    auto* mine = open(new MyTimeMachineVC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        (mine->*c.press)();
        ASSERT_TRUE(waitFor([&] { return top() != mine; }));
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), c.chooser));
        EXPECT_TRUE(qobject_cast<RecordChooserVC*>(top()));
        m_navi->popToViewController(mine, false);
        // An assertion rather than an expectation: with a chooser left on top, the next round's
        // wait for top() != mine would pass at once and look at the wrong screen.
        ASSERT_EQ(top(), mine);
    }
}

TEST_F(RecordChoosersTest, EachAsksForItsKindUnderItsTitle)
{
    struct Case {
        // A factory, so that each chooser is built only in its own round.
        std::function<RecordChooserVC*()> make;
        const char* title;
        int ecode;
        int raceId; // 0: none sent
        bool customButton;
    };
    const Case cases[] = {
        {[] { return new VBVaccineOptionVC; }, "选择疫苗", 3, 1, true},
        {[] { return new VBDrugSelectionVC; }, "选择药品", 2, 0, true},
        {[] { return new VBDiseaseSelectionVC; }, "选择所患疾病", 1, 0, true},
        {[] { return new VBMemorialDayVC; }, "选择纪念日", 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        RecordChooserVC* chooser = openChooser(c.make());
        EXPECT_EQ(chooser->title(), QString::fromUtf8(c.title));
        const QJsonObject asked = lastBusiness(kCates);
        EXPECT_EQ(asked.value("ecode").toVariant().toInt(), c.ecode);
        // Presence is checked apart from the value, because a missing key would convert to 0 just
        // like a key sent with 0. For the three kinds with raceId 0 the key must not be there at
        // all.
        EXPECT_EQ(asked.contains("raceId"), c.raceId != 0);
        if (c.raceId) {
            EXPECT_EQ(asked.value("raceId").toVariant().toInt(), c.raceId);
        }
        // The memorial chooser hides this button; its list begins with an entry of its own for a
        // custom name instead.
        EXPECT_EQ(chooser->rightNaviButton()->isHidden(), !c.customButton);
        if (c.customButton) {
            EXPECT_EQ(chooser->rightNaviButton()->currentTitle(), QStringLiteral("自定义"));
        }
        m_navi->popToRootViewController(false);
    }
}

// Goes through three openings for each registered chooser: logged out, logged in for the first
// time, and logged in again. The order matters, since the second opening sets the key that
// silences the third.
TEST_F(RecordChoosersTest, TheTipShowsOnceAndOnlyToALoggedInMember)
{
    for (const RecordChooserMember* m : RecordChooserMember::all()) {
        SCOPED_TRACE(m->className);
        const QString key = QString::fromLatin1(m->firstUseKey);
        // The round before ended logged in, so the user is cleared to get the logged-out case
        // again.
        VovePortal::share().setUser(nullptr);
        dropTips();
        open(ScreenRegistry::create(QString::fromLatin1(m->className)));
        EXPECT_TRUE(tips().isEmpty());
        // An opening while logged out must leave the key unset; otherwise the member would never
        // see the tip after logging in.
        EXPECT_FALSE(UserDefaults::standard().boolForKey(key));
        m_navi->popToRootViewController(false);

        logIn(1001);
        open(ScreenRegistry::create(QString::fromLatin1(m->className)));
        ASSERT_EQ(tips().size(), 1);
        EXPECT_EQ(tips().first()->text(), QString::fromUtf8(m->tip));
        EXPECT_TRUE(UserDefaults::standard().boolForKey(key));
        m_navi->popToRootViewController(false);
        // tips() searches the whole window, so a tip left over from the first showing would be
        // mistaken for a second one.
        dropTips();

        open(ScreenRegistry::create(QString::fromLatin1(m->className)));
        EXPECT_TRUE(tips().isEmpty());
        m_navi->popToRootViewController(false);
    }
}

TEST_F(RecordChoosersTest, VaccineTabsKeepTheirListsForSixtySeconds)
{
    // Set up before the chooser is pushed, so both lists are loaded before the clock is moved
    // forward.
    ManualClock clock;
    auto* chooser = openChooser(new VBVaccineOptionVC);
    TableView* table = chooser->table()->tableView();
    EXPECT_EQ(chooser->selectedIndex(), 0);
    // The switch between the tabs takes row 0 of the same table, hence one row more than there are
    // vaccines.
    EXPECT_EQ(rowsIn(table), cates::kDogVaccines + 1);

    // The cat tab asks with race 2.
    const int asked = count(kCates);
    chooser->vaccineOptionTitleTappedWithIndex(1);
    ASSERT_TRUE(waitFor([&] { return count(kCates) == asked + 1 && !chooser->table()->isLoading(); }));
    EXPECT_EQ(lastBusiness(kCates).value("raceId").toVariant().toInt(), 2);
    EXPECT_EQ(chooser->selectedIndex(), 1);
    // Waited for separately, so that the check does not depend on the table being refilled at the
    // very moment loading ends.
    ASSERT_TRUE(waitFor([&] { return rowsIn(table) == cates::kCatVaccines + 1; }));
    EXPECT_EQ(chooser->titleCell()->topBG()->x(), VBVaccineOptionTitleCell::kCatOffset);

    // Back to the dog tab within 60 s: the kept list, no request.
    clock.advanceSeconds(59);
    chooser->vaccineOptionTitleTappedWithIndex(0);
    // Gives an unwanted request time to reach the service; without the pause the unchanged count
    // below would prove little.
    testing_support::spin(50);
    EXPECT_EQ(count(kCates), asked + 1);
    EXPECT_EQ(rowsIn(table), cates::kDogVaccines + 1);
    EXPECT_EQ(chooser->titleCell()->topBG()->x(), VBVaccineOptionTitleCell::kDogOffset);
    // The same tab again does nothing.
    chooser->vaccineOptionTitleTappedWithIndex(0);
    EXPECT_EQ(count(kCates), asked + 1);

    // A left swipe to the cat tab after 60 s asks the service again.
    clock.advanceSeconds(2);
    // The clock now stands 59 + 2 = 61 s after the cat list was loaded, past the limit of 60,
    // while the dog list was still within it at 59 s.
    chooser->swipLeftOnTableAction();
    ASSERT_TRUE(waitFor([&] { return count(kCates) == asked + 2 && !chooser->table()->isLoading(); }));
    EXPECT_EQ(lastBusiness(kCates).value("raceId").toVariant().toInt(), 2);
    // A left swipe on the cat tab does nothing; a right swipe goes back to the dogs.
    chooser->swipLeftOnTableAction();
    // The cat tab is the last one to the left, so the second swipe must neither wrap round to the
    // dogs nor send a request.
    EXPECT_EQ(chooser->selectedIndex(), 1);
    chooser->swipRightOnTableAction();
    EXPECT_EQ(chooser->selectedIndex(), 0);
    EXPECT_EQ(top(), chooser);
    // A right swipe on the dog tab leaves.
    chooser->swipRightOnTableAction();
    EXPECT_TRUE(waitFor([&] { return top() != chooser; }));
}

TEST_F(RecordChoosersTest, VaccineRefusalKeepsTheListAndAnEmptyResultShowsOnlyTheSwitch)
{
    auto* chooser = openChooser(new VBVaccineOptionVC);
    TableView* table = chooser->table()->tableView();
    ASSERT_EQ(rowsIn(table), cates::kDogVaccines + 1);
    const int asked = count(kCates);
    // Code 7 stands for a refusal here: the refresh ends, but the list loaded before has to
    // survive in both the tab's array and the table.
    service().enqueue(kCates, fixture::Reply::code(7, QStringLiteral("忙")));
    chooser->table()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return count(kCates) == asked + 1 && !chooser->table()->isLoading(); }));
    EXPECT_EQ(chooser->tabArray(0).size(), cates::kDogVaccines);
    EXPECT_EQ(rowsIn(table), cates::kDogVaccines + 1);

    // Code 0 with no entries is a valid answer, unlike the refusal above, so it replaces the kept
    // list with an empty one.
    service().enqueue(kCates, fixture::Reply::code(0, QString(), cates::reply(QJsonArray())));
    chooser->table()->refreshAnimated(false);
    ASSERT_TRUE(waitFor([&] { return count(kCates) == asked + 2 && !chooser->table()->isLoading(); }));
    EXPECT_TRUE(chooser->tabArray(0).isEmpty());
    // No vaccines plus the switch gives 1 row, so the user can still change to the other tab.
    EXPECT_EQ(rowsIn(table), 1);
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0}), chooser->titleCell());
}

TEST_F(RecordChoosersTest, VaccineRowsGrowWithTheirLines)
{
    auto* chooser = openChooser(new VBVaccineOptionVC);
    auto* measure = BNNibCell::create<VBVaccineOptionCommonCell>();
    // This cell only measures and is never given to a table, so the test owns it and frees it at
    // the end.
    std::unique_ptr<VBVaccineOptionCommonCell> owner(measure);
    auto cate = [](const QString& content) {
        auto c = std::make_shared<VBCategory>();
        c->title = QStringLiteral("疫苗");
        c->content = content;
        return c;
    };
    // The height of a single text line, found by taking the fixed part off a cell with one line of
    // content. The cases below are measured in this unit.
    const qreal one = measure->heightWithEntity(cate(QStringLiteral("一"))) - VBVaccineOptionCommonCell::kExtraHeight;
    // Guards the comparisons that follow: with a line height near zero they would pass for almost
    // no text height at all.
    ASSERT_GT(one, 5);
    struct Case {
        QString content;
        int lines;
    };
    const Case cases[] = {{QStringLiteral("一"), 1}, {QStringLiteral("一\n二\n三"), 3},
                          {QStringLiteral("一\n二\n三\n四\n五\n六"), 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const qreal h = measure->heightWithEntity(cate(c.content));
        // The tolerance grows by 2 for each line, as line spacing need not add up exactly: three
        // lines may be off by 6 and six lines by 12.
        EXPECT_NEAR(h - VBVaccineOptionCommonCell::kExtraHeight, one * c.lines, c.lines * 2.0);
        measure->configWithCate(cate(c.content));
        // heightWithEntity and configWithCate must agree: the label gets exactly the measured
        // height less the fixed part, so that text is not cut off in a row of that height.
        EXPECT_NEAR(measure->contentLabel()->height(), h - VBVaccineOptionCommonCell::kExtraHeight, 1e-6);
        EXPECT_NEAR(measure->hLine()->y(), h - 2, 1e-6);
    }
    // The listed rows are as high as measured; the switch is 95.
    TableView* table = chooser->table()->tableView();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), VBVaccineOptionTitleCell::kHeight);
    // Row 0 is the switch, so row 1 is compared with entry 0, row 2 with entry 1 and so on to the
    // last vaccine.
    for (int row = 1; row <= chooser->tabArray(0).size(); ++row)
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, row}).height(),
                  measure->heightWithEntity(chooser->tabArray(0).at(row - 1)))
            << row;
}

TEST_F(RecordChoosersTest, MedicineSectionsOpenOneAtATime)
{
    auto* chooser = openChooser(new VBDrugSelectionVC);
    TableView* table = chooser->tableView();
    ASSERT_EQ(table->numberOfSections(), cates::kMedicineGroups);
    const auto& groups = chooser->array();
    // Lays the table out before asking for the cell, and gives null when the row has no cell or
    // one of another type.
    auto head = [&](int section) {
        table->layoutIfNeeded();
        return qobject_cast<VBExtendHeadCell*>(table->cellForRowAtIndexPath(IndexPath{section, 0}));
    };
    struct Step {
        int tapped;      // head tapped
        int openSection; // -1 none
    };
    // The second step taps head 1 while section 0 is open, so one tap has to close the one and
    // open the other. The third taps the open head again, which closes it and leaves none open.
    const Step steps[] = {{0, 0}, {1, 1}, {1, -1}, {2, 2}, {2, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tapped);
        chooser->didSelectRowAtIndexPath(table, IndexPath{s.tapped, 0});
        EXPECT_EQ(chooser->isOpen(), s.openSection >= 0);
        for (int section = 0; section < groups.size(); ++section) {
            // A closed section shows only its head; an open one adds a row per sub-category, so
            // three of them make 4 rows. Checking every section in each step also catches one that
            // failed to close.
            const int expected = section == s.openSection ? 1 + int(groups.at(section)->subCateArray.size()) : 1;
            EXPECT_EQ(rowsIn(table, section), expected) << section;
        }
        if (s.openSection >= 0) {
            // Brings the head into the visible part first, since a row scrolled out of view may
            // have no cell to inspect.
            table->scrollToRowAtIndexPath(IndexPath{s.openSection, 0}, TableViewScrollPosition::Top, false);
            ASSERT_TRUE(head(s.openSection));
            EXPECT_EQ(head(s.openSection)->titleLab()->textColor(), QColor(Qt::red));
        }
    }
    // A head opens nothing; a sub-category hands itself on.
    EXPECT_EQ(top(), chooser);
    // The last step left all sections closed, so this tap opens section 1 again. Row 2 is then its
    // second sub-category, at(1), because row 0 is the head.
    chooser->didSelectRowAtIndexPath(table, IndexPath{1, 0});
    chooser->didSelectRowAtIndexPath(table, IndexPath{1, 2});
    // Read without waiting: a row tap pushes the composer before the handler returns.
    const HandOver h = composer();
    ASSERT_TRUE(h.pushed);
    EXPECT_EQ(h.ecode.toInt(), 2);
    EXPECT_EQ(h.cateId.toLongLong(), groups.at(1)->subCateArray.at(1)->ID.toLongLong());
    EXPECT_EQ(h.title.toString(), groups.at(1)->subCateArray.at(1)->title);
}

TEST_F(RecordChoosersTest, MemorialDaysComeInPairsAfterTheOwnNaming)
{
    struct Case {
        int listed;
        int pairRows;
        bool lastRightHidden;
    };
    // The chooser adds its own entry to the listed ones. Three listed make 4 entries and fill 2
    // rows; two listed make 3 entries, which still need 2 rows, with the right half of the last
    // one empty and hidden.
    const Case cases[] = {{3, 2, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        const QJsonArray all = cates::categories(service(), 4);
        QJsonArray some;
        for (int i = 0; i < c.listed; ++i)
            some.append(all.at(i));
        service().enqueue(kCates, fixture::Reply::code(0, QString(), cates::reply(some)));
        auto* chooser = openChooser(new VBMemorialDayVC);
        TableView* table = chooser->tableView();
        ASSERT_EQ(chooser->array().size(), c.listed + 1);
        // The custom entry comes from the chooser and not from the service; the id -1 marks it.
        EXPECT_EQ(chooser->array().first()->ID.toLongLong(), -1);
        // A single row of height 45 stands above the pairs, so the pair rows start at index 1 and
        // the last one has the index c.pairRows.
        EXPECT_EQ(rowsIn(table), 1 + c.pairRows);
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 45);
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 130);
        table->layoutIfNeeded();
        auto* last = qobject_cast<VBMemorialDayCell*>(table->cellForRowAtIndexPath(IndexPath{0, c.pairRows}));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->right().bgView->isHidden(), c.lastRightHidden);
        auto* first = qobject_cast<VBMemorialDayCell*>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->left().titleLab->text(), QStringLiteral("自定义"));
        EXPECT_EQ(first->right().titleLab->text(), QStringLiteral("我的生日"));
        // A finger on an entry hands it on.
        tap(first->right().button);
        // The right half of the first pair is entry 1, the first one the service listed, which has
        // the id 401.
        ASSERT_TRUE(waitFor([&] { return composer().pushed; }));
        EXPECT_EQ(composer().cateId.toLongLong(), 401);
        m_navi->popToRootViewController(false);
    }
}

TEST_F(RecordChoosersTest, EachChoiceIsHandedToTheComposer)
{
    struct Case {
        const char* name;
        std::function<void(RecordChooserVC*)> choose;
        int ecode;
        qint64 cateId;
        // The custom choices carry the id -1 and no title, so there is nothing to compare with but
        // an empty string.
        const char* title; // nullptr: not set
    };
    // Pair row 1 holds the custom entry on the left and the first listed day on the right; row 2
    // begins with the second listed day. A failed assertion in here leaves only the lambda, and
    // the test goes on to its wait for the composer.
    auto memorialButton = [](RecordChooserVC* c, int row, bool right) {
        auto* memorial = static_cast<VBMemorialDayVC*>(c);
        memorial->tableView()->layoutIfNeeded();
        auto* cell = qobject_cast<VBMemorialDayCell*>(memorial->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
        ASSERT_TRUE(cell);
        if (right)
            cell->rightbuttonAction();
        else
            cell->leftbuttonAction();
    };
    const Case cases[] = {
        {"VBVaccineOptionVC",
         [](RecordChooserVC* c) {
             auto* v = static_cast<VBVaccineOptionVC*>(c);
             // Row 2 is the second vaccine, id 302, because the switch takes row 0.
             v->didSelectRowAtIndexPath(v->table()->tableView(), IndexPath{0, 2});
         },
         3, 302, "犬瘟热疫苗"},
        {"VBVaccineOptionVC", [](RecordChooserVC* c) { c->rightButtonTapAction(); }, 3, -1, nullptr},
        {"VBDrugSelectionVC", [](RecordChooserVC* c) { c->rightButtonTapAction(); }, 2, -1, nullptr},
        {"VBDiseaseSelectionVC",
         [](RecordChooserVC* c) {
             auto* d = static_cast<RecordSectionsChooserVC*>(c);
             // The first tap opens the section; without it row 1 does not exist and the second tap
             // would choose nothing.
             d->didSelectRowAtIndexPath(d->tableView(), IndexPath{0, 0});
             d->didSelectRowAtIndexPath(d->tableView(), IndexPath{0, 1});
         },
         1, 1011, "肠胃炎"},
        {"VBDiseaseSelectionVC", [](RecordChooserVC* c) { c->rightButtonTapAction(); }, 1, -1, nullptr},
        {"VBMemorialDayVC", [&](RecordChooserVC* c) { memorialButton(c, 1, true); }, 4, 401, "我的生日"},
        {"VBMemorialDayVC", [&](RecordChooserVC* c) { memorialButton(c, 2, false); }, 4, 402, "办养犬登记证"},
        {"VBMemorialDayVC", [&](RecordChooserVC* c) { memorialButton(c, 1, false); }, 4, -1, nullptr},
    };
    for (const Case& c : cases) {
        // Several cases share a class name, so the id is added to tell them apart in a failure
        // message.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cateId));
        auto* chooser = qobject_cast<RecordChooserVC*>(ScreenRegistry::create(QString::fromLatin1(c.name)));
        ASSERT_TRUE(chooser);
        openChooser(chooser);
        c.choose(chooser);
        ASSERT_TRUE(waitFor([&] { return composer().pushed; }));
        const HandOver h = composer();
        EXPECT_EQ(h.ecode.toInt(), c.ecode);
        EXPECT_EQ(h.cateId.toLongLong(), c.cateId);
        // A title that was not set reads as an empty string, which compares equal to the null
        // string expected here.
        EXPECT_EQ(h.title.toString(), c.title ? QString::fromUtf8(c.title) : QString());
        m_navi->popToRootViewController(false);
    }
}

TEST_F(RecordChoosersTest, ATabSwitchCancelsTheOtherTabsRequestWhichChangesNothing)
{
    // The dog list answers late; the cat tab is chosen before it does.
    service().enqueue(kCates, fixture::Reply::code(0, QString(), cates::reply(cates::categories(service(), 3, 1)))
                                  .withDelay(1500));
    auto* chooser = new VBVaccineOptionVC;
    // Pushed without openChooser, which would wait for the delayed answer and so miss the moment
    // this test is about.
    open(chooser);
    // The dog request must have reached the service before the tab changes; otherwise the cat
    // request could take the delayed reply queued for it.
    ASSERT_TRUE(waitFor([&] { return count(kCates) == 1; }));
    chooser->vaccineOptionTitleTappedWithIndex(1);
    // A cancelled request stays in the count: 2 is the dog and the cat request, and the 3 further
    // down adds the second one for the dogs.
    ASSERT_TRUE(waitFor([&] { return count(kCates) == 2 && !chooser->table()->isLoading(); }));
    EXPECT_EQ(chooser->tabArray(1).size(), cates::kCatVaccines);
    // The dog request never answers: its list stays empty, and going back asks again.
    testing_support::spin(100);
    EXPECT_TRUE(chooser->tabArray(0).isEmpty());
    chooser->vaccineOptionTitleTappedWithIndex(0);
    ASSERT_TRUE(waitFor([&] { return count(kCates) == 3 && !chooser->table()->isLoading(); }));
    EXPECT_EQ(lastBusiness(kCates).value("raceId").toVariant().toInt(), 1);
    EXPECT_EQ(chooser->tabArray(0).size(), cates::kDogVaccines);
}

TEST_F(RecordChoosersTest, StaleRowsOpenNothing)
{
    auto* vaccine = openChooser(new VBVaccineOptionVC);
    // With the switch in row 0 the last vaccine has the index kDogVaccines. So the three values
    // are the switch itself, the first row past the end and one far beyond it.
    for (int row : {0, cates::kDogVaccines + 1, 99})
        vaccine->didSelectRowAtIndexPath(vaccine->table()->tableView(), IndexPath{0, row});
    EXPECT_EQ(top(), vaccine);
    m_navi->popToRootViewController(false);

    auto* drug = openChooser(new VBDrugSelectionVC);
    // Sub-category rows of a closed section, and sections past the end.
    for (const IndexPath& p : {IndexPath{0, 1}, IndexPath{9, 0}, IndexPath{-1, 0}})
        drug->didSelectRowAtIndexPath(drug->tableView(), p);
    EXPECT_EQ(top(), drug);
    // An invalid section must not be remembered as the open one either, not just fail to push a
    // screen.
    EXPECT_FALSE(drug->isOpen());
    // A section without sub-categories opens with nothing to choose.
    drug->didSelectRowAtIndexPath(drug->tableView(), IndexPath{cates::kMedicineGroups - 1, 0});
    // Being open is a state of its own and does not depend on added rows: the last group has no
    // sub-categories, so its count stays at 1, the head.
    EXPECT_TRUE(drug->isOpen());
    EXPECT_EQ(drug->tableView()->numberOfRowsInSection(cates::kMedicineGroups - 1), 1);
    // Row 1 lies past the end although the section is open, so the sub-category lookup has to
    // check its range and not only the open state.
    drug->didSelectRowAtIndexPath(drug->tableView(), IndexPath{cates::kMedicineGroups - 1, 1});
    EXPECT_EQ(top(), drug);
}
