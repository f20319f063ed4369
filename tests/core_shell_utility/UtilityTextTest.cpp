/*
 * Pins down the text and collection helpers of VBUtility, VBMethods and BrindleAdd: dates, ages,
 * ids, cut texts, badge counts, share addresses, guarded list and map edits, and a block run in
 * the background with its completion. Many tests run a table of inputs and expected results
 * through one helper and name the failing row in the message. The date texts depend on one shared
 * device zone, so a test that sets the zone puts QTimeZone() back before it ends, in the
 * DeviceZone fixture's TearDown or in its own last line. The expected texts are exact, so a change
 * of format or rounding shows up here first.
 */
#include "core/session/VBUtilityText.h"
#include "core/shell/VBUtility.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <QThread>
#include <QUrlQuery>
#include <atomic>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Every date text is written in the device's zone; these tables fix it.
class DeviceZone : public ::testing::Test {
protected:
    // Shanghai is eight hours ahead of UTC on the dates used here, which is why time 0 reads 08:00
    // in the tables. The zone outlives the test object, so TearDown has to replace it or later
    // tests would read their dates in it.
    void SetUp() override { platform::Dates::setDeviceTimeZone(QTimeZone("Asia/Shanghai")); }
    void TearDown() override { platform::Dates::setDeviceTimeZone(QTimeZone()); }
};

TEST_F(DeviceZone, MillisecondTexts)
{
    // The rows sit on both sides of a border. 1386000000000 ms is 16:00 UTC on 2 December 2013, so
    // midnight of 3 December in Shanghai, and 59999 ms later the minute is still 00:00. For
    // negative times the milliseconds are cut toward zero first: -999 becomes second 0 and reads
    // 08:00, while -1000 becomes second -1 and reads 07:59.
    const struct {
        qint64 ms;
        const char* ymd;
        const char* ymdHan;
        const char* mdHan;
        const char* hm;
    } cases[] = {
        {0, "1970-01-01", "1970年01月01日", "01月01日", "08:00"},
        {-1, "1970-01-01", "1970年01月01日", "01月01日", "08:00"},      // truncates toward zero
        {-999, "1970-01-01", "1970年01月01日", "01月01日", "08:00"},
        {-1000, "1970-01-01", "1970年01月01日", "01月01日", "07:59"},
        {1386000000000, "2013-12-03", "2013年12月03日", "12月03日", "00:00"},
        {1386000059999, "2013-12-03", "2013年12月03日", "12月03日", "00:00"},
        {1402588799000, "2014-06-12", "2014年06月12日", "06月12日", "23:59"},
        {1402588800000, "2014-06-13", "2014年06月13日", "06月13日", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(VBUtility::ymdStringFromMillisecondTime(c.ms), QString::fromUtf8(c.ymd));
        EXPECT_EQ(VBUtility::ymdHanStringFromMillisecondTime(c.ms), QString::fromUtf8(c.ymdHan));
        EXPECT_EQ(VBUtility::mdHanStringFromMillisecondTime(c.ms), QString::fromUtf8(c.mdHan));
        EXPECT_EQ(VBUtility::hmStringFromMillisecondTime(c.ms), QString::fromUtf8(c.hm));
    }
}

TEST_F(DeviceZone, SecondsAndMillisecondsAgree)
{
    // For whole seconds the text made from seconds must equal the day and the minute made from the
    // same moment in milliseconds, joined by one space. Whoever changes one of the three formats
    // must keep the others in step.
    for (qint64 s : {0LL, 1386000000LL, 1402588799LL, 1700000000LL}) {
        EXPECT_EQ(VBUtility::timeStringFromCreatedTimeInterval(double(s)),
                  VBUtility::ymdStringFromMillisecondTime(s * 1000) + " " + VBUtility::hmStringFromMillisecondTime(s * 1000));
    }
    // The fraction of a second is dropped, not rounded into the next one.
    EXPECT_EQ(VBUtility::timeStringFromCreatedTimeInterval(1386000000.9), QStringLiteral("2013-12-03 00:00"));
    // A service time past the millisecond range reads as the range's end,
    // as any number read as an integer does.
    const qint64 last = std::numeric_limits<qint64>::max();
    // 9.3e15 seconds is 9.3e18 ms, just above the qint64 limit of about 9.22e18, so it probes the
    // border itself, while 1e300 lies far beyond it. Both must give the text of the largest qint64
    // and not a wrapped date.
    for (double s : {1e300, 9.3e15}) {
        EXPECT_EQ(VBUtility::timeStringFromCreatedTimeInterval(s),
                  VBUtility::ymdStringFromMillisecondTime(last) + " " + VBUtility::hmStringFromMillisecondTime(last));
    }
}

TEST_F(DeviceZone, MillisecondTimesReadAsTheSecondsOfTheSameMoment)
{
    // Unlike the millisecond texts above, this path rounds down: -1 ms is -0.001 s, which falls
    // into second -1 and reads 07:59, where hmStringFromMillisecondTime(-1) gives 08:00. A time
    // that is not a number gives an empty text.
    const struct {
        double ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 08:00"},
        {-1, "1970-01-01 07:59"}, // the moment before, as a time in seconds reads
        {1386000000000, "2013-12-03 00:00"},
        {1386000059999, "2013-12-03 00:00"},
        {1402588799000, "2014-06-12 23:59"},
        {1402588800000, "2014-06-13 00:00"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VBUtility::timeStringFromMillisecondTime(c.ms), QString::fromUtf8(c.text)) << c.ms;
}

TEST(IdFromDigits, OnlyATextOfAsciiDigitsThatFitsNamesAnId)
{
    // The two long rows are the largest qint64 and that number plus one: the first is an id, the
    // second gives no value instead of overflowing. Leading zeros are accepted, so "0012" is 12,
    // but signs and blanks are refused even where a number parser would take them.
    const struct {
        const char* text;
        std::optional<qint64> id;
    } cases[] = {
        {"123", 123},
        {"0012", 12},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"12a", std::nullopt},
        {"１２", std::nullopt}, // full-width digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(VBUtility::idFromDigits(QString::fromUtf8(c.text)), c.id) << c.text;
}

TEST(DeviceZoneChange, TextsFollowTheDeviceZone)
{
    // No fixture guards the zone here, so the test changes it step by step and resets it in its
    // last line. Time 0 is midnight in UTC but 19:00 of the day before in New York, hence
    // 1969-12-31.
    platform::Dates::setDeviceTimeZone(QTimeZone("UTC"));
    EXPECT_EQ(VBUtility::hmStringFromMillisecondTime(0), QStringLiteral("00:00"));
    platform::Dates::setDeviceTimeZone(QTimeZone("America/New_York"));
    EXPECT_EQ(VBUtility::ymdStringFromMillisecondTime(0), QStringLiteral("1969-12-31"));
    platform::Dates::setDeviceTimeZone(QTimeZone());
}

TEST(AgeTexts, FromBirthDate)
{
    // Days of the month play no part. Up to eleven months the age is the difference of calendar
    // months, at least one: December 2013 to March 2014 gives 12 + 3 - 12 = 3. From twelve months
    // on it is the difference of the years alone, so 31 December 2012 to 1 January 2014 counts as
    // 2 although little more than one year has passed.
    const struct {
        QDate birth;
        QDate today;
        const char* text;
    } cases[] = {
        {{2013, 12, 20}, {2014, 3, 1}, "3个月"},   // December last year, March now
        {{2013, 3, 1}, {2014, 3, 31}, "1岁"},      // same month last year
        {{2014, 3, 31}, {2014, 3, 1}, "1个月"},    // this month
        {{2014, 1, 5}, {2014, 6, 5}, "5个月"},
        {{2012, 12, 31}, {2014, 1, 1}, "2岁"},     // by calendar year only
        {{2013, 4, 1}, {2014, 3, 1}, "11个月"},
        {{2013, 1, 1}, {2014, 12, 31}, "1岁"},
        {{2008, 6, 1}, {2014, 5, 1}, "6岁"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VBUtility::petBirthBelieveInfoWithDate(c.birth, c.today), QString::fromUtf8(c.text))
            << c.birth.toString().toStdString() << " / " << c.today.toString().toStdString();
    EXPECT_TRUE(VBUtility::petBirthBelieveInfoWithDate(QDate(), QDate(2014, 1, 1)).isEmpty()) << "no birth date, no age";
}

TEST(AgeTexts, TodayComesFromTheClock)
{
    // The overload without a second date takes today from the clock, so the manual clock has to be
    // alive during the call. December 2013 seen from March 2014 gives three months.
    platform::ManualClock clock(QDateTime(QDate(2014, 3, 10), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(VBUtility::petBirthBelieveInfoWithDate(QDate(2013, 12, 1)), QStringLiteral("3个月"));
}

TEST(AgeTexts, FromMonths)
{
    // Zero months still reads as one month. From 12 on the months are divided by 12 and the rest
    // is dropped, so 23 is one year and 35 is two.
    const struct {
        qint64 months;
        const char* text;
    } cases[] = {{0, "1个月"}, {1, "1个月"}, {11, "11个月"}, {12, "1岁"}, {23, "1岁"}, {24, "2岁"}, {35, "2岁"}, {120, "10岁"}};
    for (const auto& c : cases)
        EXPECT_EQ(VBUtility::petBirthdarWithAgemonth(c.months), QString::fromUtf8(c.text)) << c.months;
}

TEST(DateParts, YearAndMonth)
{
    EXPECT_EQ(VBUtility::parserYearWithDate("2014-03-05"), 2014);
    EXPECT_EQ(VBUtility::parserMonthWithDate("2014-03-05"), 3);
    EXPECT_EQ(VBUtility::parserMonthWithDate("2014-12-31"), 12);
    // A null text gives 0 for both parts, which no real month uses.
    EXPECT_EQ(VBUtility::parserYearWithDate(QString()), 0);
    EXPECT_EQ(VBUtility::parserMonthWithDate(QString()), 0);
}

TEST(CutText, KeepsWholeCharactersWithinTheLimit)
{
    // One character outside the basic plane, stored as two UTF-16 units. The limit counts these
    // units, so this character uses up two of it.
    const QString dog = QString::fromUcs4(U"\U0001F436");
    // "abcdefg" with the dog has nine units; a cut at 8 would leave half of the pair, so only
    // seven units are kept. Two dogs with limit 3 keep one dog, two units long. A limit of zero or
    // below gives an empty text.
    const struct {
        QString text;
        qsizetype limit;
        QString kept;
    } cases[] = {
        {QStringLiteral("一二三四五六七八九十"), 8, QStringLiteral("一二三四五六七八")},
        {QStringLiteral("abcdefgh"), 8, QStringLiteral("abcdefgh")},      // at the limit: whole
        {QStringLiteral("abcdefg") + dog, 8, QStringLiteral("abcdefg")},   // the pair would straddle the cut
        {QStringLiteral("abcdef") + dog + "x", 8, QStringLiteral("abcdef") + dog},
        {dog + dog, 1, QString()},                                          // nothing whole fits
        {dog + dog, 3, dog},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -2, QString()},
        {QString(), 8, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.limit));
        const QString kept = VBUtility::cutText(c.text, c.limit);
        EXPECT_EQ(kept, c.kept);
        // Whatever the row expects, a kept text must not end in the first half of a pair. The
        // emptiness check comes first because back() needs a text with at least one unit.
        EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate());
    }
}

TEST(BadgeText, FixedCount)
{
    // 99 is the last count written out; from 100 on the text stays "99+". Zero and negative counts
    // are written as they are.
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0"}, {-3, "-3"}, {1, "1"}, {99, "99"}, {100, "99+"}, {12345, "99+"}};
    for (const auto& c : cases)
        EXPECT_EQ(VBMethods::fixedCountStringFromCount(c.count), QString::fromLatin1(c.text));
}

TEST(SharePieces, ThumbnailQuality)
{
    // The values fit 32768 divided by the size, cut down to two decimals and held at 1: 32768 /
    // 40000 is 0.8192 and gives 0.81, and 65536 gives exactly 0.5.
    EXPECT_DOUBLE_EQ(VBUtility::weixinThumbnailQuality(32767), 1.0);
    EXPECT_DOUBLE_EQ(VBUtility::weixinThumbnailQuality(40000), 0.81);
    EXPECT_DOUBLE_EQ(VBUtility::weixinThumbnailQuality(32768), 1.0);
    EXPECT_DOUBLE_EQ(VBUtility::weixinThumbnailQuality(65536), 0.5);
}

TEST(SharePieces, PageAddressIsBuiltAsAUrl)
{
    // The share address takes its host from the DataCenter singleton, so the base address has to
    // be set before the first call.
    DataCenter::singleton().setBaseUrlString(QStringLiteral("https://api.bobowo.cn"));
    EXPECT_EQ(VBUtility::weixinSharePageUrl("123").toString(), QStringLiteral("https://api.bobowo.cn/wap/pic.html?id=123"));
    // An id that is not a plain number cannot change the address's shape.
    const QUrl odd = VBUtility::weixinSharePageUrl("1&x=2#frag");
    EXPECT_EQ(odd.host(), QStringLiteral("api.bobowo.cn"));
    EXPECT_EQ(odd.path(), QStringLiteral("/wap/pic.html"));
    // The & and the # must travel encoded inside the id: a bare & would start a second parameter
    // and a bare # would cut the rest off as a fragment. Reading the query back fully decoded has
    // to return the id unchanged.
    EXPECT_EQ(QUrlQuery(odd).queryItemValue("id", QUrl::FullyDecoded), QStringLiteral("1&x=2#frag"));
    EXPECT_FALSE(odd.hasFragment());
    EXPECT_EQ(VBUtility::weixinSharePageUrl(QString()).toString(), QStringLiteral("https://www.bobowo.cn"));
}

} // namespace

#include "core/session/FoundationCategories.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(GuardedCollections, ListOperations)
{
    QVariantList l{1, 2, 3};
    // Inserting accepts an index from 0 up to the size, so index 3 in a list of three appends. An
    // invalid value and an index beyond the size both leave the list as it was.
    BrindleAdd::insertObject2(l, QVariant(9), 3);
    EXPECT_EQ(l, (QVariantList{1, 2, 3, 9})) << "index = count appends";
    BrindleAdd::insertObject2(l, QVariant(), 0);
    BrindleAdd::insertObject2(l, QVariant(7), 9);
    EXPECT_EQ(l.size(), 4);
    // Replacing, unlike inserting, needs an existing element: index 4 in a list of four is
    // ignored.
    BrindleAdd::setObject2AtIndexedSubscript(l, QVariant(5), 4);
    EXPECT_EQ(l.size(), 4) << "index = count does nothing";
    BrindleAdd::setObject2AtIndexedSubscript(l, QVariant(5), 0);
    EXPECT_EQ(l.first().toInt(), 5);
    BrindleAdd::replaceObject2AtIndex(l, 1, QVariant());
    EXPECT_EQ(l.at(1).toInt(), 2);
    // The list is {5, 2, 3, 9} by now. Index 4 lies past the end and does nothing; index 3 removes
    // the 9.
    BrindleAdd::removeObject2AtIndex(l, 4);
    BrindleAdd::removeObject2AtIndex(l, 3);
    EXPECT_EQ(l, (QVariantList{5, 2, 3}));
}

TEST(GuardedCollections, RangeRemoval)
{
    // The last index touched is location + length - 1 in unsigned arithmetic, and it must lie
    // inside the list or nothing is removed. For 0 and 0 this wraps to 4294967295, so an empty
    // range is turned away by the same check. Location 1 with length 4 ends at index 4, one too
    // far for four elements.
    const struct {
        quint32 location, length;
        QVariantList after;
    } cases[] = {
        {0, 0, {1, 2, 1, 2}},   // 0 + 0 - 1 wraps: nothing
        {0, 4, {2, 2}},         // ends at the last element
        {1, 4, {1, 2, 1, 2}},   // one past it: nothing
        {2, 2, {1, 2, 2}},
        {4, 1, {1, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        QVariantList l{1, 2, 1, 2};
        BrindleAdd::removeObject2InRange(l, QVariant(1), c.location, c.length);
        EXPECT_EQ(l, c.after) << c.location << "," << c.length;
    }
    // Both pointers hold the value 1 but are different objects. Removal goes by the object itself,
    // so both entries of a go and b stays.
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(1);
    QList<std::shared_ptr<int>> objects{a, b, a};
    BrindleAdd::removeObject2IdenticalToInRange(objects, a, 0, 3);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects.first(), b) << "an equal but different object stays";
}

TEST(GuardedCollections, KeysAndTexts)
{
    QVariantMap d{{"a", 1}};
    BrindleAdd::removeObject2ForKey(d, QString());
    EXPECT_EQ(d.size(), 1);
    BrindleAdd::removeObject2ForKey(d, "a");
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(BrindleAdd::containsString("啵啵窝", "啵窝"));
    // An empty or null search text counts as not contained, the opposite of what QString::contains
    // answers. The search also respects case.
    EXPECT_FALSE(BrindleAdd::containsString("abc", ""));
    EXPECT_FALSE(BrindleAdd::containsString("abc", QString()));
    EXPECT_FALSE(BrindleAdd::containsString("abc", "B"));
}

TEST(DateTexts, ShanghaiWhateverTheDevice)
{
    // New York is set on purpose: if these texts followed the device, time 0 would read 19:00 of
    // 31 December 1969. An empty format gives an empty text.
    platform::Dates::setDeviceTimeZone(QTimeZone("America/New_York"));
    const QDateTime zero = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    EXPECT_EQ(BrindleAdd::toStringDetail(zero), QStringLiteral("1970-01-01 08:00:00"));
    EXPECT_EQ(BrindleAdd::toJTree(zero), QStringLiteral("1970-01-01 08:00:00"));
    EXPECT_EQ(BrindleAdd::toFormattedString(zero, QString()), QString(""));
    EXPECT_EQ(BrindleAdd::toFormattedString(zero, "MM月dd日"), QStringLiteral("01月01日"));
    platform::Dates::setDeviceTimeZone(QTimeZone());
}

TEST(Blocks, BackgroundThenMain)
{
    // It starts as true so that a work block that never ran fails the check below as well. It is
    // atomic because the work block writes it from another thread while the test's thread owns it.
    std::atomic<bool> workOnMain{true};
    bool completionOnMain = false;
    QVariant seen;
    BrindleAdd::performBlockInBackground(
        [&](const QVariant&) { workOnMain = QThread::currentThread() == qApp->thread(); },
        [&](const QVariant& o) {
            completionOnMain = QThread::currentThread() == qApp->thread();
            seen = o;
        },
        QVariant(42));
    // The completion sets seen last, so once seen is valid the thread flag is set too. The blocks
    // refer to local variables, so the test has to wait for them before it returns.
    ASSERT_TRUE(testing_support::waitFor([&] { return seen.isValid(); }));
    EXPECT_FALSE(workOnMain.load());
    EXPECT_TRUE(completionOnMain);
    EXPECT_EQ(seen.toInt(), 42);
}

} // namespace
