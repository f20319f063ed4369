#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// The following feed, "share/friendNew": the items of exactly the members a
// member follows now (the community's follows), what they published through
// the service first, then the first kItemCount of the wall's catalogue by
// them, grouped by day in pages of "num" from "index". The request must
// carry the member's own token (else 113). A member who follows nobody (the
// demo member without a pet, 10090, and a new member at start) is told so
// (209); past the last item the answer is 211. The praise flags are the
// member's own praises through "share/praise".
void installFeedDemo(FixtureService& service);

namespace feed_demo {
// How many of the catalogue's items each day of the feed holds, newest day
// first. Day 2 runs over the end of the first page of six, so the second
// page starts with a day of the same date.
constexpr int kDaySizes[] = {4, 5, 3, 6, 2};
// The catalogue's items a member's feed holds.
constexpr int kItemCount = 20;
// Follows nobody at start.
constexpr qint64 kLonelyMember = 10090;
} // namespace feed_demo

} // namespace fixture
