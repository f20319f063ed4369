#pragma once
#include "platform/foundation/PropertyObservers.h"
#include "platform/foundation/Reachability.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The reachability probe: what the platform says about reaching one target,
// read as flags and as a status 0 (not reachable), 1 (mobile network) or
// 2 (WiFi). A change of the flags is posted as
// "NetworkReachabilityChangedNotification" with the probe as its object.
class VBReachability : public QObject {
    Q_OBJECT
public:
    // Flags are the platform's (platform::reachability_flags), read from its
    // reachability feed.
    static std::unique_ptr<VBReachability> reachabilityWithHostName(const QString& hostName);
    // IPv4 address in host byte order.
    static std::unique_ptr<VBReachability> reachabilityWithAddress(quint32 ipv4);
    static std::unique_ptr<VBReachability> reachabilityForInternetConnection();
    static std::unique_ptr<VBReachability> reachabilityForLocalWiFi();
    // "%d.%d.%d.%d", most significant byte first.
    static QString makeAddressKey(quint32 ipv4);

    ~VBReachability() override;

    QString key() const;
    void setKey(const QString& key);

    // True when the change callback was set and scheduled.
    bool startNotifier();
    void stopNotifier();

    unsigned currentReachabilityStatus() const;
    unsigned networkStatusForFlags(quint32 flags) const;
    bool isReachable() const;
    bool isReachableViaWWAN() const;
    bool isReachableViaWiFi() const;
    bool isConnectionRequired() const;
    bool connectionRequired() const { return isConnectionRequired(); }
    bool isConnectionOnDemand() const;
    bool isInterventionRequired() const;
    quint32 reachabilityFlags() const;

    // Two probes are equal when their keys are equal texts.
    bool isEqual(const VBReachability& other) const { return key() == other.key(); }

private:
    explicit VBReachability(const QString& key);
    std::optional<quint32> flags() const;

    mutable QMutex m_keyMutex;
    QString m_key;
    std::unique_ptr<QObject> m_watchOwner; // alive while the notifier runs
};

inline const QString kReachabilityChangedNotification = QStringLiteral("NetworkReachabilityChangedNotification");

// The network state every request reports ("netstatus"), kept from the
// probe's notifications. Observable by the key "currentReachabilityStatus".
class NetStatus : public QObject {
    Q_OBJECT
public:
    static NetStatus& sharedInstance();
    // The host the probe watches.
    static QString probeHostName();

    unsigned currentReachabilityStatus() const { return m_status; }
    VBReachability* reachability() const { return m_reachability.get(); }
    platform::PropertyObservers& observers() { return m_observers; }

    void reachabilityChanged(VBReachability* probe);

private:
    NetStatus();
    std::unique_ptr<VBReachability> m_reachability;
    unsigned m_status = 0;
    platform::PropertyObservers m_observers;
};
