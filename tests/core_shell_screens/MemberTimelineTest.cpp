// Every opener of a member's timeline: the member logged in meets his own.
#include "tests/core_shell_screens/ShellTestSupport.h"

#include "core/shell/MemberTimeline.h"
#include "platform/screens/NavigationController.h"
#include "tests/support/TimelineStandIn.h"

using namespace platform;

namespace {

class MemberTimelineTest : public ShellWindowTest {
protected:
    // The base part runs first because it builds the window that the timeline's navigation
    // controller is later set on.
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        testing_support::registerTimelineStandIns();
    }
};

} // namespace

TEST_F(MemberTimelineTest, TheMemberLoggedInMeetsHisOwnTimelineAndAnyoneElseTheirs)
{
    struct Case {
        qint64 loggedIn; // 0: nobody
        // A QVariant because an id may arrive as a number or as a string: 1001 and "1001" both
        // match the logged-in 1001, so the type of the variant must not decide the screen.
        QVariant tapped;
        const char* screen;
    };
    const Case cases[] = {
        {1001, 1001, "MyTimeMachineVC"},
        {1001, QStringLiteral("1001"), "MyTimeMachineVC"},
        {1001, 1002, "HisTimeMachineVC"},
        {0, 1001, "HisTimeMachineVC"},
        {1001, QVariant(), "HisTimeMachineVC"},
    };
    // With nobody logged in, or with an invalid variant, the other member's screen is expected, so
    // a missing id on either side must not count as a match.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loggedIn << " " << c.tapped.toString().toStdString());
        VovePortal::share().setUser(c.loggedIn ? member(c.loggedIn) : nullptr);
        auto* root = new ViewController;
        auto* navi = new NavigationController(root);
        m_window->setRootViewController(navi);
        member_timeline::open(root, c.tapped);
        auto* shown = qobject_cast<testing_support::TimelineStandIn*>(navi->topViewController());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->name(), QString::fromLatin1(c.screen));
        if (shown->name() == QLatin1String("HisTimeMachineVC")) {
            // The id is handed over just as it was tapped, even when it is the invalid variant of
            // the last row.
            EXPECT_EQ(shown->m_taId, c.tapped);
        }
        // The window is reused by the next row, so it lets go of the controller before that is
        // queued for deletion. The base TearDown delivers such queued deletions.
        m_window->setRootViewController(nullptr);
        navi->deleteLater();
    }
}
