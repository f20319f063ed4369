#pragma once

namespace fixture {
class FixtureService;

// Member profiles by id ("pobo/info"); an unknown id is refused.
void installAccountsDemo(FixtureService& service);

} // namespace fixture
