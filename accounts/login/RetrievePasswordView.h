#pragma once
#include <QPointer>

#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

class ServiceReply;

// The login screen's forgotten-password panel: the member types the account's
// e-mail address and the service mails a way to change the password.
class RetrievePasswordView : public platform::View, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    explicit RetrievePasswordView(const QRectF& frame, QWidget* parent = nullptr);
    ~RetrievePasswordView() override;

    platform::TextField* emailText() const { return m_emailText; }
    platform::Label* infolab() const { return m_infolab; }
    platform::View* passwordView() const { return m_passwordView; }
    platform::Button* cancelbut() const { return m_cancelbut; }
    platform::Button* okbut() const { return m_okbut; }
    platform::HttpOperationPtr getPasswordRequest() const { return m_getPasswordRequest; }

    void cancelBut();
    void okBut();
    // The whole text is one e-mail address (the registration page uses the
    // same test).
    static bool isValidateEmail(const QString& text);
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);
    void stopPopup();

private:
    QPointer<platform::View> m_passwordView;
    QPointer<platform::Label> m_titlelab;
    QPointer<platform::Label> m_infolab;
    QPointer<platform::TextField> m_emailText;
    QPointer<platform::Button> m_cancelbut;
    QPointer<platform::Button> m_okbut;
    platform::HttpOperationPtr m_getPasswordRequest;
};
