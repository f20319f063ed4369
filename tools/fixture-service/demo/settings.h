#pragma once

namespace fixture {
class FixtureService;

// The settings pages' paths: "user/modifyProfile" answers with the member as
// changed, "user/justFillProfile" keeps the head picture under "/files/uploads/";
// "advise/appList" gives the recommended applications, whose links beginning
// with "/" are pages of this service ("/web/apps/<name>.html").
void installSettingsDemo(FixtureService& service);

} // namespace fixture
