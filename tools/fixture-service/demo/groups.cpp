/*
 * Simulates the group forum: groups, posts, numbered replies, membership and the requests that
 * read or change them. Installing fills the community's shared group state with demo data and
 * registers one answer per path, which runs under the community's mutex. Answers pick posts or
 * groups as pointers into that state, page them and turn just the page into JSON. Most replies are
 * not stored but generated from a post's reply count; added replies are stored and counted into
 * it. Deleting only records an id, so lookups and lists have to filter by the deleted sets.
 */
#include "tools/fixture-service/demo/groups.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/posts2.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/social.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace fixture {

namespace {

using namespace groups_demo;

constexpr qint64 kCommunityMember = 10086;
// In milliseconds. Demo posts count back from here by the hour, while posts added at run time take
// the current clock.
constexpr qint64 kFirstTime = 1401580800000; // the newest post's time

struct Author {
    qint64 id;
    const char* name;
    int sex;
    const char* family;
    int agemonth;
    const char* city;
};
// The experts; every other author is a member of the community.
const Author kAuthors[] = {
    {kExpert, "王医生", 1, "金毛", 60, "北京"},
    {posts2_demo::kTrainer, "李教练", 1, "边牧", 48, "北京"}, {posts2_demo::kStylist, "陈老师", 2, "比熊", 36, "上海"},
    {posts2_demo::kDietitian, "赵营养师", 2, "布偶猫", 40, "杭州"},
};

// The expert groups: each with its expert, who answers its questions first.
struct ExpertOf {
    // This table decides who answers in a group, while kExpertGtype decides whether new posts are
    // questions and whether the short group list leaves the group out. An expert group needs both:
    // a row here and that gtype in makeGroups.
    qint64 group;
    qint64 expert;
};
const ExpertOf kExpertGroups[] = {{kExpertGroup, kExpert},
                                  {posts2_demo::kTrainerGroup, posts2_demo::kTrainer},
                                  {posts2_demo::kStylistGroup, posts2_demo::kStylist},
                                  {posts2_demo::kDietitianGroup, posts2_demo::kDietitian}};
constexpr int kExpertGtype = 6;

// Returns 0 for a group without an expert, which callers use as "no". A group id missing from the
// table therefore gets ordinary replies.
qint64 expertOf(qint64 group)
{
    for (const ExpertOf& e : kExpertGroups)
        if (e.group == group)
            return e.expert;
    return 0;
}

using Tag = Community::Tag;
using Group = Community::Group;
using Picture = Community::Picture;
using Post = Community::Post;
using GroupFloor = Community::GroupFloor;
using GroupsState = Community::Groups;

// Ids run on from `firstId` in the order of the names: 31 with five names gives 31 to 35. Ranges
// of different groups must not overlap, because tagName searches across the groups by id alone and
// takes the first match.
QList<Tag> tagsFrom(qint64 firstId, const QStringList& names)
{
    QList<Tag> out;
    for (int i = 0; i < names.size(); ++i)
        out << Tag{firstId + i, names.at(i)};
    return out;
}

// The big group: its lord, four demo authors, the community's member and
// 34 more of the community, kBigGroupMemberCount in all.
QSet<qint64> bigGroupMembers()
{
    QSet<qint64> out{kBigGroupLord, kOwnAuthor, 1003, 1004, kCommunityMember};
    // The set's size ends the loop, not a fixed number of steps, so an id that is already a member
    // is not counted twice and the total still comes out exact.
    for (qint64 id = kOwnAuthor + 4; out.size() < kBigGroupMemberCount; ++id)
        out.insert(id);
    return out;
}

// Each group names its creator among its members too; the member count and "hadjoined" are read
// from the member set and would miss him otherwise. These sets are only the start:
// installGroupsDemo copies them into `joined`, which later joins and quits change.
QList<Group> makeGroups()
{
    // Shared by two groups: one takes the first ten names as tags 41 to 50, the other takes the
    // sixteen as 51 to 66. Equal names thus have different ids in the two groups.
    const QStringList sixteen{QStringLiteral("日常"), QStringLiteral("求助"), QStringLiteral("晒图"),
                              QStringLiteral("美食"), QStringLiteral("旅行"), QStringLiteral("训练"),
                              QStringLiteral("健康"), QStringLiteral("洗澡"), QStringLiteral("美容"),
                              QStringLiteral("领养"), QStringLiteral("寄养"), QStringLiteral("用品"),
                              QStringLiteral("搞笑"), QStringLiteral("萌照"), QStringLiteral("知识"),
                              QStringLiteral("活动")};
    return {
        {kNoTagsGroup, QStringLiteral("新手铲屎官"), 4, 1004, 5, QStringLiteral("刚养宠物的新手在这里互相帮助"), {}, {1004}},
        {kMainGroup, QStringLiteral("金毛之家"), 1, 1002, 1, QStringLiteral("金毛爱好者的家"),
         tagsFrom(kDogTag, {QStringLiteral("狗狗"), QStringLiteral("日常"), QStringLiteral("求助"), QStringLiteral("晒图")}),
         {1002, kJoinedMember, kCommunityMember}},
        {kFiveTagsGroup, QStringLiteral("喵星人俱乐部"), 2, 1004, 2, QStringLiteral("喵"),
         tagsFrom(31, {QStringLiteral("喵星人"), QStringLiteral("铲屎"), QStringLiteral("猫粮"), QStringLiteral("玩具"),
                       QStringLiteral("晒猫")}),
         {1004, 1002, kOwnAuthor}},
        {kTenTagsGroup, QStringLiteral("柯基联盟"), 1, 1003, 3, QStringLiteral("小短腿们"), tagsFrom(41, sixteen.mid(0, 10)),
         {1003}},
        {kSixteenTagsGroup, QStringLiteral("萌宠大杂烩"), 3, 1002, 4, QStringLiteral("什么宠物都有"), tagsFrom(51, sixteen),
         {1002, kCommunityMember}},
        {kExpertGroup, QStringLiteral("啵啵小医生"), kExpertGtype, kExpert, 6, QStringLiteral("宠物健康问题问医生"),
         tagsFrom(71, {QStringLiteral("小医生")}), {kExpert}},
        {posts2_demo::kTrainerGroup, QStringLiteral("啵啵训练师"), kExpertGtype, posts2_demo::kTrainer, 3,
         QStringLiteral("训练和行为问题问教练"), tagsFrom(72, {QStringLiteral("训练师")}), {posts2_demo::kTrainer}},
        {posts2_demo::kStylistGroup, QStringLiteral("啵啵造型师"), kExpertGtype, posts2_demo::kStylist, 4,
         QStringLiteral("美容和洗护问题问造型师"), tagsFrom(73, {QStringLiteral("造型师")}), {posts2_demo::kStylist}},
        {posts2_demo::kDietitianGroup, QStringLiteral("啵啵营养师"), kExpertGtype, posts2_demo::kDietitian, 5,
         QStringLiteral("吃什么、怎么吃，问营养师"), tagsFrom(74, {QStringLiteral("营养师")}), {posts2_demo::kDietitian}},
        {kBigGroup, QStringLiteral("狗狗训练营"), 1, kBigGroupLord, 2, QStringLiteral("一起教狗狗新本领"),
         tagsFrom(81, {QStringLiteral("训练"), QStringLiteral("晒图")}), bigGroupMembers()},
    };
}

// --- The all-groups page's categories ----------------------------------------------------
// Region 23 groups, dogs 10, cats 7, small pets none: the demo groups of a
// category first, then groups without posts whose few members are not demo
// members (so no member's own group list changes).
// The members of the n-th category group, the first its creator: members
// of the community past the named authors, five apart from one group to the
// next.
qint64 categoryMember(int n, int m)
{
    // Wraps within 56 consecutive ids starting at kOwnAuthor + 4. For n = 12 and m = 3 the slot is
    // 63 % 56 = 7, so the id is kOwnAuthor + 11. With m below 5, neighbouring groups share no
    // member.
    return kOwnAuthor + 4 + (n * 5 + m) % 56;
}

QList<Group> withCategoryGroups(QList<Group> groups)
{
    static const char* const kNames[] = {"遛狗", "吸猫", "萌宠", "铲屎", "宠物", "毛孩子", "汪星人"};
    static const char* const kPlaces[] = {"北京", "上海", "广州", "深圳", "杭州", "成都", "南京", "武汉"};
    // This has to come before the counting below, so that the moved groups count towards the
    // region's total and fewer are generated there.
    for (Group& g : groups)
        if (g.gtype == kSmallPetsGtype)
            g.gtype = kRegionGtype; // small pets stays empty
    const QList<QPair<int, int>> wanted{{kRegionGtype, kRegionGroupCount},
                                        {kDogsGtype, kDogsGroupCount},
                                        {kCatsGtype, kCatsGroupCount}};
    // The id runs on through the categories without restarting, which keeps group ids unique and
    // makes `n` below a running number over the generated groups.
    qint64 id = kFirstCategoryGroup;
    for (const auto& [gtype, total] : wanted) {
        // Only the shortfall is generated: with 3 groups present and 10 wanted, 7 are added, and
        // none if there are enough already. The capture is written as gtype = gtype because a
        // structured binding cannot be captured plainly before C++20.
        const int have = int(std::count_if(groups.cbegin(), groups.cend(),
                                           [gtype = gtype](const Group& g) { return g.gtype == gtype; }));
        for (int i = have; i < total; ++i, ++id) {
            // Everything about the group follows from `n`, so each start gives the same data. For
            // n = 7 there are 7 % 5 + 1 = 3 members, place 7 and name 0. Eight places and seven
            // names have no common factor, so a title repeats only after 56 groups.
            const int n = int(id - kFirstCategoryGroup);
            QSet<qint64> members;
            for (int m = 0; m <= n % 5; ++m)
                members.insert(categoryMember(n, m));
            groups << Group{id,
                            QStringLiteral("%1%2群").arg(QString::fromUtf8(kPlaces[n % 8]), QString::fromUtf8(kNames[n % 7])),
                            gtype,
                            categoryMember(n, 0),
                            1 + n % 6,
                            QStringLiteral("一起聊聊我们的毛孩子"),
                            {},
                            members};
        }
    }
    return groups;
}
// -------------------------------------------------------------------------------------------

QList<Post> makePosts()
{
    // Within a group the posts are appended newest first. That order is relied on later: postsOf
    // keeps it, and the group's post list is not sorted by time.
    QList<Post> out;
    // The main group: one post of each trait first, then an ordinary run.
    const QString longTitle = QStringLiteral("我家狗狗最近总是半夜起来叫，叫完又去喝水，白天精神还挺好，"
                                             "吃得也不少，带去医院检查也说没什么问题，有没有遇到过同样情况的朋友，"
                                             "想听听大家都是怎么处理的，谢谢");
    const char* const kinds[] = {"normal", "best", "top", "event", "normal,new", "question"};
    for (int i = 0; i < kMainPostCount; ++i) {
        // Traits follow from `i` with different periods, so they mix. For i = 8: the author is
        // kOwnAuthor (8 is past 3 and divisible by 4), the type is kinds[2], the tag is kDogTag,
        // and there are 24 % 7 = 3 replies. Every fifth post, from i = 0 on, has no tag.
        Post p;
        p.id = kFirstPost + i;
        p.group = kMainGroup;
        p.ctime = kFirstTime - i * kHourMs;
        // Spreads the order of latest replies away from the order by time. The ranks are all
        // different as long as kMainPostCount is not a multiple of 7.
        p.replyRank = (i * 7) % kMainPostCount;
        p.share = i % 4;
        p.replies = (i * 3) % 7;
        p.creater = i >= 4 && i % 4 == 0 ? kOwnAuthor : (i == 7 ? kCommunityMember : 1002 + i % 3);
        p.topictype = QString::fromLatin1(kinds[i % 6]);
        p.tag = i % 5 == 0 ? 0 : kDogTag + i % 4;
        p.title = QStringLiteral("第%1个帖子：今天的狗狗").arg(i + 1);
        p.content = QStringLiteral("和大家分享一下[开心]第%1天").arg(i + 1);
        if (i % 2 == 0)
            p.pictures << Picture{false, 0, 1 + i % 6};
        out << p;
    }
    // From here on single posts are reshaped by position, up to out[6], so kMainPostCount must be
    // at least 7. The references taken here point into the list and must not be used once `add`
    // appends to it.
    auto& all = out[0];
    // Carries several types at once. Filters look for the type as a part of this string, so the
    // post is found under each of the four.
    all.topictype = QStringLiteral("event,best,top,question");
    all.tag = kDogTag;
    all.creater = 1002;
    all.title = QStringLiteral("周末带狗狗去公园，有没有一起的？");
    all.pictures = {Picture{false, 0, 1}};
    auto& question = out[1];
    question.topictype = QStringLiteral("question");
    question.tag = 0;
    question.title = QStringLiteral("狗狗不爱吃饭怎么办");
    question.content = QStringLiteral("已经两天了，有点担心");
    question.pictures.clear();
    auto& tagged = out[2];
    tagged.topictype = QStringLiteral("normal");
    tagged.tag = kDogTag;
    tagged.title = longTitle;
    // A null string, not merely an empty one: groupPostJson then leaves "content" out of the
    // answer.
    tagged.content = QString();
    tagged.pictures.clear();
    // The values are video flag, status and photo number. The status goes out unchanged with the
    // picture, so this post and out[5] supply videos with the statuses 4 and 5.
    out[3].pictures = {Picture{true, 4, 3}};
    out[3].title = QStringLiteral("狗狗学会了握手（视频审核中）");
    out[5].pictures = {Picture{true, 5, 4}};
    out[5].title = QStringLiteral("接飞盘的视频");
    out[6].pictures = {Picture{false, 0, 2}, Picture{false, 0, 3}, Picture{false, 0, 4}, Picture{false, 0, 5},
                       Picture{false, 0, 6}};
    out[6].title = QStringLiteral("五张照片只显示第一张");

    // Appends an ordinary post whose time, rank and reply count come from its id. For 3302 the
    // rank is 3302 % 5 = 2 and the replies 3302 % 4 = 2. A higher id means an older post, so the
    // ids within a group must rise in the order of the calls to keep its list newest first.
    auto add = [&out](qint64 id, qint64 group, qint64 creater, const char* type, qint64 tag, const QString& title,
                      bool picture) {
        Post p;
        p.id = id;
        p.group = group;
        p.creater = creater;
        p.topictype = QString::fromLatin1(type);
        p.tag = tag;
        p.title = title;
        p.content = title + QStringLiteral("，欢迎讨论");
        p.ctime = kFirstTime - (id - kFirstPost) * kHourMs;
        p.replyRank = int(id % 5);
        p.replies = int(id % 4);
        if (picture)
            p.pictures << Picture{false, 0, int(1 + id % 6)};
        out << p;
    };
    add(3101, kFiveTagsGroup, 1004, "best", 31, QStringLiteral("猫咪的新玩具"), true);
    add(3102, kFiveTagsGroup, 1002, "normal", 0, QStringLiteral("换猫粮要注意什么"), false);
    add(3103, kFiveTagsGroup, kOwnAuthor, "top", 35, QStringLiteral("晒晒我家主子"), true);
    add(3201, kTenTagsGroup, 1003, "normal", 41, QStringLiteral("小短腿爬楼梯"), true);
    add(3202, kTenTagsGroup, 1004, "event", 0, QStringLiteral("柯基聚会报名"), false);
    add(3301, kSixteenTagsGroup, 1002, "best", 53, QStringLiteral("大家的宠物合影"), true);
    add(3302, kSixteenTagsGroup, kCommunityMember, "normal", 0, QStringLiteral("旺财的一天"), false);
    // The big group's album: per post two pictures of the post, then one on
    // each of its first two floors (see groups.h).
    const qsizetype firstAlbumPost = out.size();
    // Each post carries four pictures of the album, so kAlbumCount / 4 posts fill it. getPics
    // walks them in this same order: the post's own two, then the two on its floors.
    for (int i = 0; i < kAlbumCount / 4; ++i) {
        add(kFirstAlbumPost + i, kBigGroup, kOwnAuthor + 4 + i, "normal", 81 + i % 2, QStringLiteral("训练日记%1").arg(i + 1),
            false);
        // Refers to the post just appended and is valid only until the next call of `add`.
        Post& p = out.last();
        for (int k = 0; k < 4; ++k) {
            // Adding n / 3 shifts each row by one more photo. The first row shows photos 1, 2, 3;
            // for n = 3, 4, 5 the sums are 4, 5, 6, which give photos 5, 6, 1.
            const int n = i * 4 + k; // varied across the rows of three
            (k < 2 ? p.pictures : p.floorPictures) << Picture{false, 0, 1 + (n + n / 3) % 6};
        }
        // The two floor pictures belong to the first two replies, whose ids exist only if the post
        // has at least two. The count from `add` can be 0 or 1.
        p.replies = qMax(p.replies, 2);
    }
    // Enough more of the community's member for two pages of his own posts,
    // older than the big group's album.
    for (int i = 0; i < kDemoMemberPostCount - 2; ++i)
        add(3551 + i, kBigGroup, kCommunityMember, "normal", 81 + i % 2, QStringLiteral("旺财的训练日记%1").arg(i + 1),
            false);
    // Counted from 0, these are the album's pictures 1, 2 and 4. They are replaced by position, so
    // the album needs at least two posts and its first index had to be noted before the appending
    // began.
    out[firstAlbumPost].pictures[1] = Picture{true, 4, 2};      // kAlbumInReview
    out[firstAlbumPost].floorPictures[0] = Picture{true, 5, 3}; // kAlbumStatusFive
    out[firstAlbumPost + 1].pictures[0] = Picture{true, 0, 5};  // kAlbumVideo
    for (int i = 0; i < 8; ++i)
        add(3401 + i, kExpertGroup, 1002 + i % 3, "question", 71,
            QStringLiteral("医生您好，狗狗%1怎么办？").arg(QStringList{QStringLiteral("拉肚子"), QStringLiteral("掉毛"),
                                                                      QStringLiteral("咳嗽"), QStringLiteral("不吃饭")}
                                                              .at(i % 4)),
            i % 2 == 0);
    // The other experts' questions, each answered.
    const struct {
        qint64 group;
        qint64 first;
        qint64 tag;
        const char* ask;
        const char* topics[4];
    } others[] = {
        {posts2_demo::kTrainerGroup, 3411, 72, "教练您好，狗狗%1怎么教？", {"随地大小便", "扑人", "拆家", "拉绳暴冲"}},
        {posts2_demo::kStylistGroup, 3421, 73, "老师您好，%1怎么办？", {"毛打结", "泪痕重", "换季掉毛", "洗完澡皮肤痒"}},
        {posts2_demo::kDietitianGroup, 3431, 74, "请问%1吃什么好？", {"幼猫", "老年犬", "胖狗狗", "挑食的猫"}},
    };
    for (const auto& o : others)
        for (int i = 0; i < 6; ++i)
            add(o.first + i, o.group, 1002 + (i + 1) % 3, "question", o.tag,
                QString::fromUtf8(o.ask).arg(QString::fromUtf8(o.topics[i % 4])), i % 3 == 0);
    // Must run after the last `add`, since it replaces the reply counts set there. The result is 1
    // to 3, never 0, so each question gets the first reply that allFloors gives to the expert. For
    // 3401 it is 1 + 2 = 3.
    for (Post& p : out)
        if (expertOf(p.group))
            p.replies = 1 + int(p.id % 3); // the expert's answer, and thanks
    return out;
}

} // namespace

// Returns null for an unknown id. The pointer leads into the shared state, so it is to be used
// while the community's mutex is held.
const Community::Group* Community::Groups::group(qint64 id) const
{
    for (const Group& g : groups)
        if (g.id == id)
            return &g;
    return nullptr;
}

// A deleted post is treated as unknown and gives null, although it stays in the list. The pointer
// goes stale as soon as a post is added, because addPost puts the new one at the front of the
// list.
Community::Post* Community::Groups::post(qint64 id)
{
    for (Post& p : posts)
        if (p.id == id && !deletedPosts.contains(id))
            return &p;
    return nullptr;
}

// Looks through the stored replies first. A generated reply has the id post * 100 + number, so
// dividing gives its post: 310102 is reply 2 of post 3101. A stored reply is found even after its
// deletion, a generated one is not, so a caller that cares must check deletedFloors, as addReply
// does. The result is a copy.
std::optional<Community::GroupFloor> Community::Groups::floorById(qint64 id) const
{
    for (const GroupFloor& f : added)
        if (f.id == id)
            return f;
    for (const Post& p : posts)
        if (p.id == id / 100 && !deletedPosts.contains(p.id))
            for (const GroupFloor& f : floors(p))
                if (f.id == id)
                    return f;
    return std::nullopt;
}

// Gives an empty string for an unknown tag.
QString Community::Groups::tagName(qint64 id) const
{
    for (const Group& g : groups)
        for (const Tag& t : g.tags)
            if (t.id == id)
                return t.name;
    return {};
}

// The replies that readers see. The rest keep their floor numbers when one is deleted, so floors
// 2, 3, 4 become 2, 4.
QList<Community::GroupFloor> Community::Groups::floors(const Post& p) const
{
    QList<GroupFloor> out = allFloors(p);
    out.erase(std::remove_if(out.begin(), out.end(), [this](const GroupFloor& f) { return deletedFloors.contains(f.id); }),
              out.end());
    return out;
}

// Includes deleted replies, which numbering needs. Generated replies come first and stored ones
// after them in the order they were added, so the last element has the highest floor; addReply
// builds on that.
QList<Community::GroupFloor> Community::Groups::allFloors(const Post& p) const
{
    QList<GroupFloor> out;
    // `replies` counts both kinds, so taking off the stored ones leaves the number to generate.
    // With 3 replies of which 1 is stored, floors 2 and 3 are generated and the stored one follows
    // as floor 4. Each addition must therefore raise `replies` by one, or a generated reply would
    // vanish.
    const int base = p.replies - int(std::count_if(added.cbegin(), added.cend(),
                                                   [&p](const GroupFloor& f) { return f.post == p.id; }));
    // The post is floor 1; replies are numbered on from 2.
    const qint64 expert = expertOf(p.group);
    // Reply k has floor k + 1 and is k minutes younger than the post. Nothing random goes in, so
    // the same replies come out at each call, which lets their ids be used for quoting and
    // deleting.
    for (int k = 1; k <= base; ++k) {
        if (expert && k == 1)
            out << GroupFloor{p.id * 100 + k, p.id, expert,
                              QStringLiteral("先别着急，按我说的试一周，有变化再来告诉我[可爱]"), k + 1, p.ctime + k * 60000, 0,
                              QString()};
        else
            out << GroupFloor{p.id * 100 + k, p.id, 1002 + k % 3, QStringLiteral("第%1楼：说得好[开心]").arg(k + 1), k + 1,
                              p.ctime + k * 60000, 0, QString()};
    }
    for (const GroupFloor& f : added)
        if (f.post == p.id)
            out << f;
    return out;
}

namespace {

// A number as idOf reads it; `fallback` only when it is missing.
int countOf(const QJsonValue& v, int fallback)
{
    if (v.isUndefined() || v.isNull())
        return fallback;
    return int(idOf(v));
}

// An author as the post lists give him: the community's member with his own
// name, head and pet, "isMyFriend" as the viewer follows him.
QJsonObject author(const FixtureService& svc, qint64 id, qint64 viewer)
{
    const QString base = svc.baseUrl();
    // The experts are looked up first, as their details stand only in this table. The community
    // supplies the others, with its flat "family" wrapped into an object so that both branches
    // have the same shape.
    for (const Author& a : kAuthors) {
        if (a.id == id)
            return {{"id", id},
                    {"name", QString::fromUtf8(a.name)},
                    {"sex", a.sex},
                    {"family", QJsonObject{{"name", QString::fromUtf8(a.family)}}},
                    {"icon", file(base, QStringLiteral("head%1.png").arg(1 + id % 6))},
                    {"agemonth", a.agemonth},
                    {"cityname", QString::fromUtf8(a.city)},
                    {"isMyFriend", followsMember(svc, viewer, id) ? 1 : 0}};
    }
    const QJsonObject m = communityMember(svc, id, viewer);
    return {{"id", id},
            {"name", m.value("name")},
            {"sex", m.value("sex")},
            {"family", QJsonObject{{"name", m.value("family")}}},
            {"icon", m.value("icon")},
            {"agemonth", m.value("agemonth")},
            {"cityname", m.value("cityName")},
            {"isMyFriend", m.value("isMyFriend")}};
}

// Picture `index` of the post, or with `floor` the picture on that floor
// (whose item is the floor: "ptype" 2).
QJsonObject pictureJson(const QString& base, const Post& p, int index, int floor = 0)
{
    const Picture& pic = floor ? p.floorPictures.at(floor - 1) : p.pictures.at(index);
    // An uploaded picture has a path below the service's address; a demo picture has none and is
    // served by its photo number.
    const QString path = pic.path.isEmpty() ? file(base, QStringLiteral("pet%1.jpg").arg(pic.photo)) : base + pic.path;
    QJsonObject o{{"id", floor ? (p.id * 100 + floor) * 10 : p.id * 10 + index},
                  {"groupid", p.group},
                  {"itemid", floor ? p.id * 100 + floor : p.id},
                  {"path", path},
                  {"smallpath", path},
                  {"woid", p.creater},
                  {"width", 640},
                  {"height", 640},
                  {"createTime", p.ctime},
                  {"status", pic.status},
                  {"itemtype", pic.video ? QStringLiteral("video") : QStringLiteral("pic")},
                  {"ptype", floor ? 2 : 1}};
    // Only videos have an "itemurl". One sent with the post is passed on; a video without one gets
    // an address made from the post's id.
    if (pic.video)
        o.insert("itemurl", pic.itemurl.isEmpty() ? QStringLiteral("iqiyi:demogroupvideo%1").arg(p.id) : pic.itemurl);
    return o;
}

QJsonObject groupFloorJson(const FixtureService& svc, const GroupsState& s, const GroupFloor& f, qint64 viewer)
{
    const QString base = svc.baseUrl();
    QJsonObject o{{"id", f.id},
                  {"content", f.content},
                  {"cwoid", f.author},
                  {"topicid", f.post},
                  {"ctime", f.ctime},
                  {"floor", f.floor},
                  {"isdelete", s.deletedFloors.contains(f.id) ? 1 : 0},
                  {"hasPic", f.path.isEmpty() ? 0 : 1},
                  {"cuser", author(svc, f.author, viewer)}};
    // The quoted reply is looked up anew each time rather than stored with the quoting one. If it
    // is not found, the reply goes out without the three quote fields.
    if (const std::optional<GroupFloor> q = f.quotes ? s.floorById(f.quotes) : std::nullopt) {
        o.insert("pcmid", q->id);
        o.insert("pcmcontent", q->content);
        o.insert("user", author(svc, q->author, viewer));
    }
    // The picture's id is the reply's id times ten, the same scheme as in pictureJson for pictures
    // on floors.
    if (!f.path.isEmpty())
        o.insert("pics", QJsonArray{QJsonObject{{"id", f.id * 10},
                                                {"itemid", f.id},
                                                {"path", base + f.path},
                                                {"smallpath", base + f.path},
                                                {"width", 640},
                                                {"height", 640},
                                                {"status", 0},
                                                {"itemtype", QStringLiteral("pic")},
                                                {"ptype", 2}}});
    return o;
}

QJsonObject groupPostJson(const FixtureService& svc, const GroupsState& s, const Post& p, qint64 viewer)
{
    const QString base = svc.baseUrl();
    const Group* g = s.group(p.group);
    QJsonArray pics;
    for (int i = 0; i < p.pictures.size(); ++i)
        pics << pictureJson(base, p, i);
    // Deleted replies are already gone here, so neither "commnum" nor "commented" counts them: a
    // viewer who deleted his only reply is shown as not having replied.
    const QList<GroupFloor> floors = s.floors(p);
    const bool replied = viewer > 0 && std::any_of(floors.cbegin(), floors.cend(), [viewer](const GroupFloor& f) {
                             return f.author == viewer;
                         });
    QJsonObject o{{"id", p.id},
                  {"groupid", p.group},
                  {"groupname", g ? g->title : QString()},
                  {"createrid", p.creater},
                  {"topictype", p.topictype},
                  {"title", p.title},
                  {"sharnum", p.share + publish_demo::shares(svc, true, p.id)},
                  {"picsnum", int(p.pictures.size())},
                  {"viewnum", 10 + p.id % 90},
                  {"commnum", int(floors.size())},
                  {"isdelete", 0},
                  {"ctime", p.ctime},
                  {"hasPic", p.pictures.isEmpty() ? 0 : 1},
                  {"commented", replied ? 1 : 0},
                  {"creater", author(svc, p.creater, viewer)},
                  {"pics", pics}};
    // Tests for null rather than empty: a post with an empty text still has the field.
    if (!p.content.isNull())
        o.insert("content", p.content);
    if (p.tag) {
        o.insert("tagid", p.tag);
        o.insert("tag", QJsonObject{{"id", p.tag}, {"name", s.tagName(p.tag)}, {"gtype", g ? g->gtype : 0}});
    }
    return o;
}

QJsonArray tagsJson(const Group& g)
{
    QJsonArray tags;
    for (const Tag& t : g.tags)
        tags << QJsonObject{{"id", t.id}, {"name", t.name}, {"gtype", g.gtype}};
    return tags;
}

// Keeps the order of the stored list, which is newest first within a group, because addPost puts
// new posts at the front. The pointers lead into that list and must not outlive a change to it.
QList<const Post*> postsOf(GroupsState& s, qint64 group)
{
    QList<const Post*> out;
    for (const Post& p : s.posts)
        if (p.group == group && !s.deletedPosts.contains(p.id))
            out << &p;
    return out;
}

// Counts are worked out afresh from the current posts and members, so a deletion or a join shows
// at once. That walks the posts and generates their replies for each group, which is why callers
// convert only the groups of the requested page.
QJsonObject groupJson(const FixtureService& svc, GroupsState& s, const Group& g, qint64 viewer)
{
    const QString base = svc.baseUrl();
    const QList<const Post*> posts = postsOf(s, g.id);
    int best = 0, pictures = 0, replies = 0;
    for (const Post* p : posts) {
        best += p->topictype.contains(QLatin1String("best")) ? 1 : 0;
        pictures += int(p->pictures.size());
        replies += int(s.floors(*p).size());
    }
    // Read from `joined`, the current members; the group's own `members` are only those at start.
    const QSet<qint64> members = s.joined.value(g.id);
    const bool joined = viewer > 0 && members.contains(viewer);
    return {{"id", g.id},
            {"gtype", g.gtype},
            {"title", g.title},
            {"createrid", g.creater},
            {"creater", QJsonObject{{"isMyFriend", followsMember(svc, viewer, g.creater) ? 1 : 0}}},
            {"logo", file(base, QStringLiteral("pet%1.jpg").arg(g.logo))},
            {"summary", g.summary},
            {"topcnum", int(posts.size())},
            {"bestnum", best},
            {"picsnum", pictures},
            {"viewnum", 1000 + g.id},
            {"membnum", int(members.size())},
            {"commnum", replies},
            {"ctime", kFirstTime - 400 * 24 * kHourMs},
            {"enable", 1},
            {"isdelete", 0},
            {"canjoin", 1},
            {"isopen", 1},
            {"newsnum", int(g.id % 3)},
            {"hadjoined", joined ? 1 : 0},
            {"memberrole", viewer == g.creater ? 100 : (joined ? 1 : 0)},
            {"memberctime", joined ? kFirstTime - 30 * 24 * kHourMs : 0},
            {"topictags", tagsJson(g)}};
}

// A negative "start" counts as 0, one past the end gives an empty page, and "num" is held within 0
// to 200, with 20 when missing. Of 25 entries, start 18 gives the last 7. `json` runs only for the
// entries of the page. Callers name T themselves, since it cannot be deduced from a lambda passed
// as a std::function.
template <class T>
QJsonArray pageOf(const QList<T>& all, const DecodedRequest& r, const std::function<QJsonValue(const T&)>& json)
{
    const int start = qMax(0, countOf(r.business.value("start"), 0));
    const int num = qBound(0, countOf(r.business.value("num"), 20), 200);
    QJsonArray out;
    for (int i = start; i < all.size() && out.size() < num; ++i)
        out << json(all.at(i));
    return out;
}

// "list" is inserted last, so it wins over a field of the same name in `more`.
Reply listReply(const QJsonArray& list, const QJsonObject& more = {})
{
    QJsonObject data = more;
    data.insert("list", list);
    return Reply::code(0, QString(), {{"data", data}});
}

// Name, age, city and pet repeat the expert's row in kAuthors and have to be changed together with
// it, or his profile and his posts would disagree.
QJsonObject expertJson(const FixtureService& svc, qint64 viewer)
{
    const QString base = svc.baseUrl();
    return {{"id", kExpert},
            {"groupid", kExpertGroup},
            {"icon", file(base, QStringLiteral("head%1.png").arg(1 + kExpert % 6))},
            {"agemonth", 60},
            {"name", QStringLiteral("王医生")},
            {"cityname", QStringLiteral("北京")},
            {"familyname", QStringLiteral("金毛")},
            {"role", 100},
            {"isMyFriend", followsMember(svc, viewer, kExpert) ? 1 : 0},
            {"jobinfo", QJsonObject{{"id", 1},
                                    {"woid", kExpert},
                                    {"name", QStringLiteral("主治医师")},
                                    {"company", QStringLiteral("啵啵宠物医院")},
                                    {"intro", QStringLiteral("从事宠物临床工作十年，擅长犬猫内科、皮肤病和营养调理。"
                                                             "有问题欢迎在这里提问，我会尽快回答。")},
                                    {"ctime", kFirstTime}}}};
}

} // namespace

// Returns the new post's id, 0 for an unknown group, or -1 when there are no groups, which is the
// state before installGroupsDemo has run.
qint64 groups_demo::addPost(FixtureService& service, qint64 group, qint64 authorId, const QJsonObject& sent,
                            const QString& path)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    GroupsState* state = &c.groups;
    if (state->groups.isEmpty())
        return -1;
    const Group* g = state->group(group);
    if (!g)
        return 0;
    Post p;
    p.id = state->nextPost++;
    p.group = group;
    p.creater = authorId;
    p.topictype = g->gtype == kExpertGtype ? QStringLiteral("question") : QStringLiteral("normal");
    p.title = sent.value("title").toString();
    p.content = sent.value("info").toString();
    // A tag is taken over only if it is one of this group's own; otherwise the post is left
    // without the one sent.
    const qint64 tag = idOf(sent.value("tagId"));
    if (std::any_of(g->tags.cbegin(), g->tags.cend(), [tag](const Tag& t) { return t.id == tag; }))
        p.tag = tag;
    p.ctime = QDateTime::currentMSecsSinceEpoch();
    // A video counts as a picture even when no file was uploaded with it, since its address can
    // come in "itemurl" instead.
    if (!path.isEmpty() || sent.value("itemtype").toString() == QLatin1String("video")) {
        Picture pic;
        pic.path = path;
        pic.video = sent.value("itemtype").toString() == QLatin1String("video");
        pic.itemurl = sent.value("itemurl").toString();
        p.pictures << pic;
    }
    // The newest post leads its group's list and the latest replies.
    for (Post& other : state->posts)
        ++other.replyRank;
    // Putting it in front keeps the lists newest first without sorting. It also makes earlier
    // pointers into the list invalid.
    state->posts.prepend(p);
    return p.id;
}

// Returns the reply's id, 0 when the post or the quoted reply cannot be used, or -1 when there are
// no groups yet. With a quote, `post` may be 0: the quoted reply then tells which post is meant.
qint64 groups_demo::addReply(FixtureService& service, qint64 post, qint64 quotes, qint64 authorId,
                             const QString& content, const QString& path)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    GroupsState* state = &c.groups;
    if (state->groups.isEmpty())
        return -1;
    if (quotes) {
        const std::optional<GroupFloor> q = state->floorById(quotes);
        // Refuses a quote that is unknown, deleted, or on another post than the one named.
        if (!q || state->deletedFloors.contains(quotes) || (post && q->post != post))
            return 0;
        post = q->post;
    }
    Post* p = state->post(post);
    if (!p)
        return 0;
    // Deleted replies are included, so the floor number of a deleted last reply is not given out
    // again.
    const QList<GroupFloor> before = state->allFloors(*p);
    // The post itself is the first floor.
    const int floor = before.isEmpty() ? 2 : before.last().floor + 1;
    // The time is never earlier than the post's time plus `floor` minutes. Generated floor 3 lies
    // two minutes after the post, so an added floor 4, at four minutes or later, cannot come
    // before it even if the clock would say so.
    const GroupFloor f{state->nextFloor++, post, authorId, content, floor,
                       qMax(QDateTime::currentMSecsSinceEpoch(), p->ctime + floor * 60000), quotes, path};
    // Storing the reply and raising the count belong together, because allFloors takes the number
    // of stored replies off `replies`.
    state->added << f;
    ++p->replies;
    // A reply moves its post to the front of the latest replies.
    for (Post& other : state->posts)
        if (other.replyRank < p->replyRank)
            ++other.replyRank;
    p->replyRank = 0;
    return f.id;
}

// Ids from kFirstNewPost on tell posts added at run time from the demo ones. They come newest
// first, and of several pictures only the first one's path is given, empty if there is none.
QList<groups_demo::NewPost> groups_demo::newPosts(const FixtureService& service, qint64 authorId)
{
    QList<NewPost> out;
    const Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    const GroupsState* state = &c.groups;
    for (const Post& p : state->posts)
        if (p.id >= kFirstNewPost && p.creater == authorId && !state->deletedPosts.contains(p.id))
            out << NewPost{p.id, p.group, p.title, p.content, p.pictures.isEmpty() ? QString() : p.pictures.first().path,
                           p.ctime};
    return out;
}

QJsonObject groups_demo::authorJson(const FixtureService& service, qint64 id, qint64 viewer)
{
    return author(service, id, viewer);
}

// Runs the answer registered for the request's path without going through the service. The stored
// functions take no lock themselves and expect the mutex to be held, so it is locked here. A path
// that was not registered gets code 1.
Reply groups_demo::answer(const FixtureService& service, const DecodedRequest& request)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    GroupsState* state = &c.groups;
    const auto found = state->answers.constFind(request.path);
    if (found == state->answers.cend())
        return Reply::code(1, QStringLiteral("未知接口"));
    return (*found)(*state, request);
}

bool groups_demo::isExpertGroup(qint64 group) { return expertOf(group) != 0; }

// False also for an id that never existed, so it cannot serve as a test for existence.
bool groups_demo::postDeleted(const FixtureService& service, qint64 post)
{
    const Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    const GroupsState* state = &c.groups;
    return state->deletedPosts.contains(post);
}

// An unknown group reads as an empty set, so the answer is false and no entry is created.
bool groups_demo::hasJoined(const FixtureService& service, qint64 member, qint64 group)
{
    const Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    const GroupsState* state = &c.groups;
    return state->joined.value(group).contains(member);
}

// Adds the member directly: no token check, no check that the group exists and no coins, unlike
// "group/doJoin". Joining twice changes nothing.
void groups_demo::join(FixtureService& service, qint64 member, qint64 group)
{
    Community& c = Community::of(service);
    QMutexLocker lock(&c.mutex);
    GroupsState* state = &c.groups;
    state->joined[group].insert(member);
}

void installGroupsDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    GroupsState* state = &c->groups;
    {
        // The block ends the lock before `handle` is first called, which locks the same mutex.
        QMutexLocker lock(&c->mutex);
        state->groups = withCategoryGroups(makeGroups());
        state->posts = makePosts();
        state->nextPost = kFirstNewPost;
        for (const Group& g : state->groups)
            state->joined.insert(g.id, g.members);
    }
    AccountsDemo* accounts = &AccountsDemo::of(service);
    FixtureService* svc = &service;
    // Registers an answer twice: bare in `answers`, for groups_demo::answer, and in the service
    // wrapped with the lock. A request thus holds the mutex until its reply is built, which is
    // what keeps the pointers into posts and groups valid meanwhile. An answer must not lock in
    // its own body for that.
    auto handle = [svc, c, state](const char* path, std::function<Reply(GroupsState&, const DecodedRequest&)> answer) {
        {
            QMutexLocker lock(&c->mutex);
            state->answers.insert(QString::fromLatin1(path), answer);
        }
        svc->setHandler(QString::fromLatin1(path), [c, state, answer](const DecodedRequest& r) {
            QMutexLocker lock(&c->mutex);
            return answer(*state, r);
        });
    };

    // --- Groups ----------------------------------------------------------------------------
    // A member's groups: each with its latest kLatestPostsPerGroup posts and
    // its count of new posts (kMainGroupNewPosts for the main group).
    handle("group/userGroups", [svc](GroupsState& s, const DecodedRequest& r) {
        // "woId" says whose groups are listed; viewerOf(r) says for whom "hadjoined" and the
        // friend flags are worked out.
        const qint64 woId = idOf(r.business.value("woId"));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("缺少会员"));
        QList<const Group*> mine;
        for (const Group& g : s.groups)
            if (s.joined.value(g.id).contains(woId))
                mine << &g;
        return listReply(pageOf<const Group*>(mine, r, [&](const Group* g) {
            QJsonObject o = groupJson(*svc, s, *g, viewerOf(r));
            QJsonArray topics;
            for (const Post* p : postsOf(s, g->id).mid(0, kLatestPostsPerGroup))
                topics << groupPostJson(*svc, s, *p, viewerOf(r));
            o.insert("topics", topics);
            // Replaces the value that groupJson has already put in.
            if (g->id == kMainGroup)
                o.insert("newsnum", kMainGroupNewPosts);
            return QJsonValue(o);
        }));
    });
    handle("group/getOne", [svc](GroupsState& s, const DecodedRequest& r) {
        const Group* g = s.group(idOf(r.business.value("groupId")));
        if (!g)
            return Reply::code(1, QStringLiteral("群组不存在"));
        // Here "woId" is the viewer, since the request names no other member.
        QJsonObject data = groupJson(*svc, s, *g, idOf(r.business.value("woId")));
        if (g->id == kExpertGroup)
            data.insert("experts", QJsonArray{expertJson(*svc, idOf(r.business.value("woId")))});
        return Reply::code(0, QString(), {{"data", data}});
    });
    // Builds both the join and the quit answer. The group is checked before `joined` is indexed,
    // because operator[] would create an entry for an unknown group.
    auto membership = [svc, accounts](bool join) {
        return [svc, accounts, join](GroupsState& s, const DecodedRequest& r) {
            const qint64 woId = idOf(r.business.value("woId"));
            if (!accounts->tokenIsMembers(r, woId))
                return notLoggedIn();
            const qint64 group = idOf(r.business.value("groupId"));
            if (!s.group(group))
                return Reply::code(1, QStringLiteral("群组不存在"));
            // Coins are given only when the member was not in the group. Joining again, or
            // quitting a group one is not in, changes nothing and still succeeds with code 0.
            if (join && !s.joined[group].contains(woId)) {
                s.joined[group].insert(woId);
                coins_demo::award(*svc, woId, QStringLiteral("groupfollow"));
            } else if (!join)
                s.joined[group].remove(woId);
            return Reply::code(0);
        };
    };
    handle("group/doJoin", membership(true));
    handle("group/doQuit", membership(false));
    handle("group/search", [svc](GroupsState& s, const DecodedRequest& r) {
        // The category must match exactly, and a missing one reads as 0. An empty title is
        // contained in each title, so it lists the whole category.
        const int gtype = countOf(r.business.value("gtype"), 0);
        const QString title = r.business.value("title").toString();
        QList<const Group*> found;
        for (const Group& g : s.groups)
            if (g.gtype == gtype && g.title.contains(title))
                found << &g;
        return listReply(pageOf<const Group*>(found, r, [&](const Group* g) {
            return QJsonValue(groupJson(*svc, s, *g, viewerOf(r)));
        }));
    });
    handle("group/getMembers", [svc](GroupsState& s, const DecodedRequest& r) {
        const Group* g = s.group(idOf(r.business.value("groupId")));
        if (!g)
            return Reply::code(1, QStringLiteral("群组不存在"));
        QList<qint64> members = s.joined.value(g->id).values();
        // A QSet has no fixed order, so without sorting members could repeat or go missing between
        // two pages. The creator is then moved to the front: 1002, 1003, 1004 with creator 1004
        // becomes 1004, 1002, 1003. He is listed even after quitting.
        std::sort(members.begin(), members.end());
        members.removeAll(g->creater);
        members.prepend(g->creater);
        return listReply(pageOf<qint64>(members, r, [&](qint64 id) {
            const QJsonObject a = author(*svc, id, viewerOf(r));
            return QJsonValue(QJsonObject{{"id", id},
                                          {"name", a.value("name")},
                                          {"sex", a.value("sex")},
                                          {"familyname", a.value("family").toObject().value("name")},
                                          {"icon", a.value("icon")},
                                          {"agemonth", a.value("agemonth")},
                                          {"cityname", a.value("cityname")},
                                          {"isMyFriend", a.value("isMyFriend")},
                                          {"role", id == g->creater ? 100 : 1}});
        }));
    });
    handle("group/getPics", [svc](GroupsState& s, const DecodedRequest& r) {
        QList<QJsonObject> pictures;
        for (const Post* p : postsOf(s, idOf(r.business.value("groupId")))) {
            for (int i = 0; i < p->pictures.size(); ++i)
                pictures << pictureJson(svc->baseUrl(), *p, i);
            // Starts at 1, because pictureJson reads floor 0 as a picture of the post itself.
            for (int f = 1; f <= p->floorPictures.size(); ++f)
                pictures << pictureJson(svc->baseUrl(), *p, 0, f);
        }
        return listReply(pageOf<QJsonObject>(pictures, r, [](const QJsonObject& o) { return QJsonValue(o); }));
    });
    handle("group/userGroupsSimplify", [svc, accounts](GroupsState& s, const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return notLoggedIn();
        // The answer is a plain array without paging, unlike the other group lists, and expert
        // groups are left out of it.
        QJsonArray data;
        for (const Group& g : s.groups)
            if (s.joined.value(g.id).contains(woId) && g.gtype != kExpertGtype)
                data << QJsonObject{{"id", g.id},
                                    {"title", g.title},
                                    {"logo", file(svc->baseUrl(), QStringLiteral("pet%1.jpg").arg(g.logo))},
                                    {"topictags", tagsJson(g)}};
        return Reply::code(0, QString(), {{"data", data}});
    });
    handle("banner/getGrupBanners", [svc](GroupsState&, const DecodedRequest&) {
        // "clickurl" holds the target's id as text rather than an address. "def1" goes with the
        // kind of target: 4 with the group's id, 5 with the post's.
        auto banner = [svc](qint64 id, const QString& title, qint64 target, int def1, int picture) {
            return QJsonObject{{"id", id},
                               {"title", title},
                               {"info", title},
                               {"path", file(svc->baseUrl(), QStringLiteral("pet%1.jpg").arg(picture))},
                               {"clickurl", QString::number(target)},
                               {"bannertype", 4},
                               {"def1", def1},
                               {"createdTime", kFirstTime}};
        };
        return Reply::code(0, QString(),
                           {{"data", QJsonObject{{"left", QJsonArray{banner(kGroupBannerId, QStringLiteral("金毛之家"), kMainGroup, 4, 1)}},
                                                 {"right", QJsonArray{banner(kPostBannerId, QStringLiteral("晒图大赛"), kAllBadgesPost, 5, 3)}}}}});
    });

    // --- Posts -----------------------------------------------------------------------------
    handle("topic/getList", [svc](GroupsState& s, const DecodedRequest& r) {
        const QJsonObject b = r.business;
        QList<const Post*> posts = postsOf(s, idOf(b.value("groupId")));
        const qint64 tag = idOf(b.value("tagId"));
        const QString kind = b.value("topicType").toString();
        const QString title = b.value("title").toString();
        // A filter that was not sent lets everything pass: tag 0, an empty type, an empty title.
        // Those sent must all match, so a tag together with "best" leaves only the best posts with
        // that tag.
        posts.erase(std::remove_if(posts.begin(), posts.end(),
                                   [&](const Post* p) {
                                       return (tag && p->tag != tag) || (!kind.isEmpty() && !p->topictype.contains(kind)) ||
                                              !p->title.contains(title);
                                   }),
                    posts.end());
        // Any other order keeps the list as it is, newest first. Demo posts made by `add` can
        // share a rank; the stable sort leaves those newest first too.
        if (b.value("order").toString() == QLatin1String("reply"))
            std::stable_sort(posts.begin(), posts.end(),
                             [](const Post* a, const Post* c) { return a->replyRank < c->replyRank; });
        return listReply(pageOf<const Post*>(posts, r, [&](const Post* p) {
            return QJsonValue(groupPostJson(*svc, s, *p, viewerOf(r)));
        }));
    });
    handle("topic/getOne", [svc](GroupsState& s, const DecodedRequest& r) {
        const qint64 commentId = idOf(r.business.value("commtId"));
        qint64 postId = idOf(r.business.value("topicId"));
        std::optional<GroupFloor> top;
        // A reply's id takes precedence over "topicId": the post is the one the reply stands on,
        // and the reply goes along as "topcomment". If no visible reply has that id, "topicId"
        // applies and the field is left out.
        if (commentId) {
            for (const Post& p : s.posts)
                for (const GroupFloor& f : s.floors(p))
                    if (f.id == commentId) {
                        top = f;
                        postId = p.id;
                    }
        }
        const Post* p = s.post(postId);
        if (!p)
            return Reply::code(1, QStringLiteral("帖子不存在"));
        QJsonObject data = groupPostJson(*svc, s, *p, viewerOf(r));
        if (top)
            data.insert("topcomment", groupFloorJson(*svc, s, *top, viewerOf(r)));
        return Reply::code(0, QString(), {{"data", data}});
    });
    handle("topic/getComments", [svc](GroupsState& s, const DecodedRequest& r) {
        const Post* p = s.post(idOf(r.business.value("topicId")));
        if (!p)
            return Reply::code(1, QStringLiteral("帖子不存在"));
        // The total counts the visible replies of the whole post, not those of the page, so it can
        // be larger than the list.
        const QList<GroupFloor> floors = s.floors(*p);
        return listReply(pageOf<GroupFloor>(floors, r, [&](const GroupFloor& f) {
                             return QJsonValue(groupFloorJson(*svc, s, f, viewerOf(r)));
                         }),
                         {{"totalNum", int(floors.size())}});
    });
    handle("topic/userTopics", [svc](GroupsState& s, const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        // Not sorted by time: posts added at run time come first, then the demo posts group by
        // group as makePosts laid them out.
        QList<const Post*> posts;
        for (const Post& p : s.posts)
            if (p.creater == woId && !s.deletedPosts.contains(p.id))
                posts << &p;
        return listReply(pageOf<const Post*>(posts, r, [&](const Post* p) {
            return QJsonValue(groupPostJson(*svc, s, *p, viewerOf(r)));
        }));
    });
    handle("topic/newFeeds", [svc](GroupsState& s, const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        if (woId <= 0)
            return Reply::code(1, QStringLiteral("缺少会员"));
        QList<const Post*> posts;
        for (const Post& p : s.posts)
            if (s.joined.value(p.group).contains(woId) && !s.deletedPosts.contains(p.id))
                posts << &p;
        // The stored list runs group by group, so posts of several groups have to be sorted by
        // time to mix.
        std::stable_sort(posts.begin(), posts.end(), [](const Post* a, const Post* c) { return a->ctime > c->ctime; });
        return listReply(pageOf<const Post*>(posts, r, [&](const Post* p) {
            return QJsonValue(groupPostJson(*svc, s, *p, viewerOf(r)));
        }));
    });
    handle("topic/helpNewFeeds", [svc](GroupsState& s, const DecodedRequest& r) {
        // Every expert group's questions, the newest first.
        QList<const Post*> questions;
        for (const ExpertOf& e : kExpertGroups)
            questions << postsOf(s, e.group);
        std::stable_sort(questions.begin(), questions.end(),
                         [](const Post* a, const Post* c) { return a->ctime > c->ctime; });
        // "totalNum" is a fixed figure here and does not follow the number of questions in the
        // list.
        return listReply(pageOf<const Post*>(questions, r,
                                             [&](const Post* p) {
                                                 return QJsonValue(groupPostJson(*svc, s, *p, viewerOf(r)));
                                             }),
                         {{"totalNum", kSolvedCount}});
    });
    handle("topic/delTopic", [accounts](GroupsState& s, const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return notLoggedIn();
        const Post* p = s.post(idOf(r.business.value("id")));
        if (!p)
            return Reply::code(1, QStringLiteral("帖子不存在"));
        if (p->creater != woId)
            return Reply::code(2, QStringLiteral("不能删除别人的帖子"));
        // The post stays in the list and is only marked. As s.post no longer finds it, deleting it
        // again is answered with code 1.
        s.deletedPosts.insert(p->id);
        return Reply::code(0);
    });
    handle("topic/delComment", [accounts](GroupsState& s, const DecodedRequest& r) {
        const qint64 woId = idOf(r.business.value("woId"));
        if (!accounts->tokenIsMembers(r, woId))
            return notLoggedIn();
        const qint64 id = idOf(r.business.value("id"));
        for (const Post& p : s.posts) {
            // Goes through the generated replies as well as the stored ones, so both can be
            // deleted. One already deleted is passed over, and a second attempt ends in code 1.
            for (const GroupFloor& f : s.allFloors(p)) {
                if (f.id != id || s.deletedFloors.contains(id))
                    continue;
                if (f.author != woId)
                    return Reply::code(2, QStringLiteral("不能删除别人的回复"));
                // `replies` is left unchanged on purpose: allFloors derives the number of
                // generated replies from it, and lowering it would make another one disappear.
                s.deletedFloors.insert(id);
                return Reply::code(0);
            }
        }
        return Reply::code(1, QStringLiteral("回复不存在"));
    });
}

} // namespace fixture
