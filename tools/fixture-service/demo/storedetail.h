#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// The pet stores' detail records ("store/getOne") and likes
// ("store/addAction", the token must be the "woId" member's; a second like
// of one member is refused). Positions are kept in BD-09, made by this
// file's own conversion from the WGS-84 points below. A store of the lists
// answers its list record; any other id a made-up store near Beijing. The
// score and the newest words follow the reviews added.
void installStoreDetailDemo(FixtureService& service);

namespace storedetail_demo {
// Beijing, every field: fee, kinds, twelve likes with eight heads, two
// numbers, a rating of 45 with a review, a description too long for the page.
inline const QString kFull = QStringLiteral("9001");
// Shanghai: three likes without heads, an unknown kind, long hours, a short
// description, a fee as text, no review.
inline const QString kShanghai = QStringLiteral("9002");
// No address, telephone, position, description, likes or picture count.
inline const QString kBare = QStringLiteral("9003");
// "state" 0: closed.
inline const QString kClosed = QStringLiteral("9004");
// A telephone text whose first part is no number.
inline const QString kOddTel = QStringLiteral("9005");

constexpr double kBeijingLat = 39.908692;
constexpr double kBeijingLng = 116.397477;
constexpr double kShanghaiLat = 31.230416;
constexpr double kShanghaiLng = 121.473701;
} // namespace storedetail_demo

} // namespace fixture
