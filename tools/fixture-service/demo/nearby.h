#pragma once

namespace fixture {
class FixtureService;

// The members near a point ("nearby/search"): the social demo's sixty
// members, each at its own distance and bearing from the point searched
// (WGS-84, as the client sends it), nearest first, by "start" (0 the first
// page, then 21, 41 ...) and "num", narrowed by "raceId", "familyId", "sex"
// and "distance" ("0,40000": within 40 km), with "isfriend" as the acting
// member follows them. The city list and the suggestion box are canned
// replies.
void installNearbyDemo(FixtureService& service);

namespace nearby_demo {
constexpr int kMembers = 60;
// Metres from the point searched of the member at `index` (0 to 59).
int distanceOf(int index);
} // namespace nearby_demo

} // namespace fixture
