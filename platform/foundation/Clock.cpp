/*
 * Tells the time and runs blocks when they fall due, from the system clock or from a hand-moved
 * one, as g_manual says. callAt() starts a Qt timer in the first case and fills an ordered queue
 * in the second, which ManualClock::advanceUs() empties. Both kinds draw ids from one counter, so
 * cancel() can search the timers and then the queue.
 */
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <map>

namespace platform {

namespace {

std::atomic<bool> g_manual{false};
std::atomic<qint64> g_manualUs{0};

struct ManualEntry {
    quint64 id;
    std::function<void()> block;
};

// Due time, then order of scheduling.
std::map<std::pair<qint64, quint64>, ManualEntry>& manualQueue()
{
    static std::map<std::pair<qint64, quint64>, ManualEntry> q;
    return q;
}

// The timers belong to the application object, so a QPointer is kept: it turns null if the
// application deletes its timer first.
QHash<quint64, QPointer<QTimer>>& systemTimers()
{
    static QHash<quint64, QPointer<QTimer>> t;
    return t;
}

// Ids start at 1, which leaves 0 free to mean "nothing scheduled"; cancel() ignores it.
quint64 g_nextId = 1;

} // namespace

qint64 Clock::nowUs()
{
    if (g_manual)
        return g_manualUs;
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

qint64 Clock::nowMs() { return nowUs() / 1000; }
double Clock::nowSeconds() { return double(nowUs()) / 1e6; }
QDateTime Clock::now() { return QDateTime::fromMSecsSinceEpoch(nowMs()); }
bool Clock::isManual() { return g_manual; }

quint64 Clock::callAt(qint64 dueUs, std::function<void()> block)
{
    const quint64 id = g_nextId++;
    if (g_manual) {
        // A time already past is raised to now, so it queues behind entries due now that were
        // scheduled earlier.
        manualQueue().emplace(std::make_pair(qMax(dueUs, nowUs()), id), ManualEntry{id, std::move(block)});
        return id;
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [id, timer, block = std::move(block)] {
        // The entry goes before the block runs, so a block that cancels its own id finds no timer.
        systemTimers().remove(id);
        timer->deleteLater();
        block();
    });
    systemTimers().insert(id, timer);
    // Rounds up to whole milliseconds, so that 1500 us waits 2 ms and does not fire early.
    const qint64 remainingMs = qMax<qint64>(0, (dueUs - nowUs() + 999) / 1000);
    timer->start(int(qMin<qint64>(remainingMs, std::numeric_limits<int>::max())));
    return id;
}

void Clock::cancel(quint64 id)
{
    if (id == 0)
        return;
    if (QPointer<QTimer> t = systemTimers().take(id)) {
        t->stop();
        t->deleteLater();
        return;
    }
    auto& q = manualQueue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->second.id == id) {
            q.erase(it);
            return;
        }
    }
}

ManualClock::ManualClock(const QDateTime& start)
{
    g_manualUs = start.toMSecsSinceEpoch() * 1000;
    g_manual = true;
}

ManualClock::~ManualClock()
{
    g_manual = false;
    manualQueue().clear();
}

void ManualClock::advanceMs(qint64 ms) { advanceUs(ms * 1000); }

void ManualClock::advanceUs(qint64 us)
{
    const qint64 target = g_manualUs + qMax<qint64>(0, us);
    auto& q = manualQueue();
    while (!q.empty() && q.begin()->first.first <= target) {
        // The entry leaves the queue before its block runs, so the block may schedule or cancel
        // freely. The loop then looks at the front again: in a 100 ms advance, a block that
        // repeats every 30 ms runs at 30, 60 and 90.
        auto node = q.extract(q.begin());
        g_manualUs = qMax<qint64>(g_manualUs, node.key().first);
        node.mapped().block();
    }
    g_manualUs = target;
}

void ManualClock::setNow(const QDateTime& moment) { g_manualUs = moment.toMSecsSinceEpoch() * 1000; }

int ManualClock::pendingCount() const { return int(manualQueue().size()); }

} // namespace platform
