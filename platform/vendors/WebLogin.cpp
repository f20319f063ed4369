/*
 * Runs one web login at a time, from opening the outside page to handing its result to a callback.
 * start() puts a fresh random state value into the page address and shows the page. The hand-back
 * then reaches handleUrl() from the page's own navigation or from a direct call. A matching URL,
 * or cancel(), ends in finish(), which calls the callback once. A filled m_done is what marks a
 * login as running.
 */
#include "platform/vendors/WebLogin.h"

#include "platform/vendors/OutsideConfig.h"

#include <QRandomGenerator>

namespace platform::vendors {

WebLogin::WebLogin(QString handBackScheme, QObject* parent) : QObject(parent), m_scheme(std::move(handBackScheme)) {}

// The query wins: a fragment value is added only when its key is not there yet, so
// "?state=a#state=b" reads as state "a".
QUrlQuery WebLogin::handBackValues(const QUrl& url)
{
    QUrlQuery values(url.query());
    const QUrlQuery fragment(url.fragment());
    for (const auto& [key, value] : fragment.queryItems(QUrl::FullyDecoded))
        if (!values.hasQueryItem(key))
            values.addQueryItem(key, value);
    return values;
}

bool WebLogin::start(QUrl page, std::function<void(const OutsideGrant&)> done)
{
    WebAuthorizationPresenter* presenter = webAuthorizationPresenter();
    if (!presenter || m_done || !page.isValid())
        return false;
    m_state = QString::number(QRandomGenerator::system()->generate64(), 36);
    QUrlQuery query(page.query());
    // A state already in the address goes first, so that the page carries one value, the one
    // handleUrl() compares.
    query.removeAllQueryItems(QStringLiteral("state"));
    query.addQueryItem(QStringLiteral("state"), m_state);
    page.setQuery(query);
    m_done = std::move(done);
    presenter->present(page,
        [this](const QUrl& url) {
            if (url.scheme() == m_scheme) {
                handleUrl(url);
                return true;
            }
            // Pages may move between web pages; any other scheme is refused.
            return !isWebScheme(url);
        },
        [this] { cancel(); });
    return true;
}

bool WebLogin::handleUrl(const QUrl& url)
{
    // Exact scheme only: "tencent1005" must not pass for "tencent100".
    if (url.scheme() != m_scheme || !m_done)
        return false;
    const QUrlQuery v = handBackValues(url);
    if (v.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state)
        return false;
    if (WebAuthorizationPresenter* presenter = webAuthorizationPresenter())
        presenter->dismiss();
    OutsideGrant grant;
    const QString error = v.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    // A refusal is read before the token; "access_denied" sets both cancelled and error.
    if (!error.isEmpty()) {
        grant.cancelled = error == QLatin1String("access_denied");
        grant.error = error;
        finish(grant);
        return true;
    }
    grant.accessToken = v.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    grant.userId = v.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded);
    if (grant.userId.isEmpty())
        grant.userId = v.queryItemValue(QStringLiteral("openid"), QUrl::FullyDecoded);
    grant.refreshToken = v.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
    bool ok = false;
    const qint64 seconds = v.queryItemValue(QStringLiteral("expires_in")).toLongLong(&ok);
    // A missing or unreadable lifetime counts as 0 seconds, so the grant expires at once.
    grant.expirationDate = QDateTime::currentDateTimeUtc().addSecs(ok ? seconds : 0);
    grant.granted = !grant.accessToken.isEmpty() && !grant.userId.isEmpty();
    if (!grant.granted)
        grant.error = QStringLiteral("incomplete hand-back");
    finish(grant);
    return true;
}

void WebLogin::cancel()
{
    if (!m_done)
        return;
    OutsideGrant grant;
    grant.cancelled = true;
    finish(grant);
}

void WebLogin::finish(const OutsideGrant& grant)
{
    // The callback is moved out and the state cleared before the call, so the callback may itself
    // start the next login.
    auto done = std::move(m_done);
    m_done = nullptr;
    m_state.clear();
    if (done)
        done(grant);
}

} // namespace platform::vendors
