#pragma once

namespace fixture {
class FixtureService;

// "pic/praiseList": every praiser of a wall or pet TV item with the pet's
// profile and whether the viewer ("woId") follows them; a non-zero code for
// an unknown item.
void installPraiseListDemo(FixtureService& service);

} // namespace fixture
