/*
 * Checks that dates are formatted and parsed by pattern in a given time zone, and that
 * milliseconds and seconds convert both ways. Formatting without a zone uses the device zone,
 * which the tests set themselves so that results do not depend on the machine. That zone is shared
 * state, so a guard resets it when a test ends.
 */
#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Resets the device zone in its destructor, so this also happens when a test returns early.
struct ZoneGuard {
    ~ZoneGuard() { Dates::setDeviceTimeZone(QTimeZone()); }
};

struct FormatCase {
    const char* pattern;
    const char* shanghai;
    const char* newYork;
};

TEST(Dates, PatternsInShanghaiAndTheDeviceZone)
{
    ZoneGuard guard;
    Dates::setDeviceTimeZone(QTimeZone("America/New_York"));
    // 2014-01-02 03:04:05.678 UTC
    const QDateTime moment = QDateTime(QDate(2014, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);
    // Shanghai is 8 hours ahead of UTC and New York 5 behind in January, so 03:04 becomes 11:04 on
    // the same day and 22:04 on the day before. That is why the dates and weekdays differ between
    // the columns.
    const FormatCase cases[] = {
        {"yyyy-MM-dd", "2014-01-02", "2014-01-01"},
        {"yyyy-MM-dd HH:mm", "2014-01-02 11:04", "2014-01-01 22:04"},
        {"yyyy-MM-dd HH:mm:ss", "2014-01-02 11:04:05", "2014-01-01 22:04:05"},
        {"MM月dd日", "01月02日", "01月01日"},
        {"M月d日", "1月2日", "1月1日"},
        {"HH:mm", "11:04", "22:04"},
        {"yyyy年MM月dd日", "2014年01月02日", "2014年01月01日"},
        {"yy/M/d h:mm a", "14/1/2 11:04 上午", "14/1/1 10:04 下午"},
        {"EEEE", "星期四", "星期三"},
        {"E", "周四", "周三"},
        {"HH:mm:ss.SSS", "11:04:05.678", "22:04:05.678"},
        {"'at' HH'h'", "at 11h", "at 22h"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Dates::format(moment, c.pattern, Dates::shanghai()), c.shanghai) << c.pattern;
        EXPECT_EQ(Dates::format(moment, c.pattern), c.newYork) << c.pattern;
    }
}

TEST(Dates, MomentZeroInShanghaiOnAnyDevice)
{
    ZoneGuard guard;
    Dates::setDeviceTimeZone(QTimeZone("Pacific/Honolulu"));
    // Zero is midnight UTC: 08:00 in Shanghai, but 14:00 on the previous day in Honolulu, 10 hours
    // behind.
    EXPECT_EQ(Dates::format(Dates::fromMilliseconds(0), "yyyy-MM-dd HH:mm:ss", Dates::shanghai()),
              "1970-01-01 08:00:00");
    EXPECT_EQ(Dates::format(Dates::fromMilliseconds(0), "yyyy-MM-dd HH:mm:ss"), "1969-12-31 14:00:00");
}

TEST(Dates, ParseRoundTripsAndRefusesMisfits)
{
    const QTimeZone sh = Dates::shanghai();
    const QDateTime birthday = Dates::parse("2012-02-29", "yyyy-MM-dd", sh);
    ASSERT_TRUE(birthday.isValid());
    EXPECT_EQ(Dates::format(birthday, "yyyy-MM-dd", sh), "2012-02-29");
    // Midnight in Shanghai on 29 February is 16:00 UTC on the 28th.
    EXPECT_EQ(birthday.toMSecsSinceEpoch(), QDateTime(QDate(2012, 2, 28), QTime(16, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(Dates::parse("2014-05-20 13:14", "yyyy-MM-dd HH:mm", sh),
              QDateTime(QDate(2014, 5, 20), QTime(5, 14), Qt::UTC));
    // MM takes a single digit when parsing, though it pads to two when formatting.
    EXPECT_EQ(Dates::parse("2014年5月20日", "yyyy年MM月dd日", sh), QDateTime(QDate(2014, 5, 20), QTime(0, 0), sh));
    EXPECT_EQ(Dates::parse("20140520", "yyyyMMdd", sh), QDateTime(QDate(2014, 5, 20), QTime(0, 0), sh));
    EXPECT_EQ(Dates::parse("1:05 下午", "h:mm a", sh).time(), QTime(13, 5));
    // In turn: no leap year, no such month, too short, trailing text, empty, and no digits.
    for (const char* bad : {"2013-02-29", "2014-13-01", "2014-05", "2014-05-20x", "", "abcd-ef-gh"})
        EXPECT_FALSE(Dates::parse(bad, "yyyy-MM-dd", sh).isValid()) << bad;
    EXPECT_FALSE(Dates::parse(QString(), "yyyy", sh).isValid());
    EXPECT_TRUE(Dates::format(QDateTime::currentDateTime(), QString()).isNull());
}

TEST(Dates, MillisecondsToSecondsTruncateTowardZero)
{
    // Negative values tell truncation from rounding down: -1500 gives -1, not -2. The last row
    // needs more than 32 bits.
    const qint64 cases[][2] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {-1, 0}, {-1500, -1}, {1400000000999, 1400000000}};
    for (const auto& c : cases)
        EXPECT_EQ(Dates::millisecondsToSeconds(c[0]), c[1]) << c[0];
    EXPECT_EQ(Dates::fromSeconds(1.5).toMSecsSinceEpoch(), 1500);
    EXPECT_EQ(Dates::toMilliseconds(Dates::fromMilliseconds(1234)), 1234);
}

} // namespace
