#include "tools/fixture-service/demo/accounts.h"

#include "tools/fixture-service/FixtureService.h"

#include <QFile>
#include <QJsonDocument>

namespace fixture {

namespace {

// The demo community's members, one profile each: "pobo/info.json" holds the
// demo member, "pobo/info.<id>.json" any other.
std::optional<QJsonObject> memberProfile(const QString& root, qint64 woId)
{
    for (const QString& name : {QStringLiteral("/service/pobo/info.%1.json").arg(woId),
                                QStringLiteral("/service/pobo/info.json")}) {
        QFile file(root + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject info = reply.value(QStringLiteral("info")).toObject();
        if (info.value(QStringLiteral("id")).toInteger(-1) == woId)
            return reply;
    }
    return std::nullopt;
}

} // namespace

void installAccountsDemo(FixtureService& service)
{
    const QString root = service.fixtureRoot();
    service.setHandler(QStringLiteral("pobo/info"), [root](const DecodedRequest& request) {
        const QJsonValue asked = request.business.value(QStringLiteral("woId"));
        const qint64 woId = asked.isString() ? asked.toString().toLongLong() : asked.toInteger(-1);
        auto profile = memberProfile(root, woId);
        if (!profile)
            return Reply::code(1, QStringLiteral("用户不存在"));
        // A member's credentials go only to that member.
        QJsonObject info = profile->value(QStringLiteral("info")).toObject();
        const QString token = info.value(QStringLiteral("token")).toString();
        if (token.isEmpty() || request.business.value(QStringLiteral("token")).toString() != token) {
            info.remove(QStringLiteral("token"));
            profile->insert(QStringLiteral("info"), info);
        }
        return Reply::json(*profile);
    });
}

} // namespace fixture
