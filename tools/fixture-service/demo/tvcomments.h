#pragma once
#include <QJsonArray>

namespace fixture {
class FixtureService;

// "pic/commentList": the comments of an item, comments and replies in the
// service's order, those made through the service first: the pet TV items
// 7001 to 7010 have their own (the other TV ids none), a wall item those its
// page gives; an unknown item is refused.
void installTvCommentsDemo(FixtureService& service);

namespace tv_demo {
// Every standing comment of an item as its comment list gives them:
// those made through the service first (newest first), then the demo's
// own, the deleted ones left out. The TV rows preview and count these.
QJsonArray comments(const FixtureService& service, qint64 item);
} // namespace tv_demo

} // namespace fixture
