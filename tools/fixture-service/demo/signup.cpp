#include "tools/fixture-service/demo/signup.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>

namespace fixture {

namespace {

struct SignupState {
    QMutex mutex;
    qint64 nextId = 20001;
    QHash<QString, qint64> accounts; // address -> id; passwords are not kept here
    QSet<qint64> profiled;           // accounts whose profile was filled in
};

QMutex g_mutex;
QHash<FixtureService*, SignupState*> g_states;

SignupState* stateOf(FixtureService& service)
{
    QMutexLocker lock(&g_mutex);
    SignupState*& state = g_states[&service];
    if (!state) {
        state = new SignupState;
        // The demo community's own addresses are taken.
        state->accounts.insert(QStringLiteral("wangcai@bobowo.cn"), 10086);
        state->accounts.insert(QStringLiteral("xiaobai@bobowo.cn"), 10090);
        state->profiled.insert(10086);
        QObject::connect(&service, &QObject::destroyed, [svc = &service] {
            QMutexLocker l(&g_mutex);
            delete g_states.take(svc);
        });
    }
    return state;
}

} // namespace

qint64 signupAccountId(FixtureService& service, const QString& mail)
{
    SignupState* state = stateOf(service);
    QMutexLocker lock(&state->mutex);
    return state->accounts.value(mail.toLower());
}

void installSignupDemo(FixtureService& service)
{
    SignupState* state = stateOf(service);
    service.setHandler(QStringLiteral("user/register"), [state](const DecodedRequest& r) {
        const QString mail = r.business.value(QStringLiteral("woName")).toString();
        const QString password = r.business.value(QStringLiteral("password")).toString();
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
        if (!pattern.match(mail).hasMatch())
            return Reply::code(128, QStringLiteral("邮箱格式不正确"));
        if (password.size() < 4 || password.size() > 12)
            return Reply::code(128, QStringLiteral("密码长度不正确"));
        QMutexLocker lock(&state->mutex);
        if (state->accounts.contains(mail.toLower()))
            return Reply::code(112, QStringLiteral("该邮箱已被注册"));
        const qint64 id = state->nextId++;
        state->accounts.insert(mail.toLower(), id);
        return Reply::code(0, QString(),
                           {{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), id},
                                                                 {QStringLiteral("woName"), mail},
                                                                 {QStringLiteral("hasProfile"), 0}}}});
    });
    // Completes an account without a profile, once; the member then acts with a token of its own.
    FixtureService* svc = &service;
    service.setHandler(QStringLiteral("user/fillProfile"), [state, svc](const DecodedRequest& r) {
        const qint64 id = r.business.value(QStringLiteral("woId")).toVariant().toLongLong();
        const QString name = r.business.value(QStringLiteral("name")).toString();
        if (!r.hasPicture || r.picture.isEmpty())
            return Reply::code(2, QStringLiteral("请选择头像"));
        if (name.isEmpty())
            return Reply::code(3, QStringLiteral("请填写名字"));
        {
            QMutexLocker lock(&state->mutex);
            bool known = false;
            for (qint64 v : std::as_const(state->accounts))
                known = known || v == id;
            if (!known)
                return Reply::code(1, QStringLiteral("该账号不存在"));
            if (state->profiled.contains(id))
                return Reply::code(4, QStringLiteral("已经填写过档案"));
            state->profiled.insert(id);
        }
        const QString token = QStringLiteral("signup-%1-%2").arg(id).arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        AccountsDemo::of(*svc).setMemberToken(id, token);
        QJsonObject user{{QStringLiteral("id"), id},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("sex"), r.business.value(QStringLiteral("sex"))},
                         {QStringLiteral("raceId"), r.business.value(QStringLiteral("raceId"))},
                         {QStringLiteral("familyId"), r.business.value(QStringLiteral("familyId"))},
                         {QStringLiteral("birthday"), r.business.value(QStringLiteral("birthday"))},
                         {QStringLiteral("hasProfile"), 1},
                         {QStringLiteral("token"), token}};
        return Reply::code(0, QString(), {{QStringLiteral("user"), user}});
    });
}

} // namespace fixture
