// The settings pages' paths: profile edits answer with the member as the
// service now holds it; a head picture is kept under "/files/uploads/".
#include "tools/fixture-service/demo/settings.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace fixture {

namespace {

// The id may come as a number or as text; without "woId" it is 0.
qint64 namedMember(const DecodedRequest& request)
{
    return request.business.value(QStringLiteral("woId")).toVariant().toLongLong();
}

// The member as the service now holds it, with the request's token.
QJsonObject memberAfter(const AccountsDemo& accounts, const DecodedRequest& request)
{
    // Call this after the update, as it reads the profile anew. The token is the one the request
    // sent; none is issued here.
    QJsonObject member = accounts.profile(namedMember(request));
    member.insert(QStringLiteral("token"), request.business.value(QStringLiteral("token")));
    return member;
}

// The profile fields a "user/modifyProfile" or "user/justFillProfile" sets.
QJsonObject profileFields(const DecodedRequest& request)
{
    // Only keys the request holds are copied: one with just "sign" hands on that single field,
    // while an empty value that was sent is passed on as it is. Other keys, such as "woId" and
    // "token", stay out of the profile.
    QJsonObject fields;
    for (const char* key : {"name", "sex", "birthday", "raceId", "familyId", "sign"}) {
        const QString k = QString::fromLatin1(key);
        if (request.business.contains(k))
            fields.insert(k, request.business.value(k));
    }
    return fields;
}

// A recommended application's own page: a tall one, as such pages are.
Reply applicationPage(const QString& name)
{
    static const QHash<QString, QPair<QString, QString>> apps{
        {QStringLiteral("camera"), {QStringLiteral("萌宠相机"), QStringLiteral("给毛孩子拍出最萌的样子")}},
        {QStringLiteral("doctor"), {QStringLiteral("宠物医生"), QStringLiteral("在线问诊，附近的宠物医院")}},
    };
    // Without this check an unknown name would give a pair of empty strings and so a page without
    // a title.
    if (!apps.contains(name))
        return Reply::httpStatus(404, "no such application");
    const auto& [title, line] = apps.value(name);
    QString sections;
    const QStringList topics{QStringLiteral("功能介绍"), QStringLiteral("使用方法"), QStringLiteral("常见问题"),
                             QStringLiteral("用户评价"), QStringLiteral("更新记录"), QStringLiteral("联系我们")};
    // One call fills all three places in a single pass, so inserted text is not searched for place
    // marks again; the topic appears both as heading and in the card.
    for (const QString& topic : topics)
        sections += QStringLiteral("<h2>%1</h2><p>%2。啵啵窝的小伙伴们都在用，"
                                   "记录毛孩子的每一天，和附近的铲屎官一起交流养宠心得。</p>"
                                   "<div class=\"card\">%3 · %1</div>")
                        .arg(topic, line, title);
    // The title fills "%1" in two places. The style sheet is part of the pattern, so a percent
    // sign followed by a digit in it would be taken for a place mark.
    const QString page = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
        "<style>body{margin:0;background:#fff4e6;font-family:sans-serif;color:#5a4632}"
        "header{background:#f96b61;color:#fff;padding:24px 16px}h1{margin:0;font-size:24px}"
        "h2{font-size:18px;margin:20px 16px 8px}p{margin:0 16px;line-height:1.6}"
        "a.get{display:block;margin:16px;padding:12px;background:#ff8188;color:#fff;text-align:center;"
        "border-radius:6px;text-decoration:none}"
        ".card{margin:12px 16px;height:120px;border-radius:8px;background:#ffd8a8;padding:12px}</style>"
        "</head><body><header><h1>%1</h1><p>%2</p></header>"
        "<a class=\"get\" id=\"get\" href=\"#get\">免费下载</a>%3</body></html>")
                             .arg(title, line, sections);
    return Reply::raw(page.toUtf8(), "text/html; charset=utf-8");
}

} // namespace

void installSettingsDemo(FixtureService& service)
{
    FixtureService* s = &service;
    service.setHandler(QStringLiteral("advise/appList"), [s](const DecodedRequest&) {
        // The file is read for each request, so a changed list shows at the next call.
        QFile file(s->fixtureRoot() + QStringLiteral("/service/advise/appList.json"));
        if (!file.open(QIODevice::ReadOnly))
            return Reply::httpStatus(404, "no application list");
        // Text that is not a JSON object gives an empty one, and the reply then has an empty
        // "appAdviseList".
        QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
        QJsonArray apps = reply.value(QStringLiteral("appAdviseList")).toArray();
        for (qsizetype i = 0; i < apps.size(); ++i) {
            // This is a copy of the entry, which is why it is put back with replace() below.
            QJsonObject app = apps.at(i).toObject();
            const QString link = app.value(QStringLiteral("appLink")).toString();
            // "/web/apps/camera.html" becomes a full address on this service, whose base is asked
            // for at each request; a link with a scheme of its own stays as it is.
            if (link.startsWith(QLatin1Char('/')))
                app.insert(QStringLiteral("appLink"), s->baseUrl() + link);
            apps.replace(i, app);
        }
        reply.insert(QStringLiteral("appAdviseList"), apps);
        return Reply::json(reply);
    });
    service.setRawHandler(QStringLiteral("/web/apps/"), [](const HttpRequest& request) {
        // "/web/apps/doctor.html" leaves "doctor.html", and after the suffix is cut "doctor", the
        // key applicationPage() looks up.
        QString name = request.path.mid(QStringLiteral("/web/apps/").size());
        // Makes sure that the five characters cut below are the suffix and not part of a name.
        if (!name.endsWith(QLatin1String(".html")))
            return Reply::httpStatus(404, "no such page");
        name.chop(5);
        return applicationPage(name);
    });
    // The handlers keep this pointer after the function returns, so the accounts must live as long
    // as the handlers do.
    AccountsDemo* accounts = &AccountsDemo::of(service);
    // Profile calls act for the member whose token they carry.
    service.setHandler(QStringLiteral("user/modifyProfile"), [accounts](const DecodedRequest& request) {
        // Checked ahead of the update, so a refused call changes nothing.
        if (!accounts->tokenIsMembers(request, namedMember(request)))
            return Reply::code(1, QStringLiteral("请先登录"));
        accounts->updateProfile(namedMember(request), profileFields(request));
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), memberAfter(*accounts, request)}});
    });
    Community* community = &Community::of(service);
    // Adds the directory of the community's files to those the service serves, for the head
    // pictures kept below.
    service.addFilesDirectory(community->filesDirectory());
    service.setHandler(QStringLiteral("user/justFillProfile"), [accounts, community](const DecodedRequest& request) {
        if (!accounts->tokenIsMembers(request, namedMember(request)))
            return Reply::code(1, QStringLiteral("请先登录"));
        // Token and picture are checked before anything is written, and the profile is touched
        // only once the picture is stored.
        if (!request.hasPicture || request.picture.isEmpty())
            return Reply::code(2, QStringLiteral("请选择头像"));
        // The file is named after the member, "head-10086" for 10086. An empty path means that it
        // could not be kept.
        const QString path = community->keepUpload(request.picture, QStringLiteral("head-%1").arg(namedMember(request)),
                                                    QStringLiteral("png"));
        if (path.isEmpty())
            return Reply::code(3, QStringLiteral("上传失败"));
        QJsonObject fields = profileFields(request);
        // Both sizes point to the one uploaded file. The path is kept without the service's
        // address; communityMember() puts the base in front when it lists the member.
        fields.insert(QStringLiteral("icon"), path);
        fields.insert(QStringLiteral("bigIcon"), path);
        accounts->updateProfile(namedMember(request), fields);
        return Reply::code(0, QString(), QJsonObject{{QStringLiteral("user"), memberAfter(*accounts, request)}});
    });
    // The city call names its member in the common parameters only.
    service.setHandler(QStringLiteral("user/setCity"), [accounts](const DecodedRequest& request) {
        // The key is "woid" here, not "woId", and sits in the common parameters, so namedMember()
        // cannot read it.
        const qint64 member = request.common.value(QStringLiteral("woid")).toVariant().toLongLong();
        if (!accounts->tokenIsMembers(request, member))
            return Reply::code(1, QStringLiteral("请先登录"));
        // A missing city or one that is not text reads as empty and gets code 2.
        const QString city = request.business.value(QStringLiteral("cityName")).toString();
        if (city.isEmpty())
            return Reply::code(2, QStringLiteral("请选择城市"));
        // The request's key is "cityName", the profile's is "cityname".
        accounts->updateProfile(member, {{QStringLiteral("cityname"), city}});
        // Unlike the two calls above, this reply carries only a text and no member.
        return Reply::code(0, QStringLiteral("城市设置成功"));
    });
}

} // namespace fixture
