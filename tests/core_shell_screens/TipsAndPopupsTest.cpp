/*
 * Checks the tips dialogs, the coin popups and the hint shown when a reward is used up: their
 * texts, layout, stacking order and ways of closing. Dialogs come from their static makers and
 * coin popups from PromptManager, which fills them from the coin detail held by VovePortal, so
 * that detail has to be set first. Positions follow the screen size in DataCenter, which some
 * tests change before building a view.
 */
#include "ShellTestSupport.h"

#include "core/shell/CoinPopups.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Overlay.h"

namespace {

// Counts confirmations, so a test can tell the button that confirms from the one that merely
// closes.
class Confirmer : public QObject, public VBPoboOperateTipsViewDelegate {
public:
    void confirmButtonAction() override { ++confirms; }
    int confirms = 0;
};


} // namespace

struct TipsTextCase {
    QString text;
    // The text expected on the label, including any indent added to it.
    QString shown;
};

class TipsTextTest : public ShellWindowTest, public ::testing::WithParamInterface<TipsTextCase> {};

TEST_P(TipsTextTest, ShortTextsStayAndLongOnesAreIndented)
{
    auto* tips = VBPoboTipsView::poboTipsWithText(GetParam().text);
    ASSERT_TRUE(tips->isLaidOut());
    EXPECT_EQ(tips->tipsLab()->text(), GetParam().shown);
    // The dialog with buttons must follow the same indent rule as the plain one. It is given no
    // delegate, as nothing is pressed here.
    auto* op = VBPoboOperateTipsView::operateTipsWithText(GetParam().text, QStringLiteral("取消"),
                                                          QStringLiteral("确定"), nullptr);
    EXPECT_EQ(op->tipsLab()->text(), GetParam().shown);
}

// The rule turns between 11 and 12 characters: 11 stay as they are, and 12 get four spaces in
// front. A null string must come out empty, without an indent.
INSTANTIATE_TEST_SUITE_P(Texts, TipsTextTest,
                         ::testing::Values(TipsTextCase{QString(), QString()},
                                           TipsTextCase{QStringLiteral("一二三四五六七八九十一"),
                                                        QStringLiteral("一二三四五六七八九十一")},
                                           TipsTextCase{QStringLiteral("一二三四五六七八九十一二"),
                                                        QStringLiteral("    一二三四五六七八九十一二")}));

TEST_F(ShellWindowTest, LoginTipsLayoutAndButtons)
{
    Confirmer confirmer;
    auto* first = VBPoboOperateTipsView::loginTipsWithDelegate(&confirmer);
    auto* second = VBPoboOperateTipsView::loginTipsWithDelegate(&confirmer);
    // One at a time: the later one, which would lie on top, first.
    ASSERT_EQ(onWindow<VBPoboOperateTipsView>().size(), 1);
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().last(), second);
    EXPECT_TRUE(platform::isWaitingTurn(first));
    // A dialog is laid out when it is made, so its frames can be read while it is still waiting
    // for its turn.
    EXPECT_EQ(first->frame(), QRectF(0, 0, 320, 568));
    // A 300-point picture on a 568-point screen: top 134, content 228.
    EXPECT_EQ(first->tipsImageView()->height(), 300);
    EXPECT_EQ(first->tipsImageView()->y(), 134);
    EXPECT_EQ(first->tipsContentbgView()->y(), 228);
    // This text is longer than 11 characters, so it carries the four-space indent as well.
    EXPECT_EQ(first->tipsLab()->text(), QStringLiteral("    登录后才能访问哦，新用户注册还可获得50啵啵币~"));
    EXPECT_EQ(first->leftButton()->titleForState(platform::ControlStateNormal), QStringLiteral("取消"));
    EXPECT_EQ(first->rightButton()->titleForState(platform::ControlStateNormal), QStringLiteral("马上登录"));
    EXPECT_EQ(first->titleLab()->font(), platform::Font::helveticaLight(17));
    EXPECT_EQ(first->tipsLab()->font(), platform::Font::helveticaLight(15));

    // Confirming calls the delegate once and also closes the dialog, which lets the first one take
    // its turn. That may happen a little later, hence the wait.
    second->rightButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(confirmer.confirms, 1);
    ASSERT_TRUE(testing_support::waitFor([&] { return onWindow<VBPoboOperateTipsView>().size() == 1; }));
    EXPECT_EQ(onWindow<VBPoboOperateTipsView>().first(), first);
    // The left button closes without telling the delegate, so the count stays at 1.
    first->leftButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(confirmer.confirms, 1);
    EXPECT_TRUE(onWindow<VBPoboOperateTipsView>().isEmpty());
}

TEST_F(ShellWindowTest, TipsOnShorterScreenCentreThePicture)
{
    // Set before the dialog is made, because its layout is worked out from this size. The window
    // itself stays 568 points high, so the frame height of 480 below shows that the screen size
    // decides.
    DataCenter::setScreenSize(QSizeF(320, 480));
    auto* tips = VBPoboTipsView::poboTipsWithText(QStringLiteral("点一下"));
    // (480 - 300) / 2 = 90, and the content again starts 94 points below the picture's top, as 228
    // - 134 does on the taller screen.
    EXPECT_EQ(tips->tipsImageView()->y(), 90);
    EXPECT_EQ(tips->tipsContentbgView()->y(), 184);
    EXPECT_EQ(tips->frame(), QRectF(0, 0, 320, 480));
    tips->tapHideViewAction();
    EXPECT_TRUE(onWindow<VBPoboTipsView>().isEmpty());
}

TEST_F(ShellWindowTest, NibViewTakesItsLayoutFrameWhateverItWasGiven)
{
    // The rectangle passed in is deliberately odd: none of its numbers may survive into the frame.
    auto* popup = BNNibView::create<PromptCoinRegisterCompleteView>(QRectF(5, 6, 7, 8));
    EXPECT_TRUE(popup->isLaidOut());
    EXPECT_EQ(popup->frame(), QRectF(0, 0, 320, 568));
    ASSERT_TRUE(popup->promptbgView());
    EXPECT_EQ(popup->promptbgView()->center(), QPointF(160, 284));
    EXPECT_EQ(popup->promptView()->center(), QPointF(160, 284));
    EXPECT_EQ(popup->promptbgView()->cornerRadius(), 12);
    EXPECT_EQ(popup->promptTitleLab()->font(), platform::Font::helveticaLight(24));
    // The popup was not added to any window, so the test still owns it and has to delete it.
    delete popup;
}

TEST_F(ShellWindowTest, LoginPopupTextsFromTheLoginKind)
{
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::Login, 0, 5, 5));
    // Kind 1 takes its amount from the login item of the detail, here 5 a time, and the same 5
    // appears in the title, the count, the description and the explanation.
    auto* popup = PromptManager::sharedInstance()->showCoinPopup(1);
    EXPECT_EQ(popup->titleLab()->text(), QStringLiteral("恭喜您获得5啵啵币"));
    EXPECT_EQ(popup->coinCountLab()->text(), QStringLiteral("+5"));
    EXPECT_EQ(popup->desLab()->text(), QStringLiteral("今日登录啵啵窝，获得5啵啵币"));
    EXPECT_EQ(popup->tipsContent()->text(), QStringLiteral("        登录用户每天打开一下客户端就能自动获取5个啵啵币"));
    // 0 means no limit on lines, and the height check below shows that the text really needs more
    // than one.
    EXPECT_EQ(popup->tipsContent()->numberOfLines(), 0);
    EXPECT_GT(popup->tipsContent()->height(), platform::Font::helveticaLight(15).lineHeight());
}

TEST_F(ShellWindowTest, SharePopupTellsAmountAndLimit)
{
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
    // Kind 8 reads the picture share item: the 2 in these texts is the amount for one share, and
    // the 10 is the daily limit.
    auto* popup = PromptManager::sharedInstance()->showCoinPopup(8);
    EXPECT_EQ(popup->coinCountLab()->text(), QStringLiteral("+2"));
    EXPECT_EQ(popup->desLab()->text(), QStringLiteral("分享成功，获得2啵啵币"));
    EXPECT_EQ(popup->tipsContent()->text(),
              QStringLiteral("        1、将其他啵啵发布的图片或视频转发到新浪、QQ空间、腾讯微博、豆瓣任意一个就能获得2啵啵币\n"
                             "        2、该类奖励每天的上限为10啵啵币"));
    QPointer<CoinCommonPromptView> guard(popup);
    // Pressing the background and pressing the button are separate ways out, so each gets a popup
    // of its own to close.
    popup->hidebgViewPressed();
    EXPECT_TRUE(onWindow<CoinCommonPromptView>().isEmpty());
    auto* again = PromptManager::sharedInstance()->showCoinPopup(8);
    again->hidePromptPressed();
    EXPECT_TRUE(onWindow<CoinCommonPromptView>().isEmpty());
}

// The explanation never runs into "知道了", whatever its length, and the
// card holds both on both screens.
TEST_F(ShellWindowTest, PopupExplanationEndsAboveItsButton)
{
    // The shorter screen is the harder case, since the same card and text have to fit into 88
    // points less.
    for (const qreal height : {568.0, 480.0}) {
        DataCenter::setScreenSize(QSizeF(320, height));
        for (const int type : {1, 8}) {
            VovePortal::share().setCurrentCoinDetail(type == 1 ? detailWith(VBHisCoinDetail::Login, 0, 5, 5)
                                                               : detailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
            auto* popup = PromptManager::sharedInstance()->showCoinPopup(type);
            ASSERT_NE(popup->promptBtn(), nullptr);
            EXPECT_EQ(popup->promptBtn()->titleForState(platform::ControlStateNormal), QStringLiteral("知道了"));
            platform::Label* tips = popup->tipsContent();
            // The drawn text, not the label's frame.
            const qreal textBottom = tips->frame().y() + tips->sizeThatFits(QSizeF(257, 1e6)).height();
            EXPECT_LE(textBottom, popup->promptBtn()->frame().top()) << type << " at " << height;
            EXPECT_LE(popup->promptBtn()->frame().bottom(), popup->promptView()->height()) << type;
            // The card's frame is relative to its parent, so its bounds are converted before being
            // compared with the screen's edges.
            const QRectF card = popup->promptView()->convertRectToView(popup->promptView()->bounds(), nullptr);
            EXPECT_GE(card.top(), 0) << type << " at " << height;
            EXPECT_LE(card.bottom(), height) << type << " at " << height;
            EXPECT_EQ(popup->promptbgView()->frame(), popup->promptView()->frame());
            // Closed before the next round, so popups do not pile up on the window.
            popup->hidebgViewPressed();
        }
    }
    DataCenter::setScreenSize(QSizeF(320, 568));
}

TEST_F(ShellWindowTest, LoginPopupGoesBelowRegistrationPopup)
{
    auto* registered = BNNibView::create<PromptCoinRegisterCompleteView>();
    m_window->addSubview(registered);
    VovePortal::share().setCurrentCoinDetail(detailWith(VBHisCoinDetail::Login, 0, 5, 5));
    auto* login = PromptManager::sharedInstance()->showCoinPopup(1);
    const QList<platform::View*> order = m_window->subviews();
    // Later subviews lie on top, so the smaller index means that the login popup went underneath
    // although it was added second.
    EXPECT_LT(order.indexOf(login), order.indexOf(registered));
}

TEST_F(ShellWindowTest, CapHintFadesInAndOutBelowCoinPopups)
{
    // Lets the fade-in end at once, so the alpha values read below are the final ones. The switch
    // is shared by all animations and is set back at the end, or later tests would run with it.
    platform::Animations::setCompletesImmediately(true);
    auto detail = detailWith(VBHisCoinDetail::PicPraise, 0, 2, 10);
    // This name goes into both the hint's title and its detail text, and the 10 there is the limit
    // given to detailWith above.
    detail->picPraise()->coinDesc = QStringLiteral("点赞");
    VovePortal::share().setCurrentCoinDetail(detail);
    auto* popup = PromptManager::sharedInstance()->showCoinPopup(8);
    auto* hint = VBKindCoinCompleteHintView::showOnAppWindow(7);
    const QList<platform::View*> order = m_window->subviews();
    // The hint was shown after the popup and must still be placed below it.
    EXPECT_LT(order.indexOf(hint), order.indexOf(popup));
    EXPECT_EQ(hint->titleLabel()->text(), QStringLiteral("点赞奖励\n今日已领取完毕"));
    EXPECT_EQ(hint->detailLabel()->text(), QStringLiteral("点赞每日最高上限为10啵啵币今日全部领取完毕喽，好厉害耶！"));
    EXPECT_EQ(hint->titleLabel()->textColor(), QColor(0x7C, 0xD1, 0x6C));
    EXPECT_DOUBLE_EQ(hint->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(hint->contentView()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(hint->bgCover()->alpha(), 0.1);
    hint->okButtonPressed();
    // The hint leaves the window when its fade-out completes, so the pending completions are run
    // before looking for it.
    platform::Animations::flushCompletions();
    EXPECT_TRUE(onWindow<VBKindCoinCompleteHintView>().isEmpty());
    platform::Animations::setCompletesImmediately(false);
}
