/*
 * Creates an account from a mail address and password, and later completes it with the pet's
 * profile. Registering checks the address, then the password's length, and only then asks
 * AccountsDemo for an account, whose id and token go back. Completing keeps the head picture
 * through Community first, because the stored profile holds its path. Both calls share the
 * accounts and community tied to the service, so an id from the first call serves the second.
 */
#include "tools/fixture-service/demo/signup.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace fixture {

qint64 signupAccountId(FixtureService& service, const QString& mail)
{
    return AccountsDemo::of(service).accountIdForMail(mail);
}

void installSignupDemo(FixtureService& service)
{
    // The accounts live with the login's: a new account then logs in.
    AccountsDemo* accounts = &AccountsDemo::of(service);
    service.setHandler(QStringLiteral("user/register"), [accounts](const DecodedRequest& r) {
        const QString mail = r.business.value(QStringLiteral("woName")).toString();
        const QString password = r.business.value(QStringLiteral("password")).toString();
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
        if (!pattern.match(mail).hasMatch())
            return Reply::code(128, QStringLiteral("邮箱格式不正确"));
        // Both bounds are allowed: 4 and 12 pass, 3 and 13 do not. The code is the same as for a
        // bad address; only the text tells them apart.
        if (password.size() < 4 || password.size() > 12)
            return Reply::code(128, QStringLiteral("密码长度不正确"));
        const qint64 id = accounts->registerAccount(mail, password);
        // An id of 0 means that the address is taken, so no token is issued.
        if (id == 0)
            return Reply::code(112, QStringLiteral("该邮箱已被注册"));
        return Reply::code(0, QString(),
                           {{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), id},
                                                                 {QStringLiteral("woName"), mail},
                                                                 {QStringLiteral("hasProfile"), 0},
                                                                 {QStringLiteral("token"), accounts->issueToken(id)}}}});
    });
    // Completes an account without a profile, once; the reply carries the member's session.
    Community* community = &Community::of(service);
    service.addFilesDirectory(community->filesDirectory());
    service.setHandler(QStringLiteral("user/fillProfile"), [accounts, community](const DecodedRequest& r) {
        const qint64 id = r.business.value(QStringLiteral("woId")).toVariant().toLongLong();
        const QString name = r.business.value(QStringLiteral("name")).toString();
        // Picture and name are checked before the upload, so a request lacking either leaves no
        // file behind.
        if (!r.hasPicture || r.picture.isEmpty())
            return Reply::code(2, QStringLiteral("请选择头像"));
        if (name.isEmpty())
            return Reply::code(3, QStringLiteral("请填写名字"));
        // The head chosen is the member's from now on.
        const QString head = community->keepUpload(r.picture, QStringLiteral("head-%1").arg(id), QStringLiteral("png"));
        // An empty path means that the file was not kept; the account is then still without a
        // profile and the call can be repeated.
        if (head.isEmpty())
            return Reply::code(5, QStringLiteral("上传失败"));
        // The other fields are copied as sent. One the request leaves out is left out here too,
        // since QJsonObject drops undefined values.
        const QJsonObject profile{{QStringLiteral("name"), name},
                                  {QStringLiteral("icon"), head},
                                  {QStringLiteral("bigIcon"), head},
                                  {QStringLiteral("sex"), r.business.value(QStringLiteral("sex"))},
                                  {QStringLiteral("raceId"), r.business.value(QStringLiteral("raceId"))},
                                  {QStringLiteral("familyId"), r.business.value(QStringLiteral("familyId"))},
                                  {QStringLiteral("birthday"), r.business.value(QStringLiteral("birthday"))}};
        // The accounts decide and store in one call; only Done goes on to the reply.
        switch (accounts->completeProfile(id, profile)) {
        case AccountsDemo::ProfileFill::NoSuchAccount:
            return Reply::code(1, QStringLiteral("该账号不存在"));
        case AccountsDemo::ProfileFill::AlreadyFilled:
            return Reply::code(4, QStringLiteral("已经填写过档案"));
        case AccountsDemo::ProfileFill::Done:
            break;
        }
        const QString token = accounts->issueToken(id);
        // The reply starts from a copy, so the id, flag and token added below do not get into the
        // profile handed to the accounts.
        QJsonObject user = profile;
        user.insert(QStringLiteral("id"), id);
        user.insert(QStringLiteral("hasProfile"), 1);
        user.insert(QStringLiteral("token"), token);
        return Reply::code(0, QString(), {{QStringLiteral("user"), user}});
    });
}

} // namespace fixture
