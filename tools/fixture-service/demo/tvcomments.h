#pragma once
#include <QJsonArray>

namespace fixture {
class FixtureService;

// "pic/commentList": the comments of a pet TV item, comments and replies in
// the service's order, for the items 7001 to 7010 (other known items have
// none; an unknown item is refused), those made through the service first.
void installTvCommentsDemo(FixtureService& service);

namespace tv_demo {
// Every standing comment of a pet TV item as its comment list gives them:
// those made through the service first (newest first), then the demo's
// own, the deleted ones left out. The TV rows preview and count these.
QJsonArray comments(const FixtureService& service, qint64 item);
} // namespace tv_demo

} // namespace fixture
