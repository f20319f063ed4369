#include "platform/foundation/Reachability.h"

#include <QNetworkInformation>

namespace platform {

using namespace reachability_flags;

ReachabilityFeed& ReachabilityFeed::instance()
{
    static ReachabilityFeed feed;
    return feed;
}

ReachabilityFeed::ReachabilityFeed()
{
    // BOBOWO_SYSTEM_REACHABILITY=0 keeps the system out (flags fixed by hand).
    if (qEnvironmentVariable("BOBOWO_SYSTEM_REACHABILITY") != QLatin1String("0")
        && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            connect(info, &QNetworkInformation::reachabilityChanged, this, [this] {
                if (!m_override) {
                    readSystem();
                    Q_EMIT changed();
                }
            });
            connect(info, &QNetworkInformation::transportMediumChanged, this, [this] {
                if (!m_override) {
                    readSystem();
                    Q_EMIT changed();
                }
            });
        }
    }
    readSystem();
}

void ReachabilityFeed::readSystem()
{
    m_available = true;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info) {
        m_flags = Reachable;
        return;
    }
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        m_flags = 0;
        break;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        m_flags = Reachable | ConnectionRequired;
        break;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        m_flags = Reachable;
        break;
    }
    if (m_flags & Reachable && info->transportMedium() == QNetworkInformation::TransportMedium::Cellular)
        m_flags |= IsWWAN;
}

bool ReachabilityFeed::flags(const QString& key, quint32* out) const
{
    if (!m_available) {
        *out = 0;
        return false;
    }
    quint32 f = m_flags;
    // The link-local probe is "direct" whenever the network is there.
    if (!m_override && key == QLatin1String("LocalWiFiConnection") && (f & Reachable) && !(f & IsWWAN))
        f |= IsDirect;
    *out = f;
    return true;
}

void ReachabilityFeed::setFlags(quint32 flags)
{
    const bool same = m_override && m_available && m_flags == flags;
    m_override = true;
    m_available = true;
    m_flags = flags;
    if (!same)
        Q_EMIT changed();
}

void ReachabilityFeed::setUnavailable()
{
    const bool same = m_override && !m_available;
    m_override = true;
    m_available = false;
    if (!same)
        Q_EMIT changed();
}

void ReachabilityFeed::useSystem()
{
    m_override = false;
    readSystem();
    Q_EMIT changed();
}

} // namespace platform
