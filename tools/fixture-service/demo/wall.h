#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace fixture {
class FixtureService;

// The photo wall's items: "pic/getPicByid" answers the demo items (a picture
// with its event, praisers, comments and a reply; a GIF; a video of the video
// cloud and one of an outside site; an item with 200 comments; a bare item)
// with absolute picture addresses, and "share/praise" records praises of the
// member whose token it is. The outside site's stream path answers a
// playlist.
void installWallDemo(FixtureService& service);

namespace wall_demo {
constexpr qint64 kPictureItem = 6001;
constexpr qint64 kGifItem = 6002;
constexpr qint64 kCloudVideoItem = 6003;
constexpr qint64 kOutsideVideoItem = 6004;
constexpr qint64 kManyCommentsItem = 6005;
constexpr qint64 kBareItem = 6006;
constexpr qint64 kOwner = 1002;
inline const QString kCloudVideoFileId = QStringLiteral("demovideo6003");
inline const QString kOutsideVideoId = QStringLiteral("XNzQ2MDE3");
// The demo GIF's path under the service.
inline const QString kGifPath = QStringLiteral("/files/demo/dance.gif");

// Generated grid items, for the wall's, the plaza's and the feed's lists:
// ids kGridFirst .. kGridFirst + kGridCount - 1, pictures, GIFs and videos
// with view counts, event badges and a few items under review.
constexpr qint64 kGridFirst = 10001;
constexpr int kGridCount = 240;
// The pet TV's items.
constexpr qint64 kTvFirst = 7001;
constexpr qint64 kTvLast = 7999;

// The item object of a named or generated demo id; empty when unknown.
QJsonObject demoItem(const QString& base, qint64 id);
// Generated items from offset on, at most count, keeping those whose
// "itemtype" is in the comma list itemtypes (all when it is empty).
QJsonArray gridItems(const QString& base, const QString& itemtypes, int offset, int count);
// True when praises and comments may name the id: a demo item or a pet TV item.
bool knownItem(const QString& base, qint64 id);
// ... or an item published through the service and not deleted.
bool knownItem(const FixtureService& service, qint64 id);
// The item object of a demo id or of an item published through the service.
QJsonObject item(FixtureService& service, qint64 id);
// The newest items: those published through the service, newest first, then
// the generated ones; by offset and count as gridItems.
QJsonArray newestItems(FixtureService& service, const QString& itemtypes, int offset, int count);
// Lays the praises and shares given through the service over an item
// object; answers the viewer's praise log ("meng", "dashing", "love"; empty
// for viewer 0).
QJsonObject layOverPraises(const FixtureService& service, qint64 id, qint64 viewer, QJsonObject& obj);
// Praisers of an item without a list of its own: as many community members
// of each kind as it counts (萌 "mengtimes", 帅 "dashingcount", 喜欢
// "lovetimes"), picked by its id; the catalogue's items name them.
QJsonArray countedPraisers(const QString& base, const QJsonObject& item);
// The praisers of the item through the service, newest first, one entry
// per praise as the item's "plist" gives them.
QJsonArray servicePraisers(const FixtureService& service, qint64 id);
// The kinds ("1", "0", "2 ") the member has praised the item with through
// the service's "share/praise".
QStringList praiseKinds(const FixtureService& service, qint64 member, qint64 id);
} // namespace wall_demo

} // namespace fixture
