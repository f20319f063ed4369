/*
 * Maps the queues onto Qt: main-queue blocks are posted to the application object, whose thread
 * runs them, and background blocks go to the shared pool or to a serial queue's own pool. Empty
 * blocks are ignored, and a posted main-queue block is dropped when no application object exists.
 */
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace platform {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void asyncMain(std::function<void()> block)
{
    if (!block)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}

void syncMain(const std::function<void()>& block)
{
    if (!block)
        return;
    if (isMainThread()) {
        block();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A blocking queued call deadlocks when caller and receiver share a thread, so the main-thread
    // case has to return before this.
    QMetaObject::invokeMethod(app, block, Qt::BlockingQueuedConnection);
}

void asyncGlobal(std::function<void()> block)
{
    if (!block)
        return;
    QThreadPool::globalInstance()->start(std::move(block));
}

void asyncGlobalThenMain(std::function<void()> work, std::function<void()> completion)
{
    // The completion is posted only after work has returned, so it sees everything work wrote.
    asyncGlobal([work = std::move(work), completion = std::move(completion)]() mutable {
        if (work)
            work();
        if (completion)
            asyncMain(std::move(completion));
    });
}

SerialQueue::SerialQueue(const QString& label)
    : m_label(label)
    , m_pool(std::make_unique<QThreadPool>())
{
    // One thread: QThreadPool runs equal-priority tasks first in, first out.
    m_pool->setMaxThreadCount(1);
    m_pool->setObjectName(label);
}

SerialQueue::~SerialQueue() { m_pool->waitForDone(); }

void SerialQueue::async(std::function<void()> block)
{
    if (block)
        m_pool->start(std::move(block));
}

void SerialQueue::waitUntilIdle() { m_pool->waitForDone(); }

} // namespace platform
