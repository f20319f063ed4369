#pragma once

namespace fixture {
class FixtureService;

// "pic/commentList": the comments of a pet TV item, comments and replies in
// the service's order, for the items 7001 to 7010 (other known items have
// none; an unknown item is refused), those made through the service first.
void installTvCommentsDemo(FixtureService& service);

} // namespace fixture
