// Both timelines on both screens: the list fills what is below the bar, the
// drawer lies in it at its place, and the shots are kept to be looked at.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "platform/foundation/Clock.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "timemachine/drawer/VBHisTimeDrawer.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"
#include "timemachine/drawer/VBPublishOptionView.h"
#include "timemachine/drawer/VBMyTMGuide1View.h"

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;

namespace {

// The parameter is the screen height. It feeds screenHeight(), the kept shots and the expected
// bottom edge of the list, so each test checks its layout against the height it runs at.
class TimelineShots : public TimelineScreensTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    void shot(const QString& name) { testing_support::keptShot(m_window.get(), name, GetParam()); }
    // Shown, not hidden or clear on the way up, and inside the window.
    bool shows(const View* v) const
    {
        // Starts at the view itself and climbs to the root, since a hidden or clear ancestor hides
        // everything below it. Only an alpha of exactly 0 counts as clear; a faint view still
        // passes.
        for (const View* p = v; p; p = p->superview())
            if (p->isHidden() || p->alpha() == 0)
                return false;
        // A null target converts to window coordinates. Overlap is enough, so a view partly off
        // the edge passes, while one starting at x = 320 does not.
        return v->convertRectToView(v->bounds(), nullptr).intersects(QRectF(0, 0, 320, GetParam()));
    }
    // The list's frame on the window, and the drawer's place in the list.
    void expectFitted(ViewController* screen, TimelineList* list, View* drawer)
    {
        // Frames are read right after this, so pending layout has to be settled first.
        screen->view()->layoutIfNeeded();
        const QRectF onWindow = table(list)->convertRectToView(table(list)->bounds(), nullptr);
        EXPECT_EQ(onWindow.bottom(), GetParam());
        EXPECT_EQ(onWindow.width(), 320);
        // A failed ASSERT leaves only this helper, not the calling test. It is here to keep the
        // two lines below from dereferencing a null drawer.
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->frame().topLeft(), QPointF(0, 235));
        // The drawer is a subview of the table, so its y of 235 is measured in the table's
        // scrolling content and not on the window.
        EXPECT_EQ(drawer->superview(), table(list));
    }
};

} // namespace

TEST_P(TimelineShots, BothTimelinesFitTheScreen)
{
    auto* loggedOut = open(new MyTimeMachineVC);
    // Waits on the row count because loadsEnded() could not succeed here: it needs a finished
    // request, and the logged-out list makes do with its demo rows.
    ASSERT_TRUE(waitFor([&] { return rows(loggedOut->timeline()) == 8; }));
    testing_support::spin(100);
    shot(QStringLiteral("timeline-logged-out"));
    // The demo shows though no load ever ends while logged out.
    EXPECT_EQ(table(loggedOut->timeline())->alpha(), 1);
    EXPECT_FALSE(table(loggedOut->timeline())->visibleCells().isEmpty());
    m_navi->popToRootViewController(false);

    logIn(1001);
    // Request counts add up over the whole test, so the number is taken before opening and one
    // more is awaited. Without it, an earlier request could satisfy the wait.
    const int before = count(QStringLiteral("timeline/mine"));
    auto* mine = open(new MyTimeMachineVC);
    ASSERT_TRUE(loadsEnded(mine->timeline(), QStringLiteral("timeline/mine"), before + 1));
    expectFitted(mine, mine->timeline(), mine->drawer());
    shot(QStringLiteral("timeline-own"));
    mine->drawer()->unfoldDrawer();
    testing_support::spin(100);
    shot(QStringLiteral("timeline-own-drawer"));
    m_navi->popToRootViewController(false);

    const int asked = count(QStringLiteral("timeline/its"));
    auto* his = new HisTimeMachineVC;
    // Has to come before open(), which pushes the screen and lays out its view; the load awaited
    // below follows from that with no further call.
    his->setTaId(qint64(1005));
    open(his);
    ASSERT_TRUE(loadsEnded(his->timeline(), QStringLiteral("timeline/its"), asked + 1));
    expectFitted(his, his->timeline(), his->drawer());
    shot(QStringLiteral("timeline-his"));
}

// The first-use guide's steps, the "+" tray and the delete hint, each over the
// own timeline.
TEST_P(TimelineShots, TheGuideTheTrayAndTheDeleteHintShow)
{
    logIn(1001);
    const int before = count(QStringLiteral("timeline/mine"));
    auto* mine = open(new MyTimeMachineVC);
    ASSERT_TRUE(loadsEnded(mine->timeline(), QStringLiteral("timeline/mine"), before + 1));
    // Created only after the load has ended. From here the drawer's unfolding is stepped by
    // advanceMs(), which is what makes an exact halfway check possible.
    ManualClock clock;
    mine->guideForMemberAdd();
    ASSERT_TRUE(mine->guides()->guide());
    EXPECT_TRUE(shows(mine->guides()->guide()->memberAddButton()));
    shot(QStringLiteral("timeline-guide-member"));
    // Each tap leads to the guide's next step, so guide() is fetched and asserted anew every time
    // instead of keeping a pointer across the tap.
    tap(mine->guides()->guide()->memberAddButton());
    ASSERT_TRUE(mine->guides()->guide());
    EXPECT_TRUE(shows(mine->guides()->guide()->drawerBtnView()));
    shot(QStringLiteral("timeline-guide-drawer"));
    tap(mine->guides()->guide()->drawerBtnView());
    clock.advanceMs(500);
    // Half of the one-second unfolding gives exactly half the height: a content height of 400
    // would stand at 200 here. The next 500 ms complete it, and only then is the publish step
    // looked for.
    EXPECT_EQ(mine->drawer()->panelHeight(), mine->drawer()->containerContentHeight() * 0.5);
    shot(QStringLiteral("timeline-own-drawer-half"));
    clock.advanceMs(500);
    ASSERT_TRUE(mine->guides()->guide());
    EXPECT_TRUE(shows(mine->guides()->guide()->publishBtn()));
    shot(QStringLiteral("timeline-guide-publish"));
    tap(mine->guides()->guide()->publishBtn());
    ASSERT_EQ(onWindow<VBPublishOptionView>().size(), 1);
    testing_support::spin(100);
    shot(QStringLiteral("timeline-tray"));
    // Clears the tray away so that it does not cover the hint in the last shot. onWindow() returns
    // its own list, so removing views inside the loop does not disturb the iteration.
    for (VBPublishOptionView* tray : onWindow<VBPublishOptionView>())
        tray->removeFromSuperview();

    table(mine->timeline())->setContentOffset(QPointF(0, 150));
    // Called directly after moving the offset, so the hint does not depend on the table reporting
    // a scroll that no finger made.
    mine->timelineScrolled(table(mine->timeline()));
    ASSERT_TRUE(mine->hintView());
    EXPECT_TRUE(shows(mine->hintLabel()));
    shot(QStringLiteral("timeline-delete-hint"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TimelineShots, ::testing::Values(568, 480));
