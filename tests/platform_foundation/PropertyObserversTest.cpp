/*
 * Checks observers that are told the old and new value of a named property. The object holding the
 * value calls didChange itself after storing it, and the observers of that key run before the call
 * returns. Observing ends with the owner or by id.
 */
#include "platform/foundation/PropertyObservers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An observed value the way the observed objects hold theirs.
class Counter {
public:
    PropertyObservers& observers() { return m_observers; }
    void setUnread(int n)
    {
        // The old value is saved before it is overwritten, and observers are told last, so one
        // that calls unread() already gets the new value. Setting an equal value is announced as
        // well.
        const int old = m_unread;
        m_unread = n;
        m_observers.didChange("unreadCount", old, n);
    }
    int unread() const { return m_unread; }

private:
    int m_unread = 0;
    PropertyObservers m_observers;
};

TEST(PropertyObservers, ObserverSeesOldAndNewOnEverySet)
{
    Counter c;
    QObject owner;
    QList<QPair<int, int>> seen;
    c.observers().observe(&owner, "unreadCount",
                          [&](const PropertyChange& ch) { seen << qMakePair(ch.oldValue.toInt(), ch.newValue.toInt()); });
    c.setUnread(3);
    c.setUnread(3);
    c.setUnread(0);
    // The second set of 3 appears as {3, 3}: equal values are not filtered out, so an observer
    // that cares must compare them itself.
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{0, 3}, {3, 3}, {3, 0}}));
}

TEST(PropertyObservers, OnlyTheObservedKeyAndOnlyWhileTheOwnerLives)
{
    PropertyObservers obs;
    int size = 0, status = 0;
    auto owner = std::make_unique<QObject>();
    obs.observe(owner.get(), "contentSize", [&](const PropertyChange&) { ++size; });
    obs.observe(owner.get(), "currentReachabilityStatus", [&](const PropertyChange& ch) { status = ch.newValue.toInt(); });
    obs.didChange("currentReachabilityStatus", 0, 2);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(status, 2);
    // Destroying the owner ends both of its observations at once.
    owner.reset();
    EXPECT_EQ(obs.observerCount("contentSize"), 0);
    obs.didChange("contentSize", 0, 1);
    EXPECT_EQ(size, 0);
}

TEST(PropertyObservers, InitialDeliveryAndRemoval)
{
    PropertyObservers obs;
    QObject owner;
    QList<int> seen;
    // The last two arguments ask for a first call during registration, with 5 as the new value, so
    // the observer needs no separate read to begin with.
    const auto id = obs.observe(&owner, "k", [&](const PropertyChange& ch) { seen << ch.newValue.toInt(); }, true, 5);
    EXPECT_EQ(seen, QList<int>{5});
    obs.removeObserver(id);
    obs.didChange("k", 5, 6);
    EXPECT_EQ(seen, QList<int>{5});
}

} // namespace
