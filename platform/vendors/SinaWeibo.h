#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include "platform/vendors/OutsideHttp.h"
#include "platform/vendors/WebLogin.h"

namespace platform::vendors {

struct SinaWeiboError {
    int code = 0;             // the platform's error code, or -1 for transport
    QString message;
};

class SinaWeiboDelegate {
public:
    virtual ~SinaWeiboDelegate() = default;
    virtual void sinaweiboDidLogIn() {}
    virtual void sinaweiboDidLogOut() {}
    virtual void sinaweiboLogInDidCancel() {}
    virtual void sinaweiboLogInDidFail(const SinaWeiboError& error) {}
    virtual void sinaweiboAccessTokenInvalidOrExpired(const SinaWeiboError& error) {}
};

class SinaWeiboRequestDelegate {
public:
    virtual ~SinaWeiboRequestDelegate() = default;
    virtual void requestDidFinish(const QJsonObject& result) {}
    virtual void requestDidFail(const SinaWeiboError& error) {}
};

// Stand-in of the Sina Weibo client library: login through single sign-on or
// the web authorisation page, the session (user id, access token, expiry,
// refresh token), API requests such as "users/show.json", logout and the URL
// hand-back on the scheme "sinaweibosso." + application key.
class SinaWeibo : public QObject {
    Q_OBJECT
public:
    SinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri, QObject* parent = nullptr);
    ~SinaWeibo() override;

    // The one client of the application, created on first use (thread-safe)
    // with the key and redirect address of the settings file.
    static SinaWeibo* shareSinaWeibo();

    static bool isWeiboInstalled();
    static void setWeiboInstalled(bool installed);

    void setDelegate(SinaWeiboDelegate* delegate) { m_delegate = delegate; }
    SinaWeiboDelegate* delegate() const { return m_delegate; }

    // Drops the session and opens the authorisation page.
    void logIn();
    // Drops the session and tells the delegate.
    void logOut();
    // Drops the session quietly.
    void removeAuthData();
    bool isLoggedIn() const { return !m_userId.isEmpty() && !m_accessToken.isEmpty() && m_expirationDate.isValid(); }
    bool isAuthorizeExpired() const;
    bool isAuthValid() const { return isLoggedIn() && !isAuthorizeExpired(); }

    bool handleOpenURL(const QUrl& url);
    QString ssoCallbackScheme() const { return QStringLiteral("sinaweibosso.") + m_appKey; }
    // The application came back to the front: a login left without a
    // hand-back counts as cancelled.
    void applicationDidBecomeActive();

    // An API request, e.g. ("users/show.json", {"uid": ...}, "GET"). The
    // access token is added. Token errors also reach the client's delegate.
    void requestWithURL(const QString& path, const QVariantMap& params, const QString& method,
                        SinaWeiboRequestDelegate* delegate);

    QString appKey() const { return m_appKey; }
    QString userID() const { return m_userId; }
    QString accessToken() const { return m_accessToken; }
    QDateTime expirationDate() const { return m_expirationDate; }
    QString refreshToken() const { return m_refreshToken; }
    void setUserID(const QString& v) { m_userId = v; }
    void setAccessToken(const QString& v) { m_accessToken = v; }
    void setExpirationDate(const QDateTime& v) { m_expirationDate = v; }
    void setRefreshToken(const QString& v) { m_refreshToken = v; }

    void setAuthorizeUrl(const QUrl& url) { m_authorizeUrl = url; }
    void setApiBase(const QUrl& url) { m_apiBase = url; }
    QUrl authorizeUrl() const;
    QUrl apiBase() const;

private:
    QString m_appKey;
    QString m_appSecret;
    QString m_redirectUri;
    SinaWeiboDelegate* m_delegate = nullptr;
    QString m_userId;
    QString m_accessToken;
    QDateTime m_expirationDate;
    QString m_refreshToken;
    QUrl m_authorizeUrl;
    QUrl m_apiBase;
    WebLogin* m_login;
    OutsideHttp* m_http;
};

} // namespace platform::vendors
