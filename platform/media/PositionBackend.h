#pragma once
#include <QtGlobal>
#include <functional>

namespace platform {

// The system's positioning (Qt Positioning, with its plugins and a bus
// connection) lives in a module opened when a system source is first
// started, after the first frame.

// One fix as the system reported it; absent attributes are negative (the
// accuracies, speed and course) or NaN (the altitude).
struct PositionFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = -1;
    double verticalAccuracy = -1;
    double speed = -1;
    double course = -1;
    qint64 timestampMs = 0;  // 0: unknown
};

class PositionBackend {
public:
    virtual ~PositionBackend() = default;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
};

struct PositionBackendCallbacks {
    std::function<void(const PositionFix&)> fix;
    std::function<void()> error;
};

// The module's entry (C linkage, looked up by name): null when the system
// has no positioning source. Callbacks come on the thread that made it.
using PositionBackendFactory = PositionBackend* (*)(const PositionBackendCallbacks& callbacks);
inline constexpr const char* kPositionBackendFactorySymbol = "bobowo_open_position_backend";

} // namespace platform
