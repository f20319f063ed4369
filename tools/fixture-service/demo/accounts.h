#pragma once
#include <QHash>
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

private:
    friend struct AccountsRoutes;
    mutable QMutex m_mutex;
    int m_illegal = 0;
    QHash<qint64, QString> m_tokens;
    QHash<qint64, QSet<int>> m_bindings;
    // Members whose web login just ended: their next profile carries the token once.
    QSet<qint64> m_webLoggedIn;
};

} // namespace fixture
