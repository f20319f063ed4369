// Qt Positioning behind the system position source.
#include "platform/media/PositionBackend.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <cmath>
#include <memory>

namespace {

// A value the source did not report becomes -1.0, so a real 0, such as the speed of someone
// standing still, can be told from a missing one.
double attribute(const QGeoPositionInfo& info, QGeoPositionInfo::Attribute which)
{
    return info.hasAttribute(which) ? info.attribute(which) : -1.0;
}

class QtPositionBackend : public platform::PositionBackend {
public:
    QtPositionBackend(QGeoPositionInfoSource* source, const platform::PositionBackendCallbacks& callbacks)
        : m_source(source), m_callbacks(callbacks)
    {
        // The source is also the context object of both connections. Deleting it in the destructor
        // ends them, so neither lambda can run with a dead this.
        QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source, [this](const QGeoPositionInfo& info) {
            if (!info.isValid() || !m_callbacks.fix)
                return;
            platform::PositionFix fix;
            fix.latitude = info.coordinate().latitude();
            fix.longitude = info.coordinate().longitude();
            fix.altitude = info.coordinate().altitude();
            fix.horizontalAccuracy = attribute(info, QGeoPositionInfo::HorizontalAccuracy);
            fix.verticalAccuracy = attribute(info, QGeoPositionInfo::VerticalAccuracy);
            fix.speed = attribute(info, QGeoPositionInfo::GroundSpeed);
            fix.course = attribute(info, QGeoPositionInfo::Direction);
            // 0 stands for a position without a valid time.
            fix.timestampMs = info.timestamp().isValid() ? info.timestamp().toMSecsSinceEpoch() : 0;
            m_callbacks.fix(fix);
        });
        QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, source,
                         [this](QGeoPositionInfoSource::Error) {
                             // The kind of error is dropped: the callback says no more than that
                             // something failed.
                             if (m_callbacks.error)
                                 m_callbacks.error();
                         });
    }
    // The backend owns the source handed to its constructor, and nothing else may delete it.
    ~QtPositionBackend() override { delete m_source; }

    void startUpdates() override { m_source->startUpdates(); }
    void stopUpdates() override { m_source->stopUpdates(); }

private:
    QGeoPositionInfoSource* m_source;
    platform::PositionBackendCallbacks m_callbacks;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::PositionBackend* bobowo_open_position_backend(
    const platform::PositionBackendCallbacks& callbacks)
{
    // Made without a parent, since the backend's destructor deletes it.
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    // Qt returns null when the system offers no position source; the caller then gets null instead
    // of a backend.
    if (!source)
        return nullptr;
    return new QtPositionBackend(source, callbacks);
}
