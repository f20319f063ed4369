#pragma once
#include <QtGlobal>

namespace fixture {
class FixtureService;

// The post composer's member: one who has joined five groups (the chooser
// lists them in the service's order: no tags, five, ten and sixteen tags,
// the first category group) and bound Sina Weibo and Tencent. Installed
// after the groups demo. Posts ("topic/addTopic") and shares
// ("share/shareSth") are the publish demo's.
void installPostComposeDemo(FixtureService& service);

namespace postcompose_demo {
constexpr qint64 kComposer = 10088;
constexpr int kComposerGroupCount = 5;
} // namespace postcompose_demo

} // namespace fixture
