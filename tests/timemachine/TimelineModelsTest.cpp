// Readers of timeline points, counters, the member card, categories, case
// books and records: each kind and its conversions, unknown kinds, record
// kinds, times in a fixed zone, and what absent or mistyped keys leave.
#include "timemachine/models/RecordKind.h"
#include "timemachine/models/VBCasesBook.h"
#include "timemachine/models/VBCategory.h"
#include "timemachine/models/VBRecordDetail.h"
#include "timemachine/models/VBTimeUser.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "timemachine/models/VBTimelineStatusNum.h"

#include <QJsonDocument>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Parses an object literal for one test. A bad literal gives a null document, which fails the
// EXPECT with the text in the message; the test then goes on with an empty map, so look at this
// failure before the ones after it.
QVariantMap json(const char* text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    EXPECT_TRUE(d.isObject()) << text;
    return d.toVariant().toMap();
}

// The array counterpart of json(), with the same behaviour on bad text: a recorded failure and an
// empty list. Values keep their JSON type on the way, so "11" stays text and 11 stays a number,
// which the tests use to check that readers accept both.
QVariantList jsonList(const char* text)
{
    const QJsonDocument d = QJsonDocument::fromJson(text);
    EXPECT_TRUE(d.isArray()) << text;
    return d.toVariant().toList();
}

using Kind = VBTimelinePointDay::Kind;

// Readers write times in China's zone here, whatever the machine's.
class TimelineModels : public ::testing::Test {
protected:
    // TZ belongs to the whole process, so the old value is kept and put back in TearDown for tests
    // that run later in the same process.
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        // The C library caches the zone, and changing the variable alone may not reach it. Without
        // this call local times could still be worked out in the zone in force before.
        tzset();
    }
    void TearDown() override
    {
        qputenv("TZ", m_oldTz);
        tzset();
    }
    QByteArray m_oldTz;
};

// 8 September 2026, 08:25:30.999 in China.
constexpr qint64 kSeptemberEighth = 1788827130999LL;

} // namespace

TEST_F(TimelineModels, EachTypeBuildsItsKindInTheServicesOrderAndUnknownOnesAreDropped)
{
    // Twelve entries go in and seven come out. Dropped are a "video" type, an entry with no type,
    // "PIC" in capitals, a numeric type and a bare string. Ids 96 to 99 mark those with an id, and
    // 95 is the user's id inside an idcard, so none of the five may appear in the result.
    const auto points = VBTimelinePoint::pointsFromJsonArray(jsonList(R"([
        {"type":"pic","pic":{"id":1}},
        {"type":"video","pic":{"id":99}},
        {"type":"topic","topic":{"id":2}},
        {"type":"member","group":{"id":3}},
        {"pic":{"id":98}},
        {"type":"friend","user":{"id":4}},
        {"type":"PIC","pic":{"id":97}},
        {"type":"entity","entity":{"id":5}},
        {"type":7,"pic":{"id":96}},
        "pic",
        {"type":"idcard","id":6,"user":{"id":95}},
        {"type":"pic","pic":{"id":7}}
    ])"));
    // Order matters as well as content: the two pictures, 1 and 7, stay at the two ends, so the
    // reader neither sorts nor groups by kind. The idcard must give 6, the id beside its type.
    const std::pair<Kind, qint64> expected[] = {{Kind::Pic, 1},    {Kind::Topic, 2},  {Kind::Member, 3},
                                                {Kind::Friend, 4}, {Kind::Entity, 5}, {Kind::ResidencePermit, 6},
                                                {Kind::Pic, 7}};
    // Stops the test on a wrong size, because the loop below indexes expected by the size of
    // points and would otherwise run past its end.
    ASSERT_EQ(points.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->kind(), expected[i].first) << i;
        EXPECT_EQ(points[i]->ID.toLongLong(), expected[i].second) << i;
        EXPECT_FALSE(points[i]->isSeparator()) << i;
    }
    // A plain VBTimelinePointDay counts as a separator without any setup. VBTimelineFakePoint has
    // to answer no, though it carries no data either.
    EXPECT_TRUE(VBTimelinePointDay().isSeparator());
    EXPECT_FALSE(VBTimelineFakePoint().isSeparator());
    EXPECT_TRUE(VBTimelinePoint::pointsFromJsonArray({}).isEmpty());
}

TEST_F(TimelineModels, ItemTypeTextsBecomeNumbers)
{
    struct Case {
        const char* itemtype;
        int expected;
    };
    // The texts are raw JSON fragments, which is why the quotes are part of them. "video" gives 1
    // and "gif" gives 2 by exact match; "VIDEO", an unknown text, null and the empty text all fall
    // to 0. The number 1 also gives 0: a number is not taken over as the type.
    const Case cases[] = {{R"("pic")", 0},   {R"("video")", 1}, {R"("gif")", 2},   {R"("VIDEO")", 0},
                          {R"("mp4")", 0},   {"null", 0},       {"1", 0},          {R"("")", 0}};
    for (const Case& c : cases) {
        const QByteArray text = QByteArray(R"({"pic":{"itemtype":)") + c.itemtype + "}}";
        EXPECT_EQ(VBTimelinePointPic::objectFromDic(json(text.constData()))->itemtype, c.expected) << c.itemtype;
    }
    // With no "pic" object at all the type is 0 as well, the same as for a picture.
    EXPECT_EQ(VBTimelinePointPic::objectFromDic({})->itemtype, 0);
}

TEST_F(TimelineModels, DayAndHourComeFromCreationAndTheRealDayFromRtimeInTheDevicesZone)
{
    // The rtime lies nine hours before the ctime, so that the two fall on different days: 08:25:30
    // on the 8th less nine hours is 23:25:30 on the 7th. Mixing up the two keys would therefore
    // show in the dates.
    const QByteArray text = QByteArray(R"({"type":"topic","topic":{"id":5,"ctime":)") +
                            QByteArray::number(kSeptemberEighth) + R"(,"rtime":)" +
                            QByteArray::number(kSeptemberEighth - 9 * 3600 * 1000LL) + "}}";
    const auto p = VBTimelinePointTopic::objectFromDic(json(text.constData()));
    EXPECT_EQ(p->createdDay, QStringLiteral("09月08日"));
    // The hour is what proves the zone. The same instant is 00:25 in UTC, still on the 8th, so the
    // day alone would pass with the wrong zone.
    EXPECT_EQ(p->createdHour, QStringLiteral("08:25"));
    EXPECT_EQ(p->realTime, QStringLiteral("2026-09-07"));

    // Absent times read as the first instant of 1970 in the zone.
    const auto none = VBTimelinePointFriend::objectFromDic(json(R"({"user":{"id":1}})"));
    EXPECT_EQ(none->createdDay, QStringLiteral("01月01日"));
    // Zero milliseconds is midnight in UTC, and China is eight hours ahead, hence 08:00 and not
    // 00:00.
    EXPECT_EQ(none->createdHour, QStringLiteral("08:00"));
    EXPECT_EQ(none->realTime, QStringLiteral("1970-01-01"));
}

TEST_F(TimelineModels, EveryKindReadsItsFieldsFromItsOwnObject)
{
    // The first entry has an id and a title beside its "pic" object as well as inside it, and the
    // inner ones must win. Numbers come both bare and quoted ("480", "302", "4") to show that
    // either form is read.
    const auto points = VBTimelinePoint::pointsFromJsonArray(jsonList(R"([
        {"type":"pic","id":1,"title":"outer","pic":{"id":"11","itemtype":"video","status":"4","width":640.5,
          "height":"480","title":"t","info":"c","timelineid":12,"itemurl":"iqiyi:abc","path":"http://p/1.jpg",
          "event":{"id":13,"tag":"晒萌宠","icon":"http://p/e.png"}}},
        {"type":"topic","topic":{"id":21,"title":"t2","content":"c2","groupid":"302","smallpath":"http://p/2.jpg"}},
        {"type":"member","group":{"id":31,"logo":"http://p/3.png","title":"金毛群"}},
        {"type":"friend","user":{"id":41,"icon":"http://p/4.png","name":"豆豆","sex":1,"woname":"w","familyname":"柴犬"}},
        {"type":"friend","user":{"id":42,"sex":0}},
        {"type":"idcard","id":51,"user":{"id":52,"birthday":1338134400000,"name":"旺财","familyname":"金毛",
          "racename":"狗狗","icon":"http://p/5.png"}}
    ])"));
    ASSERT_EQ(points.size(), 6);
    // This cast and the ones below are unchecked, so each index must match the kind at that place
    // in the JSON above. Moving an entry there without moving its cast here is undefined
    // behaviour, not a failed test.
    auto pic = std::static_pointer_cast<VBTimelinePointPic>(points[0]);
    // Compared as a QVariant holding text, since the wire sent "11" in quotes. Ids sent as numbers
    // are read through toInt() further down.
    EXPECT_EQ(pic->ID, QVariant(QStringLiteral("11")));
    EXPECT_EQ(pic->itemtype, 1);
    EXPECT_EQ(pic->status, 4);
    // Follows from the two values just checked: a video, itemtype 1, with status 4.
    EXPECT_TRUE(pic->isUnderReview());
    EXPECT_DOUBLE_EQ(pic->picWidth, 640.5);
    EXPECT_DOUBLE_EQ(pic->picHeight, 480);
    EXPECT_EQ(pic->title, QStringLiteral("t"));
    EXPECT_EQ(pic->content, QStringLiteral("c"));
    EXPECT_EQ(pic->timelineID.toInt(), 12);
    EXPECT_EQ(pic->itemUrlString, QStringLiteral("iqiyi:abc"));
    EXPECT_EQ(pic->picPath, QStringLiteral("http://p/1.jpg"));
    // The event is an object nested inside "pic", and its id, tag and icon end up as flat fields
    // of the point.
    EXPECT_EQ(pic->eventID.toInt(), 13);
    EXPECT_EQ(pic->eventTag, QStringLiteral("晒萌宠"));
    EXPECT_EQ(pic->eventIconUrlString, QStringLiteral("http://p/e.png"));

    auto topic = std::static_pointer_cast<VBTimelinePointTopic>(points[1]);
    EXPECT_EQ(topic->title, QStringLiteral("t2"));
    EXPECT_EQ(topic->content, QStringLiteral("c2"));
    EXPECT_EQ(topic->groupID.toInt(), 302);
    EXPECT_EQ(topic->smallPath, QStringLiteral("http://p/2.jpg"));

    auto group = std::static_pointer_cast<VBTimelinePointMember>(points[2]);
    EXPECT_EQ(group->ID.toInt(), 31);
    EXPECT_EQ(group->logo, QStringLiteral("http://p/3.png"));
    EXPECT_EQ(group->title, QStringLiteral("金毛群"));

    auto followed = std::static_pointer_cast<VBTimelinePointFriend>(points[3]);
    EXPECT_EQ(followed->ID.toInt(), 41);
    EXPECT_EQ(followed->icon, QStringLiteral("http://p/4.png"));
    EXPECT_EQ(followed->name, QStringLiteral("豆豆"));
    EXPECT_TRUE(followed->isMale);
    EXPECT_EQ(followed->woname, QStringLiteral("w"));
    EXPECT_EQ(followed->familyname, QStringLiteral("柴犬"));
    // The second friend differs by sex 0, which must read as not male; sex 1 above reads as male.
    EXPECT_FALSE(std::static_pointer_cast<VBTimelinePointFriend>(points[4])->isMale);

    auto settled = std::static_pointer_cast<VBTimelinePointResidencePermit>(points[5]);
    EXPECT_EQ(settled->ID.toInt(), 51); // the point's own id, not the member's
    // 1338134400000 ms is 16:00 UTC on 27 May 2012, which is midnight on the 28th in China. Read
    // in UTC the birthday would be a day early.
    EXPECT_EQ(settled->birthday, QStringLiteral("2012年05月28日"));
    EXPECT_EQ(settled->nickname, QStringLiteral("旺财"));
    EXPECT_EQ(settled->familyName, QStringLiteral("金毛"));
    EXPECT_EQ(settled->raceName, QStringLiteral("狗狗"));
    EXPECT_EQ(settled->iconPath, QStringLiteral("http://p/5.png"));

    // Nothing at all: empty fields, no crash.
    auto empty = VBTimelinePointPic::objectFromDic(json(R"({"pic":"not an object"})"));
    // A "pic" that is text counts as no object. Its fields stay null, which callers can tell apart
    // from an empty text or an id of 0, while the status falls back to 0.
    EXPECT_TRUE(empty->ID.isNull());
    EXPECT_TRUE(empty->picPath.isNull());
    EXPECT_TRUE(empty->eventID.isNull());
    EXPECT_EQ(empty->status, 0);
}

TEST_F(TimelineModels, RecordKindsKeepMemorialsApartByCategoryAndTitle)
{
    struct Case {
        const char* entity;
        int ecode;
    };
    // Wire kind 4 is split three ways. It becomes 6 or 7 when cateid is above zero and the title
    // is exactly the birthday or the dog licence one; otherwise it is 5. So cateid 3 with the
    // birthday title gives 6, and the same title with cateid 0, -1 or none gives 5. Kinds 1 to 3
    // pass through whatever the title says, and no ecode reads as 0.
    const Case cases[] = {
        {R"({"ecode":1,"cateid":3,"title":"我的生日"})", 1},
        {R"({"ecode":"2"})", 2},
        {R"({"ecode":3,"cateid":0})", 3},
        {R"({"ecode":4,"cateid":0,"title":"我的生日"})", 5},
        {R"({"ecode":4,"title":"办养犬登记证"})", 5},
        {R"({"ecode":4,"cateid":-1,"title":"我的生日"})", 5},
        {R"({"ecode":4,"cateid":3,"title":"我的生日"})", 6},
        {R"({"ecode":4,"cateid":"3","title":"办养犬登记证"})", 7},
        {R"({"ecode":4,"cateid":3,"title":"第一次洗澡"})", 5},
        {R"({"ecode":4,"cateid":3})", 5},
        {R"({})", 0},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray(R"({"type":"entity","entity":)") + c.entity + "}";
        const auto p = VBTimelinePointEntity::objectFromDic(json(text.constData()));
        EXPECT_EQ(p->ecode, c.ecode) << c.entity;
    }
}

TEST_F(TimelineModels, CountersAreZeroWhenAbsentAndMissingWithoutAnObject)
{
    // There is no key for the groups here, and "allfsinum" comes as text, so one dictionary covers
    // the absent and the quoted counter.
    const auto n = VBTimelineStatusNum::objectFromDictionary(json(R"({"allfrdnum":3,"allfsinum":"4","collectnum":5,
        "medicalnum":6,"newfsinum":7,"picnum":8,"topicnum":9})"));
    ASSERT_TRUE(n);
    // read and expected are matched by position, so a new counter has to go into both arrays at
    // the same place. The last one, groupNum, is the counter without a key.
    const int read[] = {n->friendNum, n->fansNum, n->collectNum, n->medicalNum, n->newFansNum, n->picNum, n->topicNum,
                        n->groupNum};
    const int expected[] = {3, 4, 5, 6, 7, 8, 9, 0};
    for (size_t i = 0; i < std::size(read); ++i)
        EXPECT_EQ(read[i], expected[i]) << i;
    // Anything that is not a map gives no object at all: an invalid variant, a list or a text.
    // Callers must check the pointer before reading a counter, whereas a map with keys missing
    // gives an object with zeros.
    EXPECT_FALSE(VBTimelineStatusNum::objectFromDictionary(QVariant()));
    EXPECT_FALSE(VBTimelineStatusNum::objectFromDictionary(QVariantList{1, 2}));
    EXPECT_FALSE(VBTimelineStatusNum::objectFromDictionary(QStringLiteral("3")));
}

TEST_F(TimelineModels, TheMemberCardReadsOnlyWhatIsThere)
{
    const auto u = VBTimeUser::userFromDictionary(json(R"({"agemonth":"14","birthday":1338134400999,
        "cityname":"上海","familyid":12,"familyname":"金毛","icon":"http://p/i.png","bigicon":"http://p/b.jpg",
        "isfriend":1,"name":"旺财","raceid":"1","racename":"狗狗","score":1280,"sex":1,"id":77})"));
    EXPECT_EQ(u->agemonth, 14);
    // Compared in whole seconds, so the 999 ms at the end of the wire value play no part:
    // 1338134400999 / 1000 is 1338134400.
    EXPECT_EQ(u->birthday.toSecsSinceEpoch(), 1338134400);
    EXPECT_EQ(u->cityName, QStringLiteral("上海"));
    EXPECT_EQ(u->familyID.toInt(), 12);
    EXPECT_EQ(u->familyName, QStringLiteral("金毛"));
    EXPECT_EQ(u->iconPath, QStringLiteral("http://p/i.png"));
    EXPECT_EQ(u->bigIconPath, QStringLiteral("http://p/b.jpg"));
    EXPECT_TRUE(u->isFriend);
    EXPECT_EQ(u->nickname, QStringLiteral("旺财"));
    // The race id keeps the wire's text "1", unlike the family id above, which was sent as a
    // number.
    EXPECT_EQ(u->raceID, QVariant(QStringLiteral("1")));
    EXPECT_EQ(u->racename, QStringLiteral("狗狗"));
    EXPECT_EQ(u->score, 1280);
    EXPECT_TRUE(u->isMale);
    // The JSON does carry an id, 77, and the reader leaves it alone.
    EXPECT_TRUE(u->ID.isNull()); // the asking screen sets it

    const auto bare = VBTimeUser::userFromDictionary(json(R"({"timelines":[],"birthday":null})"));
    EXPECT_FALSE(bare->isFriend);
    // A null birthday gives an invalid date here, not the first day of 1970 that timeline points
    // show for absent times.
    EXPECT_FALSE(bare->birthday.isValid());
    EXPECT_FALSE(bare->isMale);
    EXPECT_TRUE(bare->nickname.isNull());
    EXPECT_EQ(bare->agemonth, 0);
}

TEST_F(TimelineModels, CategoriesNestToAnyDepthAsPlainCategories)
{
    // The first category goes three levels deep (1, 11, 111) to show that the reader calls itself
    // for each "subcate". The second has text where the list should be, which must count as no
    // children.
    const auto cats = VBCategory::entitiesFromJsonArray(jsonList(R"([
        {"id":1,"raceid":2,"ecode":1,"title":"皮肤病","content":"c","imgpath":"http://p/1.png","subcate":[
            {"id":11,"title":"癣","subcate":[{"id":111,"title":"真菌"},{"id":112,"title":"细菌"}]},
            {"id":12,"title":"湿疹"}]},
        {"id":2,"title":"耳病","subcate":"none"}
    ])"));
    ASSERT_EQ(cats.size(), 2);
    EXPECT_EQ(cats[0]->raceID.toInt(), 2);
    EXPECT_EQ(cats[0]->type, 1);
    EXPECT_EQ(cats[0]->content, QStringLiteral("c"));
    EXPECT_EQ(cats[0]->imagePath, QStringLiteral("http://p/1.png"));
    // The size checks stop the test before the indexing that follows them; the next level down is
    // guarded in the same way.
    ASSERT_EQ(cats[0]->subCateArray.size(), 2);
    const auto& ringworm = cats[0]->subCateArray[0];
    EXPECT_EQ(ringworm->title, QStringLiteral("癣"));
    ASSERT_EQ(ringworm->subCateArray.size(), 2);
    EXPECT_EQ(ringworm->subCateArray[1]->ID.toInt(), 112);
    EXPECT_TRUE(ringworm->subCateArray[1]->subCateArray.isEmpty());
    // The cast must fail: nested levels are built as the same class as the top level, not as
    // VBSubCategory.
    EXPECT_EQ(dynamic_cast<VBSubCategory*>(ringworm.get()), nullptr);
    EXPECT_TRUE(cats[0]->subCateArray[1]->subCateArray.isEmpty());
    EXPECT_TRUE(cats[1]->subCateArray.isEmpty());
    EXPECT_TRUE(VBCategory::entitiesFromJsonArray({}).isEmpty());
}

TEST_F(TimelineModels, CaseBooksAndRecordsTakeWholeSecondsAndTheirPictures)
{
    // The two times end in odd milliseconds, and ctime is quoted, so the seconds expected below
    // show both the reading of text and the cut: 1388505600500 becomes 1388505600.
    const auto book = VBCasesBook::entityFromDictionary(json(R"({"woid":10086,"woname":"w","name":"旺财","sex":1,
        "birthday":1338134400999,"ctime":"1388505600500","racename":"狗狗","familyname":"金毛","agemonth":31,
        "jibingnum":2,"yongyaonum":"3","yimiaonum":4})"));
    EXPECT_EQ(book->woID.toInt(), 10086);
    EXPECT_EQ(book->name, QStringLiteral("旺财"));
    EXPECT_TRUE(book->isMale());
    EXPECT_EQ(book->birthday, 1338134400);
    EXPECT_EQ(book->createTime, 1388505600);
    EXPECT_EQ(book->agemonth, 31);
    EXPECT_EQ(book->jibingNumber, 2);
    EXPECT_EQ(book->yongyaoNumber, 3);
    EXPECT_EQ(book->yimiaoNumber, 4);
    // Sex 2 is not male, so the test is for the value 1 and not for any value other than zero.
    EXPECT_FALSE(VBCasesBook::entityFromDictionary(json(R"({"sex":2})"))->isMale());

    // The second record is an empty object. It is kept, with a null id and no pictures, where the
    // timeline reader would drop an entry it can't place.
    const auto records = VBRecordDetail::entitiesFromJsonArray(jsonList(R"([
        {"id":7001,"cateid":3,"createrid":1001,"tagid":5,"ecode":4,"title":"我的生日","content":"c",
         "realtime":1338134400999,"ctime":1388505600000,"haspic":1,"isdelete":0,"itemtype":"video","status":4,
         "viewnum":"12","pics":[{"id":1,"path":"http://p/1.jpg"},{"id":2,"itemtype":"video"}]},
        {}
    ])"));
    ASSERT_EQ(records.size(), 2);
    const auto& r = records[0];
    // A timeline entity with this ecode, cateid and title would turn into kind 6. A record detail
    // keeps the 4.
    EXPECT_EQ(r->type, 4); // the wire kind, not the client's
    EXPECT_EQ(r->createrID.toInt(), 1001);
    EXPECT_EQ(r->tagID.toInt(), 5);
    EXPECT_EQ(r->realTime, 1338134400);
    EXPECT_EQ(r->createTime, 1388505600);
    EXPECT_TRUE(r->hasPic);
    EXPECT_FALSE(r->isDelete);
    // The type stays text here, while a timeline picture turns "video" into 1.
    EXPECT_EQ(r->itemType, QStringLiteral("video"));
    EXPECT_EQ(r->status, 4);
    EXPECT_EQ(r->viewNum, 12);
    ASSERT_EQ(r->pictureArray.size(), 2);
    EXPECT_EQ(r->pictureArray[0]->path, QStringLiteral("http://p/1.jpg"));
    // The second picture is a video by its own "itemtype", whatever the record around it says.
    EXPECT_TRUE(r->pictureArray[1]->isVideo());
    EXPECT_TRUE(records[1]->pictureArray.isEmpty());
    EXPECT_TRUE(records[1]->ID.isNull());
}

// One table of record kinds serves the timeline row, the record pages and the
// composer; an ecode outside it (the composer's memorial day 4 among them) is none.
TEST(RecordKinds, EachEcodeHasItsPictureNameAndDateWords)
{
    struct Row {
        int ecode;
        const char* icon;
        const char* name;
        const char* words;
    };
    // 4 has no row. The kinds 5, 6 and 7 are what the timeline reader makes of it, and all three
    // share the general date word except the dog licence, which has its own.
    const Row rows[] = {
        {1, "myTMDisease", "疾病", "生病时间"},      {2, "myTMYongYao", "用药", "用药时间"},
        {3, "myTMYiMiao", "疫苗", "注射时间"},       {5, "myTMMemorialDay", "纪念日", "时间"},
        {6, "myTMBirthdy", "生日", "时间"},          {7, "myTMDogRegistration", "养犬登记证", "办理时间"},
    };
    for (const Row& row : rows) {
        const auto kind = RecordKind::byEcode(row.ecode);
        // Stops before kind is dereferenced, as an ecode without a row gives nothing to read.
        ASSERT_TRUE(kind) << row.ecode;
        EXPECT_EQ(kind->icon, QString::fromUtf8(row.icon)) << row.ecode;
        EXPECT_EQ(kind->name, QString::fromUtf8(row.name)) << row.ecode;
        EXPECT_EQ(kind->dateWords, QString::fromUtf8(row.words)) << row.ecode;
    }
    // Just below the table, the gap inside it, just above it, and a negative number.
    for (const int other : {0, 4, 8, -1})
        EXPECT_FALSE(RecordKind::byEcode(other)) << other;
}
