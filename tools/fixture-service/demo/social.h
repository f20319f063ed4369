#pragma once

namespace fixture {
class FixtureService;

// The demo community of the member lists, the add-friends page and the
// message centre: members to follow and search, each member's followed
// members and fans, and a message store per member whose deletions stick.
void installSocialDemo(FixtureService& service);
} // namespace fixture
