#pragma once
#include "core/session/VBUtilityText.h"
#include "platform/ui/Image.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

// The shell's shared operations: text prompts, the WeChat web-page share and
// the time machine's cover path. The date and age texts live beside the models
// (core/session/VBUtilityText.h); each library adds its own members.
namespace VBUtility {

// Both show the one-second text prompt.
void promptOK(const QString& text);
void promptJustText(const QString& text);

// The page a WeChat share links to: "<base>/wap/pic.html?id=<id>" for a wall
// item, else the service's home page.
QUrl weixinSharePageUrl(const QString& wapID);
// Sends a web-page message to WeChat: scene 0 a chat, 1 the timeline (any
// other sends nothing). An empty text becomes the fixed invitation with the
// name; a null picture the default picture. False when nothing was sent.
bool weixinShareWithScene(int scene, const QString& text, const platform::Image& image, const QString& name,
                          const QString& wapID);
// The thumbnail bytes of a share picture: fitted to 100 x 100, JPEG at 1.0,
// encoded again at a lower quality when that reaches 32768 bytes.
QByteArray weixinThumbnailData(const platform::Image& picture);
// The quality of the second encoding for a first encoding of `bytes` bytes.
double weixinThumbnailQuality(qsizetype bytes);

// An http or https URL with a host: the only addresses the client loads or
// opens from service data (a "file:", "qrc:" or "data:" address there would
// read what lies on the device or inside the client).
bool isWebAddress(const QUrl& url);

// An address of the service's own: the scheme, host and port (the scheme's
// default port when none is given) of the base URL in use or of a service
// address of the settings file (in the release build only its https ones).
// Pages there may be told which client this is and may speak to it; a host
// name inside a foreign address does not count.
bool isServiceAddress(const QUrl& url);

// Opens an address that came from outside (a reply, the settings file) only
// when it is a web address: the platform's opener would also take the
// client's own schemes. False when nothing was opened.
bool openWebAddress(const QString& address);

// The cache file of the member's time-machine cover.
QString timeMachineCoverFilePath();

// A still of the movie at half its length, handed to `done` while `context`
// lives; an empty picture when none can be made. The media library opens the
// movie in its own time, so the picture comes later, never in the call.
void imageOfFirstFrameOfMovieFromURL(const QUrl& url, QObject* context,
                                     std::function<void(const platform::Image&)> done);

} // namespace VBUtility

namespace VBMethods {
// "%d" of the count, or "99+" from 100 on.
QString fixedCountStringFromCount(qint64 count);
} // namespace VBMethods
