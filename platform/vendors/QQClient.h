#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include "platform/vendors/OutsideHttp.h"
#include "platform/vendors/WebLogin.h"

namespace platform::vendors {

// A profile answer of the QQ open platform.
struct QQProfileResponse {
    int retCode = -1;         // 0 when the profile came
    QString message;
    QJsonObject profile;      // "nickname", "figureurl_qq_2", ...
};

class QQClientDelegate {
public:
    virtual ~QQClientDelegate() = default;
    virtual void qqDidLogin() {}
    // The member cancelled, or the platform refused.
    virtual void qqDidNotLogin(bool cancelled) {}
    virtual void qqDidNotLoginForNetwork() {}
    virtual void qqDidGetUserInfo(const QQProfileResponse& response) {}
};

// Stand-in of the QQ open-platform client library: login with permissions
// through the authorisation page, the member's profile and the URL hand-back
// on the scheme "tencent" + application id.
class QQClient : public QObject {
    Q_OBJECT
public:
    QQClient(const QString& appId, QQClientDelegate* delegate, QObject* parent = nullptr);
    ~QQClient() override;

    // The one client of the application, which the "tencent" hand-back
    // addresses reach; created on first use with the settings' application id.
    static QQClient* sharedClient();

    // The desktop has no QQ application; a deployment may say otherwise.
    static bool isQQInstalled();
    static void setQQInstalled(bool installed);
    // Whether the installed QQ can sign in for other applications.
    static bool canSingleSignOn() { return isQQInstalled(); }

    // The permissions the login needs: the member's profile, nothing more.
    static QStringList loginPermissions();

    // Opens the authorisation page asking for the permissions. False when it
    // cannot be shown (no presenter, a login running).
    bool authorize(const QStringList& permissions);
    // Asks for the logged-in member's profile; false without an access token.
    bool getUserInfo();
    void logout();

    // The hand-back: true when the URL has exactly our scheme and belonged to
    // the login in progress.
    bool handleOpenURL(const QUrl& url);
    bool canHandleOpenURL(const QUrl& url) const { return url.scheme() == callbackScheme(); }
    QString callbackScheme() const { return QStringLiteral("tencent") + m_appId; }

    QString appId() const { return m_appId; }
    QString accessToken() const { return m_accessToken; }
    QString openId() const { return m_openId; }
    QDateTime expirationDate() const { return m_expirationDate; }
    void setDelegate(QQClientDelegate* delegate) { m_delegate = delegate; }
    QQClientDelegate* delegate() const { return m_delegate; }

    // Endpoints; default under outsideBaseUrl().
    void setAuthorizeUrl(const QUrl& url) { m_authorizeUrl = url; }
    void setApiBase(const QUrl& url) { m_apiBase = url; }
    QUrl authorizeUrl() const;
    QUrl apiBase() const;

private:
    QString m_appId;
    QQClientDelegate* m_delegate;
    QString m_accessToken;
    QString m_openId;
    QDateTime m_expirationDate;
    QUrl m_authorizeUrl;
    QUrl m_apiBase;
    WebLogin* m_login;
    OutsideHttp* m_http;
};

} // namespace platform::vendors
