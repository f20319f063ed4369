#include "tests/support/TestSupport.h"

#include "platform/foundation/Sandbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testing_support {

namespace {

// A sanitized build on a loaded machine (ctest -j at twice the cores) can take
// several times longer than a quiet one to reach a state. A wait that succeeds
// ends as soon as it does, so stretching every timeout costs a passing test
// nothing. BOBOWO_TEST_WAIT_SCALE sets the factor.
double waitScale()
{
    static const double scale = [] {
        bool ok = false;
        const double v = qEnvironmentVariable("BOBOWO_TEST_WAIT_SCALE").toDouble(&ok);
        return ok && v > 0 ? v : 4.0;
    }();
    return scale;
}

} // namespace

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(qint64(timeoutMs * waitScale()));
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
