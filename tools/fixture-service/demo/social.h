#pragma once
#include <QJsonObject>
#include <QString>

namespace fixture {
class FixtureService;

// The demo community of the member lists, the add-friends page and the
// message centre: members to follow and search, each member's followed
// members and fans (the community's one follow relation: a follow through
// the service shows in both members' lists), and a message store per member
// whose deletions stick.
//
// A request acts for a member when it carries that member's session token
// (the accounts demo's sessions).
void installSocialDemo(FixtureService& service);
// A community member as the member lists give it ("id", "name", "icon",
// "sex", "family", "agemonth", "cityName", "isMyFriend" as `viewer` follows
// them; viewer 0 follows nobody); empty for an id outside the community.
QJsonObject socialDemoMember(const FixtureService& service, qint64 id, qint64 viewer);
// Any member in that form: one of the community above, else a member with an
// account (the demo accounts, those registered) as his profile names him,
// "isMyFriend" as `viewer` follows him.
QJsonObject communityMember(const FixtureService& service, qint64 id, qint64 viewer);
// Whether `fan` follows `member` now (fan 0, nobody logged in: no).
bool followsMember(const FixtureService& service, qint64 fan, qint64 member);
} // namespace fixture
