#include "tests/support/TestSupport.h"

#include "platform/foundation/Sandbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testing_support {

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

FreshSandbox::FreshSandbox() { platform::Sandbox::setRoot(m_dir.path()); }
FreshSandbox::~FreshSandbox() = default;

void ServiceTest::SetUp()
{
    m_sandbox = std::make_unique<FreshSandbox>();
    m_service = std::make_unique<fixture::FixtureService>();
    ASSERT_TRUE(m_service->start());
}

void ServiceTest::TearDown()
{
    m_service.reset();
    m_sandbox.reset();
}

} // namespace testing_support
