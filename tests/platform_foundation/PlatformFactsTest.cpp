/*
 * Checks the device facts and network flags that the process shares, both as read from the host
 * and as fixed by a test. Overrides outlive the test that sets them, so each test goes back to the
 * host's values before it ends.
 */
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Reachability.h"

#include "tests/support/TestSupport.h"

#include <QRegularExpression>

using namespace platform;
using namespace platform::reachability_flags;

namespace {

TEST(DeviceInfo, HostFactsHaveTheExpectedForms)
{
    // Drops any override an earlier test may have left, so that the host's own facts are read.
    DeviceInfo::reset();
    const DeviceFacts f = DeviceInfo::current();
    EXPECT_EQ(f.model, "iPhone");
    EXPECT_FALSE(f.machine.isEmpty());
    EXPECT_EQ(f.machine, DeviceInfo::unameMachine());
    EXPECT_TRUE(f.carrierNetworkCode.isNull()) << "a desktop has no carrier";
    // A host may have no address to give. If there is one, it is twelve upper-case hex digits
    // without separators.
    if (!f.macAddress.isNull()) {
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{12}$").match(f.macAddress).hasMatch()) << f.macAddress.toStdString();
    }
}

TEST(DeviceInfo, TestsCanFixTheFacts)
{
    DeviceFacts fixed;
    fixed.model = "iPhone";
    fixed.machine = "iPhone5,2";
    fixed.macAddress = "0A1B2C3D4E5F";
    fixed.carrierNetworkCode = "01";
    DeviceInfo::setOverride(fixed);
    EXPECT_EQ(DeviceInfo::current().machine, "iPhone5,2");
    EXPECT_EQ(DeviceInfo::current().carrierNetworkCode, "01");
    // Ends the override; the carrier code is null again, as the host has none.
    DeviceInfo::reset();
    EXPECT_TRUE(DeviceInfo::current().carrierNetworkCode.isNull());
}

TEST(ReachabilityFeed, TestsSetFlagsAndChangesAreAnnounced)
{
    ReachabilityFeed& feed = ReachabilityFeed::instance();
    int announced = 0;
    auto c = QObject::connect(&feed, &ReachabilityFeed::changed, [&] { ++announced; });
    feed.setFlags(Reachable | IsWWAN);
    quint32 f = 0;
    ASSERT_TRUE(feed.flags("www.apple.com", &f));
    EXPECT_EQ(f, Reachable | IsWWAN);
    EXPECT_EQ(announced, 1);
    feed.setFlags(Reachable | IsWWAN);
    EXPECT_EQ(announced, 1) << "no change, no announcement";
    feed.setFlags(0);
    EXPECT_EQ(announced, 2);
    // The flags set above hold for whichever name is asked about: both names used here get them.
    ASSERT_TRUE(feed.flags("InternetConnection", &f));
    EXPECT_EQ(f, 0u);
    // Unlike flags of 0, which are a valid answer, this makes the query itself fail. It is
    // announced as a change too.
    feed.setUnavailable();
    EXPECT_FALSE(feed.flags("InternetConnection", &f));
    EXPECT_EQ(announced, 3);
    // Hands the shared feed back to the system, so queries succeed again.
    feed.useSystem();
    EXPECT_TRUE(feed.flags("InternetConnection", &f));
    QObject::disconnect(c);
}

} // namespace
