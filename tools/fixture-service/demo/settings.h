#pragma once

namespace fixture {
class FixtureService;

// The settings pages' paths, for the member whose session token the request
// carries: "user/modifyProfile" answers with the member as changed,
// "user/justFillProfile" keeps the head picture under "/files/uploads/",
// "user/setCity" sets the city. The changes stay with the member's profile.
// "advise/appList" gives the recommended applications, whose links beginning
// with "/" are pages of this service ("/web/apps/<name>.html").
void installSettingsDemo(FixtureService& service);

} // namespace fixture
