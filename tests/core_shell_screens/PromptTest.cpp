/*
 * Checks the prompts PromptManager lays over the window: loading, text, network error, coin,
 * praise and share. Each test calls a static show method, then reads the prompt back through the
 * shared instance or by searching the window's subviews. Timed prompts run on a ManualClock,
 * stepped to just before and just after a limit. Reward tests first put a user and a coin detail
 * into VovePortal, since these decide between coins, plain text and nothing at all.
 */
#include "ShellTestSupport.h"

#include "core/shell/CoinPopups.h"
#include "platform/foundation/Clock.h"

using platform::ManualClock;

TEST_F(ShellWindowTest, LoadingPromptCoversWindowWithAnimatedBox)
{
    PromptManager::showLoadingPromptView();
    // A repeated call while the box is up must not stack a second one.
    PromptManager::showLoadingPromptView();
    ASSERT_EQ(onWindow<PromptView>().size(), 1);
    PromptView* p = PromptManager::sharedInstance()->loadingPromptView();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frame(), QRectF(0, 0, 320, 568));
    // The 185 x 115 box is centred on the window: (320 - 185) / 2 = 67.5 and (568 - 115) / 2 =
    // 226.5. The frames below are relative to this box, so the 53-point picture starts at (185 -
    // 53) / 2 = 66.
    EXPECT_EQ(p->contentView()->frame(), QRectF(67.5, 226.5, 185, 115));
    EXPECT_EQ(p->imageView()->frame(), QRectF(66, 37, 53, 41));
    EXPECT_EQ(p->imageView()->animationImages().size(), 8);
    EXPECT_FALSE(p->imageView()->animationImages().first().isNull());
    EXPECT_DOUBLE_EQ(p->imageView()->animationDuration(), 1.0);
    EXPECT_TRUE(p->imageView()->isAnimating());
    EXPECT_EQ(p->label()->text(), QStringLiteral("马上就好啦..."));
    EXPECT_EQ(p->label()->center(), QPointF(92.5, 93));
    // The button sticks out of the box by 5 points at the top and at the right, where 146 + 44 =
    // 190 against a width of 185.
    EXPECT_EQ(p->closeButton()->frame(), QRectF(146, -5, 44, 44));

    // The close button ends it; hiding again does nothing.
    p->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(PromptManager::sharedInstance()->loadingPromptView());
    EXPECT_TRUE(onWindow<PromptView>().isEmpty());
    PromptManager::hideLoadingPromptView();
}

TEST_F(ShellWindowTest, TextPromptShowsOneSecondAndShiftsUp)
{
    // Created before the prompt, so that the prompt's hide is timed by this clock and not by real
    // time.
    ManualClock clock;
    PromptManager::showTextPromptView(QStringLiteral("发布成功"), 70);
    PromptView* p = PromptManager::sharedInstance()->textPromptView();
    ASSERT_TRUE(p);
    // The second argument moves the prompt up by that many points, through the transform and not
    // through the frame.
    EXPECT_EQ(p->transform(), QTransform::fromTranslate(0, -70));
    EXPECT_EQ(p->imageView()->frame(), QRectF(74, 34, 37, 37));
    EXPECT_EQ(p->label()->text(), QStringLiteral("发布成功"));
    EXPECT_DOUBLE_EQ(p->label()->center().y(), 87.5);
    EXPECT_LE(p->label()->width(), 145);
    // 990 ms and then 1010 ms enclose the one-second limit without resting on the exact
    // millisecond.
    clock.advanceMs(990);
    EXPECT_EQ(onWindow<PromptView>().size(), 1);
    clock.advanceMs(20);
    EXPECT_TRUE(onWindow<PromptView>().isEmpty());
    EXPECT_FALSE(PromptManager::sharedInstance()->textPromptView());
}

TEST_F(ShellWindowTest, LongTextPromptWrapsToTwoLines)
{
    const QString text = QStringLiteral("这是一段很长的提示文字，需要折成两行才能放得下哦");
    PromptManager::showTextPromptView(text);
    PromptView* p = PromptManager::sharedInstance()->textPromptView();
    ASSERT_TRUE(p);
    const qreal oneLine = platform::Font::helveticaLight(15).lineHeight();
    // One and a half lines rule out a single line whatever the font's metrics, and the extra point
    // above two lines leaves room for rounding.
    EXPECT_GT(p->label()->height(), oneLine * 1.5);
    EXPECT_LE(p->label()->height(), oneLine * 2 + 1);
}

TEST_F(ShellWindowTest, ReplacedTextPromptKeepsItsFullTime)
{
    ManualClock clock;
    PromptManager::showTextPromptView(QStringLiteral("一"));
    clock.advanceMs(600);
    PromptManager::showTextPromptView(QStringLiteral("二"));
    ASSERT_EQ(onWindow<PromptView>().size(), 1);
    // The clock is now at 1100 ms, past the first prompt's end at 1000, while the second has had
    // 500 ms. A hide left over from the first must not take the second down.
    clock.advanceMs(500); // the first prompt's hide would have fired here
    ASSERT_EQ(onWindow<PromptView>().size(), 1);
    EXPECT_EQ(onWindow<PromptView>().first()->label()->text(), QStringLiteral("二"));
    // The second prompt has now been up for 1010 ms.
    clock.advanceMs(510);
    EXPECT_TRUE(onWindow<PromptView>().isEmpty());
}

TEST_F(ShellWindowTest, NetErrorPromptAtMostOnceInTenSeconds)
{
    ManualClock clock;
    PromptManager::showNetErrorPromptView();
    PromptView* p = PromptManager::sharedInstance()->netErrorPromptView();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->imageView());
    EXPECT_EQ(p->label()->text(), QStringLiteral("网络有点不给力~"));
    // 1490 and 1510 ms enclose this prompt's showing time of 1.5 seconds, longer than that of a
    // text prompt.
    clock.advanceMs(1490);
    EXPECT_TRUE(PromptManager::sharedInstance()->netErrorPromptView());
    clock.advanceMs(20);
    EXPECT_FALSE(PromptManager::sharedInstance()->netErrorPromptView());
    // The pause counts from when the prompt was shown, not from when it went away. At exactly
    // 10000 ms a new one is still refused, and one millisecond later it is allowed, so the
    // comparison is strict.
    clock.advanceMs(10000 - 1510); // exactly 10.0 s after the first
    PromptManager::showNetErrorPromptView();
    EXPECT_FALSE(PromptManager::sharedInstance()->netErrorPromptView());
    clock.advanceMs(1);
    PromptManager::showNetErrorPromptView();
    EXPECT_TRUE(PromptManager::sharedInstance()->netErrorPromptView());
}

TEST_F(ShellWindowTest, CoinPromptBoxTextAndPixels)
{
    ManualClock clock;
    // A black window makes the clipped corner stand out from the near-white box in the picture
    // taken below.
    m_window->setBackgroundColor(platform::Color::blackColor());
    PromptManager::showMSXPromptViewWithCoinCount(5);
    PromptView* p = PromptManager::sharedInstance()->MSXPromptView();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->contentView()->bounds().size(), QSizeF(170, 100));
    EXPECT_EQ(p->contentView()->center(), QPointF(160, 284));
    EXPECT_EQ(p->label()->text(), QStringLiteral("+5"));
    EXPECT_EQ(p->label()->center(), QPointF(77, 30));
    EXPECT_EQ(p->imageView()->center(), QPointF(85, 65));
    EXPECT_EQ(p->label()->textColor(), QColor(0xF9, 0x6B, 0x61));

    const QImage shot = m_window->renderImage(1.0);
    // Inside the box: near-white; the clipped rounded corner: the window below.
    const QColor inside = shot.pixelColor(160 - 80, 284 + 40);
    EXPECT_GT(inside.red(), 235);
    EXPECT_GT(inside.blue(), 235);
    // The box is 170 x 100 around (160, 284), so its top left corner is (75, 234). The sample
    // taken inside, (80, 324), lies 5 points from the left edge and 10 above the bottom.
    const QColor corner = shot.pixelColor(160 - 85, 284 - 50);
    EXPECT_NE(corner, inside);
    // Some of the count is drawn in the house colour.
    int house = 0;
    // The label's centre (77, 30) is (152, 264) on the window, and the scanned area, x 130 to 174
    // and y 249 to 278, surrounds it.
    for (int y = 234 + 15; y < 234 + 45; ++y)
        for (int x = 75 + 55; x < 75 + 100; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The bounds are looser than the text colour (249, 107, 97), so that softened glyph
            // edges count too.
            house += c.red() > 220 && c.green() < 150 && c.blue() < 140;
        }
    EXPECT_GT(house, 10);

    clock.advanceMs(1010);
    EXPECT_TRUE(onWindow<PromptView>().isEmpty());
}

TEST_F(ShellWindowTest, PromptTakesTouchesAwayFromWhatIsBelow)
{
    auto* below = new platform::Button(QRectF(0, 100, 320, 100));
    m_window->addSubview(below);
    int taps = 0;
    below->addAction(platform::ControlEventTouchUpInside, [&](platform::Control*) { ++taps; });
    PromptManager::showTextPromptView(QStringLiteral("好"));
    // The point lies inside the button, so without the prompt's cover the button itself would be
    // hit.
    EXPECT_NE(m_window->hitTest(QPointF(160, 150)), below);
    EXPECT_EQ(taps, 0);
}

TEST_F(ShellWindowTest, PraisePromptsByOwnerAndType)
{
    VovePortal::share().setUser(member(7));
    // The detail starts at score 0, gives 2 coins a time and stops at 10.
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::PicPraise, 0, 2, 10));
    // Own item: the type's text, no coins.
    PromptManager::showPraisePromptViewWithPraiseType(1, QVariant(QStringLiteral("7")));
    // The owner id is the string "7" while the user's id is a number, and the two must still be
    // taken as the same member.
    ASSERT_TRUE(PromptManager::sharedInstance()->textPromptView());
    EXPECT_EQ(PromptManager::sharedInstance()->textPromptView()->label()->text(), QStringLiteral("萌+1"));
    EXPECT_EQ(VovePortal::share().newCoinCount(), 0);
    // Another member's item: coins and the coin prompt.
    PromptManager::showPraisePromptViewWithPraiseType(3, QVariant(8));
    ASSERT_TRUE(PromptManager::sharedInstance()->MSXPromptView());
    EXPECT_EQ(PromptManager::sharedInstance()->MSXPromptView()->label()->text(), QStringLiteral("+2"));
    // One reward is booked in three places: the new coin count, the score of the praise item and
    // the user's own score.
    EXPECT_EQ(VovePortal::share().newCoinCount(), 2);
    EXPECT_EQ(VovePortal::share().currentCoinDetail()->picPraise()->score(), 2);
    EXPECT_EQ(VovePortal::share().user()->score(), 102);
}

TEST_F(ShellWindowTest, PraiseAndShareShowNothingLoggedOut)
{
    // A detail with coins left is set, so the missing user is what keeps both prompts away.
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
    PromptManager::showPraisePromptViewWithPraiseType(1, QVariant(8));
    PromptManager::showSharePromptViewWithContentWoID(QVariant(8));
    EXPECT_TRUE(m_window->subviews().size() == 1); // the status bar alone
}

TEST_F(ShellWindowTest, ShareRewardPopupOrShareText)
{
    VovePortal::share().setUser(member(7));
    // The score of 8 leaves room for one reward of 2 before the limit of 10. The first share takes
    // it, so the second finds nothing left to give.
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::PicShare, 8, 2, 10));
    PromptManager::showSharePromptViewWithContentWoID(QVariant(9));
    CoinCommonPromptView* popup = PromptManager::sharedInstance()->sharePromptView();
    ASSERT_TRUE(popup);
    EXPECT_EQ(onWindow<CoinCommonPromptView>().size(), 1);
    EXPECT_EQ(popup->coinCountLab()->text(), QStringLiteral("+2"));
    // At the limit now: only the text.
    PromptManager::showSharePromptViewWithContentWoID(QVariant(9));
    // The popup from the first share is still up, so the count stays at 1 and a second popup would
    // make it 2.
    EXPECT_EQ(onWindow<CoinCommonPromptView>().size(), 1);
    ASSERT_TRUE(PromptManager::sharedInstance()->textPromptView());
    EXPECT_EQ(PromptManager::sharedInstance()->textPromptView()->label()->text(), QStringLiteral("分享成功"));
}
