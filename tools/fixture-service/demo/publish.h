#pragma once
#include <QString>
#include <QVariant>

namespace fixture {
class FixtureService;

// Publishing and sharing: new wall items, posts, replies and records; deleting
// an own photo or record; the bound share accounts, the binding page and the
// share request. The community's member (the member refresh's) acts with its
// own token, test members with "tok-<id>".
void installPublishDemo(FixtureService& service);

// The demo data of the publishing handlers, for tests.
namespace publish_demo {
// A test member with bound share accounts (Sina Weibo and Tencent), as the
// community's member has.
constexpr qint64 kSharingMember = 1001;
// An own photo and an own record of kSharingMember, and another member's.
constexpr qint64 kOwnPhoto = 5001;
constexpr qint64 kOthersPhoto = 5002;
constexpr qint64 kOwnRecord = 7001;
constexpr qint64 kOthersRecord = 7002;
constexpr qint64 kOtherMember = 1002;
// The tokens of kSharingMember's bound accounts.
inline const QString kSinaToken = QStringLiteral("sina-tok-1001");
inline const QString kTencentToken = QStringLiteral("qq-tok-1001");
inline const QString kTencentUid = QStringLiteral("qq-uid-1001");
} // namespace publish_demo

} // namespace fixture
