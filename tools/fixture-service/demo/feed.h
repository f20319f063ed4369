#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// The following feed, "share/friendNew": the newest items of the members a
// member follows, from the wall's catalogue, grouped by day in pages of
// "num" from "index". The request must carry the member's own token (else
// 113). The demo member without a pet (10090) follows nobody (209); past
// the last item the answer is 211. The praise flags are the member's own
// praises through "share/praise".
void installFeedDemo(FixtureService& service);

namespace feed_demo {
// The feed's items in order, and how many of them each day holds, newest
// day first. Day 2 runs over the end of the first page of six, so the second
// page starts with a day of the same date.
constexpr int kDaySizes[] = {4, 5, 3, 6, 2};
constexpr int kItemCount = 20;
// Follows nobody.
constexpr qint64 kLonelyMember = 10090;
} // namespace feed_demo

} // namespace fixture
