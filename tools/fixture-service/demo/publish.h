#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

namespace fixture {
class FixtureService;

// Publishing and sharing: new wall items (kept here, with their pictures,
// for the wall, album and timeline lists), posts and questions (kept by the
// groups demo), replies (floors of the posts demo's threads or the groups
// demo's posts) and records; deleting an own photo or record; the share
// request, which counts on the item or post shared. Each earns its coins.
// The member the common parameters name must send its own token (the
// accounts demo's sessions).
// The bound share accounts and the binding page are the accounts demo's.
void installPublishDemo(FixtureService& service);

// The demo data of the publishing handlers, for tests.
namespace publish_demo {
// A test member with bound share accounts (Sina Weibo and Tencent).
constexpr qint64 kSharingMember = 1001;
// An own photo and an own record of kSharingMember, and another member's.
constexpr qint64 kOwnPhoto = 5001;
constexpr qint64 kOthersPhoto = 5002;
constexpr qint64 kOwnRecord = 7001;
constexpr qint64 kOthersRecord = 7002;
constexpr qint64 kOtherMember = 1002;
// The tokens of kSharingMember's bound accounts, as the accounts demo
// issues them.
inline const QString kSinaToken = QStringLiteral("bound-0-1001");
inline const QString kTencentToken = QStringLiteral("bound-2-1001");
inline const QString kTencentUid = QStringLiteral("uid-2-1001");
// Gives kSharingMember its token ("tok-1001") and its two bound accounts in
// the accounts demo of the service.
void bindSharingMember(FixtureService& service);
// Makes a photo (or a record) the owner's, so that the owner may delete it.
void adopt(FixtureService& service, bool photo, qint64 id, qint64 owner);
// A record published through "entity/addEntity" and not deleted since.
struct NewRecord {
    qint64 id = 0;
    qint64 owner = 0;
    QJsonObject sent; // the request's business parameters
    bool picture = false; // it came with a picture file
    qint64 at = 0;        // when it was taken, in ms since the epoch
};
// The owner's new records (any owner's for 0) not deleted since, newest first.
QList<NewRecord> newRecords(const FixtureService& service, qint64 owner);
// How many times a wall item (or a post) has been shared through "share/shareSth".
int shares(const FixtureService& service, bool post, qint64 id);
// Whether a photo (or a record) has been deleted.
bool removed(const FixtureService& service, bool photo, qint64 id);
// A wall item published through "pic/publicPic" and not deleted since.
struct NewItem {
    qint64 id = 0;
    qint64 owner = 0;
    QJsonObject sent;  // the request's business parameters
    QString path;      // the picture sent with it, under the service ("/files/..."); empty without one
    qint64 at = 0;     // when it was published, in ms since the epoch
};
// The owner's new wall items (any owner's for 0) not deleted since, newest first.
QList<NewItem> newItems(const FixtureService& service, qint64 owner);
// The new wall item of that id, when it stands.
bool newItem(const FixtureService& service, qint64 id, NewItem* found);
} // namespace publish_demo

} // namespace fixture
