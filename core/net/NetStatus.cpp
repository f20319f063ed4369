/*
 * Tracks whether the network can be reached and keeps the latest answer as a status number. A
 * probe is in essence a key: each query asks the platform's feed for the flags filed under that
 * key and reduces them to 0, 1 or 2. While its notifier runs, a change in the feed is posted with
 * the probe as object; the process-wide status object receives that post, queries the probe again
 * and tells its own observers.
 */
#include "core/net/NetStatus.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

using namespace platform::reachability_flags;

namespace {

const QString kLocalWiFiKey = QStringLiteral("LocalWiFiConnection");

} // namespace

VBReachability::VBReachability(const QString& key) : m_key(key) {}

VBReachability::~VBReachability() { stopNotifier(); }

std::unique_ptr<VBReachability> VBReachability::reachabilityWithHostName(const QString& hostName)
{
    if (hostName.isEmpty())
        return nullptr;
    return std::unique_ptr<VBReachability>(new VBReachability(hostName));
}

QString VBReachability::makeAddressKey(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4").arg((a >> 24) & 0xFF).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

std::unique_ptr<VBReachability> VBReachability::reachabilityWithAddress(quint32 ipv4)
{
    return std::unique_ptr<VBReachability>(new VBReachability(makeAddressKey(ipv4)));
}

std::unique_ptr<VBReachability> VBReachability::reachabilityForInternetConnection()
{
    auto r = reachabilityWithAddress(0);
    r->setKey(QStringLiteral("InternetConnection"));
    return r;
}

std::unique_ptr<VBReachability> VBReachability::reachabilityForLocalWiFi()
{
    auto r = reachabilityWithAddress((169u << 24) | (254u << 16));
    r->setKey(kLocalWiFiKey);
    return r;
}

QString VBReachability::key() const
{
    QMutexLocker lock(&m_keyMutex);
    return m_key;
}

void VBReachability::setKey(const QString& key)
{
    QMutexLocker lock(&m_keyMutex);
    m_key = key;
}

bool VBReachability::startNotifier()
{
    if (m_watchOwner)
        return true;
    // The connection's context object: Qt drops the connection when it is destroyed, which is how
    // stopNotifier() and the destructor end the posts. The check above keeps a second start from
    // connecting again and posting each change twice.
    m_watchOwner = std::make_unique<QObject>();
    QPointer<VBReachability> self(this);
    QObject::connect(&platform::ReachabilityFeed::instance(), &platform::ReachabilityFeed::changed, m_watchOwner.get(),
                     [self] {
                         if (self)
                             platform::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification,
                                                                                self.data());
                     });
    return true;
}

void VBReachability::stopNotifier() { m_watchOwner.reset(); }

std::optional<quint32> VBReachability::flags() const
{
    quint32 f = 0;
    if (!platform::ReachabilityFeed::instance().flags(key(), &f))
        return std::nullopt;
    return f;
}

// The order of the tests decides. The local WiFi key looks at IsDirect alone, and a mobile link
// wins over the tests after it. IsLocalAddress and IsDirect are then masked out so that they
// cannot upset the exact comparisons: Reachable with TransientConnection gives 2, and adding
// ConnectionRequired gives 0, with or without IsDirect.
unsigned VBReachability::networkStatusForFlags(quint32 f) const
{
    if (!(f & Reachable))
        return 0;
    if (key() == kLocalWiFiKey)
        return (f & IsDirect) ? 2 : 0;
    if (f & IsWWAN)
        return 1;
    const quint32 rest = f & ~quint32(Reachable | IsLocalAddress | IsDirect);
    if (rest == (TransientConnection | ConnectionRequired))
        return 0;
    if (f & TransientConnection)
        return 2;
    if (rest == 0)
        return 2;
    return (f & ConnectionRequired) ? 2 : 0;
}

unsigned VBReachability::currentReachabilityStatus() const
{
    const auto f = flags();
    // No flags for the key counts as not reachable.
    return f ? networkStatusForFlags(*f) : 0;
}

bool VBReachability::isReachable() const { return currentReachabilityStatus() != 0; }
bool VBReachability::isReachableViaWWAN() const { return currentReachabilityStatus() == 1; }
bool VBReachability::isReachableViaWiFi() const { return currentReachabilityStatus() == 2; }

bool VBReachability::isConnectionRequired() const
{
    const auto f = flags();
    return f && (*f & ConnectionRequired);
}

bool VBReachability::isConnectionOnDemand() const
{
    const auto f = flags();
    return f && (*f & ConnectionRequired) && (*f & (ConnectionOnTraffic | ConnectionOnDemand));
}

bool VBReachability::isInterventionRequired() const
{
    const auto f = flags();
    return f && (*f & ConnectionRequired) && (*f & InterventionRequired);
}

quint32 VBReachability::reachabilityFlags() const { return flags().value_or(0); }

QString NetStatus::probeHostName() { return QStringLiteral("www.baidu.com"); }

NetStatus& NetStatus::sharedInstance()
{
    static NetStatus* instance = new NetStatus; // lives as long as the process
    return *instance;
}

NetStatus::NetStatus()
{
    m_reachability = VBReachability::reachabilityWithHostName(probeHostName());
    m_status = m_reachability->currentReachabilityStatus();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kReachabilityChangedNotification, m_reachability.get(),
        [this](const platform::Notification& note) { reachabilityChanged(qobject_cast<VBReachability*>(note.object)); });
    // Started last, with the first status read and the observer in place, so that no post finds
    // the object half set up.
    m_reachability->startNotifier();
}

void NetStatus::reachabilityChanged(VBReachability* probe)
{
    if (!probe)
        return;
    const unsigned old = m_status;
    m_status = probe->currentReachabilityStatus();
    // m_status is already the new value here, so an observer that reads it back agrees with the
    // call. The call is made even when both values are equal.
    m_observers.didChange(QStringLiteral("currentReachabilityStatus"), old, m_status);
}
