/*
 * Moves the process-wide Analytics object through starts, page views and events on a clock the
 * test advances by hand, then checks the order, durations and attributes of what was logged. The
 * fixture sets that clock before a test and takes it away afterwards, and the log lies inside the
 * test's own sandbox. A test calls start first, then makes its records, and reads them back
 * through readLog as JSON objects. One test opens the raw file instead, because it cares about
 * when records reach the disk.
 */
#include "platform/vendors/Analytics.h"

#include "platform/foundation/FirstFrame.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using platform::vendors::Analytics;
using namespace testing_support;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // Google Test builds the fixture anew for each test, so the exact record counts below do not
    // include records of earlier tests.
    FreshSandbox sandbox;
    qint64 clock = 1'700'000'000'000;
    void SetUp() override { Analytics::instance()->setClock([this] { return clock; }); }
    // The lambda from SetUp holds this fixture's address while the Analytics instance lives on, so
    // it must be replaced before the fixture is destroyed.
    void TearDown() override { Analytics::instance()->setClock({}); }
};

TEST_F(AnalyticsTest, RecordsPageBeginAndEndWithTheTimeBetween)
{
    Analytics* a = Analytics::instance();
    a->start("5251e74236f83026599c7d48", 7, "PNTXC7110", "1.0.0");
    a->beginLogPageView("ContentWallVC");
    clock += 2500;
    a->beginLogPageView("MemberController");
    clock += 1000;
    // The views nest: the inner page lasts 1000 ms, the outer one 2500 + 1000 = 3500 ms.
    a->endLogPageView("MemberController");
    a->endLogPageView("ContentWallVC");
    a->event("share", {{"platform", 4}});

    const QList<QJsonObject> log = Analytics::readLog();
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log[0].value("type").toString(), "start");
    EXPECT_EQ(log[0].value("policy").toInt(), 7);
    EXPECT_EQ(log[0].value("channel").toString(), "PNTXC7110");
    EXPECT_EQ(log[1].value("type").toString(), "pageBegin");
    EXPECT_EQ(log[1].value("page").toString(), "ContentWallVC");
    EXPECT_EQ(log[3].value("type").toString(), "pageEnd");
    EXPECT_EQ(log[3].value("page").toString(), "MemberController");
    EXPECT_EQ(log[3].value("durationMs").toDouble(), 1000);
    EXPECT_EQ(log[4].value("page").toString(), "ContentWallVC");
    EXPECT_EQ(log[4].value("durationMs").toDouble(), 3500);
    EXPECT_EQ(log[5].value("event").toString(), "share");
    EXPECT_EQ(log[5].value("attributes").toObject().value("platform").toInt(), 4);
    for (const QJsonObject& r : log)
        EXPECT_EQ(r.value("appKey").toString(), "5251e74236f83026599c7d48");
    EXPECT_TRUE(Analytics::logFilePath().startsWith(sandbox.root()));
}

TEST_F(AnalyticsTest, TwoPagesOfOneNameEachKeepTheirOwnBeginning)
{
    Analytics* a = Analytics::instance();
    a->start("k", 7, "c", "1");
    a->beginLogPageView("VBWebViewVC");
    clock += 100;
    a->beginLogPageView("VBWebViewVC");
    clock += 50;
    // An end takes the latest open beginning of its name: 50 ms for the second view, then 100 + 50
    // = 150 ms for the first.
    a->endLogPageView("VBWebViewVC");
    a->endLogPageView("VBWebViewVC");
    a->endLogPageView("VBWebViewVC"); // no beginning left: recorded without duration
    const auto log = Analytics::readLog();
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log[3].value("durationMs").toDouble(), 50);
    EXPECT_EQ(log[4].value("durationMs").toDouble(), 150);
    EXPECT_FALSE(log[5].contains("durationMs"));
}

// Records made while the first frame is coming wait in memory, and are all
// written once it is up (without a window, a moment later), in their order.
TEST_F(AnalyticsTest, RecordsOfTheStartAreWrittenOnceTheFirstFrameIsUp)
{
    if (platform::first_frame::hasBeenShown())
        GTEST_SKIP() << "a window already painted in this process";
    Analytics* a = Analytics::instance();
    a->start("k", 7, "c", "1");
    a->event("early");
    const auto written = [] {
        QFile f(Analytics::logFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_FALSE(written().contains("early")) << "written before the first frame";
    ASSERT_TRUE(waitFor([&] { return written().contains("early"); }));
    const QByteArray log = written();
    EXPECT_LT(log.indexOf("\"start\""), log.indexOf("early"));
}

TEST_F(AnalyticsTest, BrokenLinesAreSkippedAndOnlineConfigAnswers)
{
    Analytics* a = Analytics::instance();
    a->start("k", 7, "c", "1");
    {
        // The log of a start is written once the first frame is up; the
        // broken line may come first.
        QDir().mkpath(QFileInfo(Analytics::logFilePath()).absolutePath());
        QFile f(Analytics::logFilePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("{broken\n\n");
    }
    a->event("after");
    const auto log = Analytics::readLog();
    // Only "start" and "after" count; the broken line and the empty one give no record. The index
    // of "after" is therefore 1 wherever the broken line landed.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].value("event").toString(), "after");

    QSignalSpy spy(a, &Analytics::onlineConfigUpdated);
    a->updateOnlineConfig();
    EXPECT_TRUE(waitFor([&] { return spy.count() == 1; }));
}

} // namespace
