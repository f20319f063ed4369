#pragma once
#include <QObject>
#include <functional>

// Work that can wait until the first screen is up: loading it while the
// first screen is built would only push that screen back. The first window
// says when it has painted; in a process that shows no window (tools, tests
// without one) the work runs after a short while all the same.
// Main thread only.
namespace platform::first_frame {

// Runs `work` on the main thread once the first frame is shown (on the next
// turn of the event loop when that has already happened). Dropped if
// `context` is gone by then.
void whenShown(QObject* context, std::function<void()> work);

// Called by a window when it is shown: from then on the work waits for its
// paint however long that takes.
void windowShown();

// Called by the window after its first paint.
void shown();

bool hasBeenShown();

} // namespace platform::first_frame
