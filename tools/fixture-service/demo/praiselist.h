#pragma once

namespace fixture {
class FixtureService;

// "pic/praiseList": every praiser of a wall or pet TV item with the pet's
// profile and whether the viewer ("woId") follows them: those who praised it
// through the service first, newest first, then the praisers its page or its
// TV row names, else as many of each kind as its counts say; a non-zero code
// for an unknown item.
void installPraiseListDemo(FixtureService& service);

} // namespace fixture
