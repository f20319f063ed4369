#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// The demo community of the member lists, the add-friends page and the
// message centre: members to follow and search, each member's followed
// members and fans, and a message store per member whose deletions stick.
//
// A request acts for a member when it carries that member's session token:
// "tok-<id>" (the test members' tokens) or one registered below.
void installSocialDemo(FixtureService& service);
// Takes `token` as the session of `woId` as well (any thread).
void registerSocialDemoToken(qint64 woId, const QString& token);
} // namespace fixture
