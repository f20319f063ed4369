#pragma once

namespace fixture {
class FixtureService;

// The wall publish page's event tags: "event/getTags" answers the canned
// tags ("fixtures/service/event/getTags.json"), at most "num" of them.
void installWallPublishDemo(FixtureService& service);

namespace wallpublish_demo {
// The first canned tag, the one an activity preselects in the demo.
constexpr int kFirstTagId = 31;
} // namespace wallpublish_demo

} // namespace fixture
