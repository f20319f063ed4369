#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

namespace fixture {
class FixtureService;

// The accounts of the demo community: own-account login, password mail, the
// outside accounts' confirmations, the service's web login and binding pages
// with their result pages, the bound accounts and the member profile.
//
//   demo members: 10086 旺财 "wangcai@bobowo.cn" / "wangwang123" (with a pet profile)
//                 10090     "xiaobai@bobowo.cn" / "xiaobai123"  (without one)
//   web login: QQ logs in 10086, Douban 10090
void installAccountsDemo(FixtureService& service);

struct DecodedRequest;

// Switches and state of the accounts demo of one service, for tests.
//
// The service's one session table lives here. "user/login", "user/register",
// "user/fillProfile" and the outside logins issue each member its session
// token; every handler that acts for a member asks actingMember() or
// tokenIsMembers() which member a request's token (the business "token")
// belongs to, and nothing else. A member has at most one live token.
// "user/ifLogined" answers 0 for a member's own token and "tId", 120 once the
// profile changed after the token was issued, 121 "登录已过期" otherwise.
// Members without a session of their own (the tests' members) act with
// "tok-<id>" until the service turns that off (the running demo does).
class AccountsDemo {
public:
    // The accounts demo of a service (installs it when missing).
    static AccountsDemo& of(FixtureService& service);

    // --- Sessions -------------------------------------------------------------
    // The member whose live token the request carries; 0 for a missing,
    // unknown or expired token.
    qint64 actingMember(const DecodedRequest& r) const;
    // True only when the request's token is woId's own current token.
    bool tokenIsMembers(const DecodedRequest& r, qint64 woId) const;
    // A login of the member: its live token (a new one when it has none or it
    // expired), issued with the profile as it is now.
    QString issueToken(qint64 woId);
    // Registers a member with a known token (tests, members of the fixture
    // files); the member's earlier token stops working.
    void setMemberToken(qint64 woId, const QString& token);
    // The member's live token; empty when it has none or it expired.
    QString memberToken(qint64 woId) const;
    // The member's token stops working until the member logs in again.
    void expireToken(qint64 woId);
    // Whether members without a session act with "tok-<id>" (on by default).
    void setTestMemberTokens(bool on);
    // "user/ifLogined": 0, 120 or 121 for a member id, token and "tId".
    int loginCheck(qint64 woId, const QString& token, const QJsonValue& tId) const;

    // --- Profiles -------------------------------------------------------------
    // A member's profile as "pobo/info" and the logins give it, without token.
    QJsonObject profile(qint64 woId) const;
    // Lays the fields ("name", "sex", "cityname", "icon" ...) over the member's
    // profile; sessions issued before answer 120 from now on.
    void updateProfile(qint64 woId, const QJsonObject& fields);
    QJsonObject profileEdits(qint64 woId) const;

    // The next `count` loads of a login or binding page answer "redirect uri is illegal".
    void setIllegalRedirects(int count);
    int illegalRedirectsLeft() const;
    // Outside accounts bound to a member (thirdType: 0 Sina Weibo, 1 Douban, 2 QQ).
    QSet<int> bindings(qint64 woId) const;
    void setBindings(qint64 woId, const QSet<int>& thirdTypes);
    // The member a web login of a thirdType ("1" Douban, "2" QQ) ends with.
    qint64 webLoginMember(int thirdType) const;

    // Sign-up. An address (any case) names one account; the password is kept
    // only as a salted hash. Returns the new id, or 0 when the address is taken.
    qint64 registerAccount(const QString& mail, const QString& password);
    // The account of an address: a demo account's or a registered one's; 0 for none.
    qint64 accountIdForMail(const QString& mail) const;
    bool isRegistered(qint64 woId) const;
    // Completes an account without a profile, once.
    enum class ProfileFill { Done, AlreadyFilled, NoSuchAccount };
    ProfileFill completeProfile(qint64 woId, const QJsonObject& profile);
    // The profile a registered account was completed with; empty while none.
    QJsonObject registeredProfile(qint64 woId) const;

private:
    friend struct AccountsRoutes;
    friend void installAccountsDemo(FixtureService& service);
    struct Registered {
        qint64 id = 0;
        QByteArray salt;
        QByteArray hash; // SHA-256 of salt and password
        QJsonObject profile;
    };
    struct Session {
        QString token;
        quint64 issuedAt = 0; // the profile version the token was issued with
        bool expired = false;
    };
    // The profile a demo account was completed with; empty while none.
    QJsonObject demoProfile(qint64 woId) const;
    static QByteArray passwordHash(const QByteArray& salt, const QString& password);
    // The registered account an address and password log in, 0 for none; -1
    // when the address is registered and the password wrong.
    qint64 checkRegistered(const QString& mail, const QString& password) const;
    // The "tId" a member's sessions carry; nothing when the service does not
    // know the member's (the tests' members).
    std::optional<qint64> knownTId(qint64 woId) const;
    qint64 memberOfToken(const QString& token) const; // m_mutex held
    QHash<QString, Registered> m_registered; // lower-case address -> account
    QHash<qint64, QJsonObject> m_demoProfiles; // demo accounts completed since
    qint64 m_nextId = 20001;
    mutable QMutex m_mutex;
    int m_illegal = 0;
    bool m_testMemberTokens = true;
    QString m_fixtureRoot;
    QHash<qint64, Session> m_sessions;
    QHash<qint64, quint64> m_profileVersions;
    QHash<qint64, QJsonObject> m_profileEdits;
    QHash<qint64, QSet<int>> m_bindings;
    // Members whose web login just ended: their next profile carries the token once.
    QSet<qint64> m_webLoggedIn;
};

} // namespace fixture
