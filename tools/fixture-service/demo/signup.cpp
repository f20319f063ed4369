#include "tools/fixture-service/demo/signup.h"

#include "tools/fixture-service/FixtureService.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>

namespace fixture {

namespace {

struct SignupState {
    QMutex mutex;
    qint64 nextId = 20001;
    QHash<QString, qint64> accounts; // address -> id; passwords are not kept here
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
}

} // namespace fixture
