#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <memory>

namespace fixture {

namespace {

struct CoinState {
    QMutex mutex;
    QJsonObject shipped; // the "data" of the shipped detail
    QHash<qint64, QJsonObject> members;

    // The member's "data", made from the shipped one on first use.
    QJsonObject& of(qint64 woId) // mutex held
    {
        auto it = members.find(woId);
        if (it == members.end())
            it = members.insert(woId, shipped);
        return *it;
    }
};

qint64 idOf(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 id = v.toString().toLongLong(&ok);
        return ok ? id : 0;
    }
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

} // namespace

void installCoinsDemo(FixtureService& service)
{
    auto state = std::make_shared<CoinState>();
    QFile file(service.fixtureRoot() + QStringLiteral("/service/uscore/current.json"));
    if (file.open(QIODevice::ReadOnly))
        state->shipped = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toObject();
    AccountsDemo* accounts = &AccountsDemo::of(service);

    service.setHandler(QStringLiteral("uscore/current"), [state, accounts](const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value(QStringLiteral("woId")));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("参数错误"));
        QJsonObject data;
        {
            QMutexLocker l(&state->mutex);
            data = state->of(woId);
        }
        const QJsonObject profile = accounts->profile(woId);
        QJsonObject user = data.value(QStringLiteral("user")).toObject();
        for (const char* key : {"name", "icon"}) {
            const QString k = QString::fromLatin1(key);
            if (profile.value(k).isString() && !profile.value(k).toString().isEmpty())
                user.insert(k, profile.value(k));
        }
        data.insert(QStringLiteral("user"), user);
        return Reply::code(0, QString(), QJsonObject{{"data", data}});
    });

    service.setHandler(QStringLiteral("uscore/add"), [state, accounts](const DecodedRequest& r) {
        const qint64 woId = accounts->actingMember(r);
        const QString kind = r.business.value(QStringLiteral("type")).toString();
        if (woId > 0 && !kind.isEmpty()) {
            QMutexLocker l(&state->mutex);
            QJsonObject& data = state->of(woId);
            QJsonObject current = data.value(QStringLiteral("current")).toObject();
            QJsonObject item = current.value(kind).toObject();
            const int once = item.value(QStringLiteral("once")).toInt();
            const int limit = item.value(QStringLiteral("limit")).toInt();
            const int score = item.value(QStringLiteral("score")).toInt();
            if (!item.isEmpty() && once > 0 && score < limit) {
                const int raised = qMin(score + once, limit);
                item.insert(QStringLiteral("score"), raised);
                current.insert(kind, item);
                data.insert(QStringLiteral("current"), current);
                data.insert(QStringLiteral("total"), data.value(QStringLiteral("total")).toInt() + raised - score);
            }
        }
        return Reply::code(0, QStringLiteral("领取成功"));
    });
}

} // namespace fixture
