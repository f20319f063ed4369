/*
 * Checks how a notification center picks and calls its observers. Observers are registered under a
 * name, some with a poster to listen to, and post runs the matching ones on the calling thread
 * before it returns. A registration ends when its owner is destroyed or when it is removed by
 * owner, by owner and name, or by id.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

#include <QThread>
#include <atomic>

using namespace platform;
using testing_support::waitFor;

namespace {

TEST(NotificationCenter, DeliversByNameWithObjectAndUserInfoInOrder)
{
    NotificationCenter center;
    QObject owner, poster, other;
    QStringList seen;
    QList<QObject*> objects;
    center.addObserver(&owner, "NOTE_A", [&](const Notification& n) {
        seen << "first:" + n.userInfo.value("k").toString();
        objects << n.object;
    });
    // Bound to one poster: the first post reaches it, the second comes from another object and
    // passes it by.
    center.addObserver(&owner, "NOTE_A", &poster, [&](const Notification&) { seen << "only-poster"; });
    center.addObserver(&owner, "NOTE_B", [&](const Notification&) { seen << "b"; });
    center.post("NOTE_A", &poster, {{"k", "v"}});
    EXPECT_EQ(seen, (QStringList{"first:v", "only-poster"}));
    seen.clear();
    center.post("NOTE_A", &other);
    // Without user info the lookup of "k" gives an empty string, hence the bare "first:".
    EXPECT_EQ(seen, (QStringList{"first:"}));
    EXPECT_EQ(objects, (QList<QObject*>{&poster, &other}));
}

TEST(NotificationCenter, ObserverGoesWithItsOwner)
{
    NotificationCenter center;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center.addObserver(owner.get(), "NOTE_X", [&](const Notification&) { ++calls; });
    center.post("NOTE_X");
    EXPECT_EQ(calls, 1);
    owner.reset();
    // The registration is gone as soon as the owner is destroyed, with no turn of the event loop
    // in between.
    EXPECT_EQ(center.observerCount("NOTE_X"), 0);
    center.post("NOTE_X");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, RemovalByOwnerNameAndId)
{
    NotificationCenter center;
    QObject owner;
    int a = 0, b = 0, c = 0;
    center.addObserver(&owner, "A", [&](const Notification&) { ++a; });
    center.addObserver(&owner, "B", [&](const Notification&) { ++b; });
    // With no owner to end it, this observer stays until it is removed by the id returned here.
    const auto id = center.addObserver(nullptr, "C", [&](const Notification&) { ++c; });
    // Takes away this owner's observer for "A" alone; its one for "B" still counts below.
    center.removeObserver(&owner, "A");
    center.post("A");
    center.post("B");
    center.post("C");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    center.removeObserver(&owner);
    center.removeObserver(id);
    center.post("B");
    center.post("C");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsSkipped)
{
    NotificationCenter center;
    auto second = std::make_unique<QObject>();
    QObject first;
    int secondCalls = 0;
    // The first observer destroys the second one's owner in the middle of a delivery. Calling the
    // second afterwards would run a callback whose owner is gone.
    center.addObserver(&first, "N", [&](const Notification&) { second.reset(); });
    center.addObserver(second.get(), "N", [&](const Notification&) { ++secondCalls; });
    center.post("N");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, DeliveryIsOnThePostingThread)
{
    NotificationCenter center;
    QObject owner;
    // Starts true, so the final check fails unless the observer really ran on another thread.
    std::atomic<bool> onMain{true};
    std::atomic<bool> delivered{false};
    bool hopped = false;
    center.addObserver(&owner, "NOTE_CACHE_SIZE_CACULATED", [&](const Notification&) {
        onMain = isMainThread();
        delivered = true;
        // The hop back sets a plain bool on the main thread, where the test reads it. It is queued
        // last, so once it is seen both atomics have been written.
        asyncMain([&] { hopped = isMainThread(); });
    });
    asyncGlobal([&] { center.post("NOTE_CACHE_SIZE_CACULATED"); });
    ASSERT_TRUE(waitFor([&] { return hopped; }));
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(onMain);
}

} // namespace
