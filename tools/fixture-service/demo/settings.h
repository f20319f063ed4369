#pragma once

namespace fixture {
class FixtureService;

// The settings pages' paths: "user/modifyProfile" answers with the member as
// changed, "user/justFillProfile" keeps the head picture under "/files/uploads/".
void installSettingsDemo(FixtureService& service);

} // namespace fixture
