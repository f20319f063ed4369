/*
 * Plays the member side of the service: password and web login, session checks, profile reads,
 * account bindings and sign-up. installAccountsDemo builds one AccountsDemo per Community, seeds
 * its sessions, then registers handlers that go through AccountsRoutes. A route reads the decoded
 * request, checks whose token came with it, and asks the shared state for the answer. That state
 * holds sessions, bindings, profile edits and signed-up accounts in memory under m_mutex, so
 * helpers that take the lock must not be called while it is held. Profile JSON is put together
 * afresh on each read from fixture files, account data and edits.
 */
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace fixture {

namespace {

// A built-in account. The hasProfile flag is the starting state: an account with false can be
// filled once through completeProfile, and profile() then reports it as 1.
struct DemoAccount {
    qint64 id;
    const char* mail;
    const char* password;
    const char* name;
    int tId;
    bool hasProfile;
    const char* token;
};

// The order matters: confirm() signs in the first entry. The ids 10086 and 10090 are repeated in
// webLoginMember, and 10086 again in the seeded binding, so change them together. The mails must
// stay lower-case, because registerAccount and accountIdForMail compare them with a lower-cased
// key.
const DemoAccount kAccounts[] = {
    {10086, "wangcai@bobowo.cn", "wangwang123", "旺财", 3, true, "demo-7f3a9c2e41b8"},
    {10090, "xiaobai@bobowo.cn", "xiaobai123", "", 12, false, "demo-2b6e0d9a57c1"},
};

// The pointer leads into the constant table, so it stays valid for the whole run and needs no
// lock. Null means the id is not a built-in account, which callers use to choose between account
// kinds.
const DemoAccount* accountById(qint64 id)
{
    for (const DemoAccount& a : kAccounts)
        if (a.id == id)
            return &a;
    return nullptr;
}

Reply html(const QString& body)
{
    return Reply::raw(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>%1</body></html>")
                          .arg(body)
                          .toUtf8(),
                      "text/html; charset=utf-8");
}

Reply redirect(const QString& target)
{
    // The target goes out as given, and page() passes paths without a host, so the browser stays
    // on the address it came from.
    Reply r = Reply::raw(QByteArray(), "text/html; charset=utf-8");
    r.status = 302;
    r.extraHeaders.append({"Location", target.toUtf8()});
    return r;
}

} // namespace

// The route handlers. The struct is two plain pointers and is copied into each handler lambda, so
// the service and the state must both outlive the handlers. The methods are const because a
// lambda's captured copy is const; they still change the state through the pointer.
struct AccountsRoutes {
    FixtureService* service;
    AccountsDemo* state;

    // The community: the demo accounts and the members with a profile file.
    bool isMember(qint64 id) const
    {
        // The id test comes first so that zero and negative ids never reach the disk. The file
        // check runs last, being the costliest of the three.
        return id > 0
            && (accountById(id) || state->isRegistered(id)
                || QFile::exists(service->fixtureRoot() + QStringLiteral("/service/pobo/info.%1.json").arg(id)));
    }

    QJsonObject member(qint64 id) const { return state->profile(id); }

    // Gives 0 when the token is absent, expired or unknown, so a result of 0 must be read as
    // nobody.
    qint64 requester(const DecodedRequest& r) const { return state->actingMember(r); }

    // The acting member ("woId") must be the one whose token came.
    bool actsForSelf(const DecodedRequest& r) const
    {
        return state->tokenIsMembers(r, truncatedIdOf(r.business.value(QStringLiteral("woId"))));
    }

    // "user/ifLogined": the stored login of a member, checked against the table.
    Reply ifLogined(const DecodedRequest& r) const
    {
        // Codes 0 and 120 go out without a text; 121 alone carries one. loginCheck decides among
        // the three.
        const int code = state->loginCheck(truncatedIdOf(r.business.value(QStringLiteral("woId"))),
                                           r.business.value(QStringLiteral("token")).toString(),
                                           r.business.value(QStringLiteral("tId")));
        return code == 121 ? Reply::code(code, QStringLiteral("登录已过期")) : Reply::code(code);
    }

    Reply login(const DecodedRequest& r) const
    {
        const QString name = r.business.value(QStringLiteral("woName")).toString();
        const QString password = r.business.value(QStringLiteral("password")).toString();
        // A built-in account may log in with its whole mail or with the part before the "@". Once
        // a name matches, the password settles the answer at once, and the signed-up accounts are
        // not tried.
        for (const DemoAccount& a : kAccounts) {
            const QString mail = QString::fromUtf8(a.mail);
            if (name != mail && name != mail.section(QLatin1Char('@'), 0, 0))
                continue;
            if (password != QString::fromUtf8(a.password))
                return Reply::code(101, QStringLiteral("密码错误，请重新输入"));
            QJsonObject user = member(a.id);
            // profile() strips tokens, so the session has to be added here. issueToken also marks
            // the member's current profile version as seen, which turns a later 120 from
            // "user/ifLogined" back into 0.
            user.insert(QStringLiteral("token"), state->issueToken(a.id));
            return Reply::code(0, QString(), {{QStringLiteral("user"), user}});
        }
        // Three outcomes share one number: above 0 is the member's id, -1 is a known mail with a
        // wrong password, and 0 is an unknown mail. Both failures get their own code.
        const qint64 id = state->checkRegistered(name, password);
        if (id < 0)
            return Reply::code(101, QStringLiteral("密码错误，请重新输入"));
        if (id > 0) {
            QJsonObject user = member(id);
            user.insert(QStringLiteral("token"), state->issueToken(id));
            return Reply::code(0, QString(), {{QStringLiteral("user"), user}});
        }
        return Reply::code(127, QStringLiteral("该账号不存在"));
    }

    Reply findPassword(const DecodedRequest& r) const
    {
        const QString mail = r.business.value(QStringLiteral("mail")).toString();
        for (const DemoAccount& a : kAccounts)
            if (mail == QString::fromUtf8(a.mail))
                return Reply::code(0);
        return Reply::code(1, QStringLiteral("该邮箱未注册"));
    }

    Reply thirdPartyLogin(const DecodedRequest& r) const
    {
        // Going through QVariant lets the type arrive as the number 1 or as the text "1";
        // toString() on the JSON value would give an empty string for a number.
        const QString type = r.business.value(QStringLiteral("thirdType")).toVariant().toString();
        if (type != QLatin1String("1") && type != QLatin1String("2"))
            return Reply::code(1, QStringLiteral("不支持的登录方式"));
        return Reply::code(0, QString(),
                           {{QStringLiteral("loginUrl"), service->baseUrl() + QStringLiteral("/web/thirdlogin?thirdType=") + type}});
    }

    // The outside account's token must be one the stand-in issued for that user.
    Reply confirm(const DecodedRequest& r, bool qq) const
    {
        const QString token = r.business.value(QStringLiteral("token")).toString();
        const QString uid = r.business.value(QStringLiteral("thirdUId")).toString();
        const OutsideServices& outside = OutsideServices::of(*service);
        const QString owner = qq ? outside.qqOpenIdForToken(token) : outside.weiboUidForToken(token);
        // An unknown token has no owner. Without the isEmpty test, such a token sent with an empty
        // thirdUId would compare equal and pass.
        if (owner.isEmpty() || owner != uid)
            return Reply::code(1, QStringLiteral("第三方账号验证失败"));
        // Whichever outside account was confirmed, the session belongs to the first built-in
        // account. The token is sent twice, inside "info" and beside it, with the same value.
        const DemoAccount& a = kAccounts[0];
        const QString session = state->issueToken(a.id);
        QJsonObject info = member(a.id);
        info.insert(QStringLiteral("token"), session);
        return Reply::code(0, QString(),
                           {{QStringLiteral("res"), 0}, {QStringLiteral("hasProfile"), 1}, {QStringLiteral("info"), info},
                            {QStringLiteral("tId"), a.tId}, {QStringLiteral("woId"), a.id},
                            {QStringLiteral("token"), session}});
    }

    Reply info(const DecodedRequest& r) const
    {
        const qint64 id = truncatedIdOf(r.business.value(QStringLiteral("woId")));
        if (!isMember(id))
            return Reply::code(1, QStringLiteral("用户不存在"));
        QJsonObject info = member(id);
        bool webLogin = false;
        {
            // The lock covers just the removal, since issueToken and memberToken below take the
            // same mutex themselves. remove() tests and clears in one step, so two requests cannot
            // both use up one web login.
            QMutexLocker lock(&state->m_mutex);
            // Once after that member's web login, the page fetches its session.
            webLogin = state->m_webLoggedIn.remove(id);
        }
        // A fresh web login earns a token even though the request cannot carry one yet. Otherwise
        // the token is shown to its own member alone; reading another member's profile leaves the
        // field out.
        const QString token = webLogin ? state->issueToken(id) : requester(r) == id ? state->memberToken(id) : QString();
        if (!token.isEmpty())
            info.insert(QStringLiteral("token"), token);
        return Reply::code(0, QString(), {{QStringLiteral("info"), info}});
    }

    Reply shareList(const DecodedRequest& r) const
    {
        if (!actsForSelf(r))
            return Reply::code(103, QStringLiteral("登录已过期，请重新登录"));
        QJsonArray accounts;
        // Walking the types in a fixed order keeps the reply stable, because a QSet has no order
        // of its own. With the seeded binding {2}, member 10086 gets one entry, with token
        // "bound-2-10086" and user id "uid-2-10086".
        for (int type : {0, 1, 2})
            if (state->bindings(requester(r)).contains(type))
                accounts.append(QJsonObject{{QStringLiteral("thirdType"), type},
                                            {QStringLiteral("token"), QStringLiteral("bound-%1-%2").arg(type).arg(requester(r))},
                                            {QStringLiteral("thirdUId"), QStringLiteral("uid-%1-%2").arg(type).arg(requester(r))}});
        return Reply::code(0, QString(), {{QStringLiteral("thirdAccounts"), accounts}});
    }

    Reply thirdPartyBind(const DecodedRequest& r) const
    {
        if (!actsForSelf(r))
            return Reply::code(103, QStringLiteral("登录已过期，请重新登录"));
        // Nothing is bound here. The reply names a web page, and the binding is stored when page()
        // serves that address.
        const qint64 type = truncatedIdOf(r.business.value(QStringLiteral("thirdType")));
        if (type < 0 || type > 2)
            return Reply::code(1, QStringLiteral("不支持的账号类型"));
        return Reply::code(0, QString(),
                           {{QStringLiteral("bindUrl"), service->baseUrl()
                                 + QStringLiteral("/web/bind?thirdType=%1&woId=%2").arg(type).arg(requester(r))}});
    }

    Reply relieveBind(const DecodedRequest& r) const
    {
        if (!actsForSelf(r))
            return Reply::code(103, QStringLiteral("登录已过期，请重新登录"));
        const qint64 id = requester(r);
        const int type = int(truncatedIdOf(r.business.value(QStringLiteral("thirdType"))));
        // This is a copy of the stored set, so the removal has no effect until setBindings writes
        // it back. Removing a type that was not bound gives false and ends in code 1 with the
        // state untouched.
        QSet<int> bound = state->bindings(id);
        if (!bound.remove(type))
            return Reply::code(1, QStringLiteral("解绑失败"));
        state->setBindings(id, bound);
        return Reply::code(0);
    }

    // The service's own web pages.
    Reply page(const HttpRequest& r) const
    {
        const QString path = r.path;
        const bool isLogin = path == QLatin1String("/web/thirdlogin");
        const bool isBind = path == QLatin1String("/web/bind");
        if (isLogin || isBind) {
            {
                // setIllegalRedirects(2) makes the next two login or bind pages answer with this
                // error text, and the third works again. The counter is shared by both page kinds.
                // The inner block frees the lock before bindings() and setBindings() need it.
                QMutexLocker lock(&state->m_mutex);
                if (state->m_illegal > 0) {
                    --state->m_illegal;
                    return html(QStringLiteral("<p>redirect uri is illegal</p>"));
                }
            }
            const int type = r.queryValue(QStringLiteral("thirdType")).toInt();
            if (isLogin) {
                // Type 1 leads to 10090 and type 2 to 10086. Other types give 0, which is no
                // account, and so end on the error page.
                const qint64 id = state->webLoginMember(type);
                const DemoAccount* a = accountById(id);
                if (!a)
                    return html(QStringLiteral("<p>不支持的登录方式</p>"));
                {
                    QMutexLocker lock(&state->m_mutex);
                    // Leaves a mark that the next "pobo/info" for this member turns into a token.
                    // For type 1 the redirect then reads res=0, woId=10090, tId=12, hasProfile=0.
                    state->m_webLoggedIn.insert(id);
                }
                return redirect(QStringLiteral("/web/loginresult.html?res=0&woId=%1&tId=%2&hasProfile=%3")
                                    .arg(id)
                                    .arg(a->tId)
                                    .arg(a->hasProfile ? 1 : 0));
            }
            const qint64 id = r.queryValue(QStringLiteral("woId")).toLongLong();
            // A type already bound redirects with res=1 and stores nothing; a new one is added to
            // the copy, written back, and redirects with res=0.
            QSet<int> bound = state->bindings(id);
            if (bound.contains(type))
                return redirect(QStringLiteral("/web/bandresult.html?res=1&thirdType=%1").arg(type));
            bound.insert(type);
            state->setBindings(id, bound);
            return redirect(QStringLiteral("/web/bandresult.html?res=0&thirdType=%1").arg(type));
        }
        if (path == QLatin1String("/web/loginresult.html"))
            return html(QStringLiteral("<p>登录完成</p>"));
        if (path == QLatin1String("/web/bandresult.html"))
            return html(QStringLiteral("<p>绑定完成</p>"));
        return Reply::httpStatus(404, "no such page");
    }
};

AccountsDemo& AccountsDemo::of(FixtureService& service)
{
    // The lock must be gone before installAccountsDemo runs, because that function locks the same
    // community mutex. Later calls return the existing state without installing again.
    Community& community = Community::of(service);
    {
        QMutexLocker lock(&community.mutex);
        if (community.accounts)
            return *community.accounts;
    }
    installAccountsDemo(service);
    return *community.accounts;
}

void AccountsDemo::setIllegalRedirects(int count) { QMutexLocker l(&m_mutex); m_illegal = count; }
int AccountsDemo::illegalRedirectsLeft() const { QMutexLocker l(&m_mutex); return m_illegal; }
// --- Sessions ------------------------------------------------------------------------

qint64 AccountsDemo::memberOfToken(const QString& token) const
{
    // The caller must hold m_mutex, as this function reads the sessions without locking. An empty
    // token is turned away first, since a session made by expireToken can hold an empty one.
    if (token.isEmpty())
        return 0;
    // A match on an expired session ends the search with 0, so an expired "tok-" token cannot fall
    // through to the test rule below.
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        if (it->token == token)
            return it->expired ? 0 : it.key();
    // The tests' members, who never logged in here, act with "tok-<id>".
    if (m_testMemberTokens && token.startsWith(QLatin1String("tok-"))) {
        bool ok = false;
        const qint64 id = token.mid(4).toLongLong(&ok);
        // The text must be the id's exact spelling: "tok-7" gives 7, while "tok-007" also parses
        // as 7 but is refused. A member with a session of its own is refused here too, so the
        // stored token is the one that counts.
        if (ok && id > 0 && QString::number(id) == token.mid(4) && !m_sessions.contains(id))
            return id;
    }
    return 0;
}

qint64 AccountsDemo::actingMember(const DecodedRequest& r) const
{
    const QJsonValue token = r.business.value(QStringLiteral("token"));
    if (!token.isString())
        return 0;
    QMutexLocker l(&m_mutex);
    return memberOfToken(token.toString());
}

bool AccountsDemo::tokenIsMembers(const DecodedRequest& r, qint64 woId) const
{
    // The test on woId is needed because 0 stands for nobody: a request with no valid token and a
    // woId of 0 would otherwise match.
    return woId > 0 && actingMember(r) == woId;
}

QString AccountsDemo::issueToken(qint64 woId)
{
    QMutexLocker l(&m_mutex);
    // Creates the session on first use. A live token is handed out again, so a second login does
    // not end the first; a new one is drawn when there is none or it has expired.
    Session& s = m_sessions[woId];
    if (s.token.isEmpty() || s.expired) {
        quint32 bits[2];
        QRandomGenerator::system()->fillRange(bits);
        // Both random numbers are padded to eight hex digits, so the part after the dash always
        // has sixteen. The member's id in front keeps tokens of different members apart.
        s.token = QStringLiteral("s%1-%2%3").arg(woId).arg(bits[0], 8, 16, QLatin1Char('0')).arg(bits[1], 8, 16, QLatin1Char('0'));
        s.expired = false;
    }
    // Refreshed even when the token is reused, because the login has just delivered the current
    // profile.
    s.issuedAt = m_profileVersions.value(woId);
    return s.token;
}

void AccountsDemo::setMemberToken(qint64 woId, const QString& token)
{
    QMutexLocker l(&m_mutex);
    // One token names one member.
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        if (it->token == token && it.key() != woId)
            it->expired = true;
    // Replaces the member's whole session, clearing an earlier expiry and taking the current
    // profile version as seen.
    m_sessions.insert(woId, Session{token, m_profileVersions.value(woId), false});
}

QString AccountsDemo::memberToken(qint64 woId) const
{
    QMutexLocker l(&m_mutex);
    const auto it = m_sessions.constFind(woId);
    // Without a session, the member gets the same "tok-<id>" form that memberOfToken accepts,
    // provided test tokens are on. An expired session gives an empty string instead of that
    // fallback.
    if (it == m_sessions.cend())
        return m_testMemberTokens && woId > 0 ? QStringLiteral("tok-%1").arg(woId) : QString();
    return it->expired ? QString() : it->token;
}

void AccountsDemo::expireToken(qint64 woId)
{
    QMutexLocker l(&m_mutex);
    // The entry is created if missing, and it is what blocks the fallback: with test tokens on, a
    // member who never logged in gets "tok-<id>" stored as expired, and memberOfToken then refuses
    // that text.
    Session& s = m_sessions[woId];
    if (s.token.isEmpty() && m_testMemberTokens)
        s.token = QStringLiteral("tok-%1").arg(woId);
    s.expired = true;
}

void AccountsDemo::setTestMemberTokens(bool on) { QMutexLocker l(&m_mutex); m_testMemberTokens = on; }

int AccountsDemo::loginCheck(qint64 woId, const QString& token, const QJsonValue& tId) const
{
    // Looked up before locking, since knownTId calls isRegistered, which takes the same mutex.
    const std::optional<qint64> expected = knownTId(woId);
    QMutexLocker l(&m_mutex);
    if (woId <= 0 || memberOfToken(token) != woId)
        return 121;
    // When no tId is known for the member, the sent one is not judged.
    if (expected && truncatedIdOf(tId) != *expected)
        return 121;
    const auto it = m_sessions.constFind(woId);
    // Tells whether the profile changed after the token was issued. Issued at version 0, one
    // updateProfile makes 1 > 0 and the answer 120; the next issueToken stores 1 and the answer is
    // 0 again. A member without a session counts as issued at version 0.
    const quint64 issuedAt = it == m_sessions.cend() ? 0 : it->issuedAt;
    return m_profileVersions.value(woId) > issuedAt ? 120 : 0;
}

std::optional<qint64> AccountsDemo::knownTId(qint64 woId) const
{
    // Built-in accounts come first, then signed-up ones, then the member's own profile file. The
    // first two must agree with the tId that profile() writes, or a client sending back what it
    // was given would get 121.
    if (const DemoAccount* a = accountById(woId))
        return a->tId;
    if (isRegistered(woId))
        return 0;
    QFile file(m_fixtureRoot + QStringLiteral("/service/pobo/info.%1.json").arg(woId));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonValue tId = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("info")).toObject().value(QStringLiteral("tId"));
        if (!tId.isUndefined())
            return truncatedIdOf(tId);
    }
    return std::nullopt;
}

void AccountsDemo::updateProfile(qint64 woId, const QJsonObject& fields)
{
    QMutexLocker l(&m_mutex);
    // Edits pile up key by key, a later value replacing an earlier one, and fields not named keep
    // their edits. The version goes up on each call, even when the values are the same.
    QJsonObject& edits = m_profileEdits[woId];
    for (auto it = fields.begin(); it != fields.end(); ++it)
        edits.insert(it.key(), it.value());
    ++m_profileVersions[woId];
}

QJsonObject AccountsDemo::profileEdits(qint64 woId) const { QMutexLocker l(&m_mutex); return m_profileEdits.value(woId); }

QJsonObject AccountsDemo::profile(qint64 id) const
{
    // Built in layers, each overwriting the one before: fixture file, then account data, then
    // settings edits. No lock is held here, as the getters used for the later layers lock for
    // themselves.
    QJsonObject info;
    // A member with a profile file of its own ("pobo/info.<id>.json") reads
    // it; the others take the shipped profile's pet.
    for (const QString& name : {QStringLiteral("/service/pobo/info.%1.json").arg(id),
                                QStringLiteral("/service/pobo/info.json")}) {
        QFile file(m_fixtureRoot + name);
        if (file.open(QIODevice::ReadOnly)) {
            info = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("info")).toObject();
            break;
        }
    }
    // The shipped profile is 10086's: its session values belong to nobody else.
    info.remove(QStringLiteral("token"));
    // The tId is put back below for built-in and signed-up members. The id is overwritten too,
    // because the shared file may be standing in for another member.
    info.remove(QStringLiteral("tId"));
    info.insert(QStringLiteral("id"), id);
    if (const DemoAccount* a = accountById(id)) {
        info.insert(QStringLiteral("tId"), a->tId);
        info.insert(QStringLiteral("email"), QString::fromUtf8(a->mail));
        info.insert(QStringLiteral("woName"), QString::fromUtf8(a->mail).section(QLatin1Char('@'), 0, 0));
        info.insert(QStringLiteral("name"), QString::fromUtf8(a->name));
        info.insert(QStringLiteral("hasProfile"), a->hasProfile ? 1 : 0);
        // A demo account completed since is what its pet profile made it.
        const QJsonObject filled = demoProfile(id);
        // The pet profile goes over the table's values, so a name it holds replaces the empty one
        // of account 10090.
        for (auto it = filled.begin(); it != filled.end(); ++it)
            info.insert(it.key(), it.value());
        if (!filled.isEmpty())
            info.insert(QStringLiteral("hasProfile"), 1);
    } else if (isRegistered(id)) {
        // A signed-up member is what its pet profile made it.
        const QJsonObject profile = registeredProfile(id);
        for (auto it = profile.begin(); it != profile.end(); ++it)
            info.insert(it.key(), it.value());
        info.insert(QStringLiteral("hasProfile"), profile.isEmpty() ? 0 : 1);
        info.insert(QStringLiteral("tId"), 0);
    }
    // What the member changed on its settings page since.
    const QJsonObject edits = profileEdits(id);
    // Last, so that a settings change wins over both the file and the pet profile.
    for (auto it = edits.begin(); it != edits.end(); ++it)
        info.insert(it.key(), it.value());
    return info;
}

// --- Bindings and sign-up -----------------------------------------------------------------

QSet<int> AccountsDemo::bindings(qint64 woId) const { QMutexLocker l(&m_mutex); return m_bindings.value(woId); }
// Replaces the whole set. Callers that add or remove one type read the set with bindings() first.
void AccountsDemo::setBindings(qint64 woId, const QSet<int>& types) { QMutexLocker l(&m_mutex); m_bindings.insert(woId, types); }
qint64 AccountsDemo::webLoginMember(int thirdType) const { return thirdType == 1 ? 10090 : thirdType == 2 ? 10086 : 0; }

QByteArray AccountsDemo::passwordHash(const QByteArray& salt, const QString& password)
{
    // The salt goes in front of the UTF-8 password. registerAccount and checkRegistered both rely
    // on this order, so a change here makes stored hashes stop matching.
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

qint64 AccountsDemo::registerAccount(const QString& mail, const QString& password)
{
    // Mails are keyed in lower case, so two spellings that differ in case count as one account. A
    // taken mail gives 0 and uses up no id.
    const QString key = mail.toLower();
    for (const DemoAccount& a : kAccounts)
        if (key == QString::fromUtf8(a.mail))
            return 0;
    QMutexLocker l(&m_mutex);
    if (m_registered.contains(key))
        return 0;
    Registered account;
    account.id = m_nextId++;
    quint32 salt[4];
    QRandomGenerator::system()->fillRange(salt);
    // Copies the 16 random bytes, four numbers of 4 bytes each, out of the local array. The
    // account keeps the salt because checking a password needs it again.
    account.salt = QByteArray(reinterpret_cast<const char*>(salt), sizeof salt);
    account.hash = passwordHash(account.salt, password);
    m_registered.insert(key, account);
    return account.id;
}

qint64 AccountsDemo::accountIdForMail(const QString& mail) const
{
    const QString key = mail.toLower();
    for (const DemoAccount& a : kAccounts)
        if (key == QString::fromUtf8(a.mail))
            return a.id;
    QMutexLocker l(&m_mutex);
    return m_registered.value(key).id;
}

bool AccountsDemo::isRegistered(qint64 woId) const
{
    QMutexLocker l(&m_mutex);
    for (const Registered& r : m_registered)
        if (r.id == woId)
            return true;
    return false;
}

// Fills a pet profile once. Built-in accounts keep theirs in m_demoProfiles, since their table is
// constant; signed-up members keep it in their own record. The check and the write share one lock,
// so two calls cannot both fill the same account.
AccountsDemo::ProfileFill AccountsDemo::completeProfile(qint64 woId, const QJsonObject& profile)
{
    QMutexLocker l(&m_mutex);
    if (const DemoAccount* a = accountById(woId)) {
        if (a->hasProfile || m_demoProfiles.contains(woId))
            return ProfileFill::AlreadyFilled;
        m_demoProfiles.insert(woId, profile);
        return ProfileFill::Done;
    }
    for (Registered& r : m_registered) {
        if (r.id != woId)
            continue;
        // An empty object is how a signed-up member without a pet profile is told apart, and
        // profile() reads hasProfile from the same test.
        if (!r.profile.isEmpty())
            return ProfileFill::AlreadyFilled;
        r.profile = profile;
        return ProfileFill::Done;
    }
    return ProfileFill::NoSuchAccount;
}

QJsonObject AccountsDemo::demoProfile(qint64 woId) const
{
    QMutexLocker l(&m_mutex);
    return m_demoProfiles.value(woId);
}

QJsonObject AccountsDemo::registeredProfile(qint64 woId) const
{
    QMutexLocker l(&m_mutex);
    for (const Registered& r : m_registered)
        if (r.id == woId)
            return r.profile;
    return {};
}

qint64 AccountsDemo::checkRegistered(const QString& mail, const QString& password) const
{
    QMutexLocker l(&m_mutex);
    const auto it = m_registered.constFind(mail.toLower());
    if (it == m_registered.cend())
        return 0;
    return passwordHash(it->salt, password) == it->hash ? it->id : -1;
}

void installAccountsDemo(FixtureService& service)
{
    Community& community = Community::of(service);
    AccountsDemo* state = nullptr;
    {
        // Held over the whole seeding, so another thread cannot get a half-filled state. The
        // setters used inside take m_mutex as well, which fixes the lock order: community mutex
        // first, then the state's.
        QMutexLocker lock(&community.mutex);
        state = community.accounts.get();
        if (!state) {
            state = new AccountsDemo;
            community.accounts.reset(state);
            state->m_fixtureRoot = service.fixtureRoot();
            for (const DemoAccount& a : kAccounts)
                state->setMemberToken(a.id, QString::fromUtf8(a.token));
            // Members with a profile file of their own act with its token.
            const QDir profiles(service.fixtureRoot() + QStringLiteral("/service/pobo"));
            // The pattern needs a part between the two dots, so "info.10.json" is read and the
            // shared "info.json" is not.
            for (const QString& name : profiles.entryList({QStringLiteral("info.*.json")}, QDir::Files)) {
                QFile file(profiles.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("info")).toObject();
                const qint64 id = truncatedIdOf(info.value(QStringLiteral("id")));
                const QString token = info.value(QStringLiteral("token")).toString();
                // The id comes from the file's content, not its name. Built-in accounts are
                // skipped so that a file cannot replace the token just set from the table.
                if (id > 0 && !token.isEmpty() && !accountById(id))
                    state->setMemberToken(id, token);
            }
            // Gives 10086 one binding from the start, so the list has an entry and unbinding type
            // 2 works at once.
            state->setBindings(10086, {2});
        }
    }
    installOutsideServices(service);
    // Runs on repeated installs too: the state is kept, and the handlers are set again with the
    // same pointers.
    const AccountsRoutes routes{&service, state};
    service.setHandler(QStringLiteral("user/login"), [routes](const DecodedRequest& r) { return routes.login(r); });
    service.setHandler(QStringLiteral("user/findPassword"), [routes](const DecodedRequest& r) { return routes.findPassword(r); });
    service.setHandler(QStringLiteral("user/thirdPartyLogin"),
                       [routes](const DecodedRequest& r) { return routes.thirdPartyLogin(r); });
    service.setHandler(QStringLiteral("thirdPartyLogin/qqConfirm"),
                       [routes](const DecodedRequest& r) { return routes.confirm(r, true); });
    service.setHandler(QStringLiteral("thirdPartyLogin/sinawbConfirm"),
                       [routes](const DecodedRequest& r) { return routes.confirm(r, false); });
    service.setHandler(QStringLiteral("pobo/info"), [routes](const DecodedRequest& r) { return routes.info(r); });
    service.setHandler(QStringLiteral("user/ifLogined"), [routes](const DecodedRequest& r) { return routes.ifLogined(r); });
    service.setHandler(QStringLiteral("pobo/shareList"), [routes](const DecodedRequest& r) { return routes.shareList(r); });
    service.setHandler(QStringLiteral("user/thirdPartyBind"),
                       [routes](const DecodedRequest& r) { return routes.thirdPartyBind(r); });
    service.setHandler(QStringLiteral("user/relieveBind"), [routes](const DecodedRequest& r) { return routes.relieveBind(r); });
    service.setRawHandler(QStringLiteral("/web/"), [routes](const HttpRequest& r) { return routes.page(r); });
}

} // namespace fixture
