#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

// Queues: the main queue (the application's event loop), one global
// concurrent queue and serial queues. Work sent to a background queue hands
// its result back with asyncMain() before it touches a view.
namespace platform {

bool isMainThread();

// Runs the block on the main thread's event loop, always later (never inside
// the caller), even when called on the main thread.
void asyncMain(std::function<void()> block);
// Runs the block on the main thread and waits for it; runs it at once when
// already on the main thread.
void syncMain(const std::function<void()>& block);
// Runs the block on the global concurrent queue (a shared thread pool).
void asyncGlobal(std::function<void()> block);
// Runs work on the global queue, then completion with work's result on the
// main queue.
void asyncGlobalThenMain(std::function<void()> work, std::function<void()> completion);

// A queue that runs its blocks one at a time in the order they were added, on
// a background thread. The destructor waits for the blocks already added.
class SerialQueue {
public:
    explicit SerialQueue(const QString& label = QString());
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> block);
    // Waits until every block added so far has run.
    void waitUntilIdle();
    QString label() const { return m_label; }

private:
    QString m_label;
    std::unique_ptr<QThreadPool> m_pool;
};

// A once-guard: the block runs the first time only, even when several threads
// arrive together.
using OnceFlag = std::once_flag;
inline void runOnce(OnceFlag& flag, const std::function<void()>& block) { std::call_once(flag, block); }

} // namespace platform
