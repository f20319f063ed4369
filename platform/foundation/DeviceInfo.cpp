/*
 * Collects the facts about the device and keeps them after the first reading. current() prefers an
 * override, then the kept facts, and only then asks the system; the mutex guards both stores.
 */
#include "platform/foundation/DeviceInfo.h"

#include "platform/foundation/NetModule.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>
#include <optional>

#include <sys/utsname.h>

namespace platform {

namespace {
QMutex g_deviceMutex;
std::optional<DeviceFacts> g_override;
// Read once: every service call sends them, and listing the network
// interfaces costs more than the call's own set-up.
std::optional<DeviceFacts> g_read;
} // namespace

QString DeviceInfo::unameMachine()
{
    struct utsname info {};
    if (uname(&info) != 0)
        return QString();
    return QString::fromUtf8(info.machine);
}

QString DeviceInfo::firstMacAddress()
{
    const net::Module* module = net::module();
    if (!module)
        return QString();
    for (QString hw : module->hardwareAddresses()) {
        hw.remove(u':');
        // Without colons a usable address has 12 characters; other lengths and the all-zero one
        // are passed over.
        if (hw.size() != 12 || hw == QLatin1String("000000000000"))
            continue;
        return hw.toUpper();
    }
    return QString();
}

DeviceFacts DeviceInfo::current()
{
    {
        // This lock ends with the inner block, before the slow reading. It must be released by
        // then, as the mutex is not recursive and is taken again below.
        QMutexLocker lock(&g_deviceMutex);
        if (g_override)
            return *g_override;
        if (g_read)
            return *g_read;
    }
    DeviceFacts f;
    f.model = QStringLiteral("iPhone");
    f.systemName = QSysInfo::productType();
    f.systemVersion = QSysInfo::productVersion();
    f.machine = unameMachine();
    f.macAddress = firstMacAddress();
    QMutexLocker lock(&g_deviceMutex);
    g_read = f;
    return f;
}

void DeviceInfo::setOverride(const DeviceFacts& facts)
{
    QMutexLocker lock(&g_deviceMutex);
    g_override = facts;
}

void DeviceInfo::reset()
{
    QMutexLocker lock(&g_deviceMutex);
    g_override.reset();
    // Dropping the kept facts as well makes the next current() read the system again.
    g_read.reset();
}

} // namespace platform
