// The feedback, push settings and disclaimer pages as a member uses them.
#include "accounts/settings/DisclaimerVC.h"
#include "accounts/settings/PushViewController.h"
#include "accounts/settings/SettingsScreens.h"
#include "accounts/settings/TucaoViewController.h"
#include "app/AppScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/TabBarController.h"
#include "tests/core_shell_sidebar/SideBarTestSupport.h"

#include <QRegularExpression>

using namespace platform;
using testing_support::waitFor;

namespace {

// The settings stack: a root page and the page under test pushed on it.
class SettingsPageTest : public SideBarTest {
protected:
    // The screens are registered before the base set-up so that the side bar made there can hold
    // the real pages, which the feedback test on the side bar's own stack depends on.
    void SetUp() override
    {
        registerSettingsScreens();
        SideBarTest::SetUp();
        Animations::setCompletesImmediately(true);
    }
    // Puts a new two-page stack in place of the window's root, so these tests run without the side
    // bar around the page. The screen size is set before the page is made because its layout
    // depends on the height. A second call builds another stack, and m_navi and m_root then point
    // to the new one.
    template <class T>
    T* push(qreal screenHeight = 568)
    {
        DataCenter::setScreenSize(QSizeF(320, screenHeight));
        m_root = new MainBaseViewController;
        m_navi = new NavigationController(m_root);
        m_window->setRootViewController(m_navi);
        auto* page = new T;
        m_navi->pushViewController(page, false);
        page->view();
        QCoreApplication::processEvents();
        return page;
    }
    // 1 means that only the root page is left, so the page under test has been popped. Valid only
    // after push, as m_navi is null before it.
    int depth() const { return int(m_navi->viewControllers().size()); }
    // Returns the last alert found on the window, or null when there is none, so waitFor can poll
    // it.
    AlertView* shownAlert() const
    {
        const auto alerts = onWindow<AlertView>();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    NavigationController* m_navi = nullptr;
    MainBaseViewController* m_root = nullptr;
};

} // namespace

// --- Feedback ----------------------------------------------------------------------

TEST_F(SettingsPageTest, FeedbackCounterGoesBelowZeroAndTheWholeTextIsSent)
{
    auto* page = push<TucaoViewController>();
    EXPECT_EQ(page->textNum()->text(), QStringLiteral("140"));
    EXPECT_EQ(page->tucaoView()->frame(), QRectF(10, 70, 300, 160));
    EXPECT_EQ(page->textNum()->frame(), QRectF(245, 244, 36, 14));
    // 150 characters against a limit of 140 give 140 - 150 = -10. The counter is not held at zero,
    // and the text is not cut before sending.
    const QString text(150, QChar(0x732B));
    page->tucaoView()->setText(text);
    // The text is set from code here, so the change handler that updates the counter is called by
    // hand.
    page->textViewDidChange(page->tucaoView());
    EXPECT_EQ(page->textNum()->text(), QStringLiteral("-10"));
    // Logged out: the content goes without "woId".
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return service().requests(QStringLiteral("feedback/add")).size() == 1; }));
    const QJsonObject sent = service().requests(QStringLiteral("feedback/add")).first().business;
    EXPECT_EQ(sent.value(QStringLiteral("content")).toString(), text);
    EXPECT_FALSE(sent.contains(QStringLiteral("woId")));
    // The clear button empties the box and resets the counter.
    page->clearBtnPressed();
    EXPECT_TRUE(page->tucaoView()->text().isEmpty());
    EXPECT_EQ(page->textNum()->text(), QStringLiteral("140"));
}

TEST_F(SettingsPageTest, FeedbackFromSettingsThanksAndGoesBack)
{
    logIn();
    // The shorter screen moves the counter up, to 235 from the 244 seen at the default height of
    // 568.
    auto* page = push<TucaoViewController>(480);
    EXPECT_EQ(page->textNum()->frame(), QRectF(245, 235, 36, 14));
    EXPECT_EQ(page->clearBut()->frame(), QRectF(275, 225, 40, 40));
    // A refused reply shows nothing; the text stays for another try.
    service().enqueue(QStringLiteral("feedback/add"), fixture::Reply::code(1, QStringLiteral("no")));
    page->tucaoView()->setText(QStringLiteral("好用"));
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return service().requests(QStringLiteral("feedback/add")).size() == 1; }));
    // The wait above ends when the service has the request, not when the page has the reply. The
    // extra 100 ms lets the refusal arrive before the test checks that no alert came up.
    testing_support::spin(100);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(page->tucaoView()->text(), QStringLiteral("好用"));
    EXPECT_EQ(service().requests(QStringLiteral("feedback/add")).first().business.value(QStringLiteral("woId")).toInt(), 7);

    // The queued refusal is used up, so this attempt gets the service's normal answer and succeeds
    // with the text that was kept.
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("感谢啵啵的吐槽，我们会化吐槽为动力，继续努力"));
    EXPECT_EQ(shownAlert()->buttonTitleAtIndex(0), QStringLiteral("确定"));
    shownAlert()->tapButton(0);
    EXPECT_TRUE(waitFor([&] { return depth() == 1; }));
}

TEST_F(SettingsPageTest, FeedbackAsSideBarRootReturnsToThePhotoWall)
{
    auto* page = root<TucaoViewController>(3);
    ASSERT_TRUE(page) << "the side bar's feedback stack holds the real page";
    m_sideBar->selectSideBarTabBarIndex(3);
    // The home tabs are moved away from 0 first, so that finding index 0 at the end proves that
    // the page went back to the photo wall.
    m_sideBar->homeTabBarCtrl()->setSelectedIndex(2);
    page->view();
    QCoreApplication::processEvents();
    page->tucaoView()->setText(QStringLiteral("再来"));
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    shownAlert()->tapButton(0);
    // As the root of its own stack the page has no page below to return to, so the confirmation
    // changes the side bar's selection instead.
    EXPECT_TRUE(waitFor([&] { return sideIndex() == 0; }));
    EXPECT_EQ(homeIndex(), 0);
    // Coming back shows an empty box.
    m_sideBar->selectSideBarTabBarIndex(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->tucaoView()->text().isEmpty());
    EXPECT_EQ(page->textNum()->text(), QStringLiteral("140"));
}

// --- Push settings ------------------------------------------------------------------

TEST_F(SettingsPageTest, PushSwitchesAreSavedWhenTheyChange)
{
    // A fresh sandbox: a new installation.
    UserDefaults& defaults = UserDefaults::standard();
    // Gives null when the row's cell is not a PushViewCell. The cell is looked up on each call, so
    // the same helper works for every page made below.
    auto switchOf = [](PushViewController* page, int row) {
        auto* cell = qobject_cast<PushViewCell*>(page->pushTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        return cell ? cell->pushSwitch() : nullptr;
    };
    // Setting the switch from code is followed by a direct call of the cell's action, which
    // together stand for a user's tap.
    auto toggle = [&](PushViewController* page, int row, bool on) {
        switchOf(page, row)->setOn(on);
        qobject_cast<PushViewCell*>(page->pushTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)))->pushSwichAction();
    };
    auto* page = push<PushViewController>();
    ASSERT_EQ(page->pushTableView()->numberOfRowsInSection(0), 3);
    auto* cell = qobject_cast<PushViewCell*>(page->pushTableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->pushNameLab()->text(), QStringLiteral("新评论"));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(switchOf(page, row)->isOn()) << row; // a new installation: all on

    // Off, then leave with a pan: kept.
    toggle(page, 1, false);
    // The choice is in the shared state and in the stored defaults while the page is still open,
    // so saving does not depend on how the page is left.
    EXPECT_FALSE(DataCenter::singleton().pushStatus().discuss);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("KEY_PUSH_DISCUSS")));
    page->contentPanAction();
    ASSERT_TRUE(waitFor([&] { return depth() == 1; }));
    // A new page object has to read the stored choice. Looking at the old page again would only
    // show the state of its own switch.
    page = new PushViewController;
    m_navi->pushViewController(page, false);
    page->view();
    EXPECT_FALSE(switchOf(page, 1)->isOn());

    // Another off, then the back button: both kept, the others on.
    toggle(page, 2, false);
    page->backButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return depth() == 1; }));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("KEY_PUSH_DISCUSS")));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("KEY_PUSH_PRAISE")));
    // The page has three rows, but four keys are checked. Neither of these two was switched off
    // here, so saving the others must leave both on.
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("KEY_PUSH_FANS")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("KEY_PUSH_SYSTEM")));
    page = new PushViewController;
    m_navi->pushViewController(page, false);
    page->view();
    EXPECT_FALSE(switchOf(page, 1)->isOn());
    EXPECT_FALSE(switchOf(page, 2)->isOn());
    EXPECT_TRUE(switchOf(page, 0)->isOn());
}

// --- Disclaimer ----------------------------------------------------------------------

TEST_F(SettingsPageTest, DisclaimerGeometryOnBothScreens)
{
    struct Case {
        qreal height, textTop, contentHeight;
    };
    // The content height is the text's top plus its 620 points plus 20 below: 20 + 620 + 20 = 660
    // and 108 + 620 + 20 = 748. The text starts 88 points lower on the short screen, exactly the
    // difference between 568 and 480.
    for (const Case c : {Case{568, 20, 660}, Case{480, 108, 748}}) {
        auto* page = push<DisclaimerVC>(c.height);
        EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("免责声明"));
        EXPECT_EQ(page->disclaimerLabel()->frame(), QRectF(10, c.textTop, 300, 620)) << c.height;
        EXPECT_EQ(page->disScrollView()->contentSize(), QSizeF(320, c.contentHeight)) << c.height;
        // Zero lines means no limit, so the label can wrap the whole text.
        EXPECT_EQ(page->disclaimerLabel()->numberOfLines(), 0);
    }
}

TEST(DisclaimerText, PreambleAndEightNumberedClauses)
{
    const QStringList lines = DisclaimerVC::disclaimerText().split(QLatin1Char('\n'));
    // One preamble and eight clauses make nine lines. The check stops the test here because the
    // lines are read by index below.
    ASSERT_EQ(lines.size(), 9);
    // Starting with six spaces but not with seven pins the preamble's indent to exactly six. The
    // clauses are indented by seven, followed by their number and a dot.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("      ")) && !lines[0].startsWith(QStringLiteral("       ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("啵啵窝")));
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("       %1.").arg(i))) << lines[i].toStdString();
}

TEST_F(SettingsPageTest, TheClientRegistersTheRealPages)
{
    registerAppScreens();
    for (const char* name : {"TucaoViewController", "PushViewController", "DisclaimerVC"}) {
        std::unique_ptr<ViewController> page(ScreenRegistry::create(QString::fromLatin1(name)));
        ASSERT_TRUE(page) << name;
        // The class must match the name exactly, so a different page registered under the same
        // name would fail here.
        EXPECT_TRUE(ScreenRegistry::isExactly(page.get(), name)) << page->metaObject()->className();
    }
}
