#pragma once
#include <QString>

// Facts about the device for the request's common parameters. The desktop
// stands in for the phone: the model is the phone's model text, the system
// version the host's, the machine name the host's uname machine field, the
// MAC address the first non-loopback interface's (standing in for "en0"),
// and there is no carrier (no SIM on a desktop). Tests may fix any of them.
namespace platform {

struct DeviceFacts {
    QString model;          // "iPhone"
    QString systemName;     // the host system's name
    QString systemVersion;  // the host system's version text
    QString machine;        // uname machine, e.g. "x86_64"
    QString macAddress;     // 12 upper-case hex digits, null when none can be read
    QString carrierNetworkCode; // the carrier's mobile network code, null for no carrier
};

class DeviceInfo {
public:
    static DeviceFacts current();
    // Tests: fixed facts; reset() goes back to the host's.
    static void setOverride(const DeviceFacts& facts);
    static void reset();

    // The host readings themselves.
    static QString unameMachine();
    static QString firstMacAddress();
};

} // namespace platform
