/*
 * Checks the base screen on a navigation stack in a test window: its menu or back button, the
 * unread badge, the bar colour, the background layers and the page reports it sends. The fixture
 * makes animations finish at once and starts analytics in a fresh sandbox, and each test hands its
 * first screen to show(), which makes it the root of a stack. A separate parameterized suite,
 * which needs no window, checks which addresses the web screen agrees to load.
 */
#include "ShellTestSupport.h"

#include "core/shell/BaseScreens.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/vendors/Analytics.h"

#include <QJsonObject>

namespace {

// Adds nothing of its own, so whatever the tests see comes from the base class. The page reports
// are looked up under this class name.
class FeedScreen : public MainBaseViewController {
    Q_OBJECT
public:
    using MainBaseViewController::MainBaseViewController;
};

class SideBarStandIn : public QObject {
    Q_OBJECT
public:
    int presses = 0;
public Q_SLOTS:
    // The test connects nothing itself: the menu button has to reach this slot through the object
    // given to setSideBarController().
    void sideBarMenuPressedAction() { ++presses; }
};

} // namespace

class BaseScreensTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        platform::Animations::setCompletesImmediately(true);
        // Created before analytics starts, because one test counts log records and those of
        // earlier tests would spoil the numbers.
        m_sandbox = std::make_unique<testing_support::FreshSandbox>();
        platform::vendors::Analytics::instance()->start(QStringLiteral("key"), 0, QStringLiteral("test"),
                                                        QStringLiteral("1.0.0"));
    }
    void TearDown() override
    {
        // The window comes down first and the sandbox goes last, so whatever the screens do while
        // closing still happens inside it.
        ShellWindowTest::TearDown();
        platform::Animations::setCompletesImmediately(false);
        // The count lives in a singleton and would show up on the next test's badge.
        DataCenter::singleton().setUnreadMsgCount(0);
        m_sandbox.reset();
    }
    // A stack with the screen as its root, shown in the window.
    platform::NavigationController* show(BaseViewController* screen)
    {
        auto* navi = new platform::NavigationController(screen);
        m_window->setRootViewController(navi);
        // Runs the events posted by showing the screen, so that its views are ready when the
        // caller looks at them.
        QCoreApplication::processEvents();
        return navi;
    }
    std::unique_ptr<testing_support::FreshSandbox> m_sandbox;
};

TEST_F(BaseScreensTest, MenuStyleShowsMenuButtonAndBadgeWidths)
{
    auto* screen = new FeedScreen;
    // Set before the screen is shown. Style 1 gives the menu button with the badge; the next test
    // leaves the style alone on a pushed screen and gets the back arrow and no badge.
    screen->setBackStyle(1);
    SideBarStandIn sideBar;
    screen->setSideBarController(&sideBar);
    show(screen);
    platform::Label* badge = screen->unreadMsgCountLabel();
    ASSERT_TRUE(badge);
    EXPECT_EQ(screen->backButton()->imageForState(platform::ControlStateNormal).uprightPixels(),
              platform::Image::named(QStringLiteral("Nav_menuUnselected")).uprightPixels());
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->customView(), screen->backButton());
    // 0: no text and no height.
    EXPECT_EQ(badge->text(), QString());
    EXPECT_EQ(badge->height(), 0);
    DataCenter::singleton().setUnreadMsgCount(7);
    // Called directly, so the badge is up to date on return and there is no notification to wait
    // for.
    screen->unreadMessageCountChangedNoteReceived();
    const qreal seven = badge->sizeThatFits(QSizeF()).width();
    EXPECT_EQ(badge->text(), QStringLiteral("7"));
    EXPECT_EQ(badge->frame().topLeft(), QPointF(12, 10));
    // The badge is 5 wider than its text but never narrower than 12: a text 6 wide gives 12, one
    // 10 wide gives 15.
    EXPECT_DOUBLE_EQ(badge->width(), qMax<qreal>(12, seven + 5));
    EXPECT_GT(badge->height(), 0);
    DataCenter::singleton().setUnreadMsgCount(120);
    screen->unreadMessageCountChangedNoteReceived();
    // 120 does not fit the badge as digits and is shown capped.
    EXPECT_EQ(badge->text(), QStringLiteral("99+"));
    EXPECT_GT(badge->width(), 12);
    EXPECT_EQ(badge->backgroundColor(), platform::colorWithHex(0xFF0C19));

    screen->backButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(sideBar.presses, 1);
}

TEST_F(BaseScreensTest, BackStylePopsAndBarTakesTheHouseColour)
{
    auto* root = new FeedScreen;
    root->setBackStyle(1);
    auto* navi = show(root);
    auto* pushed = new FeedScreen;
    navi->pushViewController(pushed, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(pushed->backButton()->imageForState(platform::ControlStateNormal).uprightPixels(),
              platform::Image::named(QStringLiteral("navigationBack")).uprightPixels());
    EXPECT_FALSE(pushed->unreadMsgCountLabel());
    EXPECT_EQ(BNPointers::singleton().currentVC(), pushed);
    EXPECT_EQ(BNPointers::singleton().currentNavi(), navi);
    const QImage bar = navi->navigationBar()->backgroundImageForBarMetrics().pixels();
    ASSERT_FALSE(bar.isNull());
    // The expected colour is 0xF96B61 at 90 percent opacity. The tolerance of 2 allows for
    // rounding when the opacity is applied to the pixels.
    const QColor c = bar.pixelColor(0, 0);
    EXPECT_NEAR(c.red(), 0xF9, 2);
    EXPECT_NEAR(c.green(), 0x6B, 2);
    EXPECT_NEAR(c.blue(), 0x61, 2);
    EXPECT_NEAR(c.alphaF(), 0.9, 0.01);

    // Pressing back has to pop the pushed screen, leaving only the root on the stack.
    pushed->backButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    QCoreApplication::processEvents();
    EXPECT_EQ(navi->viewControllers().size(), 1);
}

TEST_F(BaseScreensTest, BackgroundPictureMaskAndPageViews)
{
    auto* screen = new FeedScreen;
    show(screen);
    platform::View* v = screen->view();
    // Guards the two at() calls below. The order matters: the picture lies lowest, with the mask
    // directly above it.
    ASSERT_GE(v->subviews().size(), 2);
    EXPECT_EQ(v->subviews().at(0), screen->backgroundView());
    EXPECT_EQ(v->subviews().at(1), screen->maskView());
    // 80 larger with the same centre means the picture reaches 40 past each edge of the view.
    EXPECT_EQ(screen->backgroundView()->bounds().size(), QSizeF(v->width() + 80, v->height() + 80));
    EXPECT_EQ(screen->backgroundView()->center(), QPointF(v->width() / 2, v->height() / 2));
    EXPECT_FALSE(screen->backgroundView()->image().isNull());
    EXPECT_EQ(screen->maskView()->backgroundColor(), platform::Color::white(1.0, 0.7));

    // Two screens of the class report under the same name.
    auto* other = new FeedScreen;
    screen->navigationController()->pushViewController(other, false);
    QCoreApplication::processEvents();
    int begins = 0, ends = 0;
    for (const QJsonObject& r : platform::vendors::Analytics::readLog()) {
        if (r.value(QStringLiteral("page")).toString() != QStringLiteral("FeedScreen"))
            continue;
        // The comparison adds 0 or 1. Any other record for this page counts as an end.
        begins += r.value(QStringLiteral("type")).toString() == QStringLiteral("pageBegin");
        ends += r.value(QStringLiteral("type")).toString() != QStringLiteral("pageBegin");
    }
    // Both screens began, but only the first has ended, because the second one covers it and is
    // still showing.
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 1);
}

struct AddressCase {
    QString given;
    QString loaded; // empty: refused
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, SchemeRules)
{
    const QUrl url = VBWebViewVC::loadableURL(GetParam().given);
    // A refused address comes back as an invalid URL, which is mapped to the empty text used in
    // the table.
    EXPECT_EQ(url.isValid() ? url.toString() : QString(), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(AddressCase{QStringLiteral("www.bobowo.com/coin.html"), QStringLiteral("http://www.bobowo.com/coin.html")},
                      AddressCase{QStringLiteral("http://a.com/x"), QStringLiteral("http://a.com/x")},
                      AddressCase{QStringLiteral("https://a.com/x?y=1"), QStringLiteral("https://a.com/x?y=1")},
                      AddressCase{QStringLiteral("httpx://a.com"), QString()},
                      AddressCase{QStringLiteral("javascript:alert(1)"), QString()},
                      AddressCase{QString(), QString()}));

#include "BaseScreensTest.moc"
