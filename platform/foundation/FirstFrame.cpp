#include "platform/foundation/FirstFrame.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace platform::first_frame {

namespace {

// Without a window the work still runs, a little later than a first frame
// would usually come; a window that is up but slow to paint is waited for.
constexpr int kLatestMs = 1000;

struct Pending {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct State {
    bool shown = false;
    bool windowShown = false;
    bool fallbackArmed = false;
    std::vector<Pending> pending;
};

State& state()
{
    static State s;
    return s;
}

void runPending()
{
    std::vector<Pending> due;
    due.swap(state().pending);
    for (Pending& p : due) {
        if (p.context)
            p.work();
    }
}

} // namespace

void whenShown(QObject* context, std::function<void()> work)
{
    if (!context || !work)
        return;
    State& s = state();
    if (s.shown) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    s.pending.push_back(Pending{context, std::move(work)});
    if (!s.fallbackArmed && QCoreApplication::instance()) {
        s.fallbackArmed = true;
        QTimer::singleShot(kLatestMs, QCoreApplication::instance(), [] {
            state().fallbackArmed = false;
            if (!state().shown && !state().windowShown)
                runPending();
        });
    }
}

void windowShown() { state().windowShown = true; }

void shown()
{
    State& s = state();
    if (s.shown)
        return;
    s.shown = true;
    // After the paint has been handed on, not inside it.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &runPending);
    else
        runPending();
}

bool hasBeenShown() { return state().shown; }

} // namespace platform::first_frame
