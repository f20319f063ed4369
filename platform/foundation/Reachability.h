#pragma once
#include <QObject>
#include <QString>
#include <memory>

// The platform's network reachability: the flags a reachability probe reads,
// with the bit values of the phone platform's reachability flags. The flags
// come from Qt's network information where a backend is available (no
// backend: reachable through WiFi, as a desktop on a network is; the variable
// BOBOWO_SYSTEM_REACHABILITY=0 keeps the backend unloaded); tests set them.
// The backend is loaded once the first frame is shown, not while the first
// screen is being built.
// Main thread only.
namespace platform {

namespace net {
class ReachabilityWatch;
} // namespace net

namespace reachability_flags {
constexpr quint32 TransientConnection = 1u << 0;
constexpr quint32 Reachable = 1u << 1;
constexpr quint32 ConnectionRequired = 1u << 2;
constexpr quint32 ConnectionOnTraffic = 1u << 3;
constexpr quint32 InterventionRequired = 1u << 4;
constexpr quint32 ConnectionOnDemand = 1u << 5;
constexpr quint32 IsLocalAddress = 1u << 16;
constexpr quint32 IsDirect = 1u << 17;
constexpr quint32 IsWWAN = 1u << 18;
} // namespace reachability_flags

class ReachabilityFeed : public QObject {
    Q_OBJECT
public:
    static ReachabilityFeed& instance();

    // The flags for a watched key (a host name, an address text,
    // "InternetConnection", "LocalWiFiConnection"). One network answers for
    // every key here. False when they cannot be read.
    bool flags(const QString& key, quint32* flags) const;

    // Tests: fixed flags (announced when they change), or unreadable flags.
    void setFlags(quint32 flags);
    void setUnavailable();
    // Back to the system's network information.
    void useSystem();

Q_SIGNALS:
    // The flags changed (for any key).
    void changed();

private:
    ReachabilityFeed();
    ~ReachabilityFeed() override;
    static bool systemWanted();
    void loadSystem();
    void systemChanged();
    void readSystem();

    std::unique_ptr<net::ReachabilityWatch> m_system;
    bool m_systemLoaded = false;
    bool m_override = false;
    bool m_available = true;
    quint32 m_flags = reachability_flags::Reachable;
};

} // namespace platform
