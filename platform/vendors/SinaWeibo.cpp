/*
 * Logs a member in through an authorisation page, keeps the resulting session and sends API
 * requests with its access token. logIn drops the old session and starts m_login, whose grant
 * fills the new one; handleOpenURL passes a returning URL to that same login. Session changes go
 * to the client's delegate, while each request reports to the delegate given with it. Rejected
 * tokens are reported to both, but the session is not cleared here.
 */
#include "platform/vendors/SinaWeibo.h"

#include "platform/foundation/Settings.h"
#include "platform/vendors/OutsideConfig.h"

#include <QMutex>
#include <QUrlQuery>
#include <atomic>

namespace platform::vendors {

namespace {
std::atomic<bool> g_weiboInstalled{false};

// Codes with which the platform says that the token is no longer good.
bool isTokenError(int code) { return code == 21314 || code == 21315 || code == 21316 || code == 21317 || code == 21327 || code == 21332; }
} // namespace

SinaWeibo::SinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri, QObject* parent)
    : QObject(parent), m_appKey(appKey), m_appSecret(appSecret), m_redirectUri(redirectUri),
      m_login(new WebLogin(QStringLiteral("sinaweibosso.") + appKey, this)), m_http(new OutsideHttp(this))
{
}

SinaWeibo::~SinaWeibo() = default;

SinaWeibo* SinaWeibo::shareSinaWeibo()
{
    static QMutex mutex;
    static SinaWeibo* shared = nullptr;
    QMutexLocker lock(&mutex);
    if (!shared) {
        const auto& s = platform::Settings::instance();
        shared = new SinaWeibo(s.outside(QStringLiteral("weiboAppKey")), s.outside(QStringLiteral("weiboAppSecret")),
                               s.outside(QStringLiteral("weiboRedirectUri")));
    }
    return shared;
}

bool SinaWeibo::isWeiboInstalled() { return g_weiboInstalled; }
void SinaWeibo::setWeiboInstalled(bool installed) { g_weiboInstalled = installed; }

bool SinaWeibo::isAuthorizeExpired() const
{
    // A session without an expiry date counts as expired, as does one that ends at this very
    // moment. The comparison is between instants, so the stored date may be in another time zone.
    return !m_expirationDate.isValid() || m_expirationDate <= QDateTime::currentDateTimeUtc();
}

QUrl SinaWeibo::authorizeUrl() const
{
    return m_authorizeUrl.isValid() ? m_authorizeUrl : outsideUrl(QStringLiteral("/outside/weibo/oauth2/authorize"));
}

QUrl SinaWeibo::apiBase() const
{
    return m_apiBase.isValid() ? m_apiBase : outsideUrl(QStringLiteral("/outside/weibo/2"));
}

void SinaWeibo::logIn()
{
    // Dropped before the page opens, so a cancelled or failed login leaves the member logged out.
    removeAuthData();
    QUrl page = authorizeUrl();
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), m_appKey);
    q.addQueryItem(QStringLiteral("redirect_uri"), m_redirectUri);
    q.addQueryItem(QStringLiteral("hand_back"), ssoCallbackScheme() + QStringLiteral("://auth"));
    page.setQuery(q);
    QPointer<SinaWeibo> self(this);
    const bool shown = m_login->start(page, [self](const OutsideGrant& grant) {
        if (!self)
            return;
        if (!grant.granted) {
            if (!self->m_delegate)
                return;
            if (grant.cancelled)
                self->m_delegate->sinaweiboLogInDidCancel();
            else
                self->m_delegate->sinaweiboLogInDidFail({0, grant.error});
            return;
        }
        // The session is complete before the delegate hears of it, so it can send requests from
        // the callback.
        self->m_userId = grant.userId;
        self->m_accessToken = grant.accessToken;
        self->m_expirationDate = grant.expirationDate;
        self->m_refreshToken = grant.refreshToken;
        if (self->m_delegate)
            self->m_delegate->sinaweiboDidLogIn();
    });
    // logIn returns nothing, so a page that could not be started is reported as a failure with
    // code 0.
    if (!shown && m_delegate)
        m_delegate->sinaweiboLogInDidFail({0, QStringLiteral("the authorisation page cannot be shown")});
}

void SinaWeibo::removeAuthData()
{
    m_userId.clear();
    m_accessToken.clear();
    m_expirationDate = QDateTime();
    m_refreshToken.clear();
}

void SinaWeibo::logOut()
{
    // Cleared first, so the delegate already finds isLoggedIn() false.
    removeAuthData();
    if (m_delegate)
        m_delegate->sinaweiboDidLogOut();
}

bool SinaWeibo::handleOpenURL(const QUrl& url)
{
    return url.scheme() == ssoCallbackScheme() && m_login->handleUrl(url);
}

// Does nothing while a presenter is set, so switching windows during a web login does not cancel
// it.
void SinaWeibo::applicationDidBecomeActive()
{
    // With the web page the login ends through its own page; only a single
    // sign-on that left for the other application is cancelled here.
    if (m_login->isRunning() && isWeiboInstalled() && !webAuthorizationPresenter())
        m_login->cancel();
}

void SinaWeibo::requestWithURL(const QString& path, const QVariantMap& params, const QString& method,
                               SinaWeiboRequestDelegate* delegate)
{
    // The slash is added here, so path comes without a leading one, as in "users/show.json".
    QUrl url(apiBase().toString() + QLatin1Char('/') + path);
    QUrlQuery q;
    for (auto it = params.begin(); it != params.end(); ++it)
        q.addQueryItem(it.key(), it.value().toString());
    // There is no login check: without a session the token is sent empty and the answer decides.
    q.addQueryItem(QStringLiteral("access_token"), m_accessToken);
    QPointer<SinaWeibo> self(this);
    // The request delegate is held as a plain pointer and must outlive the reply; the client
    // itself is guarded by self.
    auto done = [self, delegate](const OutsideReply& reply) {
        if (!self)
            return;
        if (reply.transportError) {
            if (delegate)
                delegate->requestDidFail({-1, reply.errorText});
            return;
        }
        const QJsonObject json = reply.json();
        // Success takes a 2xx status and a non-empty object without "error_code". A 200 with an
        // empty object or an array therefore fails with code 200 and "bad reply".
        if (reply.ok() && !json.isEmpty() && !json.contains(QStringLiteral("error_code"))) {
            if (delegate)
                delegate->requestDidFinish(json);
            return;
        }
        // The platform's code wins over the HTTP status: a 400 carrying error_code 21327 gives
        // 21327, a 500 with a non-JSON body gives 500.
        SinaWeiboError error{json.value(QStringLiteral("error_code")).toInt(reply.httpStatus),
                             json.value(QStringLiteral("error")).toString(QStringLiteral("bad reply"))};
        if (delegate)
            delegate->requestDidFail(error);
        // Comes after the request's own delegate has been told. Transport failures returned
        // earlier, so a lost connection does not count as a bad token.
        if (isTokenError(error.code) && self->m_delegate)
            self->m_delegate->sinaweiboAccessTokenInvalidOrExpired(error);
    };
    // POST in any letter case sends the parameters as a form body; every other method goes out as
    // a GET with them in the query.
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
        m_http->postForm(url, q, done);
    } else {
        url.setQuery(q);
        m_http->get(url, done);
    }
}

} // namespace platform::vendors
