/*
 * Builds screens from their class names and then calls methods and sets properties on them by
 * name, each with a case that has to be refused. Registration comes first, since create() can only
 * find registered names. The test owns the screens it creates.
 */
#include "core/shell/ScreenRegistry.h"
#include "timemachine/TimeMachineScreens.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ScreenRegistryTest, BuildsCallsAndSetsByName)
{
    registerTimeMachineScreens();
    std::unique_ptr<platform::ViewController> screen(ScreenRegistry::create(QStringLiteral("MyTimeMachineVC")));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ScreenRegistry::isExactly(screen.get(), "MyTimeMachineVC"));
    EXPECT_FALSE(ScreenRegistry::isExactly(screen.get(), "TabBarMainBaseVC"));

    EXPECT_TRUE(ScreenRegistry::call(screen.get(), "scrollTopRefreshedViewWillAppear"));
    // A name the screen does not offer gives false, so callers can try a call without knowing the
    // screen's type.
    EXPECT_FALSE(ScreenRegistry::call(screen.get(), "everyEnterPage"));

    std::unique_ptr<platform::ViewController> timeline(ScreenRegistry::create(QStringLiteral("HisTimeMachineVC")));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(ScreenRegistry::set(timeline.get(), "taId", 12));
    // Reading back through the Qt property shows that the value really arrived, not just that
    // set() reported success.
    EXPECT_EQ(timeline->property("taId").toInt(), 12);
    EXPECT_FALSE(ScreenRegistry::set(timeline.get(), "classId", 3));

    // A record's page takes what a timeline hands it.
    std::unique_ptr<platform::ViewController> record(ScreenRegistry::create(QStringLiteral("VBRecordDetailVC")));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(ScreenRegistry::set(record.get(), "entityId", 5));
    EXPECT_EQ(record->property("entityId").toInt(), 5);

    EXPECT_EQ(ScreenRegistry::create(QStringLiteral("NoSuchScreen")), nullptr);
    // A null screen is answered with false as well, so a failed create() can be passed straight on
    // to call().
    EXPECT_FALSE(ScreenRegistry::call(nullptr, "refresh"));
}
