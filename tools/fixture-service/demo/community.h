#pragma once
#include "tools/fixture-service/demo/posts.h"
#include "tools/fixture-service/demo/publish.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace fixture {
class AccountsDemo;
class FixtureService;
struct DecodedRequest;
struct Reply;

// The demo community of one running service, in memory: its members'
// follows and messages, the wall's items with their praises, shares and
// comments, the records, the groups with their posts and floors, the
// stores' reviews and likes and the coins. Every demo handler takes it and
// reads and writes it under its one lock (recursive: a handler that awards
// coins or lays comments over an item re-enters it). It goes with its
// service.
class Community {
public:
    // The community of a service, made on first use.
    static Community& of(const FixtureService& service);
    Community(const Community&) = delete;
    Community& operator=(const Community&) = delete;
    ~Community();

    mutable QRecursiveMutex mutex;
    const FixtureService* service = nullptr;

    // Keeps a file a member sent (a published picture, a new head) in the
    // service's own temporary folder, which goes with it. Answers its
    // address under the service ("/files/uploads/<prefix>-<n>.<suffix>"),
    // empty when it cannot be kept.
    QString keepUpload(const QByteArray& bytes, const QString& prefix, const QString& suffix);
    // The folder whose "uploads/" holds them, for the service to serve.
    QString filesDirectory() const;
    // The members' accounts, profiles and sessions.
    std::unique_ptr<AccountsDemo> accounts;

    // --- Members ----------------------------------------------------------------
    struct Message {
        qint64 id = 0;
        int kind = 1; // 1 praise and follow, 2 comment, 0 system
        int normalMsgType = 0;
        QString content;
        qint64 mWoId = 0;
        qint64 picId = 0;
        int picture = 0; // 1-6: a demo picture, 0 none
        bool unread = false;
        qint64 createTime = 0;
    };
    struct Members {
        const Community* community = nullptr;
        // Whom each member follows, held for those whose follows the service
        // changed; the others follow as they started. The one follow relation
        // of the community: every list, flag and count of follows reads it.
        QHash<qint64, QSet<qint64>> follows;
        // When each follow through the service was made (a running count),
        // by follower, then by the member followed.
        QHash<qint64, QHash<qint64, qint64>> followedAt;
        qint64 followCount = 0;
        // The clock time of each follow through the service, for the
        // follower's timeline.
        QHash<qint64, QHash<qint64, qint64>> followedTime;
        QHash<qint64, QList<Message>> messages;
        // Whom the member follows now.
        QSet<qint64> followsOf(qint64 woId) const;
        bool isFollowing(qint64 fan, qint64 member) const;
        // Whom the member follows and who follows him: those followed through
        // the service first, the latest first, then the others by id.
        QList<qint64> followList(qint64 woId) const;
        QList<qint64> fanList(qint64 woId) const;
        // How many of his fans followed him through the service.
        int newFanCount(qint64 woId) const;
        // A follow or an unfollow; true when it changed the relation.
        bool setFollowing(qint64 fan, qint64 member, bool on);
        QList<Message>& messagesOf(qint64 woId);
    } members;

    // --- The wall and the records -------------------------------------------------
    struct Comment {
        qint64 author = 0;
        qint64 item = 0;
        QString name;
    };
    struct Wall {
        // Owners of the photos a member may delete, by id.
        QHash<qint64, qint64> owners;
        QSet<qint64> removed;
        // Items published through the service, in the order they came.
        QList<publish_demo::NewItem> published;
        // Shares through the service, per wall item and per post.
        QHash<qint64, int> itemShares;
        QHash<qint64, int> postShares;
        // Praises per item: (member, kind "1", "0", "2").
        QHash<qint64, QList<QPair<qint64, QString>>> praises;
        // Comments made through the service and the demo items' own, by id.
        QHash<qint64, Comment> comments;
        // The ones made through the service, oldest first.
        QList<QJsonObject> madeComments;
        QSet<qint64> deletedComments;
        qint64 nextComment = 0;
        bool demoCommentsLoaded = false;
    } wall;
    struct Records {
        QHash<qint64, qint64> owners;
        QSet<qint64> removed;
        QList<publish_demo::NewRecord> added;
    } records;
    // Ids of the wall items and records published through the service.
    qint64 nextPublished = 9000;

    // --- Groups, posts and floors ---------------------------------------------------
    struct Tag {
        qint64 id;
        QString name;
    };
    struct Group {
        qint64 id;
        QString title;
        int gtype;
        qint64 creater;
        int logo; // demo picture number
        QString summary;
        QList<Tag> tags;
        QSet<qint64> members; // at start
    };
    struct Picture {
        Picture(bool isVideo = false, int itsStatus = 0, int demoPhoto = 1)
            : video(isVideo), status(itsStatus), photo(demoPhoto)
        {
        }
        bool video = false;
        int status = 0;
        int photo = 1;
        QString path;    // a published picture under the service; the demo photo when empty
        QString itemurl; // a published video's address
    };
    struct Post {
        qint64 id = 0;
        qint64 group = 0;
        qint64 creater = 0;
        QString topictype;
        QString title;
        QString content; // null: none sent
        qint64 tag = 0;
        int share = 0;
        int replies = 0;
        qint64 ctime = 0;
        int replyRank = 0; // order by latest reply
        QList<Picture> pictures;
        QList<Picture> floorPictures; // on floors 1, 2, …
    };
    struct GroupFloor {
        qint64 id;
        qint64 post;
        qint64 author;
        QString content;
        int floor;
        qint64 ctime;
        qint64 quotes = 0; // the floor it answers
        QString path;      // its picture under the service, when it came with one
    };
    struct Groups {
        QList<Group> groups;
        QList<Post> posts;
        QHash<qint64, QSet<qint64>> joined; // group -> members
        QSet<qint64> deletedPosts;
        QSet<qint64> deletedFloors;
        QList<GroupFloor> added; // replies made through the service
        qint64 nextFloor = 900001;
        qint64 nextPost = 0;
        // Each path's answer, for handlers installed later over a path.
        QHash<QString, std::function<Reply(Groups&, const DecodedRequest&)>> answers;

        const Group* group(qint64 id) const;
        Post* post(qint64 id);
        // A floor of any standing post.
        std::optional<GroupFloor> floorById(qint64 id) const;
        QString tagName(qint64 id) const;
        // The post's floors: the demo's own, then those made through the
        // service; a floor deleted through the service is listed no more.
        QList<GroupFloor> floors(const Post& p) const;
        // ... with the deleted ones.
        QList<GroupFloor> allFloors(const Post& p) const;
    } groups;
    // The long threads, with floors of every kind.
    struct Thread {
        qint64 id;
        qint64 group;
        QString groupName;
        qint64 creater;
        QString topictype;
        QString title;
        QString content;
        qint64 tag;
        QString tagName;
        QList<posts_demo::Floor> floors;
    };
    struct Threads {
        QList<Thread> threads;
        QSet<qint64> deleted; // floors deleted through the service
        qint64 nextFloor = 950001;
        const Thread* thread(qint64 id) const;
        // The thread holding floor `id` and the floor.
        std::pair<const Thread*, const posts_demo::Floor*> floor(qint64 id) const;
    } threads;

    // --- Stores ---------------------------------------------------------------------
    struct Stores {
        QHash<QString, QList<QJsonObject>> reviews; // added ones, newest first
        QHash<QString, QList<qint64>> likes;
    } stores;

    // --- Coins ----------------------------------------------------------------------
    struct Coins {
        QJsonObject shipped; // the "data" of the shipped detail
        QHash<qint64, QJsonObject> members;
        // The member's "data", made from the shipped one on first use.
        QJsonObject& of(qint64 woId);
        // Raises the member's score of a kind by its amount, up to the day's cap.
        void raise(qint64 woId, const QString& kind);
    } coins;

private:
    Community();
    QTemporaryDir m_files;
    int m_uploads = 0;
};

} // namespace fixture
