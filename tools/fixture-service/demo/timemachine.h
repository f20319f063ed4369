#pragma once
#include <QtGlobal>

namespace fixture {
class FixtureService;

// Timelines of the demo community: "timeline/mine" (the member's own token
// must go with "woId"), "timeline/its" (anyone, logged out too) and
// "timeline/getBanners". A member's timeline runs over five days with every
// kind of point: a video under review, a GIF, a picture with an event badge,
// a post, the groups the member has joined now, followed members, a record
// of each kind and the settled-in point last. Deleted pictures and records,
// unfollows and quits stick. Pages by "start" (an offset) and "num".
void installTimeMachineDemo(FixtureService& service);

namespace timemachine_demo {
// The settled-in point is this member's only one.
constexpr qint64 kSinglePointMember = 10090;
// Points of every other member's timeline besides its groups (before
// deletes and unfollows); the groups are those of 302, 303 and 305 the
// member has joined (1001: 303 only; 10086: 302 and 305).
constexpr int kRichPointCount = 14;
// The time of the newest point: 14 December 2026, 20:30 in China.
constexpr qint64 kNewestTime = 1797251400000LL;
// The ids of a member's pictures and records: the member's id × 100 + n.
constexpr qint64 photoId(qint64 member, int n) { return member * 100 + n; }
constexpr qint64 recordId(qint64 member, int n) { return member * 100 + 50 + n; }
// The followed members a timeline shows (when still followed).
constexpr qint64 kFriendA = 1002;
constexpr qint64 kFriendB = 1005;
} // namespace timemachine_demo

} // namespace fixture
