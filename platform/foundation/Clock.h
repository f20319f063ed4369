#pragma once
#include <QDateTime>
#include <QtGlobal>
#include <functional>

// The clock every time rule reads (throttles, reuse windows, ages, dates) and
// every platform timer waits on. By default it is the system clock; tests
// switch to a manual clock that only moves when told, and then timers, delays
// and display-link frames fire inside advance(), in time order.
namespace platform {

class Clock {
public:
    // Milliseconds since 1970 (UTC).
    static qint64 nowMs();
    // Seconds since 1970 with fractions.
    static double nowSeconds();
    static QDateTime now();

    static bool isManual();

    // Runs the block on the main thread once the clock reaches the time
    // (microseconds since 1970). Returns an id for cancel(). With the system
    // clock this is a precise Qt timer; with the manual clock it waits for
    // advance(). Main thread only. For timers and display links.
    static quint64 callAt(qint64 dueUs, std::function<void()> block);
    static void cancel(quint64 id);
    static qint64 nowUs();
};

// Switches the process to a manual clock for its lifetime (tests). Timers
// started before it keep the system clock; what still waits on the manual
// clock when it ends is dropped.
class ManualClock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2014, 5, 20), QTime(9, 0), Qt::UTC));
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves time forward, firing what falls due, earliest first.
    void advanceMs(qint64 ms);
    void advanceUs(qint64 us);
    void advanceSeconds(double seconds) { advanceUs(qint64(seconds * 1e6)); }
    // Jumps to a moment without firing anything in between (e.g. a date test).
    void setNow(const QDateTime& moment);
    // Entries waiting for a later time.
    int pendingCount() const;
};

} // namespace platform
