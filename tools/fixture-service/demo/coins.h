#pragma once

namespace fixture {
class FixtureService;

// Each member's own coin state: "uscore/current" answers the member named by
// "woId" (the shipped detail's rules and scores to start with, the member's
// own name and head where the demo knows them); "uscore/add" raises only the
// claiming member's (known by its token) score of that kind, up to the cap.
void installCoinsDemo(FixtureService& service);

} // namespace fixture
