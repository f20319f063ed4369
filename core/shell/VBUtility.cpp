/*
 * Builds web page shares for WeChat, decides which addresses count as web or service addresses,
 * and supplies small helpers for prompts, a cover cache path, movie stills and count labels. A
 * share passes through text and picture fallbacks, then the thumbnail encoder and the page address
 * builder, before the client sends it. The address checks build on each other: the service check
 * first demands a web address, then compares origins. The functions keep no state here and read
 * session and settings singletons on each call.
 */
#include "core/shell/VBUtility.h"

#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ImageCache.h"
#include "core/shell/ImageCategory.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/Application.h"
#include "platform/vendors/WeChat.h"

#include <QUrlQuery>
#include <cmath>

namespace VBUtility {

void promptOK(const QString& text) { promptJustText(text); }

void promptJustText(const QString& text) { corePrompts().promptJustText(text); }

QUrl weixinSharePageUrl(const QString& wapID)
{
    // With no other address configured, value(0) yields an empty string and so an empty URL.
    if (wapID.isEmpty()) {
        // The service's web site is the first of the other configured addresses.
        return QUrl(platform::Settings::instance().otherBaseUrls().value(0));
    }
    QUrl url(DataCenter::singleton().baseUrlString());
    QString path = url.path();
    // Dropping the trailing slash avoids a double one: a base path of "/m/" with id 7 gives
    // "/m/wap/pic.html?id=7".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/wap/pic.html"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), wapID);
    url.setQuery(query);
    return url;
}

double weixinThumbnailQuality(qsizetype bytes)
{
    // This branch also keeps a zero size away from the division below.
    if (bytes < 32768)
        return 1.0;
    // Truncating to two decimals rounds the quality down, never up: 40000 bytes give 81.92, cut to
    // 81, so 0.81.
    return std::trunc(32768.0 * 100.0 / double(bytes)) / 100.0;
}

QByteArray weixinThumbnailData(const platform::Image& picture)
{
    const platform::Image thumb = BrindleAdd::scaleAspectFitToSize(picture, QSizeF(100, 100));
    QByteArray data = thumb.jpegData(1.0);
    // The full-quality size sets the factor, so the picture is encoded a second time only when it
    // reaches 32768 bytes.
    if (data.size() >= 32768)
        data = thumb.jpegData(weixinThumbnailQuality(data.size()));
    return data;
}

bool weixinShareWithScene(int scene, const QString& text, const platform::Image& image, const QString& name,
                          const QString& wapID)
{
    auto* wechat = platform::vendors::WeChatClient::instance();
    if (!wechat->isInstalled())
        return false;
    // Other scenes are refused before any picture work, so the else branch below can only mean
    // scene 1.
    if (scene != 0 && scene != 1)
        return false;
    const QString words = text.isEmpty()
                              ? QStringLiteral("我在啵啵窝发现了%1的靓照,让你的宠物也入住啵啵窝吧").arg(name)
                              : text;
    const platform::Image picture =
        image.isNull() ? platform::Image::named(QStringLiteral("weixindefaultImage@2x.png")) : image;
    platform::vendors::WeChatWebPageMessage message;
    message.thumbnailJpeg = weixinThumbnailData(picture);
    message.pageUrl = weixinSharePageUrl(wapID).toString();
    // Scene 0 carries a fixed title with the words as description; scene 1 sets the words as title
    // and leaves the description untouched.
    if (scene == 0) {
        message.title = QStringLiteral("啵啵窝宠物社区");
        message.description = words;
    } else {
        message.title = words;
    }
    return wechat->sendWebPage(message, scene);
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {

// Scheme, host and port of an address, with the scheme's default port.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.isValid() && b.isValid() && !a.host().isEmpty()
        && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

// The base URL in use, and the configured addresses: in the release build
// only its https ones, the test and development servers only in the test
// configuration.
QList<QUrl> serviceOrigins()
{
    const platform::Settings& s = platform::Settings::instance();
    const bool release = DataCenter::singleton().appPublish();
    QStringList configured{s.releaseBaseUrl()};
    configured << s.otherBaseUrls();
    if (!release)
        configured << s.testBaseUrl() << s.developmentBaseUrl();
    QList<QUrl> out{QUrl(DataCenter::singleton().baseUrlString())};
    for (const QString& address : configured) {
        // An empty setting becomes an invalid URL, which sameOrigin never matches.
        const QUrl url(address);
        if (!release || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            out << url;
    }
    return out;
}

} // namespace

bool isServiceAddress(const QUrl& url)
{
    if (!isWebAddress(url))
        return false;
    // Paths and queries play no part, so any page on a listed origin matches.
    for (const QUrl& origin : serviceOrigins())
        if (sameOrigin(url, origin))
            return true;
    return false;
}

bool openWebAddress(const QString& address)
{
    // Trimming comes first because strict parsing does not tolerate stray spaces around the
    // address.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url))
        return false;
    auto* app = platform::Application::sharedApplication();
    return app && app->openURL(url);
}

QString timeMachineCoverFilePath()
{
    // The user's id keeps each member's cover apart; without a user the name ends at the
    // underscore.
    const auto user = VovePortal::share().user();
    return cachePathWithFileName(
        QStringLiteral("TIME_MACHINE_COVER_%1").arg(user ? platform::toText(user->woid()) : QString()));
}

void imageOfFirstFrameOfMovieFromURL(const QUrl& url, QObject* context,
                                     std::function<void(const platform::Image&)> done)
{
    // A failed still reaches the callback as a default-constructed image, so callers must handle
    // that case.
    platform::movieStillAtHalfLength(url, context, [done = std::move(done)](const QImage& still) {
        if (done)
            done(still.isNull() ? platform::Image() : platform::Image(still, 1.0));
    });
}

} // namespace VBUtility

namespace VBMethods {

QString fixedCountStringFromCount(qint64 count)
{
    // 99 stays "99" and 100 becomes "99+"; zero and negative counts are printed as they are.
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

} // namespace VBMethods
