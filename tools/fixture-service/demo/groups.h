#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;
struct Reply;
struct DecodedRequest;

// The groups of the demo community and their posts: a member's groups, one
// group (with its experts for an expert group), the groups of a category, a
// group's posts by tag, kind and order, one post with a top reply, a post's
// floors, a member's posts, the feed of joined groups, the help questions,
// members, album pictures, the all-groups banners and the composer's short
// group list. Joins, quits and deletes are taken only with the acting
// member's own token ("woId" and "token"), and deletes only of that member's
// own post or floor; joined state is kept per member. The expert groups
// (the doctor's and the three of posts2_demo) hold questions the expert
// answers first; the help feed lists all of theirs, newest first.
void installGroupsDemo(FixtureService& service);

namespace groups_demo {
// Groups by the number of their tags.
constexpr qint64 kNoTagsGroup = 301;   // no tags, no posts
constexpr qint64 kMainGroup = 302;     // 4 tags, kMainPostCount posts of every kind
constexpr qint64 kFiveTagsGroup = 303; // 5 tags
constexpr qint64 kTenTagsGroup = 304;  // 10 tags
constexpr qint64 kSixteenTagsGroup = 305;
// kBigGroupMemberCount members under their lord; its album holds
// kAlbumCount items, four a post from kFirstAlbumPost on (two pictures of the
// post, "ptype" 1, then one on each of its first two floors, "ptype" 2, the
// floor's id being post × 100 + floor).
constexpr qint64 kBigGroup = 306;
constexpr qint64 kBigGroupLord = 1002;
constexpr int kBigGroupMemberCount = 40;
constexpr qint64 kFirstAlbumPost = 3501;
constexpr int kAlbumCount = 40;
// Album items by index: a video under review (status 4) of post 3501, a
// video with status 5 on its first floor, a video taken of post 3502.
constexpr int kAlbumInReview = 1;
constexpr int kAlbumStatusFive = 2;
constexpr int kAlbumVideo = 4;
// The doctor's expert group, with its expert.
constexpr qint64 kExpertGroup = 10006;
constexpr qint64 kExpert = 7001;

// The main group's posts: ids kFirstPost .. kFirstPost + kMainPostCount - 1,
// newest first by id. Every fourth is kOwnAuthor's; kFollowedAuthor is
// among the members the demo's members follow at start (the community's
// follows, which the authors' "isMyFriend" flags follow).
constexpr qint64 kFirstPost = 3001;
constexpr int kMainPostCount = 20;
constexpr qint64 kOwnAuthor = 1001;
constexpr qint64 kFollowedAuthor = 1002;
// Posts of the main group with one trait each.
constexpr qint64 kAllBadgesPost = 3001;  // event, best, top, question; tag 狗狗; a picture
constexpr qint64 kQuestionPost = 3002;   // only question; no tag; no picture
constexpr qint64 kTaggedPost = 3003;     // tag 狗狗, no badge, a long title, no body
constexpr qint64 kVideoInReview = 3004;  // a video with status 4
constexpr qint64 kVideoStatusFive = 3006; // a video with status 5
// The main group's tag 狗狗.
constexpr qint64 kDogTag = 21;
// A member who has joined the main group (and kTenTagsGroup, its own) at
// start; kOwnAuthor has joined only kFiveTagsGroup. Both are also among the
// big group's members.
constexpr qint64 kJoinedMember = 1003;
// A member's group list: each group with its latest posts (the main
// group's first five carry every badge, a tag, a long title and a new post)
// and its new-post count; the other groups count id % 3 new posts.
constexpr int kLatestPostsPerGroup = 5;
constexpr int kMainGroupNewPosts = 12;
// The demo member (the community's member) has joined the main group,
// kSixteenTagsGroup and the big group, so the feed holds their posts,
// newest first; kNoGroupsMember has joined none.
constexpr qint64 kDemoMember = 10086;
// The demo member's own posts: one of the main group, one of
// kSixteenTagsGroup and the rest in the big group (older than its album),
// more than a page of "我的帖子".
constexpr int kDemoMemberPostCount = 12;
constexpr qint64 kNoGroupsMember = 10099;
// The solved count of the help questions.
constexpr int kSolvedCount = 1024;

// The all-groups page's categories by "gtype": the demo groups above fall in
// region, dogs and cats, the rest of each count are groups without posts
// from kFirstCategoryGroup on (their members are the community's); small
// pets has none.
constexpr int kRegionGtype = 1;
constexpr int kDogsGtype = 2;
constexpr int kCatsGtype = 3;
constexpr int kSmallPetsGtype = 4;
constexpr int kRegionGroupCount = 23;
constexpr int kDogsGroupCount = 10;
constexpr int kCatsGroupCount = 7;
constexpr qint64 kFirstCategoryGroup = 401;
// The all-groups banners: on the left the main group ("def1" 4), on the
// right kAllBadgesPost ("def1" 5), both "bannertype" 4.
constexpr qint64 kGroupBannerId = 51;
constexpr qint64 kPostBannerId = 52;

// Posts made through the service are numbered on from here.
constexpr qint64 kFirstNewPost = 40001;
// "topic/addTopic": the member's post (a question in an expert group) leads
// its group's list, the member's posts and the joined-groups feed; `sent`
// is the request's business parameters, `path` its picture under the
// service (empty for none). Answers the post's id, 0 for an unknown group
// and -1 when the service holds no groups.
qint64 addPost(FixtureService& service, qint64 group, qint64 author, const QJsonObject& sent, const QString& path);
// "topic/addComment": a floor of the post, or of the post of the floor it
// answers (`quotes`), raising the reply counts. Answers the floor's id, 0
// when neither is known and -1 when the service holds no groups.
qint64 addReply(FixtureService& service, qint64 post, qint64 quotes, qint64 author, const QString& content,
                const QString& path = QString());
// A post made through the service, as a timeline shows it.
struct NewPost {
    qint64 id = 0;
    qint64 group = 0;
    QString title;
    QString content;
    QString path;
    qint64 at = 0;
};
// The author's posts made through the service and not deleted, newest first.
QList<NewPost> newPosts(const FixtureService& service, qint64 author);
// A member of the community as the post lists give an author ("isMyFriend"
// as `viewer` follows him now).
QJsonObject authorJson(const FixtureService& service, qint64 id, qint64 viewer);
// This demo's answer to a request of one of its paths, for a handler
// installed later over the path that answers only some requests itself.
Reply answer(const FixtureService& service, const DecodedRequest& request);
// Whether the group is one of the experts' (its posts are questions).
bool isExpertGroup(qint64 group);
// Whether a post has been deleted.
bool postDeleted(const FixtureService& service, qint64 post);
// Whether a member has joined a group now.
bool hasJoined(const FixtureService& service, qint64 member, qint64 group);
// Makes a member one of a group's members (other demos' members).
void join(FixtureService& service, qint64 member, qint64 group);
} // namespace groups_demo

} // namespace fixture
