/*
 * Checks how a VBUser is read from service JSON and turned back into it, including the race and
 * family names it looks up in DataCenter, and then the smaller pieces of session state: push
 * switches, unread counters, screen type, cache size and the registry of the current screen.
 * DataCenter and BNPointers are process-wide singletons, so what one test sets is still there for
 * the next. The race tables are filled only when readRacesAndFamilies() runs, so it must be called
 * again whenever the bundle folder changes.
 */
#include "core/session/DataCenter.h"
#include "core/session/PropertyList.h"
#include "core/session/VBUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

QVariantMap json(const QByteArray& text) { return platform::readJson(text).toMap(); }

struct TruthCase {
    // Pasted raw into the dictionary text, so a text value has to bring its own quotes.
    const char* json; // the value of "sex"
    qint64 isMale;
};

TEST(VBUserReading, SexIsATruthValue)
{
    // A number is true when it is not zero, and 0.5 shows that it is not cut to an integer first.
    // Texts go by their beginning: yes, Y, t, True and a blank followed by 9 are true; no, F, 0
    // and the empty text are false. Lists and dictionaries count as false.
    const TruthCase cases[] = {
        {"1", 1}, {"\"1\"", 1}, {"true", 1}, {"2", 1}, {"\"yes\"", 1}, {"\"Y\"", 1}, {"\"t\"", 1},
        {"\"True\"", 1}, {"\" 9\"", 1}, {"0.5", 1}, {"0", 0}, {"\"0\"", 0}, {"false", 0}, {"\"no\"", 0},
        {"\"F\"", 0}, {"\"\"", 0}, {"null", 0}, {"[1]", 0}, {"{\"a\":1}", 0},
    };
    for (const TruthCase& c : cases) {
        SCOPED_TRACE(c.json);
        const VBUser u = VBUser::userFromJsonDic(json(QByteArray("{\"sex\":") + c.json + "}"));
        EXPECT_EQ(u.isMale(), c.isMale);
    }
    EXPECT_EQ(VBUser::userFromJsonDic(json("{}")).isMale(), 0) << "absent key";
}

TEST(VBUserReading, FlagsAndScore)
{
    struct Case {
        const char* json;
        bool hasProfile;
        bool friendPush;
        qint64 score;
    };
    // Scores are cut towards zero and texts read as far as they are numeric: 3.9 gives 3 and
    // "12abc" gives 12. Flags accept the same kinds of text as sex does, and an absent flag is
    // false.
    const Case cases[] = {
        {R"({"hasProfile":1,"friendPush":"T","score":"120"})", true, true, 120},
        {R"({"hasProfile":"0","friendPush":false,"score":120})", false, false, 120},
        {R"({"hasProfile":"yes","friendPush":"n","score":"12abc"})", true, false, 12},
        {R"({"hasProfile":null,"friendPush":[],"score":3.9})", false, false, 3},
        {R"({"score":null})", false, false, 0},
        {R"({"score":"-7"})", false, false, -7},
        {R"({"score":{}})", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const VBUser u = VBUser::userFromJsonDic(json(c.json));
        EXPECT_EQ(u.hasProfile(), c.hasProfile);
        EXPECT_EQ(u.friendPush(), c.friendPush);
        EXPECT_EQ(u.score(), c.score);
    }
}

TEST(VBUserReading, UnchangedValuesKeepTheirKind)
{
    const VBUser u = VBUser::userFromJsonDic(json(
        R"({"id":1001,"tId":"77","token":"tok","name":"豆豆","icon":null,"cityname":null,"woCreateTime":1386000000000,"status":"1"})"));
    // Ids keep the kind the service sent, so code that uses them must cope with a number as well
    // as a text.
    EXPECT_EQ(u.woid().typeId(), QMetaType::LongLong);
    EXPECT_EQ(u.woid().toLongLong(), 1001);
    EXPECT_EQ(u.tId().typeId(), QMetaType::QString) << "a text stays a text";
    EXPECT_EQ(u.nickname(), QStringLiteral("豆豆"));
    // Null is not treated alike for all fields: icon keeps a marker, while city drops it and looks
    // as if it had never been sent.
    EXPECT_EQ(u.value(VBUser::Icon).typeId(), QMetaType::Nullptr) << "null kept as a null marker";
    EXPECT_FALSE(u.value(VBUser::City).isValid()) << "a null city reads as nil";
    EXPECT_EQ(u.value(VBUser::WoCreateTimeInterval).toLongLong(), 1386000000000LL);
    EXPECT_EQ(u.value(VBUser::Status).toString(), QStringLiteral("1"));
}

TEST(VBUserReading, NotADictionaryGivesAnEmptyMember)
{
    for (const QVariant& v : {QVariant(QVariantList{1, 2}), QVariant(), QVariant(QStringLiteral("x"))}) {
        const VBUser u = VBUser::userFromJsonDic(v);
        // value() tells an unset field from a zero one, whereas the typed getters below answer 0
        // for both.
        for (int f = 0; f < VBUser::FieldCount; ++f)
            EXPECT_FALSE(u.value(VBUser::Field(f)).isValid()) << VBUser::propertyName(VBUser::Field(f)).toStdString();
        EXPECT_EQ(u.isMale(), 0);
        EXPECT_EQ(u.score(), 0);
    }
}

TEST(VBUserReading, ThirtyFiveServiceKeysAndThirtySevenProperties)
{
    const ClassInfo& info = VBUser::staticClassInfo();
    // An ASSERT, because first() and last() need a list that is not empty. The order of the
    // properties is checked too, with woid first and city last.
    ASSERT_EQ(info.properties.size(), 37);
    EXPECT_EQ(info.properties.first().name, QStringLiteral("woid"));
    EXPECT_EQ(info.properties.last().name, QStringLiteral("city"));
    int keys = 0;
    // A field that is not read under a service key has an empty one and is not counted.
    for (int f = 0; f < VBUser::FieldCount; ++f)
        keys += VBUser::serviceKey(VBUser::Field(f)).isEmpty() ? 0 : 1;
    EXPECT_EQ(keys, 35);
}

TEST(VBUserReading, JsonDictionaryIsTheInverse)
{
    const QVariantMap in = json(
        R"({"id":5,"tId":6,"token":"t","name":"N","sex":"1","hasProfile":"1","friendPush":0,"score":"42","cityname":"北京","birthday":"2012-03-05"})");
    // The way back is not letter for letter: sex "1" returns as the number 1 and score "42" as 42,
    // because those fields were converted when read.
    const QVariantMap out = VBUser::userFromJsonDic(in).jsonDictionary();
    EXPECT_EQ(out.value("id").toLongLong(), 5);
    EXPECT_EQ(out.value("name").toString(), QStringLiteral("N"));
    EXPECT_EQ(out.value("sex").typeId(), QMetaType::LongLong);
    EXPECT_EQ(out.value("sex").toLongLong(), 1);
    EXPECT_EQ(out.value("hasProfile").toBool(), true);
    EXPECT_EQ(out.value("friendPush").toBool(), false);
    EXPECT_EQ(out.value("score").toLongLong(), 42);
    EXPECT_EQ(out.value("cityname").toString(), QStringLiteral("北京"));
    EXPECT_FALSE(out.contains("email")) << "nil properties are left out";
    EXPECT_FALSE(out.contains("cityName"));
}

TEST(VBUserModel, BirthdayAgeAndDescription)
{
    VBUser u;
    u.setBirthdayWithDate(QDate(2012, 3, 5));
    EXPECT_EQ(u.birthday(), QStringLiteral("2012-03-05"));
    EXPECT_EQ(u.birthdayDate(), QDate(2012, 3, 5));
    // Any text is stored as given. Only the conversion to a date shows that it is unusable, by
    // returning an invalid QDate.
    u.setBirthday(QStringLiteral("not a date"));
    EXPECT_FALSE(u.birthdayDate().isValid());
    u.setWoid(qint64(88));
    u.setScore(12);
    EXPECT_EQ(u.description(), QStringLiteral("woID=88, score = 12"));
    // A birthday that falls today counts as a completed year, so exactly three years back gives 3
    // and not 2.
    u.setBirthdayWithDate(QDate::currentDate().addYears(-3));
    EXPECT_EQ(u.age(), QStringLiteral("3岁"));
}

TEST(PushStatusModel, DescribesAllFourSwitches)
{
    PushStatus p;
    // A fresh PushStatus has all four switches on.
    EXPECT_EQ(p.description(), QStringLiteral("fans = YES,discuss = YES,praise = YES,systemMessage = YES"));
    p.praise = false;
    EXPECT_EQ(p.description(), QStringLiteral("fans = YES,discuss = YES,praise = NO,systemMessage = YES"));
}

// Race and family tables come from the bundle; each test points the bundle at
// its own folder.
class RaceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before readRacesAndFamilies(), which would otherwise load the tables from another
        // folder.
        qputenv("BOBOWO_BUNDLE_DIR", m_dir.path().toUtf8());
        QFile f(QDir(m_dir.path()).filePath("raceAndFamily.jsonText"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The table holds id 2 twice, a race without an id, and family ids as both text and
        // number, which the tests below rely on.
        f.write(R"({"raceInfo":[{"id":1,"name":"狗"},{"id":2,"name":"猫"},{"id":2,"name":"猫咪"},{"name":"无id"}],
                   "familyInfo":[{"id":"101","name":"金毛"},{"id":102,"name":"泰迪"}]})");
        // Closing flushes the buffered text, so the read that follows sees the whole file.
        f.close();
        DataCenter::singleton().readRacesAndFamilies();
    }
    void TearDown() override
    {
        // Unset first and then read again; in the other order the singleton would keep this test's
        // tables.
        qunsetenv("BOBOWO_BUNDLE_DIR");
        DataCenter::singleton().readRacesAndFamilies();
    }
    QTemporaryDir m_dir;
};

TEST_F(RaceTables, LaterIdWinsAndNamesFollowTheIds)
{
    EXPECT_EQ(DataCenter::singleton().petRaces().value("2"), QStringLiteral("猫咪"));
    // Four entries leave two races: the second id 2 replaces the first, and the entry without an
    // id is skipped.
    EXPECT_EQ(DataCenter::singleton().petRaces().size(), 2);
    // The ids match whether they are written as number or text: familyId 101 finds the entry whose
    // id is "101".
    const VBUser u = VBUser::userFromJsonDic(json(R"({"raceId":1,"familyId":101})"));
    EXPECT_EQ(u.raceName(), QStringLiteral("狗"));
    EXPECT_EQ(u.familyName(), QStringLiteral("金毛"));
    const VBUser unknown = VBUser::userFromJsonDic(json(R"({"raceId":9})"));
    EXPECT_FALSE(unknown.value(VBUser::RaceName).isValid());
}

TEST_F(RaceTables, SerialisedRaceNameReplacesTheLookedUpOne)
{
    // Race 1 alone would give the table's name; the raceName in the text has to win over it.
    const QString text = QStringLiteral(R"({"BN_KEY_CLASS_NAME":"VBUser","woid":3,"raceId":1,"raceName":"自定义"})");
    auto u = BNJSON::deserializedObjectAs<VBUser>(text);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->raceName(), QStringLiteral("自定义"));
}

TEST(DataCenterState, DefaultsAndCounters)
{
    DataCenter& d = DataCenter::singleton();
    // These defaults hold only as long as no earlier test in the process has set other values.
    EXPECT_EQ(d.deviceToken(), QStringLiteral("00000000"));
    EXPECT_EQ(d.naviColors().value(d.naviColorIndex()), 0xF96B61u);
    EXPECT_TRUE(d.appPublish());
    EXPECT_EQ(d.baseUrlString(), QStringLiteral("https://api.bobowo.cn"));
    d.setUnreadNormalMsgNum(2);
    d.setUnreadCommentMsgNum(3);
    d.setUnreadSystemMsgNum(4);
    EXPECT_EQ(DataCenter::totalMsgNum(), 9);
    // Put back to zero, since the counters outlive the test.
    d.setUnreadNormalMsgNum(0);
    d.setUnreadCommentMsgNum(0);
    d.setUnreadSystemMsgNum(0);
}

TEST(DataCenterState, ScreenTypeBySize)
{
    // Only the two sizes 320x480 and 320x568 have a type of their own; larger screens and an unset
    // size give 0.
    const struct {
        QSizeF size;
        int type;
    } cases[] = {{{320, 480}, 2}, {{320, 568}, 3}, {{768, 1024}, 0}, {{375, 667}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        DataCenter::setScreenSize(c.size);
        EXPECT_EQ(DataCenter::singleton().screenType(), c.type) << c.size.width() << "x" << c.size.height();
    }
    DataCenter::setScreenSize({320, 568});
    // The app's height is 20 less than the screen's: 568 gives 548.
    EXPECT_EQ(DataCenter::appSize(), QSizeF(320, 548));
}

TEST(DataCenterState, CacheSizeIsCountedOffTheMainThreadAndAnnounced)
{
    // Starts as true, so a counter that never ran cannot pass the check below. Atomic because the
    // counter writes it from another thread.
    std::atomic<bool> onMain{true};
    DataCenter::setImageCacheSizeCounter([&] {
        onMain = QThread::currentThread() == qApp->thread();
        return QStringLiteral("1.5M");
    });
    std::atomic<int> posted{0};
    QObject owner;
    // Registered before the count starts, or the announcement could be missed.
    platform::NotificationCenter::defaultCenter().addObserver(&owner, kNoteCacheSizeCaculated,
                                                              [&](const platform::Notification&) { ++posted; });
    DataCenter::caculateImageCacheSize();
    ASSERT_TRUE(testing_support::waitFor([&] { return posted.load() == 1; }));
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(DataCenter::singleton().imageCacheSize(), QStringLiteral("1.5M"));
    // The counter refers to locals of this test, so it must be removed before they go out of
    // scope.
    DataCenter::setImageCacheSizeCounter({});
}

TEST(NavigationRegistry, GoneObjectsReadAsNull)
{
    auto* screen = new QObject;
    // The registry does not own the screen: the test deletes it, and the registry must then answer
    // null instead of a dangling pointer.
    BNPointers::singleton().setCurrentVC(screen);
    EXPECT_EQ(BNPointers::singleton().currentVC(), screen);
    delete screen;
    EXPECT_EQ(BNPointers::singleton().currentVC(), nullptr);
}

} // namespace
