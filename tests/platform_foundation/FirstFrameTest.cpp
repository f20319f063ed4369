#include "tests/support/TestSupport.h"

#include "platform/foundation/FirstFrame.h"

#include <QObject>
#include <memory>

using namespace testing_support;
namespace first_frame = platform::first_frame;

namespace {

// One case, in order: whether the first frame has been shown is the
// process's own state.
TEST(FirstFrame, WorkWaitsForTheFirstFrameOrRunsLaterWithoutAWindow)
{
    ASSERT_FALSE(first_frame::hasBeenShown()) << "nothing here paints a window";

    // No window: the work still runs, after a while, and only once.
    QObject context;
    int late = 0;
    first_frame::whenShown(&context, [&] { ++late; });
    spin(100);
    EXPECT_EQ(late, 0);
    ASSERT_TRUE(waitFor([&] { return late == 1; }, 5000));

    // Work asked for before the frame runs after it, in order, and not for a
    // context that has gone.
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    first_frame::whenShown(&context, [&] { ran << "a"; });
    first_frame::whenShown(gone.get(), [&] { ran << "dropped"; });
    first_frame::whenShown(&context, [&] { ran << "b"; });
    gone.reset();
    spin(50);
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs before the first frame";

    // A window is up but slow to paint: it is waited for past the fallback.
    first_frame::windowShown();
    spin(1500);
    EXPECT_TRUE(ran.isEmpty()) << "ran before the shown window painted";

    first_frame::shown();
    EXPECT_TRUE(first_frame::hasBeenShown());
    EXPECT_TRUE(ran.isEmpty()) << "not inside the paint that reported it";
    ASSERT_TRUE(waitFor([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (QStringList{"a", "b"}));

    // Later work runs on the next turn; a second report runs nothing again.
    first_frame::whenShown(&context, [&] { ran << "c"; });
    first_frame::shown();
    ASSERT_TRUE(waitFor([&] { return ran.size() == 3; }));
    spin(50);
    EXPECT_EQ(ran, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(late, 1);
}

} // namespace
