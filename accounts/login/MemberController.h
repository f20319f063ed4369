/*
 * Declares a controller that is its own delegate for the text fields, the QQ client and the Sina
 * Weibo client, so every login route reports back to one object. Requests go through send(), which
 * names the method that takes the reply, and their handles are kept in one field per kind of
 * request. Results for an outside account without a pet profile lead to pushPetCreate(). The Sina
 * fields hold the account's data between the separate callbacks.
 */
#pragma once
#include <QPointer>
#include <QVariantMap>

#include "accounts/login/LoginRegisterBaseVC.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextInput.h"
#include "platform/vendors/QQClient.h"
#include "platform/vendors/SinaWeibo.h"

#include "accounts/login/RetrievePasswordView.h"
// A forward declaration is enough because replies are only passed by reference here; a source that
// reads one must include the full type.
class ServiceReply;

// The login screen: own account, QQ, Sina Weibo, Douban, and the roads to
// registration and to the forgotten-password panel. An account with a pet
// profile becomes the session's member ("NOTE_LOGIN_SUCCESS"); one without
// goes on to the pet profile page.
class MemberController : public LoginRegisterBaseVC,
                         public platform::TextFieldDelegate,
                         public platform::vendors::QQClientDelegate,
                         public platform::vendors::SinaWeiboDelegate {
    Q_OBJECT
public:
    explicit MemberController(QObject* parent = nullptr);
    ~MemberController() override;

    // Outlets of the layout.
    platform::TextField* accountText() const { return m_accountText; }
    // Like the other outlet getters, this hands out the raw pointer of a QPointer. It is null
    // before the widget is assigned and again after the widget is destroyed, so a caller has to
    // check it.
    platform::TextField* passwordText() const { return m_passwordText; }
    platform::Label* loginProptlab() const { return m_loginProptlab; }
    platform::View* alpBgView() const { return m_alpBgView; }
    platform::View* dashesLineUp() const { return m_dashesLineUp; }
    platform::View* dashesLineDown() const { return m_dashesLineDown; }
    platform::Button* passwordButton() const { return m_passwordButton; }
    platform::Button* buttonNamed(const QString& name) const;
    RetrievePasswordView* retPasswordView() const { return m_retPasswordView; }
    // Returned by value: changing the result does not change the controller's own map.
    QVariantMap userInfo() const { return m_userInfo; }
    platform::HttpOperationPtr loginRequest() const { return m_loginRequest; }

    // Button actions.
    void login();
    void QQLogin();
    void sinaWeibo();
    void doubanLogin();
    void registerMember();
    void forgotPasswordBtn();
    void goBack();
    void touchesBegan();

    // Has the signature send() expects of a handler, as do the three private handlers below.
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);

    // QQ.
    void qqDidLogin() override;
    void qqDidNotLogin(bool cancelled) override;
    void qqDidNotLoginForNetwork() override;
    void qqDidGetUserInfo(const platform::vendors::QQProfileResponse& response) override;
    // Sina Weibo.
    void sinaweiboDidLogIn() override;
    void sinaweiboDidLogOut() override;
    // Empty override: a cancelled Sina Weibo login changes no state in this controller.
    void sinaweiboLogInDidCancel() override {}
    void sinaweiboLogInDidFail(const platform::vendors::SinaWeiboError&) override {}
    void sinaweiboAccessTokenInvalidOrExpired(const platform::vendors::SinaWeiboError&) override;
    void getUserInfo();
    void sinaUserInfoReceived(const QJsonObject& result);
    void sinaUserInfoFailed();
    void sinaweiboToServer();
    void sinaweibUserInfo(const ServiceReply& reply);

    // Gives the same answer for any field without looking at which one asked.
    bool textFieldShouldReturn(platform::TextField*) override { return true; }

    // Seconds from now until the date, fraction dropped, as decimal text.
    static QString secondsUntil(const QDateTime& date);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // An accepted QQ or Sina Weibo confirmation.
    void outsideAccountResult(const ServiceReply& reply);
    // The arguments match the QVariant properties of PetCreateVC, so ids can be passed on as
    // numbers or text without conversion.
    void pushPetCreate(const QVariant& woId, const QVariant& tID, const QVariant& thToken);
    void pushBindController(const QString& url);
    void showRefusal(const QString& text);
    // The handler is a pointer to a member, so it must be a non-static method of this class with
    // exactly these parameters. The returned handle has the type of the request fields below and
    // can be stored there.
    platform::HttpOperationPtr send(const QString& path, const QVariantMap& params,
                                    void (MemberController::*handler)(platform::HttpOperation&, const ServiceReply&,
                                                                      qint64));
    void qqConfirmFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);
    void sinaConfirmFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);
    void qqWebLoginFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);

    // QPointers do not own the widgets; they turn null by themselves when a widget is deleted,
    // which avoids dangling outlets.
    QPointer<platform::TextField> m_accountText;
    QPointer<platform::TextField> m_passwordText;
    QPointer<platform::Label> m_loginProptlab;
    QPointer<platform::View> m_dashesLineUp;
    QPointer<platform::View> m_dashesLineDown;
    QPointer<platform::Label> m_zhanghaoLab;
    QPointer<platform::Label> m_passwordLab;
    QPointer<platform::Button> m_passwordButton;
    QPointer<platform::View> m_alpBgView;
    QPointer<RetrievePasswordView> m_retPasswordView;
    // Holding the client this way does not keep it alive, so it needs a null check before use.
    QPointer<platform::vendors::QQClient> m_qqClient;

    QVariantMap m_userInfo;
    QString m_sinaTid;
    QString m_sinaToken;
    // Text rather than a date, the form secondsUntil() returns: a date 90.7 seconds ahead gives
    // "90".
    QString m_sinaExpires;
    QString m_sinaHeadImg;
    QString m_sinaName;
    QJsonObject m_sinaProfile;
    QVariantMap m_sinaUserDic;

    // Separate handles let one request be cancelled or replaced without disturbing the others.
    platform::HttpOperationPtr m_loginRequest;
    platform::HttpOperationPtr m_doubanRequest;
    platform::HttpOperationPtr m_qqRequest;
    platform::HttpOperationPtr m_qqInfoToOurServerRequest;
    platform::HttpOperationPtr m_sinaWeibRequest;
};
