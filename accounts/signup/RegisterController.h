#pragma once
#include <QPointer>
#include <QVariantMap>

#include "accounts/login/LoginRegisterBaseVC.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

class ServiceReply;

// Sign-up with an e-mail address and a password. An accepted registration
// only creates the account: the pet profile page follows with the new id and
// nobody is logged in yet.
class RegisterController : public LoginRegisterBaseVC, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit RegisterController(QObject* parent = nullptr);
    ~RegisterController() override;

    platform::TextField* accountTextField() const { return m_accountTextField; }
    platform::TextField* passwordTextField() const { return m_passwordTextField; }
    platform::Label* promptLab() const { return m_promptLab; }
    platform::View* registerView() const { return m_registerView; }
    QVariantMap registerInfo() const { return m_registerInfo; }
    platform::HttpOperationPtr registerRequest() const { return m_registerRequest; }

    // The register button: checks the form, then sends "user/register".
    void confirm();
    void goBack();
    void touchesBegan();
    static bool isValidateEmail(const QString& text);
    void requestFinished(const ServiceReply& reply, qint64 code);

    bool textFieldShouldReturn(platform::TextField*) override { return true; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showRefusal(const QString& text);

    QPointer<platform::TextField> m_accountTextField;
    QPointer<platform::TextField> m_passwordTextField;
    QPointer<platform::Label> m_promptLab;
    QPointer<platform::View> m_registerView;
    platform::HttpOperationPtr m_registerRequest;
    QVariantMap m_registerInfo;
};
