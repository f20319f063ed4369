#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

namespace platform::vendors {

// What an outside account's authorisation hands back.
struct OutsideGrant {
    bool granted = false;
    bool cancelled = false;   // the member said no or closed the page
    QString error;            // a refusal other than the member's
    QString userId;           // QQ open id / Sina Weibo uid
    QString accessToken;
    QString refreshToken;
    QDateTime expirationDate;
};

// One web authorisation: shows the outside page through the application's
// presenter and waits for the hand-back URL with the exact registered scheme.
// The state value sent with the page must come back unchanged, so a URL that
// another page forged is not taken for this login.
class WebLogin : public QObject {
    Q_OBJECT
public:
    WebLogin(QString handBackScheme, QObject* parent = nullptr);

    // Starts a login at the page address (state is added). False when no
    // presenter is plugged in or a login is already showing.
    bool start(QUrl page, std::function<void(const OutsideGrant&)> done);
    bool isRunning() const { return bool(m_done); }
    // Handles a URL handed back through the application's open-URL path (or
    // a navigation of the page). False for a URL that is not ours.
    bool handleUrl(const QUrl& url);
    // The member came back without a hand-back: the login is cancelled.
    void cancel();
    const QString& scheme() const { return m_scheme; }

    // Reads a hand-back URL's values (query or fragment).
    static QUrlQuery handBackValues(const QUrl& url);

private:
    QString m_scheme;
    QString m_state;
    std::function<void(const OutsideGrant&)> m_done;
    void finish(const OutsideGrant& grant);
};

} // namespace platform::vendors
