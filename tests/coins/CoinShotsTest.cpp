#include "CoinTestSupport.h"

#include "coins/pages/CoinStoreViewController.h"
#include "tests/support/ShotSupport.h"

using namespace coins_test;
using namespace platform;

namespace {

bool isPink(const QColor& c) { return qAbs(c.red() - 0xF9) < 12 && qAbs(c.green() - 0x6B) < 12 && qAbs(c.blue() - 0x61) < 12; }

} // namespace

using CoinShotsTest = CoinWindowTest;

// Each page drawn as the member sees it (kept for looking at when
// BOBOWO_SHOTS_DIR is set), checked where its look is fixed.
TEST_F(CoinShotsTest, LoggedOutPageShowsTheLoginButton)
{
    push(new MyGoldViewController);
    const QImage shot = keptShot(m_window.get(), QStringLiteral("coins-logged-out"), 568);
    // The head row starts under the bar; its login button is pink.
    EXPECT_TRUE(isPink(shotPixel(shot, 60, 64 + 80))) << shotPixel(shot, 60, 144).name().toStdString();
}

TEST_F(CoinShotsTest, RowStatesAndTheirBars)
{
    logIn(7, {{"name", QStringLiteral("旺财")}});
    platform::UserDefaults::standard().setObject(MyGoldViewController::kEnteredKey, true);
    auto detail = coinDetailWith(VBHisCoinDetail::PicPublish, 12, 5, 30);
    auto login = std::make_shared<VBCoinDetailItem>();
    login->once = 5;
    login->limit = 5;
    login->setScore(5);
    detail->setItem(VBHisCoinDetail::Login, login);
    VovePortal::share().setCurrentCoinDetail(detail);
    auto* page = push(new MyGoldViewController);
    // Row 4 (picture posts, 12 of 30): the bar's fill is pink over its first 40 %.
    MyGoldCell* cell = taskCell(page, 4);
    ASSERT_TRUE(cell);
    const QImage shot = keptShot(m_window.get(), QStringLiteral("coins-rows"), 568);
    const QRectF fill = cell->statusProgressView()->convertRectToView(cell->statusProgressView()->bounds(), nullptr);
    EXPECT_TRUE(isPink(shotPixel(shot, fill.x() + 2, fill.center().y())));
    const QRectF back = cell->statusProgressbgView()->convertRectToView(cell->statusProgressbgView()->bounds(), nullptr);
    EXPECT_FALSE(isPink(shotPixel(shot, back.right() - 2, back.center().y())));
}

TEST_F(CoinShotsTest, StoreRuleAndAnotherMembersPage)
{
    push(new CoinStoreViewController);
    QImage shot = keptShot(m_window.get(), QStringLiteral("coins-store"), 568);
    // The poster's pink band under the bar.
    EXPECT_TRUE(isPink(shotPixel(shot, 8, 64 + 10)));

    auto* rule = new GoldDetailVC;
    rule->setType(3);
    push(rule);
    keptShot(m_window.get(), QStringLiteral("coins-rule"), 568);
    const QRectF line = rule->detailView()->goldDesLab()->convertRectToView(rule->detailView()->goldDesLab()->bounds(), nullptr);
    EXPECT_GE(line.height(), 36);  // two lines
    EXPECT_LE(line.bottom(), 568);

    auto* his = new HisGoldViewController;
    his->setUserID(1002);
    push(his);
    ASSERT_TRUE(waitFor([&] { return his->detail() != nullptr; }));
    his->tableView()->layoutIfNeeded();
    shot = keptShot(m_window.get(), QStringLiteral("coins-his"), 568);
    EXPECT_FALSE(his->headView()->nameLab()->isHidden());
    EXPECT_FALSE(his->headView()->nameLab()->text().isEmpty());
}
