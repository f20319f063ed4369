#include "platform/foundation/Reachability.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/NetModule.h"

#include <QPointer>

namespace platform {

using namespace reachability_flags;

ReachabilityFeed& ReachabilityFeed::instance()
{
    static ReachabilityFeed feed;
    return feed;
}

ReachabilityFeed::ReachabilityFeed()
{
    // Loading the system backend opens plugins and a bus connection, a good
    // share of a start, so it waits for the first screen. The flags read as
    // reachable until then, and a difference it brings is announced like any
    // change.
    m_available = true;
    m_flags = Reachable;
    if (systemWanted()) {
        first_frame::whenShown(this, [this] {
            if (!m_systemLoaded) {
                loadSystem();
                systemChanged();
            }
        });
    }
}

ReachabilityFeed::~ReachabilityFeed() = default;

bool ReachabilityFeed::systemWanted()
{
    // BOBOWO_SYSTEM_REACHABILITY=0 keeps the system out (flags fixed by hand).
    return qEnvironmentVariable("BOBOWO_SYSTEM_REACHABILITY") != QLatin1String("0");
}

void ReachabilityFeed::loadSystem()
{
    if (m_systemLoaded)
        return;
    m_systemLoaded = true;
    if (!systemWanted())
        return;
    if (const net::Module* module = net::module()) {
        QPointer<ReachabilityFeed> self(this);
        m_system = module->watchReachability([self] {
            if (self)
                self->systemChanged();
        });
    }
}

void ReachabilityFeed::systemChanged()
{
    if (m_override)
        return;
    const quint32 before = m_flags;
    const bool wasAvailable = m_available;
    readSystem();
    if (m_flags != before || m_available != wasAvailable)
        Q_EMIT changed();
}

void ReachabilityFeed::readSystem()
{
    m_available = true;
    if (!m_system) {
        m_flags = Reachable;
        return;
    }
    switch (m_system->state()) {
    case net::ReachabilityWatch::State::Disconnected:
        m_flags = 0;
        break;
    case net::ReachabilityWatch::State::LocalOnly:
        m_flags = Reachable | ConnectionRequired;
        break;
    case net::ReachabilityWatch::State::Online:
        m_flags = Reachable;
        break;
    }
    if (m_flags & Reachable && m_system->cellular())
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
    loadSystem();
    readSystem();
    Q_EMIT changed();
}

} // namespace platform
