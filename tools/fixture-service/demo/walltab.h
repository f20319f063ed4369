#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// The photo wall tab's lists: "pic/getPicBymeng" pages the items members
// published through the service (newest first), then the generated items,
// by kind ("index" pages of "num"), "pic/getPicByJingPin" the stars (every third
// generated item), "pic/getGjList" the plaza's curated show (offset "start",
// pictures and GIFs) and "banner/getBannerPicList" six banners: an activity
// page, a post, a member's time machine, a group, a help question and an
// expert page.
void installWallTabDemo(FixtureService& service);

namespace walltab_demo {
constexpr int kBannerCount = 6;
// The stars are the generated items whose offset is a multiple of this.
constexpr int kStarEvery = 3;
constexpr qint64 kBannerPost = 3101;
constexpr qint64 kBannerMember = 1002;
constexpr qint64 kBannerGroup = 302; // groups_demo::kMainGroup
constexpr qint64 kBannerQuestion = 3902; // posts_demo::kQuestionPost
constexpr qint64 kBannerExpert = 10006; // the doctors' expert group
} // namespace walltab_demo

} // namespace fixture
