// Both timelines on both screens: the list fills what is below the bar, the
// drawer lies in it at its place, and the shots are kept to be looked at.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "tests/support/ShotSupport.h"
#include "timemachine/drawer/VBHisTimeDrawer.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;

namespace {

class TimelineShots : public TimelineScreensTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    void shot(const QString& name) { testing_support::keptShot(m_window.get(), name, GetParam()); }
    // The list's frame on the window, and the drawer's place in the list.
    void expectFitted(ViewController* screen, TimelineList* list, View* drawer)
    {
        screen->view()->layoutIfNeeded();
        const QRectF onWindow = table(list)->convertRectToView(table(list)->bounds(), nullptr);
        EXPECT_EQ(onWindow.bottom(), GetParam());
        EXPECT_EQ(onWindow.width(), 320);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->frame().topLeft(), QPointF(0, 235));
        EXPECT_EQ(drawer->superview(), table(list));
    }
};

} // namespace

TEST_P(TimelineShots, BothTimelinesFitTheScreen)
{
    auto* loggedOut = open(new MyTimeMachineVC);
    ASSERT_TRUE(waitFor([&] { return rows(loggedOut->timeline()) == 8; }));
    testing_support::spin(100);
    shot(QStringLiteral("timeline-logged-out"));
    // The demo shows though no load ever ends while logged out.
    EXPECT_EQ(table(loggedOut->timeline())->alpha(), 1);
    EXPECT_FALSE(table(loggedOut->timeline())->visibleCells().isEmpty());
    m_navi->popToRootViewController(false);

    logIn(1001);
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
    his->setTaId(qint64(1005));
    open(his);
    ASSERT_TRUE(loadsEnded(his->timeline(), QStringLiteral("timeline/its"), asked + 1));
    expectFitted(his, his->timeline(), his->drawer());
    shot(QStringLiteral("timeline-his"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TimelineShots, ::testing::Values(568, 480));
