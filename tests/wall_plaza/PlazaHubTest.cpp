// The plaza tab as the client builds it: its hairlines on both screens, its
// six buttons, and the pushes that reach it.
#include "app/PushNotificationModule.h"
#include "core/shell/PromptManager.h"
#include "tests/wall_plaza/PlazaTestSupport.h"
#include "wall/plaza/VBPlazaViewController.h"

#include <QTest>

using namespace platform;

namespace {

class PlazaHubTest : public PlazaTest {
protected:
    VBPlazaViewController* showPlaza()
    {
        m_sideBar->homeTabBarCtrl()->tapItem(VBSideBarVC::homeTabIndex_Plaza);
        QCoreApplication::processEvents();
        return tab<VBPlazaViewController>(VBSideBarVC::homeTabIndex_Plaza);
    }
    // A tap on the middle of the button, through the window.
    void tapButton(Button* b)
    {
        QWidget* window = b->window();
        QTest::mouseClick(window, Qt::LeftButton, {}, b->mapTo(window, QPoint(b->width() / 2, b->height() / 2)));
        testing_support::spin(100);
    }
};

struct HairlineCase {
    qreal screen;
    qreal lineTwoY;
    qreal lineThreeY;
};

class PlazaHairlines : public PlazaHubTest, public ::testing::WithParamInterface<HairlineCase> {};

} // namespace

TEST_P(PlazaHairlines, SitBetweenThreeRowsOfButtons)
{
    const HairlineCase c = GetParam();
    rebuildAt(c.screen);
    VBPlazaViewController* plaza = showPlaza();
    ASSERT_NE(plaza, nullptr);
    EXPECT_EQ(m_sideBar->homeTabBarCtrl()->navigationItem()->title(), QStringLiteral("广场"));
    EXPECT_EQ(plaza->maskView()->superview(), nullptr);

    ASSERT_TRUE(plaza->lineOneView() && plaza->lineTwoView() && plaza->lineThreeView());
    EXPECT_EQ(plaza->lineOneView()->width(), 0.5);
    EXPECT_EQ(plaza->lineTwoView()->height(), 0.5);
    EXPECT_EQ(plaza->lineThreeView()->height(), 0.5);
    EXPECT_EQ(plaza->lineTwoView()->y(), c.lineTwoY);
    EXPECT_EQ(plaza->lineThreeView()->y(), c.lineThreeY);

    // Two buttons a row, the rows between the bar, the hairlines and the tab bar.
    const QList<Button*> buttons = plaza->buttons();
    ASSERT_EQ(buttons.size(), 6);
    const qreal bottom = c.screen - 49;
    const qreal rows[] = {64, c.lineTwoY, c.lineThreeY, bottom};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->frame(), QRectF(i % 2 * 160, rows[i / 2], 160, rows[i / 2 + 1] - rows[i / 2]));
        EXPECT_FALSE(buttons[i]->imageForState(ControlStateNormal).isNull());
    }
    // Laid out once more as shown, nothing moves.
    testing_support::spin(50);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buttons[i]->frame().bottom(), rows[i / 2 + 1]) << i;
    EXPECT_EQ(plaza->view()->frame(), QRectF(0, 0, 320, c.screen));
    shot(QStringLiteral("plaza-%1").arg(int(c.screen)));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PlazaHairlines,
                         ::testing::Values(HairlineCase{568, 216, 368}, HairlineCase{480, 186, 308}),
                         [](const auto& info) { return std::to_string(int(info.param.screen)); });

TEST_F(PlazaHubTest, EachButtonPushesAFreshPageOnTheHomeStack)
{
    VBPlazaViewController* plaza = showPlaza();
    ASSERT_NE(plaza, nullptr);
    const char* pages[] = {"DereDadAdadER", "PoboTVViewController", "PairViewController",
                           "AdoptViewController", "ServiceVC", "NearbyViewController"};
    const QList<Button*> buttons = plaza->buttons();
    ASSERT_EQ(buttons.size(), 6);
    // The curated show is the real grid, not a stand-in: each of its pages
    // asks for its list while it is up (one popped at once may never send).
    int curatedPages = 0;
    const auto expectCuratedLoad = [&](int i) {
        if (i != 0)
            return;
        ++curatedPages;
        EXPECT_TRUE(testing_support::waitFor(
            [&] { return m_service->requestCount(QStringLiteral("pic/getGjList")) >= curatedPages; }));
    };
    // Back on the hub as a member would find it: the page gone with its
    // requests, and with them the loading prompt that takes the taps.
    const auto back = [&] {
        homeNavi()->popViewController(false);
        clearTips(); // pairing and adoption lay their first tip over the window
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(testing_support::waitFor([] { return !PromptManager::sharedInstance()->loadingPromptView(); }));
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(pages[i]);
        tapButton(buttons[i]);
        ASSERT_TRUE(testing_support::waitFor([&] { return depth() == 2; }));
        QPointer<ViewController> first = top();
        EXPECT_TRUE(ScreenRegistry::isExactly(first, pages[i]));
        expectCuratedLoad(i);
        back();
        tapButton(buttons[i]);
        ASSERT_TRUE(testing_support::waitFor([&] { return depth() == 2; }));
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), pages[i]));
        EXPECT_NE(top(), first.data());
        expectCuratedLoad(i);
        back();
    }
}

TEST_F(PlazaHubTest, PushesOpenTheHubAndTheCuratedShow)
{
    PushNotificationModule::JsonPushNoteResponse(QStringLiteral(R"({"mct":"nativepage","sct":"pobosquare"})"));
    ASSERT_TRUE(testing_support::waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPlazaViewController"); }));
    PushNotificationModule::JsonPushNoteResponse(QStringLiteral(R"({"mct":"nativepage","sct":"adminalbums"})"));
    ASSERT_TRUE(testing_support::waitFor([&] { return ScreenRegistry::isExactly(top(), "DereDadAdadER"); }));
    EXPECT_EQ(top()->navigationItem()->title(), QStringLiteral("啵啵精选"));
    EXPECT_TRUE(waitForRequests(QStringLiteral("pic/getGjList"), 1));
}
