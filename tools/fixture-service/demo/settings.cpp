// The settings pages' paths: profile edits answer with the member as the
// service now holds it; a head picture is kept under "/files/uploads/".
#include "tools/fixture-service/demo/settings.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>

namespace fixture {

namespace {

qint64 namedMember(const DecodedRequest& request)
{
    return request.business.value(QStringLiteral("woId")).toVariant().toLongLong();
}

// The member as the service now holds it, with the request's token.
QJsonObject memberAfter(const AccountsDemo& accounts, const DecodedRequest& request)
{
    QJsonObject member = accounts.profile(namedMember(request));
    member.insert(QStringLiteral("token"), request.business.value(QStringLiteral("token")));
    return member;
}

// The profile fields a "user/modifyProfile" or "user/justFillProfile" sets.
QJsonObject profileFields(const DecodedRequest& request)
{
    QJsonObject fields;
    for (const char* key : {"name", "sex", "birthday", "raceId", "familyId", "sign"}) {
        const QString k = QString::fromLatin1(key);
        if (request.business.contains(k))
            fields.insert(k, request.business.value(k));
    }
    return fields;
}

} // namespace

void installSettingsDemo(FixtureService& service)
{
    AccountsDemo* accounts = &AccountsDemo::of(service);
    // Profile calls act for the member whose token they carry.
    service.setHandler(QStringLiteral("user/modifyProfile"), [accounts](const DecodedRequest& request) {
        if (!accounts->tokenIsMembers(request, namedMember(request)))
            return Reply::code(1, QStringLiteral("请先登录"));
        accounts->updateProfile(namedMember(request), profileFields(request));
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), memberAfter(*accounts, request)}});
    });
    service.setHandler(QStringLiteral("user/justFillProfile"), [accounts](const DecodedRequest& request) {
        if (!accounts->tokenIsMembers(request, namedMember(request)))
            return Reply::code(1, QStringLiteral("请先登录"));
        if (!request.hasPicture || request.picture.isEmpty())
            return Reply::code(2, QStringLiteral("请选择头像"));
        static QAtomicInt counter;
        const QString dir = demoFilesDirectory() + QStringLiteral("/uploads");
        QDir().mkpath(dir);
        const QString name = QStringLiteral("head-%1-%2.png").arg(namedMember(request)).arg(counter.fetchAndAddRelaxed(1));
        QFile file(dir + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(request.picture) != request.picture.size())
            return Reply::code(3, QStringLiteral("上传失败"));
        QJsonObject fields = profileFields(request);
        fields.insert(QStringLiteral("icon"), QStringLiteral("/files/uploads/") + name);
        fields.insert(QStringLiteral("bigIcon"), QStringLiteral("/files/uploads/") + name);
        accounts->updateProfile(namedMember(request), fields);
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), memberAfter(*accounts, request)}});
    });
    // The city call names its member in the common parameters only.
    service.setHandler(QStringLiteral("user/setCity"), [accounts](const DecodedRequest& request) {
        const qint64 member = request.common.value(QStringLiteral("woid")).toVariant().toLongLong();
        if (!accounts->tokenIsMembers(request, member))
            return Reply::code(1, QStringLiteral("请先登录"));
        const QString city = request.business.value(QStringLiteral("cityName")).toString();
        if (city.isEmpty())
            return Reply::code(2, QStringLiteral("请选择城市"));
        accounts->updateProfile(member, {{QStringLiteral("cityname"), city}});
        return Reply::code(0, QStringLiteral("城市设置成功"));
    });
}

} // namespace fixture
