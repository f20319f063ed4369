#include "app/PlaceholderScreens.h"
#include "core/shell/ScreenRegistry.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ScreenRegistryTest, BuildsCallsAndSetsByName)
{
    registerPlaceholderScreens();
    std::unique_ptr<platform::ViewController> screen(ScreenRegistry::create(QStringLiteral("MyTimeMachineVC")));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ScreenRegistry::isExactly(screen.get(), "MyTimeMachineVC"));
    EXPECT_FALSE(ScreenRegistry::isExactly(screen.get(), "PlaceholderVC"));

    EXPECT_TRUE(ScreenRegistry::call(screen.get(), "refresh"));
    EXPECT_TRUE(ScreenRegistry::call(screen.get(), "showPublishOptionMenu"));
    EXPECT_FALSE(ScreenRegistry::call(screen.get(), "everyEnterPage"));
    EXPECT_EQ(PlaceholderScreen::of(screen.get())->calls(),
              (QStringList{QStringLiteral("refresh"), QStringLiteral("showPublishOptionMenu")}));

    std::unique_ptr<platform::ViewController> timeline(ScreenRegistry::create(QStringLiteral("HisTimeMachineVC")));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(ScreenRegistry::set(timeline.get(), "taId", 12));
    EXPECT_EQ(timeline->property("taId").toInt(), 12);
    EXPECT_FALSE(ScreenRegistry::set(timeline.get(), "classId", 3));

    EXPECT_EQ(ScreenRegistry::create(QStringLiteral("NoSuchScreen")), nullptr);
    EXPECT_FALSE(ScreenRegistry::call(nullptr, "refresh"));
}

TEST(ScreenRegistryTest, RealScreensRegisteredFirstAreKept)
{
    ScreenRegistry::registerScreen(QStringLiteral("StoreListVC"), [] { return new MainBaseViewController; });
    registerPlaceholderScreens();
    std::unique_ptr<platform::ViewController> screen(ScreenRegistry::create(QStringLiteral("StoreListVC")));
    EXPECT_TRUE(ScreenRegistry::isExactly(screen.get(), "MainBaseViewController"));
    ScreenRegistry::registerScreen(QStringLiteral("StoreListVC"), [] { return new StoreListVC; });
}
