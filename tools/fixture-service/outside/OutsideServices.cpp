/*
 * Plays three outside parties over HTTP: a QQ login, a Weibo login and a video cloud. Installation
 * makes one OutsideServices state per FixtureService and sends three path prefixes to
 * OutsideRoutes, whose functions read and change that state. A login runs from consent page to
 * grant to a redirect with a token, which the profile call then checks. An upload runs from begin
 * through parts in order to finish, after which it can be played. The setters arrange failures and
 * delays for coming requests, and the counters and getters report what arrived, all under the
 * mutex the routes use.
 */
#include "tools/fixture-service/outside/OutsideServices.h"

#include "platform/foundation/Settings.h"
#include "tools/fixture-service/FixtureService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <utility>

namespace fixture {

namespace {

// Guards only the map from service to state; what is inside a state is guarded by that state's own
// m_mutex.
QMutex g_outsideRegistryMutex;
QHash<FixtureService*, OutsideServices*> g_outsideRegistry;

// QQ and video-cloud failures keep status 200 and are told by "ret" or "code" in the body; the
// Weibo profile call passes 401 or 400.
Reply jsonReply(const QJsonObject& object, int status = 200)
{
    Reply r = Reply::raw(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json; charset=utf-8");
    r.status = status;
    return r;
}

Reply htmlReply(const QString& html)
{
    return Reply::raw(html.toUtf8(), "text/html; charset=utf-8");
}

Reply redirectTo(const QUrl& target)
{
    Reply r = Reply::raw(QByteArray(), "text/html; charset=utf-8");
    r.status = 302;
    // Full encoding keeps the header value plain ASCII, whatever text the address carries.
    r.extraHeaders.append({"Location", target.toString(QUrl::FullyEncoded).toUtf8()});
    return r;
}

// The query wins over the body. An empty query value counts as missing, so a form value of the
// same name is still found; with neither, the result is empty.
QString param(const HttpRequest& request, const QString& name)
{
    const QString fromQuery = request.queryValue(name);
    if (!fromQuery.isEmpty())
        return fromQuery;
    // Form posts carry their values in the body.
    if (request.header("content-type").startsWith("application/x-www-form-urlencoded")) {
        const QUrlQuery form(QString::fromUtf8(request.body));
        return form.queryItemValue(name, QUrl::FullyDecoded);
    }
    return QString();
}

// Takes the address the client itself used from the Host header, so links built on it lead back to
// the same host and port.
QString hostBase(const HttpRequest& request)
{
    return QStringLiteral("http://") + QString::fromLatin1(request.header("host"));
}

QString escapeHtml(const QString& s) { return s.toHtmlEscaped(); }

QUrl withValues(QUrl target, const QList<QPair<QString, QString>>& values)
{
    // Starts from the query the target already has, so parameters the client put into its redirect
    // address survive.
    QUrlQuery q(target.query());
    for (const auto& [k, v] : values)
        q.addQueryItem(k, QString::fromUtf8(QUrl::toPercentEncoding(v)));
    target.setQuery(q);
    return target;
}

// The consent page of an outside account: the member grants or refuses.
QString consentPage(const QString& title, const QString& appName, const QStringList& permissions,
                    const QString& grantHref, const QString& denyHref)
{
    QString items;
    for (const QString& p : permissions)
        items += QStringLiteral("<li>%1</li>").arg(escapeHtml(p));
    // The multi-argument arg() fills the markers in one pass. Chained calls would take the "%3" of
    // an encoded ":" ("%3A") in a link for a marker.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                          "<h1>%1</h1><p>%2 申请使用你的账号登录</p><ul>%3</ul>"
                          "<p><a id=\"grant\" href=\"%4\">授权并登录</a></p>"
                          "<p><a id=\"deny\" href=\"%5\">取消</a></p></body></html>")
        .arg(escapeHtml(title), escapeHtml(appName), items, escapeHtml(grantHref), escapeHtml(denyHref));
}

// Shown in place of a redirect, so that nothing is sent to an address that failed the check.
QString illegalRedirectPage()
{
    return QStringLiteral("<!DOCTYPE html><html><body><p>redirect uri is illegal</p></body></html>");
}

} // namespace

// Holds no data of its own: each route works on the state passed in and takes its m_mutex around
// every access. The mutex is not taken twice on one path, so a helper either locks itself
// (tokenTaken) or relies on the caller's lock (issueTokens).
struct OutsideRoutes {
    // ------------------------------------------------------------ QQ
    static Reply qq(OutsideServices& s, const HttpRequest& request)
    {
        const QString path = request.path.mid(QStringLiteral("/outside/qq").size());
        const QString clientId = param(request, QStringLiteral("client_id"));
        const QString redirect = param(request, QStringLiteral("redirect_uri"));
        const QString state = param(request, QStringLiteral("state"));
        const QString scope = param(request, QStringLiteral("scope"));
        const bool redirectOk = !clientId.isEmpty() && QUrl(redirect).scheme() == QStringLiteral("tencent") + clientId;
        if (path == QLatin1String("/authorize")) {
            if (!redirectOk)
                return htmlReply(illegalRedirectPage());
            // Nothing is stored between the consent page and the answer, so the links carry all
            // the values that the next request has to check and hand back.
            const QString common = QStringLiteral("client_id=%1&redirect_uri=%2&state=%3&scope=%4")
                                       .arg(QString::fromUtf8(QUrl::toPercentEncoding(clientId)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(redirect)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(state)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(scope)));
            // The links are relative: "grant?" on /outside/qq/authorize leads to
            // /outside/qq/grant.
            return htmlReply(consentPage(QStringLiteral("QQ登录"), QStringLiteral("啵啵窝"),
                                         scope.split(QLatin1Char(','), Qt::SkipEmptyParts),
                                         QStringLiteral("grant?") + common, QStringLiteral("deny?") + common));
        }
        if (path == QLatin1String("/grant") || path == QLatin1String("/deny")) {
            // Checked again, since this request brings its own parameters and can arrive without
            // the consent page.
            if (!redirectOk)
                return htmlReply(illegalRedirectPage());
            if (path == QLatin1String("/deny"))
                return redirectTo(withValues(QUrl(redirect), {{"error", "access_denied"}, {"state", state}}));
            QString token, openId;
            {
                QMutexLocker lock(&s.m_mutex);
                // The serial is shared by QQ, Weibo and the video cloud, so the numbers within one
                // of them can have gaps.
                const int n = ++s.m_tokenSerial;
                token = QStringLiteral("QQTOKEN%1%2").arg(n).arg(qHash(clientId), 0, 16).toUpper();
                // The serial is padded to twelve digits, so the id keeps its length: 1 ends in
                // 000000000001.
                openId = QStringLiteral("6F1C2A0B9E8D7C5A4B3F%1").arg(n, 12, 10, QLatin1Char('0'));
                s.m_qqTokens.insert(token, openId);
            }
            return redirectTo(withValues(QUrl(redirect), {{"access_token", token}, {"openid", openId},
                                                          {"expires_in", "7776000"}, {"state", state}}));
        }
        if (path == QLatin1String("/user/get_user_info")) {
            const QString token = param(request, QStringLiteral("access_token"));
            const QString openId = param(request, QStringLiteral("openid"));
            bool valid;
            {
                QMutexLocker lock(&s.m_mutex);
                // An unknown token looks up as an empty string, which would equal a missing
                // openid; the second test refuses that case.
                valid = s.m_qqTokens.value(token) == openId && !openId.isEmpty();
            }
            if (!valid)
                return jsonReply({{"ret", 100016}, {"msg", "access token check failed"}});
            return jsonReply({{"ret", 0}, {"msg", ""}, {"nickname", QStringLiteral("豆豆妈")},
                              {"gender", QStringLiteral("女")},
                              {"figureurl_qq_1", hostBase(request) + "/files/demo/head2.png"},
                              {"figureurl_qq_2", hostBase(request) + "/files/demo/head2.png"}});
        }
        return Reply::httpStatus(404, "no such QQ page");
    }

    // ------------------------------------------------------------ Sina Weibo
    static Reply weibo(OutsideServices& s, const HttpRequest& request)
    {
        const QString path = request.path.mid(QStringLiteral("/outside/weibo").size());
        const QString clientId = param(request, QStringLiteral("client_id"));
        const QString handBack = param(request, QStringLiteral("hand_back"));
        const QString redirect = param(request, QStringLiteral("redirect_uri"));
        const QString state = param(request, QStringLiteral("state"));
        const bool handBackOk = !clientId.isEmpty() && !redirect.isEmpty()
            && QUrl(handBack).scheme() == QStringLiteral("sinaweibosso.") + clientId;
        if (path == QLatin1String("/oauth2/authorize")) {
            if (!handBackOk)
                return htmlReply(illegalRedirectPage());
            // As for QQ, the links carry the whole request on; "hand_back" must be among the
            // values, because the grant step redirects to it.
            const QString common = QStringLiteral("client_id=%1&redirect_uri=%2&hand_back=%3&state=%4")
                                       .arg(QString::fromUtf8(QUrl::toPercentEncoding(clientId)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(redirect)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(handBack)),
                                            QString::fromUtf8(QUrl::toPercentEncoding(state)));
            return htmlReply(consentPage(QStringLiteral("微博登录"), QStringLiteral("啵啵窝"),
                                         {QStringLiteral("获得你的个人信息")},
                                         QStringLiteral("grant?") + common, QStringLiteral("deny?") + common));
        }
        if (path == QLatin1String("/oauth2/grant") || path == QLatin1String("/oauth2/deny")) {
            if (!handBackOk)
                return htmlReply(illegalRedirectPage());
            if (path == QLatin1String("/oauth2/deny"))
                return redirectTo(withValues(QUrl(handBack), {{"error", "access_denied"}, {"state", state}}));
            QString token, uid, refresh;
            {
                QMutexLocker lock(&s.m_mutex);
                // Serial 7 gives token 2.00WB000007TOKEN and uid 3700000007. Only the access token
                // is remembered; the refresh token is just handed out.
                const int n = ++s.m_tokenSerial;
                token = QStringLiteral("2.00WB%1TOKEN").arg(n, 6, 10, QLatin1Char('0'));
                refresh = QStringLiteral("2.00WB%1REFRESH").arg(n, 6, 10, QLatin1Char('0'));
                uid = QString::number(3700000000LL + n);
                s.m_weiboTokens.insert(token, uid);
            }
            return redirectTo(withValues(QUrl(handBack), {{"uid", uid}, {"access_token", token},
                                                          {"expires_in", "157679999"},
                                                          {"refresh_token", refresh}, {"state", state}}));
        }
        if (path == QLatin1String("/2/users/show.json")) {
            const QString token = param(request, QStringLiteral("access_token"));
            const QString uid = param(request, QStringLiteral("uid"));
            QString owner;
            {
                QMutexLocker lock(&s.m_mutex);
                owner = s.m_weiboTokens.value(token);
            }
            // The token is judged before the uid, so a request lacking both gets 401, not 400.
            if (owner.isEmpty())
                return jsonReply({{"error", "invalid_access_token"}, {"error_code", 21332},
                                  {"request", "/2/users/show.json"}}, 401);
            if (uid.isEmpty())
                return jsonReply({{"error", "miss required parameter (uid)"}, {"error_code", 10016},
                                  {"request", "/2/users/show.json"}}, 400);
            return jsonReply({{"id", uid.toLongLong()}, {"idstr", uid}, {"screen_name", QStringLiteral("微博喵星人")},
                              {"profile_image_url", hostBase(request) + "/files/demo/head3.png"}});
        }
        return Reply::httpStatus(404, "no such Weibo page");
    }

    // ------------------------------------------------------------ video cloud
    static Reply vcCode(const QString& code, const QJsonObject& data = {}, const QString& msg = {})
    {
        // Empty data and an empty message are left out altogether, so the client sees no key
        // rather than an empty value.
        QJsonObject o{{"code", code}};
        if (!data.isEmpty())
            o.insert("data", data);
        if (!msg.isEmpty())
            o.insert("msg", msg);
        return jsonReply(o);
    }

    // Checks the access token; "A21327" when it is not taken (or once on demand).
    static bool tokenTaken(OutsideServices& s, const HttpRequest& request)
    {
        // Locks by itself, so it must not be called with m_mutex held. The lasting refusal is
        // tested first and leaves a pending one-time refusal in place; the one-time flag clears
        // itself, so a repeat with the same token can pass.
        QMutexLocker lock(&s.m_mutex);
        if (s.m_rejectTokens)
            return false;
        if (s.m_rejectTokenOnce) {
            s.m_rejectTokenOnce = false;
            return false;
        }
        return s.m_accessTokens.contains(param(request, QStringLiteral("access_token")));
    }

    static QJsonObject issueTokens(OutsideServices& s)
    {
        // The caller must hold m_mutex; locking here would deadlock. Serial 3 gives vcop-access-3
        // and vcop-refresh-3. Access tokens issued earlier stay in the set, so they remain valid
        // after a refresh.
        const int n = ++s.m_tokenSerial;
        const QString access = QStringLiteral("vcop-access-%1").arg(n);
        const QString refresh = QStringLiteral("vcop-refresh-%1").arg(n);
        s.m_accessTokens.insert(access);
        s.m_refreshTokens.insert(refresh);
        return {{"access_token", access}, {"refresh_token", refresh}, {"expires_in", 86400}};
    }

    static Reply videoCloud(OutsideServices& s, const HttpRequest& request)
    {
        const QString path = request.path.mid(QStringLiteral("/vcop").size());
        const auto& settings = platform::Settings::instance();
        if (path == QLatin1String("/oauth2/authorize")) {
            QMutexLocker lock(&s.m_mutex);
            // Counted before the check, so refused attempts show up in authorizeCount() too.
            ++s.m_authorizeCount;
            // The key and secret are compared with the videoCloud entries in Settings, so the
            // client has to send those same values.
            if (s.m_authorizeFails || param(request, "client_id") != settings.outside("videoCloudKey")
                || param(request, "client_secret") != settings.outside("videoCloudSecret"))
                return vcCode("A00001", {}, "application not authorised");
            return vcCode("A00000", issueTokens(s));
        }
        if (path == QLatin1String("/oauth2/refresh")) {
            QMutexLocker lock(&s.m_mutex);
            ++s.m_refreshCount;
            const QString refresh = param(request, "refresh_token");
            // Whichever of the two reasons applies, the refusal uses up the one-time flag.
            if (s.m_rejectRefreshOnce || !s.m_refreshTokens.contains(refresh)) {
                s.m_rejectRefreshOnce = false;
                return vcCode("A21327", {}, "refresh token not accepted");
            }
            // A refresh token works once; the client has to continue with the new one from this
            // answer.
            s.m_refreshTokens.remove(refresh);
            return vcCode("A00000", issueTokens(s));
        }
        // Handled ahead of the access-token check, so an address given out by /file/resolve plays
        // without a token.
        if (path.startsWith(QLatin1String("/play/"))) {
            // The file id is the name up to its first dot: "/play/vf00000001.mp4" gives
            // "vf00000001".
            const QString fileId = path.mid(6).section(QLatin1Char('.'), 0, 0);
            QMutexLocker lock(&s.m_mutex);
            const auto it = s.m_uploads.constFind(fileId);
            if (it == s.m_uploads.constEnd() || !it->finished)
                return Reply::httpStatus(404, "no such video");
            return Reply::raw(it->data, "video/mp4");
        }
        // Every call below needs a valid access token. The check stands outside their lock scopes
        // because it takes m_mutex itself.
        if (!tokenTaken(s, request))
            return vcCode("A21327", {}, "access token not accepted");
        const QString fileId = param(request, "file_id");
        if (path == QLatin1String("/upload/begin")) {
            QMutexLocker lock(&s.m_mutex);
            // The serial is written as eight hex digits, so the tenth upload becomes vf0000000a.
            const QString id = QStringLiteral("vf%1").arg(++s.m_fileSerial, 8, 16, QLatin1Char('0'));
            OutsideServices::Upload u;
            // The size announced here is what /upload/finish later compares with the bytes
            // received.
            u.size = param(request, "file_size").toLongLong();
            u.metadata.insert("file_name", param(request, "file_name"));
            u.metadata.insert("description", param(request, "description"));
            u.metadata.insert("file_type", param(request, "file_type"));
            s.m_uploads.insert(id, u);
            return vcCode("A00000", {{"file_id", id}});
        }
        if (path == QLatin1String("/upload/part")) {
            int delay = 0;
            {
                QMutexLocker lock(&s.m_mutex);
                auto it = s.m_uploads.find(fileId);
                if (it == s.m_uploads.end() || it->cancelled)
                    return vcCode("A00404", {}, "no such upload");
                // Counted before the tests below, so a dropped or out-of-order part counts as
                // well; parts for an unknown or cancelled upload do not.
                const int index = s.m_partCount++;
                Q_UNUSED(index);
                const int partIndex = param(request, "part").toInt();
                // Compared with the part number the client sends, not with the count of parts. The
                // setting is cleared before the drop and no bytes are stored, so the client can
                // send the same part again at the same offset.
                if (s.m_failPart >= 0 && partIndex == s.m_failPart) {
                    s.m_failPart = -1;
                    return Reply::dropConnection();
                }
                // A part must start exactly where the stored bytes end: after 1000 bytes only
                // offset 1000 is taken. This keeps gaps and repeated parts out of the file.
                if (param(request, "offset").toLongLong() != it->data.size())
                    return vcCode("A00400", {}, "part out of order");
                it->data += request.body;
                // The delay travels with the reply instead of being waited for here, where m_mutex
                // is held and other calls would stall.
                delay = s.m_partDelayMs;
                Reply r = vcCode("A00000", {{"received", double(it->data.size())}});
                r.delayMs = delay;
                return r;
            }
        }
        if (path == QLatin1String("/upload/finish")) {
            QMutexLocker lock(&s.m_mutex);
            auto it = s.m_uploads.find(fileId);
            // Finishing needs exactly the announced number of bytes; too many are refused just
            // like too few.
            if (it == s.m_uploads.end() || it->cancelled || it->data.size() != it->size)
                return vcCode("A00400", {}, "upload incomplete");
            // Tested after completeness, so an incomplete upload does not use up the arranged
            // code. The exchange empties it, and the bytes stay, so a second finish can succeed.
            if (!s.m_finishCode.isEmpty())
                return vcCode(std::exchange(s.m_finishCode, QString()), {{"file_id", fileId}}, "not stored");
            it->finished = true;
            return vcCode("A00000", {{"file_id", fileId}});
        }
        if (path == QLatin1String("/upload/cancel")) {
            QMutexLocker lock(&s.m_mutex);
            // Counted even when the cancelling is then refused or the upload is unknown.
            ++s.m_cancelCount;
            if (s.m_cancelFails)
                return vcCode("A00500", {}, "cannot cancel now");
            auto it = s.m_uploads.find(fileId);
            if (it == s.m_uploads.end())
                return vcCode("A00404", {}, "no such upload");
            // A finished file is dropped as well.
            it->cancelled = true;
            // With this flag off, /play/, /file/urls and storedFile() no longer give the file out.
            // The entry itself stays, so uploadCancelled() can still tell of it.
            it->finished = false;
            return vcCode("A00000");
        }
        if (path == QLatin1String("/file/urls")) {
            QMutexLocker lock(&s.m_mutex);
            const auto it = s.m_uploads.constFind(fileId);
            if (it == s.m_uploads.constEnd() || !it->finished)
                return vcCode("A00404", {}, "no such file");
            // When addresses are switched off, "mp4" stays an empty object under the success code,
            // so the client has to cope with a good answer that offers nothing.
            QJsonObject inner;
            if (s.m_noVirtual) {
                // Nothing to offer.
            } else if (s.m_virtualAddresses.isEmpty()) {
                inner.insert("1_high", hostBase(request) + "/vcop/virtual/" + fileId + "/high");
                inner.insert("2_low", hostBase(request) + "/vcop/virtual/" + fileId + "/low");
            } else {
                // QJsonObject orders its keys as text. Two digits keep the list order past ten
                // entries, as "02" sorts before "10" while "2" would not.
                for (int i = 0; i < s.m_virtualAddresses.size(); ++i)
                    inner.insert(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), s.m_virtualAddresses[i]);
            }
            return vcCode("A00000", {{"mp4", inner}});
        }
        if (path == QLatin1String("/file/resolve")) {
            const QString virtualUrl = param(request, "vurl");
            QMutexLocker lock(&s.m_mutex);
            // Broken addresses are matched by their full text. For others the result depends on
            // "file_id" alone, so all virtual addresses of a file resolve to the same play
            // address; whether the file exists shows only when it is played.
            if (virtualUrl.isEmpty() || s.m_brokenVirtual.contains(virtualUrl))
                return vcCode("A00500", {}, "address not found");
            return vcCode("A00000", {{"url", hostBase(request) + "/vcop/play/" + fileId + ".mp4"}});
        }
        return Reply::httpStatus(404, "no such video-cloud call");
    }
};

void OutsideServices::storeFinishedFile(const QString& fileId, const QByteArray& data)
{
    QMutexLocker lock(&m_mutex);
    // Creates the entry when the id is new. An existing one gets new bytes but keeps its metadata
    // and its cancelled mark.
    Upload& upload = m_uploads[fileId];
    upload.size = data.size();
    upload.data = data;
    upload.finished = true;
}

OutsideServices& OutsideServices::of(FixtureService& service)
{
    {
        QMutexLocker lock(&g_outsideRegistryMutex);
        if (OutsideServices* s = g_outsideRegistry.value(&service))
            return *s;
    }
    // Called after the lock above is released, because installation takes the same mutex. If
    // another caller installed in between, the state found there is reused, so the lookup below
    // gives the one shared state.
    installOutsideServices(service);
    QMutexLocker lock(&g_outsideRegistryMutex);
    return *g_outsideRegistry.value(&service);
}

// Stays set until a call that checks the access token meets it, unless setRejectTokens is on,
// which answers first.
void OutsideServices::rejectTokenOnce() { QMutexLocker l(&m_mutex); m_rejectTokenOnce = true; }
void OutsideServices::rejectRefreshOnce() { QMutexLocker l(&m_mutex); m_rejectRefreshOnce = true; }
void OutsideServices::setRejectTokens(bool reject) { QMutexLocker l(&m_mutex); m_rejectTokens = reject; }
// Used up by the next finish of a complete upload; an empty code withdraws it.
void OutsideServices::answerFinishOnce(const QString& code) { QMutexLocker l(&m_mutex); m_finishCode = code; }
void OutsideServices::setAuthorizeFails(bool fail) { QMutexLocker l(&m_mutex); m_authorizeFails = fail; }
// A negative index arranges no failure, which is also the state after the drop has happened.
void OutsideServices::failUploadPartOnce(int partIndex) { QMutexLocker l(&m_mutex); m_failPart = partIndex; }
void OutsideServices::setPartDelayMs(int ms) { QMutexLocker l(&m_mutex); m_partDelayMs = ms; }
// An empty list brings back the two default addresses, high and low.
void OutsideServices::setVirtualAddresses(const QStringList& a) { QMutexLocker l(&m_mutex); m_virtualAddresses = a; }
void OutsideServices::setCancelFails(bool fail) { QMutexLocker l(&m_mutex); m_cancelFails = fail; }
// Takes precedence over the addresses set with setVirtualAddresses, which are kept and count again
// once this is off.
void OutsideServices::setNoVirtualAddresses(bool none) { QMutexLocker l(&m_mutex); m_noVirtual = none; }
void OutsideServices::setBrokenVirtualAddresses(const QStringList& a) { QMutexLocker l(&m_mutex); m_brokenVirtual = a; }
int OutsideServices::authorizeCount() const { QMutexLocker l(&m_mutex); return m_authorizeCount; }
int OutsideServices::refreshCount() const { QMutexLocker l(&m_mutex); return m_refreshCount; }
int OutsideServices::partCount() const { QMutexLocker l(&m_mutex); return m_partCount; }
int OutsideServices::cancelCount() const { QMutexLocker l(&m_mutex); return m_cancelCount; }
bool OutsideServices::uploadCancelled(const QString& fileId) const
{
    QMutexLocker l(&m_mutex);
    return m_uploads.value(fileId).cancelled;
}
QByteArray OutsideServices::storedFile(const QString& fileId) const
{
    QMutexLocker l(&m_mutex);
    const auto it = m_uploads.constFind(fileId);
    // An unknown, unfinished or cancelled upload gives an empty array, the same as a stored file
    // without bytes.
    return it != m_uploads.constEnd() && it->finished ? it->data : QByteArray();
}
QHash<QString, QString> OutsideServices::uploadMetadata(const QString& fileId) const
{
    QMutexLocker l(&m_mutex);
    // value() returns a default entry for an unknown id and adds nothing to the map, so asking has
    // no side effect.
    return m_uploads.value(fileId).metadata;
}
bool OutsideServices::isValidQQToken(const QString& token) const { QMutexLocker l(&m_mutex); return m_qqTokens.contains(token); }
// Empty when the token was not issued here; the routes never remove tokens, so one stays known as
// long as the state.
QString OutsideServices::weiboUidForToken(const QString& token) const { QMutexLocker l(&m_mutex); return m_weiboTokens.value(token); }
QString OutsideServices::qqOpenIdForToken(const QString& token) const { QMutexLocker l(&m_mutex); return m_qqTokens.value(token); }

void installOutsideServices(FixtureService& service)
{
    OutsideServices* state = nullptr;
    {
        QMutexLocker lock(&g_outsideRegistryMutex);
        // Looked up and inserted under one lock, so two installations for the same service cannot
        // create two states. A later one only registers the handlers again on the state already
        // there.
        state = g_outsideRegistry.value(&service);
        if (!state) {
            state = new OutsideServices;
            g_outsideRegistry.insert(&service, state);
            // The state lives as long as the service.
            QObject::connect(&service, &QObject::destroyed, [svc = &service] {
                // By the time destroyed is emitted the FixtureService part is already gone, so the
                // pointer serves only as a map key. Removing the entry also keeps a later service
                // at the same address from inheriting the old state.
                QMutexLocker l(&g_outsideRegistryMutex);
                delete g_outsideRegistry.take(svc);
            });
        }
    }
    // The handlers keep the bare state pointer, which stays valid because the state is deleted
    // only when the service itself is destroyed.
    service.setRawHandler(QStringLiteral("/outside/qq/"), [state](const HttpRequest& r) { return OutsideRoutes::qq(*state, r); });
    service.setRawHandler(QStringLiteral("/outside/weibo/"), [state](const HttpRequest& r) { return OutsideRoutes::weibo(*state, r); });
    service.setRawHandler(QStringLiteral("/vcop/"), [state](const HttpRequest& r) { return OutsideRoutes::videoCloud(*state, r); });
}

} // namespace fixture
