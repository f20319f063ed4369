#pragma once

namespace fixture {

class FixtureService;

// Map tiles of the demo's two cities under "/tiles/{z}/{x}/{y}.png", drawn
// by the service: land, a river, a few roads and the demo's street names.
// Tiles elsewhere are not found (404). Each carries its caching headers and
// answers a matching If-None-Match with 304.
void installMapTilesDemo(FixtureService& service);

} // namespace fixture
