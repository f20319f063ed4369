#pragma once
#include <QJsonArray>
#include <QString>

namespace fixture {
class FixtureService;

// The pet TV: "pic/getGjDetailList" pages through the demo TV items (each with
// its latest praisers and comments, those given through the service
// included, the viewer's praise log and follow flag, as he follows the
// author, when a member asks), "event/getTags" lists the event tags a wall item may
// be published under, and the outside video site's stand-in serves a short
// clip as an HLS playlist for every video id.
void installTvDemo(FixtureService& service);

namespace tv_demo {
constexpr qint64 kFirstItem = 7001;
constexpr int kItemCount = 10;
// An item without praisers, one with nine praisers, one 640 x 480 video.
constexpr qint64 kBareItem = 7003;
constexpr qint64 kManyPraisersItem = 7001;
constexpr qint64 kSmallVideoItem = 7004;
// An item whose address has no "/" (the whole address is the video id).
constexpr qint64 kPlainIdItem = 7005;
// Authors of the items: one the demo members follow at start (rows 1 and 7)
// and one they do not (row 2). The follow flags are the viewer's follows.
constexpr qint64 kFollowedAuthor = 1005;
constexpr qint64 kUnfollowedAuthor = 1003;
// All the demo praisers of an item, as its row's "plist" gives them; empty
// for an id that is not one of the items.
QJsonArray praisers(const QString& base, qint64 id);
} // namespace tv_demo

} // namespace fixture
