/*
 * Checks the clock, timers, display links and the tracking mode that holds some of them back.
 * While a ManualClock lives, time stands still until advanceMs moves it, and everything that falls
 * due on the way fires inside that call, so exact times and counts can be tested. Tests without
 * one run on real time and wait on the event loop, with looser limits.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Tracking is process-wide: always leave it off.
struct TrackingGuard {
    // A destructor does this even when a failed ASSERT leaves the test early; tracking left on
    // would hold back default-mode timers in later tests.
    ~TrackingGuard() { RunLoop::main().setTracking(false); }
};

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    const QDateTime start(QDate(2014, 5, 20), QTime(9, 0), Qt::UTC);
    ManualClock clock(start);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(Clock::nowMs(), start.toMSecsSinceEpoch());
    // 20 ms of real time go by without moving the manual clock.
    spin(20);
    EXPECT_EQ(Clock::nowMs(), start.toMSecsSinceEpoch());
    clock.advanceMs(1500);
    EXPECT_EQ(Clock::nowMs(), start.toMSecsSinceEpoch() + 1500);
    EXPECT_DOUBLE_EQ(Clock::nowSeconds(), start.toMSecsSinceEpoch() / 1000.0 + 1.5);
    EXPECT_EQ(Clock::now(), start.addMSecs(1500));
}

TEST(Clock, SystemClockFollowsTheWallClock)
{
    ASSERT_FALSE(Clock::isManual());
    // The clock's reading must lie between two readings of the system time taken around it.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 now = Clock::nowMs();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentMSecsSinceEpoch());
}

TEST(Timer, DelaysFireInTimeOrderNotCreationOrder)
{
    ManualClock clock;
    QObject owner;
    QStringList fired;
    Timer::singleShot(&owner, 300, [&] { fired << "300"; });
    Timer::singleShot(&owner, 100, [&] { fired << "100"; });
    // This delay is in seconds, so 0.2 falls between the 100 and 300 ms timers.
    performAfterDelay(&owner, 0.2, [&] { fired << "200"; });
    Timer::singleShot(&owner, 100, [&] { fired << "100b"; });
    clock.advanceMs(99);
    EXPECT_TRUE(fired.isEmpty());
    clock.advanceMs(1);
    // 99 and 1 make exactly 100 ms, which is enough to fire. Two timers due at the same moment
    // keep the order they were made in.
    EXPECT_EQ(fired, (QStringList{"100", "100b"}));
    clock.advanceMs(1000);
    EXPECT_EQ(fired, (QStringList{"100", "100b", "200", "300"}));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(Timer, NeverFiresAfterItsOwnerHasGone)
{
    ManualClock clock;
    int fired = 0;
    auto owner = std::make_unique<QObject>();
    Timer::singleShot(owner.get(), 100, [&] { ++fired; });
    Timer::repeating(owner.get(), 50, [&] { ++fired; });
    performAfterDelay(owner.get(), 0.1, [&] { ++fired; });
    owner.reset();
    EXPECT_EQ(clock.pendingCount(), 0) << "the owner's timers were cancelled";
    clock.advanceMs(1000);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, RepeatingFiresEveryIntervalUntilStopped)
{
    ManualClock clock;
    QObject owner;
    QList<qint64> at;
    const qint64 t0 = Clock::nowMs();
    Timer* t = Timer::repeating(&owner, 300, [&] { at << Clock::nowMs() - t0; });
    clock.advanceMs(1000);
    // One jump of 1000 ms gives three calls, and each sees the clock at its own due time and not
    // at the end of the jump.
    EXPECT_EQ(at, (QList<qint64>{300, 600, 900}));
    t->stop();
    EXPECT_FALSE(t->isActive());
    clock.advanceMs(1000);
    EXPECT_EQ(at.size(), 3);
    t->start();
    clock.advanceMs(300);
    // Stopped at 1000 and started again at 2000, the timer counts a full interval from the
    // restart, giving 2300. It does not return to its old 300 ms grid, which would have given
    // 2100.
    EXPECT_EQ(at.last(), 2300);
}

TEST(Timer, RestartPushesTheFireBack)
{
    ManualClock clock;
    QObject owner;
    int fired = 0;
    Timer timer(&owner);
    timer.setInterval(1000);
    timer.setHandler([&] { ++fired; });
    timer.start();
    clock.advanceMs(900);
    // Starting a running timer replaces its due time: set at 900, it is now due at 1900, so
    // nothing fires at 1800.
    timer.start(); // e.g. the online-coin timer reset on coming back
    clock.advanceMs(900);
    EXPECT_EQ(fired, 0);
    clock.advanceMs(100);
    EXPECT_EQ(fired, 1);
    // A timer fires once unless made repeating.
    EXPECT_FALSE(timer.isActive());
}

TEST(Timer, TimerMayDeleteItsOwnerWhileFiring)
{
    ManualClock clock;
    auto* owner = new QObject;
    bool fired = false;
    // The timer goes with its owner while its handler is still running, so it must not touch
    // itself once the handler returns.
    Timer::singleShot(owner, 10, [&] {
        fired = true;
        delete owner;
    });
    clock.advanceMs(10);
    EXPECT_TRUE(fired);
}

TEST(Timer, DefaultModeWaitsForTrackingToEndCommonModeDoesNot)
{
    TrackingGuard guard;
    ManualClock clock;
    QObject owner;
    QStringList fired;
    Timer::singleShot(&owner, 100, [&] { fired << "default"; });
    Timer::singleShot(&owner, 100, [&] { fired << "common"; }, RunLoopMode::Common);
    // Both timers fall due at 100 ms during tracking, but just the common-mode one may fire then.
    RunLoop::main().setTracking(true);
    clock.advanceMs(500);
    EXPECT_EQ(fired, QStringList{"common"});
    RunLoop::main().setTracking(false);
    // The held timer fires inside setTracking(false), without the clock moving again.
    EXPECT_EQ(fired, (QStringList{"common", "default"}));
}

TEST(Timer, SystemClockTimersFireOnTheEventLoop)
{
    QObject owner;
    QStringList fired;
    Timer::singleShot(&owner, 60, [&] { fired << "b"; });
    Timer::singleShot(&owner, 10, [&] { fired << "a"; });
    ASSERT_TRUE(waitFor([&] { return fired.size() == 2; }, 5000));
    EXPECT_EQ(fired, (QStringList{"a", "b"}));
}

TEST(DisplayLink, SixtyFramesASecond)
{
    ManualClock clock;
    QObject owner;
    QList<double> stamps;
    // Declared after its owner, so it is destroyed first; an owner that goes earlier takes its
    // links with it.
    DisplayLink link(&owner, [&](double t) { stamps << t; }, RunLoopMode::Common);
    const double t0 = Clock::nowSeconds();
    link.start();
    clock.advanceMs(1000);
    ASSERT_EQ(stamps.size(), 60);
    // A frame is 16.667 ms. The tolerance of a microsecond means that stamps rounded to whole
    // milliseconds would fail.
    EXPECT_NEAR(stamps.first() - t0, 1.0 / 60, 1e-6);
    EXPECT_NEAR(stamps.last() - t0, 1.0, 1e-6);
    // Every second frame from here on: 30 calls in a second in place of 60.
    link.setFrameInterval(2);
    stamps.clear();
    clock.advanceMs(1000);
    EXPECT_EQ(stamps.size(), 30);
    link.stop();
    clock.advanceMs(1000);
    EXPECT_EQ(stamps.size(), 30);
}

TEST(DisplayLink, DefaultModePausesWhileTrackingCommonKeepsPlaying)
{
    TrackingGuard guard;
    ManualClock clock;
    QObject owner;
    int gifFrames = 0, refreshFrames = 0;
    DisplayLink gif(&owner, [&](double) { ++gifFrames; }, RunLoopMode::Default);
    DisplayLink refresh(&owner, [&](double) { ++refreshFrames; }, RunLoopMode::Common);
    gif.start();
    refresh.start();
    // Half a second is 30 frames for each link.
    clock.advanceMs(500);
    EXPECT_EQ(gifFrames, 30);
    EXPECT_EQ(refreshFrames, 30);
    RunLoop::main().setTracking(true);
    clock.advanceMs(500);
    EXPECT_EQ(gifFrames, 30) << "a GIF stands still during a scroll";
    EXPECT_EQ(refreshFrames, 60);
    RunLoop::main().setTracking(false);
    // A timer held by tracking fires late, but a link just loses the frames: it stays at 30 here
    // and reaches 60 after another 500 ms.
    EXPECT_EQ(gifFrames, 30) << "skipped frames are not made up";
    clock.advanceMs(500);
    EXPECT_EQ(gifFrames, 60);
    gif.setPaused(true);
    clock.advanceMs(500);
    EXPECT_EQ(gifFrames, 60);
}

TEST(DisplayLink, DiesWithItsOwner)
{
    ManualClock clock;
    int frames = 0;
    auto owner = std::make_unique<QObject>();
    // Made with new and not deleted here, because the owner destroys it.
    auto* link = new DisplayLink(owner.get(), [&](double) { ++frames; });
    link->start();
    clock.advanceMs(100);
    const int before = frames;
    owner.reset();
    clock.advanceMs(1000);
    EXPECT_EQ(frames, before);
    // No frame is left scheduled either, so the clock holds nothing that could call into the dead
    // link.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(DisplayLink, RunsOnTheSystemClock)
{
    QObject owner;
    int frames = 0;
    DisplayLink link(&owner, [&](double) { ++frames; }, RunLoopMode::Common);
    link.start();
    // Real frame times vary, so this asks for five frames within five seconds and not for an exact
    // count.
    ASSERT_TRUE(waitFor([&] { return frames >= 5; }, 5000));
    link.stop();
}

} // namespace
