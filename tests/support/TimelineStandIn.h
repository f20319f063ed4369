#pragma once
// The time machines as a folder below them sees one: a screen registered by
// class name that keeps the member it was opened with. A test program that
// includes this lists it among its sources, so that it is moc'ed.
#include <QString>
#include <QVariant>

#include "core/shell/BaseScreens.h"
#include "core/shell/ScreenRegistry.h"

namespace testing_support {

class TimelineStandIn : public MainBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant taId MEMBER m_taId)
public:
    explicit TimelineStandIn(const QString& name) : m_name(name) {}
    QString name() const { return m_name; }
    QVariant m_taId;

private:
    QString m_name;
};

// "MyTimeMachineVC" and "HisTimeMachineVC" as stand-ins.
inline void registerTimelineStandIns()
{
    for (const char* name : {"MyTimeMachineVC", "HisTimeMachineVC"})
        ScreenRegistry::registerScreen(QString::fromLatin1(name),
                                       [name] { return new TimelineStandIn(QString::fromLatin1(name)); });
}

} // namespace testing_support
