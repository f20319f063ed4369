#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QString>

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

// Switches and state of the accounts demo of one service, for tests.
class AccountsDemo {
public:
    // The accounts demo of a service (installs it when missing).
    static AccountsDemo& of(FixtureService& service);

    // The next `count` loads of a login or binding page answer "redirect uri is illegal".
    void setIllegalRedirects(int count);
    int illegalRedirectsLeft() const;
    // The session token the service takes for a member.
    void setMemberToken(qint64 woId, const QString& token);
    QString memberToken(qint64 woId) const;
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
    struct Registered {
        qint64 id = 0;
        QByteArray salt;
        QByteArray hash; // SHA-256 of salt and password
        QJsonObject profile;
    };
    static QByteArray passwordHash(const QByteArray& salt, const QString& password);
    // The registered account an address and password log in, 0 for none; -1
    // when the address is registered and the password wrong.
    qint64 checkRegistered(const QString& mail, const QString& password) const;
    QHash<QString, Registered> m_registered; // lower-case address -> account
    QSet<qint64> m_demoProfiled;              // demo accounts completed since
    qint64 m_nextId = 20001;
    mutable QMutex m_mutex;
    int m_illegal = 0;
    QHash<qint64, QString> m_tokens;
    QHash<qint64, QSet<int>> m_bindings;
    // Members whose web login just ended: their next profile carries the token once.
    QSet<qint64> m_webLoggedIn;
};

} // namespace fixture
