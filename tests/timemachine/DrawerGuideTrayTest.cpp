// What lies over the timelines: the drawers with their pull and tap rules
// and counters, the first-use guide's steps and gestures, and the "+" tray
// with its coin badges, its publish marks and its hiding.
#include "tests/timemachine/TimelineViewsTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Clock.h"
#include "timemachine/drawer/MyTimelineGuides.h"
#include "timemachine/drawer/VBHisTimeDrawer.h"
#include "timemachine/drawer/VBMyTMGuide1View.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"
#include "timemachine/drawer/VBPublishOptionView.h"

using namespace platform;
using namespace timeline_views_test;

namespace {

using Shortcut = TimeDrawer::Shortcut;
using Option = VBPublishOptionView::Option;

// The defaults keys behind the tray's four coin badges. A key that is set means its button has
// been used, and a new tray then leaves that badge out.
const char* const kCoinKeys[] = {"KEY_COIN_MARKDAY_ENTERED", "KEY_COIN_VACCINE_ENTERED", "KEY_COIN_DRUG_ENTERED",
                                 "KEY_COIN_ILLNESS_ENTERED"};

// Stands in for the timeline screen behind all four delegates and writes down every call as a
// word, in order. Comparing the whole list therefore catches a missing call, a doubled one and a
// wrong order alike; "my" and "his" keep the two drawers apart.
class Timeline : public QObject,
                 public VBMyTimeDrawerDelegate,
                 public VBHisTimeDrawerDelegate,
                 public VBMyTMGuide1ViewDelegate,
                 public VBPublishOptionViewDelegate {
public:
    QStringList heard;
    // The guide that reported the member-add tap, kept so that a test can check that the view
    // passes itself along.
    VBMyTMGuide1View* guide = nullptr;
    void myTimeDrawerTappedToFansAction() override { heard << "my fans"; }
    void myTimeDrawerTappedToCoinAction() override { heard << "my coin"; }
    void myTimeDrawerTappedToPostAction() override { heard << "my post"; }
    void myTimeDrawerTappedToIllnessAction() override { heard << "my illness"; }
    void myTimeDrawerTappedToFriendAction() override { heard << "my friend"; }
    void myTimeDrawerTappedToAlbumAction() override { heard << "my album"; }
    void myTimeDrawerTappedToCollectionAction() override { heard << "my collection"; }
    void hisTimeDrawerTappedToFansAction() override { heard << "his fans"; }
    void hisTimeDrawerTappedToCoinAction() override { heard << "his coin"; }
    void hisTimeDrawerTappedToPostAction() override { heard << "his post"; }
    void hisTimeDrawerTappedToIllnessAction() override { heard << "his illness"; }
    void hisTimeDrawerTappedToFriendAction() override { heard << "his friend"; }
    void hisTimeDrawerTappedToAlbumAction() override { heard << "his album"; }
    void hisTimeDrawerTappedToCollectionAction() override { heard << "his collection"; }
    void hisTimeDrawerTappedToGroupAction() override { heard << "his group"; }
    void guideMemberAddButtonPressed(VBMyTMGuide1View* g) override
    {
        heard << "member add";
        guide = g;
    }
    void guideUnfoldDrawerAndShrinkAfterOneSecondAction() override { heard << "unfold"; }
    void guidePublishOptionViewPopAction() override { heard << "publish"; }
    void publishOptionMenuLocalAlbumBtnPressed() override { heard << "album"; }
    void publishOptionMenuTakePicBtnPressed() override { heard << "photo"; }
    void publishOptionMenuPostBtnPressed() override { heard << "post"; }
    void publishOptionMenuLocalVideoBtnPressed() override { heard << "video"; }
    void publishOptionMenuTakeVideoBtnPressed() override { heard << "film"; }
    void publishOptionMenuMarkDayBtnPressed() override { heard << "markday"; }
    void publishOptionMenuVaccinBtnPressed() override { heard << "vaccine"; }
    void publishOptionMenuDrugBtnPressed() override { heard << "drug"; }
    void publishOptionMenuIllnessBtnPressed() override { heard << "illness"; }
};

} // namespace

// Starts each test with no coin key set and no publish marks, and holds the helpers that put a
// drawer or a tray on screen.
class DrawerGuideTrayTest : public TimelineViewsTest {
protected:
    void SetUp() override
    {
        TimelineViewsTest::SetUp();
        for (const char* key : kCoinKeys)
            UserDefaults::standard().removeObject(QString::fromLatin1(key));
        // The marks live in a singleton that outlasts a test, so what one test leaves there would
        // show up in the next.
        DataCenter::singleton().setPublishEntrance(0);
        DataCenter::singleton().setPublishType(0);
    }
    void TearDown() override
    {
        // One test shortens the screen to 480. Putting 568 back here, and not at the end of that
        // test, also covers a test that stops early on a failed ASSERT.
        DataCenter::setScreenSize(QSizeF(320, 568));
        TimelineViewsTest::TearDown();
    }
    // The y can be chosen so that two drawers fit on the screen together, one at 20 and one at
    // 250.
    template <class D>
    D* drawer(qreal y = 100)
    {
        auto* d = shown(BNNibView::create<D>());
        d->setY(y);
        return d;
    }
    // The tray goes on the app window and removes itself after a tap, so callers that outlive it
    // watch it through a QPointer. The timeline must stay alive until the tray has gone, since the
    // tray reports to it.
    VBPublishOptionView* tray(Timeline& timeline)
    {
        auto* t = BNNibView::create<VBPublishOptionView>();
        t->setDelegate(&timeline);
        ShellOverlay::addToAppWindow(t);
        return t;
    }
    // Compares pointers and nothing else. A QPointer whose view has been destroyed turns into
    // null, which is not in the list, so the answer for it is false.
    static bool onWindow(View* view) { return ShellOverlay::appWindowSubviews().contains(view); }
};

// Runs the same checks on both drawers through their shared base. With a content height of 200 the
// panel rests at 100, the handle's touch area starts 85 below the panel's top and its picture at
// 100.
TEST_F(DrawerGuideTrayTest, ANewDrawerRestsHalfOpenWithItsHandleUnderThePanel)
{
    for (TimeDrawer* d : {static_cast<TimeDrawer*>(drawer<VBMyTimeDrawer>(20)),
                          static_cast<TimeDrawer*>(drawer<VBHisTimeDrawer>(250))}) {
        SCOPED_TRACE(d->metaObject()->className());
        const qreal full = d->containerContentHeight();
        // With a content height of 0 the sizes below would all be 0 and agree without proving
        // anything.
        ASSERT_GT(full, 0);
        EXPECT_EQ(d->panelHeight(), full * 0.5);
        // The touch area reaches 15 points up into the panel, while the picture starts right at
        // the panel's lower edge.
        EXPECT_EQ(d->drawerButtonView()->y(), d->drawerContainer()->y() + full * 0.5 - 15);
        EXPECT_EQ(d->drawerButtonIV()->y(), d->drawerContainer()->y() + full * 0.5);
        // The drawer's own height has to cover the handle too, and has to follow the panel when it
        // opens.
        EXPECT_EQ(d->height(), full * 0.5 + d->drawerButtonView()->height());
        EXPECT_EQ(d->drawerContainer()->backgroundColor().qcolor().rgb(), QColor(0xED, 0xED, 0xED).rgb());
        d->unfoldDrawer();
        EXPECT_EQ(d->panelHeight(), full);
        EXPECT_EQ(d->height(), full + d->drawerButtonView()->height());
        // Shrinking goes back to half of the content height; the panel does not close completely.
        d->shrinkDrawer();
        EXPECT_EQ(d->panelHeight(), full * 0.5);
    }
}

// Feeds the pan handler by hand and checks two things after each move: the height of the panel and
// the touch location the next move is measured from.
TEST_F(DrawerGuideTrayTest, APullBeyondTenPointsSnapsAndSmallerOnesFollowTheFinger)
{
    auto* d = drawer<VBMyTimeDrawer>();
    const qreal full = d->containerContentHeight();
    const qreal half = full * 0.5;
    struct Case {
        const char* name;
        bool open;      // where the drawer starts
        qreal move;     // one move after the pan began at y 200
        qreal height;   // the panel after it
        qreal lastY;    // the remembered location
    };
    // Ten points still follow the finger and eleven snap: down 11 from half gives the full height,
    // down 10 gives half + 10. A pull towards the end where the drawer already rests is refused,
    // so the location stays at 200.
    const Case cases[] = {
        {"down 11 from half", false, 11, full, 211},
        {"down 10 from half", false, 10, half + 10, 210},
        {"up from half", false, -5, half, 200},
        {"up 11 from open", true, -11, half, 189},
        {"up 10 from open", true, -10, full - 10, 190},
        {"down from open", true, 5, full, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a known start, because the one before it may have left the panel
        // anywhere between half and open.
        c.open ? d->unfoldDrawer() : d->shrinkDrawer();
        d->panDrawerButton(GestureState::Began, QPointF(150, 200));
        d->panDrawerButton(GestureState::Changed, QPointF(150, 200 + c.move));
        EXPECT_EQ(d->panelHeight(), c.height);
        EXPECT_EQ(d->lastTouch().y(), c.lastY);
    }
    // Refused moves leave the measure at the last accepted place.
    d->shrinkDrawer();
    d->panDrawerButton(GestureState::Began, QPointF(150, 200));
    d->panDrawerButton(GestureState::Changed, QPointF(150, 206));
    // From 206 this is 56 points upwards, and the panel is expected to stay at half + 6.
    d->panDrawerButton(GestureState::Changed, QPointF(150, 150));
    EXPECT_EQ(d->panelHeight(), half + 6);
    // Measured from 206, the last accepted place, this is 3 more points and gives half + 9. Had
    // 150 been remembered, the move would count as 59 points and snap the drawer open. It also
    // shows that the end of a pan still moves the panel.
    d->panDrawerButton(GestureState::Ended, QPointF(150, 209));
    EXPECT_EQ(d->panelHeight(), half + 9);
}

// The tap decides by the panel's present height and not by a stored open or closed state.
TEST_F(DrawerGuideTrayTest, ATapOpensBelowThreeQuartersAndClosesFromThere)
{
    auto* d = drawer<VBMyTimeDrawer>();
    const qreal full = d->containerContentHeight();
    struct Case {
        const char* name;
        qreal from;
        qreal to;
    };
    // The border itself belongs to the closing side: with a content height of 200, a panel at 149
    // opens to 200 and one at 150 closes to 100.
    const Case cases[] = {
        {"half", full * 0.5, full},
        {"just below three quarters", full * 0.75 - 1, full},
        {"three quarters", full * 0.75, full * 0.5},
        {"open", full, full * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A finger only reaches ten points from either end; the heights
        // between are those of a running animation.
        d->drawerContainer()->setHeight(c.from);
        d->tapActionOnDrawerButton();
        EXPECT_EQ(d->panelHeight(), c.to);
    }
    // The handle itself, tapped as the member does.
    d->shrinkDrawer();
    // The cases above call the action directly; this touch shows that the handle is really wired
    // to it.
    tap(d->drawerButtonView());
    EXPECT_EQ(d->panelHeight(), full);
}

// Gives both drawers the same status, then compares their labels and taps their shortcuts one
// after the other. Nearly every counter has its own number, so a label wired to the wrong field
// shows up.
TEST_F(DrawerGuideTrayTest, TheDrawersShowTheirCountersAndOpenTheirShortcuts)
{
    logIn(1001, {{"score", 321}});
    VBTimelineStatusNum status;
    status.fansNum = 1;
    status.topicNum = 2;
    status.medicalNum = 3;
    status.friendNum = 4;
    status.picNum = 5;
    status.collectNum = 6;
    status.groupNum = 7;
    // New fans must not get into the fans label, which is expected to read "(1)" although this is
    // 99.
    status.newFansNum = 99;
    auto card = std::make_shared<VBTimeUser>();
    // The coin number has two sources: the member's own drawer shows the 321 from the login, the
    // other drawer the 45 from the card handed to it.
    card->score = 45;
    auto* mine = drawer<VBMyTimeDrawer>(20);
    auto* his = drawer<VBHisTimeDrawer>(250);
    mine->configWithStatus(status);
    his->configWithStatus(status, card);
    // The last column serves twice: "Fans" leads to the button named "FansShortcut" and, in lower
    // case, to the words "my fans" and "his fans".
    const std::tuple<Shortcut, QString, QString, const char*> rows[] = {
        {Shortcut::Fans, "(1)", "(1)", "Fans"},          {Shortcut::Coin, "(321)", "(45)", "Coin"},
        {Shortcut::Post, "(2)", "(2)", "Post"},          {Shortcut::Illness, "(3)", "(3)", "Illness"},
        {Shortcut::Friend, "(4)", "(4)", "Friend"},      {Shortcut::Album, "(5)", "(5)", "Album"},
        {Shortcut::Collection, "(6)", "(6)", "Collection"},
    };
    Timeline timeline;
    mine->setDelegate(&timeline);
    his->setDelegate(&timeline);
    QStringList expected;
    for (const auto& [shortcut, own, other, key] : rows) {
        SCOPED_TRACE(key);
        EXPECT_EQ(mine->numberLabel(shortcut)->text(), own);
        EXPECT_EQ(his->numberLabel(shortcut)->text(), other);
        EXPECT_EQ(mine->numberLabel(shortcut)->textColor().rgb(), QColor(183, 183, 183).rgb());
        const QString button = QString::fromLatin1(key) + QStringLiteral("Shortcut");
        for (TimeDrawer* d : {static_cast<TimeDrawer*>(mine), static_cast<TimeDrawer*>(his)}) {
            // A resting panel shows half of its content height, so it is opened fully before a
            // shortcut is tapped.
            d->unfoldDrawer();
            tap(d->findChild<Button*>(button));
        }
        // Follows the order of the taps above, mine before his, as the lists are compared in order
        // at the end.
        expected << QStringLiteral("my ") + QString::fromLatin1(key).toLower()
                 << QStringLiteral("his ") + QString::fromLatin1(key).toLower();
    }
    // The group shortcut exists in the other member's drawer alone; in one's own there is not even
    // a label for it.
    EXPECT_FALSE(mine->numberLabel(Shortcut::Group));
    EXPECT_EQ(his->numberLabel(Shortcut::Group)->text(), QStringLiteral("(7)"));
    tap(his->findChild<Button*>(QStringLiteral("GroupShortcut")));
    expected << "his group";
    EXPECT_EQ(timeline.heard, expected);
}

// Goes through the three steps on one guide view, first for what is visible and then for what each
// gesture reports.
TEST_F(DrawerGuideTrayTest, EachGuideStepShowsItsPairAndReportsItsGesture)
{
    Timeline timeline;
    auto* guide = BNNibView::create<VBMyTMGuide1View>();
    guide->setDelegate(&timeline);
    ShellOverlay::addToAppWindow(guide);
    EXPECT_EQ(guide->frame(), QRectF(0, 0, 320, 568));
    struct Case {
        const char* name;
        void (VBMyTMGuide1View::*step)(bool);
        QList<View*> shown;
    };
    // The order matters: the cases pick their button and hint by index, 0 and 1, 2 and 3, 4 and 5.
    const QList<View*> all{guide->memberAddButton(), guide->memberHintView(), guide->drawerBtnView(),
                           guide->drawerHintVIew(), guide->publishBtn(), guide->publishHintView()};
    const Case cases[] = {
        {"member add", &VBMyTMGuide1View::setForMemberAdd, {all[0], all[1]}},
        {"drawer", &VBMyTMGuide1View::setForDrawer, {all[2], all[3]}},
        {"publish", &VBMyTMGuide1View::setForPublish, {all[4], all[5]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (guide->*c.step)(true);
        // Looks at all six views after every step, so a pair left over from the step before fails
        // the test as much as one that is missing.
        for (View* item : all)
            EXPECT_EQ(visible(item), c.shown.contains(item)) << item->objectName().toStdString();
    }

    guide->setForMemberAdd(true);
    tap(guide->memberAddButton());
    EXPECT_EQ(timeline.guide, guide);

    guide->setForDrawer(true);
    // The pan starts at 300. At 310 it has moved 10 points and nothing is reported; at 311 it has
    // moved 11, which asks for the drawer to unfold and hides the hint.
    guide->panOnView1(GestureState::Began, 300);
    guide->panOnView1(GestureState::Changed, 310);
    EXPECT_EQ(timeline.heard, QStringList({"member add"}));
    guide->panOnView1(GestureState::Changed, 311);
    EXPECT_FALSE(visible(guide->drawerHintVIew()));
    guide->panOnView1(GestureState::Changed, 330); // a long pull tells again
    tap(guide->drawerBtnView());
    // The three reports come from the move to 311, the move to 330 and the tap on the button.
    EXPECT_EQ(timeline.heard, QStringList({"member add", "unfold", "unfold", "unfold"}));

    guide->setForPublish(true);
    tap(guide->publishBtn());
    EXPECT_EQ(timeline.heard.last(), QStringLiteral("publish"));
    // None of the taps took the guide off the window, so the test does it while the timeline it
    // reports to still exists.
    ShellOverlay::removeAndRelease(guide);
}

// Plays the guide from the first step to the last with a real drawer, moving the time by hand so
// that both delays can be checked to the millisecond.
TEST_F(DrawerGuideTrayTest, TheGuideRunsItsStepsOnceEachAndTimesTheDrawerOnTheClock)
{
    // With the three keys cleared, no step counts as done and start() begins at the first.
    for (const char* key : {MyTimelineGuides::kMemberAddDone, MyTimelineGuides::kDrawerDone,
                            MyTimelineGuides::kPublishDone})
        UserDefaults::standard().removeObject(QString::fromLatin1(key));
    // Time moves just when advanceMs is called, so neither a slow nor a fast machine changes what
    // is seen between two steps.
    ManualClock clock;
    auto* d = drawer<VBMyTimeDrawer>();
    const qreal full = d->containerContentHeight();
    int pops = 0;
    MyTimelineGuides guides;
    // The guides act on this drawer and call the function set next, so both are handed over before
    // start().
    guides.setDrawer(d);
    guides.setPublishPop([&pops] { ++pops; });

    guides.start();
    // Held by a QPointer because every step brings a new view, and the old one may be destroyed
    // while the test still asks about it.
    QPointer<VBMyTMGuide1View> memberAdd = guides.guide();
    ASSERT_TRUE(memberAdd);
    EXPECT_TRUE(onWindow(memberAdd));
    EXPECT_TRUE(visible(memberAdd->memberAddButton()));
    // The key is set as soon as the step is shown, before the button has been tapped. A member who
    // leaves at this point will not see the step again.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(MyTimelineGuides::kMemberAddDone)));

    tap(memberAdd->memberAddButton());
    QPointer<VBMyTMGuide1View> drawerStep = guides.guide();
    ASSERT_TRUE(drawerStep && drawerStep != memberAdd);
    EXPECT_TRUE(visible(drawerStep->drawerBtnView()));
    EXPECT_FALSE(onWindow(memberAdd));

    tap(drawerStep->drawerBtnView());
    EXPECT_EQ(d->panelHeight(), full);
    // The drawer stays open for 500 ms: after 499 nothing has changed, and one more closes it to
    // half.
    clock.advanceMs(499);
    EXPECT_EQ(d->panelHeight(), full);
    EXPECT_EQ(guides.guide(), drawerStep);
    clock.advanceMs(1);
    EXPECT_EQ(d->panelHeight(), full * 0.5);
    // The publish step comes another 500 ms after the drawer has closed, 1000 ms after the tap in
    // all.
    clock.advanceMs(500);
    QPointer<VBMyTMGuide1View> publishStep = guides.guide();
    ASSERT_TRUE(publishStep && publishStep != drawerStep);
    EXPECT_TRUE(visible(publishStep->publishBtn()));
    EXPECT_FALSE(onWindow(drawerStep));

    tap(publishStep->publishBtn());
    EXPECT_EQ(pops, 1);
    // The last tap calls the pop function once and leaves no guide behind.
    EXPECT_FALSE(guides.guide());

    // Every step has been shown: a later start shows nothing.
    guides.start();
    EXPECT_FALSE(guides.guide());
}

// Compares two guides built for different screen heights. The first is made before the size
// changes, as a guide takes its layout from the screen at the time it is created.
TEST_F(DrawerGuideTrayTest, OnAShortScreenThePublishStepSitsHigher)
{
    auto* tall = BNNibView::create<VBMyTMGuide1View>();
    DataCenter::setScreenSize(QSizeF(320, 480));
    auto* shortGuide = BNNibView::create<VBMyTMGuide1View>();
    // The button and its hint move up by the same 64 points and so keep their distance; the
    // member-add button stays where it was.
    EXPECT_EQ(shortGuide->publishBtn()->y(), tall->publishBtn()->y() - 64);
    EXPECT_EQ(shortGuide->publishHintView()->y(), tall->publishHintView()->y() - 64);
    EXPECT_EQ(shortGuide->memberAddButton()->y(), tall->memberAddButton()->y());
    EXPECT_EQ(shortGuide->height(), 480);
    // Neither guide was put on a window or given a parent, so the test has to delete both.
    delete tall;
    delete shortGuide;
}

// Checks a tray where it comes to rest, then closes it with a touch outside its buttons.
TEST_F(DrawerGuideTrayTest, TheTraySlidesInAndATapBesideItTakesItAway)
{
    Timeline timeline;
    auto* t = tray(timeline);
    ASSERT_TRUE(onWindow(t));
    EXPECT_EQ(t->bgControl()->alpha(), 0.5);
    // The identity transform means that the slide has left no offset behind and the tray is at its
    // own place.
    EXPECT_EQ(t->trayView()->transform(), QTransform());
    EXPECT_EQ(t->trayView()->cornerRadius(), 10);
    QPointer<VBPublishOptionView> alive = t;
    TouchSynthesizer(t).tap(QPointF(160, 40), t);
    // The QPointer turns null when the tray is destroyed, so this waits for the removal itself and
    // not just for a hidden view.
    ASSERT_TRUE(testing_support::waitFor([&] { return !alive; }));
    EXPECT_TRUE(timeline.heard.isEmpty());
    // Closing without a choice must leave no mark of a started flow, so the entrance keeps its 0.
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 0);
}

// Opens a new tray for each of the nine buttons, presses one and checks the delegate's word, the
// two publish marks and the four badge keys.
TEST_F(DrawerGuideTrayTest, EachButtonMarksWhereTheFlowStartedAndARecordButtonsBadgeGoesAfterItsFirstUse)
{
    struct Case {
        const char* name;
        Option option;
        const char* heard;
        int type; // the publish type after it (7: left as it was)
    };
    // The four picture and video buttons set type 1 and the post button sets 2. The record buttons
    // leave the type alone, which shows as the 7 put there before the press.
    const Case cases[] = {
        {"album", Option::LocalAlbum, "album", 1},   {"photo", Option::TakePic, "photo", 1},
        {"post", Option::Post, "post", 2},           {"video", Option::LocalVideo, "video", 1},
        {"film", Option::TakeVideo, "film", 1},      {"mark day", Option::MarkDay, "markday", 7},
        {"vaccine", Option::Vaccin, "vaccine", 7},   {"drug", Option::Drug, "drug", 7},
        {"illness", Option::Illness, "illness", 7},
    };
    const Option records[] = {Option::MarkDay, Option::Vaccin, Option::Drug, Option::Illness};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline timeline;
        DataCenter::singleton().setPublishEntrance(0);
        DataCenter::singleton().setPublishType(7);
        // The keys stay set from one round to the next: in the drug round those of mark day and
        // vaccine are already true. Comparing with this snapshot, and not with false, tells the
        // change made by the current press from older ones.
        QMap<QString, bool> keysBefore;
        for (Option r : records)
            keysBefore.insert(VBPublishOptionView::firstUseKey(r),
                              UserDefaults::standard().boolForKey(VBPublishOptionView::firstUseKey(r)));
        auto* t = tray(timeline);
        QPointer<VBPublishOptionView> alive = t;
        tap(t->button(c.option));
        EXPECT_EQ(timeline.heard, QStringList({c.heard}));
        EXPECT_EQ(DataCenter::singleton().publishEntrance(), 1);
        EXPECT_EQ(DataCenter::singleton().publishType(), c.type);
        // Only this button's key changes, and its badge goes.
        for (Option r : records) {
            const QString key = VBPublishOptionView::firstUseKey(r);
            // The pressed record button must have its key set, whatever it was before. For the
            // album, photo, post and video buttons no record matches, so all four keys must stay
            // as they were.
            const bool expected = r == c.option ? true : keysBefore.value(key);
            EXPECT_EQ(UserDefaults::standard().boolForKey(key), expected) << key.toStdString();
        }
        // The timeline belongs to this round and the tray still points to it, so the round may not
        // end before the tray has gone.
        ASSERT_TRUE(testing_support::waitFor([&] { return !alive; }));
    }
    // Every key set: a new tray wears no badge.
    Timeline timeline;
    auto* t = tray(timeline);
    // The loop has used all four record buttons by now, so their keys are set and the badges must
    // be missing from the start.
    for (Option r : records)
        EXPECT_FALSE(t->coinBadge(r));
    t->menuHideAction();
}

// Looks at the tray between the press and its removal, to tell the one badge that goes at once
// from the three that stay.
TEST_F(DrawerGuideTrayTest, AFirstMarkDayPressRemovesOnlyItsBadge)
{
    Timeline timeline;
    auto* t = tray(timeline);
    const Option records[] = {Option::MarkDay, Option::Vaccin, Option::Drug, Option::Illness};
    // SetUp cleared the keys, so all four badges have to be there first; otherwise a missing one
    // below would prove nothing.
    for (Option r : records)
        ASSERT_TRUE(t->coinBadge(r));
    // The press hides the tray; until it has gone the other badges stay.
    t->markDayBtnPressed();
    EXPECT_FALSE(t->coinBadge(Option::MarkDay));
    for (Option r : {Option::Vaccin, Option::Drug, Option::Illness})
        EXPECT_TRUE(t->coinBadge(r));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("KEY_COIN_MARKDAY_ENTERED")));
    // The key of a button that was not pressed stays unset, so its badge will be there again on
    // the next tray.
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("KEY_COIN_VACCINE_ENTERED")));
    EXPECT_EQ(timeline.heard, QStringList({"markday"}));
    QPointer<VBPublishOptionView> alive = t;
    // Keeps the timeline alive until the tray that reports to it has been destroyed.
    ASSERT_TRUE(testing_support::waitFor([&] { return !alive; }));
}
