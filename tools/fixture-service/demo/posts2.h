#pragma once
#include <QtGlobal>

namespace fixture {
class FixtureService;

// The other three experts: "group/getOne" of the trainer's, the stylist's
// and the dietitian's groups (groups of the groups demo, each with its own
// questions) lists their experts with a short introduction, a long one and
// none at all; it hands every other group on to the groups demo. Install
// after it.
void installPosts2Demo(FixtureService& service);

namespace posts2_demo {
constexpr qint64 kTrainerGroup = 10007;   // an introduction that fits two lines
constexpr qint64 kStylistGroup = 10008;   // a long introduction
constexpr qint64 kDietitianGroup = 10009; // no expert
constexpr qint64 kTrainer = 7002;
constexpr qint64 kStylist = 7003;
constexpr qint64 kDietitian = 7004;
} // namespace posts2_demo

} // namespace fixture
