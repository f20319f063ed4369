/*
 * Logs a member in through an authorisation page and then fetches the profile with the token
 * obtained. authorize hands the page address to m_login, whose grant fills in token, open id and
 * expiry; getUserInfo needs the first two. Outcomes reach the delegate, which may be null, and
 * handleOpenURL feeds a returning URL to the same login.
 */
#include "platform/vendors/QQClient.h"

#include "platform/foundation/Settings.h"
#include "platform/vendors/OutsideConfig.h"

#include <QMutex>

#include <QUrlQuery>
#include <atomic>

namespace platform::vendors {

namespace {
std::atomic<bool> g_qqInstalled{false};
}

QQClient::QQClient(const QString& appId, QQClientDelegate* delegate, QObject* parent)
    : QObject(parent), m_appId(appId), m_delegate(delegate),
      m_login(new WebLogin(QStringLiteral("tencent") + appId, this)), m_http(new OutsideHttp(this))
{
}

QQClient::~QQClient() = default;

QQClient* QQClient::sharedClient()
{
    static QMutex mutex;
    static QQClient* shared = nullptr;
    // The lock makes first callers on two threads share one client; as a QObject it belongs to the
    // thread that created it.
    QMutexLocker lock(&mutex);
    if (!shared)
        shared = new QQClient(platform::Settings::instance().outside(QStringLiteral("qqAppId")), nullptr);
    return shared;
}

bool QQClient::isQQInstalled() { return g_qqInstalled; }
void QQClient::setQQInstalled(bool installed) { g_qqInstalled = installed; }

QStringList QQClient::loginPermissions() { return {QStringLiteral("get_user_info")}; }

QUrl QQClient::authorizeUrl() const
{
    return m_authorizeUrl.isValid() ? m_authorizeUrl : outsideUrl(QStringLiteral("/outside/qq/authorize"));
}

QUrl QQClient::apiBase() const
{
    return m_apiBase.isValid() ? m_apiBase : outsideUrl(QStringLiteral("/outside/qq"));
}

bool QQClient::authorize(const QStringList& permissions)
{
    QUrl page = authorizeUrl();
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), m_appId);
    q.addQueryItem(QStringLiteral("redirect_uri"), callbackScheme() + QStringLiteral("://auth"));
    q.addQueryItem(QStringLiteral("scope"), permissions.join(QLatin1Char(',')));
    page.setQuery(q);
    return m_login->start(page, [this](const OutsideGrant& grant) {
        // A refused login leaves an earlier session in place, since authorize clears nothing
        // beforehand.
        if (!grant.granted) {
            if (m_delegate)
                m_delegate->qqDidNotLogin(grant.cancelled);
            return;
        }
        m_accessToken = grant.accessToken;
        m_openId = grant.userId;
        m_expirationDate = grant.expirationDate;
        if (m_delegate)
            m_delegate->qqDidLogin();
    });
}

bool QQClient::getUserInfo()
{
    if (m_accessToken.isEmpty() || m_openId.isEmpty())
        return false;
    QUrl url(apiBase().toString() + QStringLiteral("/user/get_user_info"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("access_token"), m_accessToken);
    q.addQueryItem(QStringLiteral("oauth_consumer_key"), m_appId);
    q.addQueryItem(QStringLiteral("openid"), m_openId);
    url.setQuery(q);
    // Turns null when the client is destroyed, so a late reply is dropped.
    QPointer<QQClient> self(this);
    m_http->get(url, [self](const OutsideReply& reply) {
        if (!self || !self->m_delegate)
            return;
        QQProfileResponse response;
        if (reply.transportError) {
            response.message = reply.errorText;
            self->m_delegate->qqDidGetUserInfo(response);
            return;
        }
        const QJsonObject json = reply.json();
        // A missing or non-numeric "ret" counts as -1, so a body that is no JSON object is not
        // taken for success. With "ret" 0 the whole object becomes the profile.
        response.retCode = json.contains(QStringLiteral("ret")) ? json.value(QStringLiteral("ret")).toInt(-1) : -1;
        response.message = json.value(QStringLiteral("msg")).toString();
        if (response.retCode == 0)
            response.profile = json;
        self->m_delegate->qqDidGetUserInfo(response);
    });
    return true;
}

// Forgets the session locally; no request is sent and the delegate is not told.
void QQClient::logout()
{
    m_accessToken.clear();
    m_openId.clear();
    m_expirationDate = QDateTime();
}

bool QQClient::handleOpenURL(const QUrl& url)
{
    return canHandleOpenURL(url) && m_login->handleUrl(url);
}

} // namespace platform::vendors
