// The settings pages' paths: profile edits answer with the member as the
// service now holds it; a head picture is kept under "/files/uploads/".
#include "tools/fixture-service/demo/settings.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace fixture {

namespace {

// The demo member as "pobo/info" gives it.
QJsonObject demoMember(const FixtureService& service)
{
    QFile file(service.fixtureRoot() + QStringLiteral("/service/pobo/info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("info")).toObject();
}

// Profile calls act for a member: without a token and a member id the
// service refuses them.
bool actingMember(const DecodedRequest& request)
{
    return !request.business.value(QStringLiteral("token")).toString().isEmpty()
           && !request.business.value(QStringLiteral("woId")).toVariant().isNull();
}

// The demo member with the fields the request sets laid over it.
QJsonObject memberAfter(const FixtureService& service, const DecodedRequest& request)
{
    QJsonObject member = demoMember(service);
    member.insert(QStringLiteral("id"), request.business.value(QStringLiteral("woId")));
    member.insert(QStringLiteral("token"), request.business.value(QStringLiteral("token")));
    for (const char* key : {"name", "sex", "birthday", "raceId", "familyId", "sign"}) {
        const QString k = QString::fromLatin1(key);
        if (request.business.contains(k))
            member.insert(k, request.business.value(k));
    }
    return member;
}

} // namespace

void installSettingsDemo(FixtureService& service)
{
    FixtureService* s = &service;
    service.setHandler(QStringLiteral("user/modifyProfile"), [s](const DecodedRequest& request) {
        if (!actingMember(request))
            return Reply::code(1, QStringLiteral("请先登录"));
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), memberAfter(*s, request)}});
    });
    service.setHandler(QStringLiteral("user/justFillProfile"), [s](const DecodedRequest& request) {
        if (!actingMember(request))
            return Reply::code(1, QStringLiteral("请先登录"));
        if (!request.hasPicture || request.picture.isEmpty())
            return Reply::code(2, QStringLiteral("请选择头像"));
        static QAtomicInt counter;
        const QString dir = demoFilesDirectory() + QStringLiteral("/uploads");
        QDir().mkpath(dir);
        const QString name = QStringLiteral("head-%1-%2.png")
                                 .arg(request.business.value(QStringLiteral("woId")).toVariant().toLongLong())
                                 .arg(counter.fetchAndAddRelaxed(1));
        QFile file(dir + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(request.picture) != request.picture.size())
            return Reply::code(3, QStringLiteral("上传失败"));
        QJsonObject member = memberAfter(*s, request);
        member.insert(QStringLiteral("icon"), QStringLiteral("/files/uploads/") + name);
        member.insert(QStringLiteral("bigIcon"), QStringLiteral("/files/uploads/") + name);
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), member}});
    });
}

} // namespace fixture
