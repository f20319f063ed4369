#pragma once
#include <QtGlobal>

namespace fixture {
class FixtureService;

// A member's album ("share/myPhotos") as album items by offset: what the
// member published through the service first, then the wall's generated
// items, deleted ones left out; the own album when the request carries a token
// (refused unless it is the member's own), another member's by its "woId".
void installAlbumDemo(FixtureService& service);

namespace album_demo {
// How many items a member's album holds: 30 for the demo member 10086, none
// for ids ending in 0 or 5, else 4 + (id % 4) * 8.
int albumCount(qint64 woId);
// Every album begins with these four wall items: a video being transcoded
// (status 4), a video held back (status 5), a picture held back (status 5)
// and a picture with its event badge.
constexpr qint64 kReviewVideo = 10012;
constexpr qint64 kHeldVideo = 10138;
constexpr qint64 kHeldPicture = 10069;
constexpr qint64 kEventPicture = 10002;
} // namespace album_demo

} // namespace fixture
