/*
 * Checks which thread queued blocks run on, and in what order. Results come back through captured
 * locals, so each test waits for its blocks before it reads them and returns. While it waits, the
 * main thread must go on handling events, or blocks sent to it would not run.
 */
#include "platform/foundation/Dispatch.h"

#include "tests/support/TestSupport.h"

#include <QMutex>
#include <atomic>

using namespace platform;
using testing_support::waitFor;

namespace {

TEST(Dispatch, AsyncMainRunsLaterOnTheMainThread)
{
    bool ran = false;
    asyncMain([&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(waitFor([&] { return ran; }));
    std::atomic<bool> fromBackground{false};
    std::atomic<bool> onMain{false};
    // onMain is set before fromBackground, so it is settled once the wait ends.
    asyncGlobal([&] { asyncMain([&] { onMain = isMainThread(); fromBackground = true; }); });
    ASSERT_TRUE(waitFor([&] { return fromBackground.load(); }));
    EXPECT_TRUE(onMain);
}

TEST(Dispatch, WorkOnGlobalQueueThenCompletionOnMain)
{
    // Starts as true, so that false proves the work ran, and off the main thread.
    std::atomic<bool> workOnMain{true};
    bool completionOnMain = false;
    bool done = false;
    asyncGlobalThenMain([&] { workOnMain = isMainThread(); },
                        [&] {
                            completionOnMain = isMainThread();
                            done = true;
                        });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(workOnMain);
    EXPECT_TRUE(completionOnMain);
}

TEST(Dispatch, SyncMainFromBackgroundWaitsForTheBlock)
{
    std::atomic<int> value{0};
    std::atomic<bool> after{false};
    asyncGlobal([&] {
        syncMain([&] { value = 7; });
        // Sees 7 only if syncMain returned after the block had run.
        after = value == 7;
    });
    ASSERT_TRUE(waitFor([&] { return after.load(); }));
}

TEST(Dispatch, SerialQueueRunsInOrderOneAtATime)
{
    SerialQueue queue("filters");
    QMutex mutex;
    QList<int> order;
    std::atomic<int> inside{0};
    std::atomic<int> maxInside{0};
    for (int i = 0; i < 50; ++i) {
        queue.async([&, i] {
            // Counts the blocks running at this moment; two at once would make n 2 and raise the
            // maximum above 1.
            const int n = ++inside;
            maxInside = std::max(maxInside.load(), n);
            {
                QMutexLocker lock(&mutex);
                order << i;
            }
            --inside;
        });
    }
    // The blocks use these locals by reference, so the queue must be empty before they are read or
    // go away.
    queue.waitUntilIdle();
    QList<int> expected;
    for (int i = 0; i < 50; ++i)
        expected << i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(maxInside, 1);
}

TEST(Dispatch, OnceGuardRunsOnceAcrossThreads)
{
    static OnceFlag flag;
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < 8; ++i)
        asyncGlobal([&] {
            runOnce(flag, [&] { ++runs; });
            ++finished;
        });
    // Waits for all eight callers, not for the first run, so a late second run would still be
    // counted.
    ASSERT_TRUE(waitFor([&] { return finished == 8; }));
    EXPECT_EQ(runs, 1);
}

} // namespace
