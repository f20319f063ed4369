#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"

// Asks the service whether a newer client exists ("mobile/mobileLogin") and
// offers the upgrade in an alert: a forced upgrade has only "更新", an
// optional one "取消" and "更新". "更新" opens the upgrade address when it is
// an http or https URL. Checked at launch and on every return to the
// foreground; a forced alert therefore comes back each time.
class AppUpdateCheck : public QObject, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    enum AlertType { AlertNone = 0, AlertForced = 1, AlertOptional = 2 };

    static AppUpdateCheck& sharedInstance();
    // Starts a check on the shared instance.
    static void check() { sharedInstance().checkNow(); }

    void checkNow();
    // Opens updateAddr when it is an http or https URL; false otherwise.
    bool openUpdateAddress();

    int alertType() const { return m_alertType; }
    QString updateAddr() const { return m_updateAddr; }
    platform::HttpOperation* updateAppRequest() const { return m_updateAppRequest.get(); }
    // The upgrade alert on screen from the last check, if any.
    platform::AlertView* alertView() const { return m_alert; }

    void alertViewClickedButtonAtIndex(platform::AlertView* alert, int index) override;

private:
    AppUpdateCheck();
    void handleReply(const QVariant& reply);

    int m_alertType = AlertNone;
    QString m_updateAddr;
    platform::HttpOperationPtr m_updateAppRequest;
    QPointer<platform::AlertView> m_alert;
};
