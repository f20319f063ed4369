#pragma once
#include "platform/interaction/Alerts.h"

// An alert that carries an id string for its delegate.
class BNAlertView : public platform::AlertView {
    Q_OBJECT
public:
    using platform::AlertView::AlertView;

    QString taID() const { return m_taID; }
    void setTaID(const QString& taID) { m_taID = taID; }

private:
    QString m_taID;
};
