// The wall share page driven against the fixture service: its text, the
// network row, the share request and what shows after it.
#include "core/session/VBMyCoinDetail.h"
#include "tests/wall_share/WallPageTestSupport.h"
#include "wall/share/ContentWallShareVC.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiCache.h"

using namespace platform;
using testing_support::waitFor;
namespace demo = fixture::publish_demo;

namespace {

// Opens the wall share page in a shown window, works it with taps and direct calls, and judges it
// by three things: what its buttons and text show, the requests the fixture service recorded, and
// the prompts raised. openPage is the common entry: it pushes the page with fixed picture data and
// by default returns only once the bound accounts have been read, because the networks' ticks
// depend on them. The tests then change the ticks or the text, send with the right button, and
// check the request or its absence. WallShareShots reuses the same entry to sample colours from
// the drawn page at two screen heights.
class WallShareTest : public WallPageTest {
protected:
    // The page as the detail page opens it, shown, its bound accounts read.
    ContentWallShareVC* openPage(const QString& defaultText = QString(), const QVariant& owner = QVariant(8),
                                 bool waitForAccounts = true)
    {
        // Only contentWoID and defaultText differ between tests. The rest is fixed and comes back
        // in later checks: 42 as picId in the request, 小白 in the default text and in the suffix of
        // a sent text.
        auto* page = push<ContentWallShareVC>(
            "ContentWallShareVC", {{"contentWoID", owner},
                                   {"defaultText", defaultText},
                                   {"contentID", QVariant(42)},
                                   {"sharePhotoPath", QString(baseUrl() + QStringLiteral("/pic/small42.jpg"))},
                                   {"taName", QStringLiteral("小白")},
                                   {"bywoId", QVariant(8)}});
        // The check is EXPECT and not ASSERT because gtest's fatal assertions need a function
        // returning void.
        if (page && waitForAccounts) {
            EXPECT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
        }
        return page;
    }
};

TEST_F(WallShareTest, TextPictureAndNetworkRow)
{
    ContentWallShareVC* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("分享"));
    const QString text = page->publishTextView()->text();
    // Comparing with defaultDocketText alone would pass whatever that function returned, so the
    // start and the end are also checked as literals.
    EXPECT_EQ(text, ContentWallShareVC::defaultDocketText(QStringLiteral("小白")));
    EXPECT_TRUE(text.startsWith(QStringLiteral(" [话筒]我在#啵啵窝#发现了[心]小白[心]的最新靓照")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("玻璃哦 [偷笑]")));

    // WeChat hidden, the four networks moved left by a translation only,
    // into the WeChat buttons' room; no event mark.
    EXPECT_TRUE(page->weixFriend()->isHidden());
    EXPECT_TRUE(page->weixFriendCircle()->isHidden());
    EXPECT_FALSE(page->eventMarkButton()->isVisibleTo(page->view()));
    for (Button* b : {page->sinaweibo(), page->tencentSpace(), page->tencentWeibo(), page->douban()}) {
        EXPECT_FALSE(b->isHidden());
        EXPECT_EQ(b->transform().dx(), -ContentWallShareVC::kWeixShift);
    }
    // A button's frame includes its translation, so after the shift Sina Weibo reports the very x
    // of the hidden first WeChat button, and QQ Zone that of the second.
    EXPECT_EQ(page->sinaweibo()->frame().x(), page->weixFriend()->frame().x());
    EXPECT_EQ(page->tencentSpace()->frame().x(), page->weixFriendCircle()->frame().x());
    // It is the publish page's screen.
    EXPECT_TRUE(qobject_cast<ContentWallPublishVC*>(page));

    // The sharing member has Sina Weibo and Tencent bound: those are on.
    EXPECT_TRUE(page->sinaweibo()->isSelected());
    // The one Tencent binding ticks two buttons, QQ Zone and Tencent Weibo. They can still be
    // unticked separately, which later tests rely on.
    EXPECT_TRUE(page->tencentSpace()->isSelected());
    EXPECT_TRUE(page->tencentWeibo()->isSelected());
    EXPECT_FALSE(page->douban()->isSelected());
}

TEST_F(WallShareTest, TheItemsOwnDescriptionWins)
{
    // A given description replaces the whole default text; nothing is put before or after it.
    ContentWallShareVC* page = openPage(QStringLiteral("我家[心]球球"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->publishTextView()->text(), QStringLiteral("我家[心]球球"));
}

TEST_F(WallShareTest, TheEmojiPanelShowsAndItsButtonRaisesTheKeyboard)
{
    ContentWallShareVC* page = openPage(QStringLiteral("球球"));
    ASSERT_TRUE(page);
    // The bar holds the emoji panel from the start.
    EXPECT_EQ(page->phizButton()->tag(), 0);
    // Which panel shows is read from the alphas: the event view is at 0 while the view holding the
    // emoji board is at 1. Tag 0 on the button goes with this state, and tag 1 with the keyboard
    // being up.
    EXPECT_EQ(page->eventView()->alpha(), 0);
    EXPECT_EQ(page->emojiBoard()->superview()->alpha(), 1);
    // Index 0 is the first name in BNEmojiCache. The board adds it to the text in square brackets,
    // behind what was already there.
    page->emojiBoard()->emojiPressed(0);
    EXPECT_EQ(page->publishTextView()->text(), QStringLiteral("球球[%1]").arg(BNEmojiCache::names().first()));
    tap(page->phizButton());
    EXPECT_EQ(page->phizButton()->tag(), 1);
    EXPECT_TRUE(page->publishTextView()->isFirstResponder());
}

TEST_F(WallShareTest, TencentWeiboAloneIsNoPlatform)
{
    ContentWallShareVC* page = openPage();
    ASSERT_TRUE(page);
    // Both networks start ticked, so one tap on each turns them off and leaves Tencent Weibo as
    // the only tick.
    tap(page->sinaweibo());
    tap(page->tencentSpace());
    EXPECT_FALSE(page->sinaweibo()->isSelected());
    EXPECT_TRUE(page->tencentWeibo()->isSelected());
    // Opening the page has already fetched the accounts, so the count is taken now. Sending must
    // add exactly one fetch to it, even when no share follows.
    const int fetches = int(service().requests("pobo/shareList").size());
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return prompts().contains(QStringLiteral("text:还木有选择分享的平台哦")); }));
    EXPECT_EQ(service().requests("pobo/shareList").size(), fetches + 1);
    // An absent request proves something only after it has had time to arrive, hence the wait
    // before looking.
    testing_support::spin(100);
    EXPECT_TRUE(service().requests("share/shareSth").isEmpty());
    EXPECT_TRUE(shown(page));
}

TEST_F(WallShareTest, RequestCarriesTheSuffixAndTickedTokens)
{
    struct Row {
        const char* name;
        QString typed;
        QString sent;
    };
    // Typed text is trimmed at both ends and the suffix follows on a line of its own: "  好可爱\n"
    // becomes 好可爱, a line break and the suffix. Blanks trim to nothing, and then the suffix goes
    // without the line break.
    const QList<Row> rows{
        {"typed text", QStringLiteral("  好可爱\n"), QStringLiteral("好可爱\n(分享自#啵啵窝#ID:小白)")},
        {"blanks only", QStringLiteral("   \n "), QStringLiteral("(分享自#啵啵窝#ID:小白)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the wait for share/shareSth would be met at once by the request of the row
        // before.
        service().clearRequests();
        ContentWallShareVC* page = openPage();
        ASSERT_TRUE(page);
        // The page may be deleted once it has sent its share, so it is watched through a QPointer
        // and tested before shown() is asked about it.
        QPointer<ContentWallShareVC> alive(page);
        tap(page->tencentWeibo()); // QQ Zone stays: its uid goes, the Tencent Weibo token does not
        page->publishTextView()->setText(row.typed);
        page->rightButtonTapAction();
        ASSERT_TRUE(waitFor([&] { return !service().requests("share/shareSth").isEmpty(); }));
        const QJsonObject b = lastBusiness("share/shareSth");
        EXPECT_EQ(b.value("text").toString(), row.sent);
        EXPECT_EQ(b.value("woId").toVariant().toLongLong(), demo::kSharingMember);
        EXPECT_EQ(b.value("picId").toVariant().toString(), QStringLiteral("42"));
        EXPECT_EQ(b.value("shareType").toVariant().toInt(), 2);
        EXPECT_EQ(b.value("byWoId").toVariant().toLongLong(), 8);
        EXPECT_EQ(b.value("sinaWeiboToken").toString(), demo::kSinaToken);
        EXPECT_EQ(b.value("qqUid").toString(), demo::kTencentUid);
        // The keys of networks that are not ticked must be missing altogether; an empty value
        // would not pass.
        EXPECT_FALSE(b.contains("qqToken"));
        EXPECT_FALSE(b.contains("doubanToken"));
        EXPECT_TRUE(prompts().contains(QStringLiteral("text:正在分享中...")));
        EXPECT_FALSE(alive && shown(alive));
        // The reply ends in either a share prompt or a text prompt. Waiting for one of them before
        // the reset keeps a late prompt from running into the next row.
        ASSERT_TRUE(waitFor([&] { return PromptManager::sharedInstance()->sharePromptView() != nullptr
                                         || !textPrompt().isEmpty(); }));
        PromptManager::sharedInstance()->resetForTesting();
    }
}

TEST_F(WallShareTest, CoinPromptOnlyOnAnAcceptedShare)
{
    struct Row {
        const char* name;
        QVariant owner;
        int code;
        int coins;
        QString text;
    };
    // Coins come only when the share is accepted and the item is not the member's own; an item
    // with no owner counts as somebody else's. An own item gets the plain success text instead,
    // and a refusal gets neither coins nor that text.
    const QList<Row> rows{
        {"another member's item", QVariant(8), 0, 2, QString()},
        {"a pet TV item: no owner", QVariant(), 0, 2, QString()},
        {"own item", QVariant(demo::kSharingMember), 0, 0, QStringLiteral("分享成功")},
        {"refused", QVariant(8), 1, 0, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The portal is shared, so its values would carry over between rows: a count left at 2 by
        // the pet TV row would fail the own item's expected 0.
        VovePortal::share().setNewCoinCount(0);
        VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
        const int code = row.code;
        int answered = 0;
        // A new handler is installed for each row, with that row's code copied in and a counter
        // starting at 0.
        service().setHandler(QStringLiteral("share/shareSth"), [code, &answered](const fixture::DecodedRequest&) {
            ++answered;
            return fixture::Reply::code(code, code ? QStringLiteral("分享失败") : QStringLiteral("分享成功"));
        });
        ContentWallShareVC* page = openPage(QString(), row.owner);
        ASSERT_TRUE(page);
        page->rightButtonTapAction();
        ASSERT_TRUE(waitFor([&] { return answered == 1; }));
        // The handler has answered, but the page still has to receive the reply. The pause also
        // gives an unwanted prompt time to appear.
        testing_support::spin(150);
        EXPECT_EQ(VovePortal::share().newCoinCount(), row.coins);
        EXPECT_EQ(PromptManager::sharedInstance()->sharePromptView() != nullptr, row.coins > 0);
        if (!row.text.isEmpty()) {
            EXPECT_EQ(textPrompt(), row.text);
        }
        // The refused row leaves its text empty because the wording is not fixed here; it only
        // must not claim success.
        if (row.code != 0) {
            EXPECT_NE(textPrompt(), QStringLiteral("分享成功"));
        }
        PromptManager::sharedInstance()->resetForTesting();
    }
}

TEST_F(WallShareTest, NothingBoundSharesNothingAndSaysNothing)
{
    // This member has no network bound, so openPage is told not to wait for the accounts.
    logIn(4242);
    ContentWallShareVC* page = openPage(QString(), QVariant(8), false);
    ASSERT_TRUE(page);
    const int fetches = int(service().requests("pobo/shareList").size());
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return service().requests("pobo/shareList").size() == fetches + 1; }));
    // Nothing ticked ends silently, unlike Tencent Weibo alone, which prompts for a platform. Both
    // leave the page standing so that the member can still choose.
    testing_support::spin(150);
    EXPECT_TRUE(service().requests("share/shareSth").isEmpty());
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(shown(page));
}

TEST_F(WallShareTest, DoubanBindsThenTogglesLikeTheOthers)
{
    // Installed before the share page opens, since the tap on Douban below ends on a binding page
    // whose properties the test reads.
    BindingPageStandIn::install();
    ContentWallShareVC* page = openPage();
    ASSERT_TRUE(page);
    tap(page->douban());
    // An unbound Douban is not ticked by the tap; it leads to the binding page. Waiting for the
    // transition to end keeps the later pop from meeting a push still running.
    ASSERT_TRUE(waitFor([&] { return m_navi->topViewController() != page && !m_navi->isTransitioning(); }));
    ViewController* bind = m_navi->topViewController();
    // Douban is number 1 throughout: in the bind request, in the page's buttonType, in its address
    // and in the success report.
    EXPECT_EQ(lastBusiness("user/thirdPartyBind").value("thirdType").toInt(), 1);
    EXPECT_EQ(bind->property("buttonType").toInt(), 1);
    EXPECT_TRUE(bind->property("urlString").toString().contains(QStringLiteral("thirdType=1")));
    // The share page must be the delegate, as it is the one that takes the success report below.
    EXPECT_EQ(bind->property("delegate").value<QObject*>(), page);
    m_navi->popViewController(false);

    // The binding page reports success.
    QMetaObject::invokeMethod(page, "boundOKWithButtonType", Q_ARG(int, 1));
    // The report alone ticks Douban. From here a tap toggles it instead of opening the binding
    // page again: off, then on.
    EXPECT_TRUE(page->douban()->isSelected());
    tap(page->douban());
    EXPECT_FALSE(page->douban()->isSelected());
    tap(page->douban());
    EXPECT_TRUE(page->douban()->isSelected());
}

// The test parameter is the screen height in points, handed to the base fixture through
// screenHeight().
class WallShareShots : public WallShareTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
};

// Drawn at both heights: the networks' row starts where WeChat was, Sina
// Weibo and QQ Zone on in their colours, Douban off in grey.
TEST_P(WallShareShots, ThePageAsDrawn)
{
    ContentWallShareVC* page = openPage();
    ASSERT_TRUE(page);
    testing_support::spin(150);
    const QImage image = shot(QStringLiteral("wall-share"));
    // Pictures are drawn at two pixels per point, so 320 points of width give 640, and the heights
    // 568 and 480 give 1136 and 960.
    ASSERT_EQ(image.size(), QSize(640, int(2 * GetParam())));
    // Takes a place in points and doubles it to reach the pixel.
    auto at = [&](const QPointF& p) { return image.pixelColor(int(p.x() * 2), int(p.y() * 2)); };
    // Where each network is drawn (its frame holds the translation).
    auto drawn = [&](Button* b, qreal dx) {
        // A frame is given in its superview's coordinates, so it is converted to the window's
        // before the picture is sampled there.
        const QRectF r = b->superview()->convertRectToView(b->frame(), nullptr);
        return QPointF(r.center().x() + dx, r.center().y());
    };
    // Sampled left of each button's letter.
    EXPECT_GT(at(drawn(page->sinaweibo(), -8)).red(), 200); // Sina Weibo on
    // High red with low green reads as red here, while QQ Zone's high red with green over 150
    // reads as yellow.
    EXPECT_LT(at(drawn(page->sinaweibo(), -8)).green(), 80);
    EXPECT_GT(at(drawn(page->tencentSpace(), -8)).red(), 200); // QQ Zone on
    EXPECT_GT(at(drawn(page->tencentSpace(), -8)).green(), 150);
    const QColor douban = at(drawn(page->douban(), -8));
    EXPECT_EQ(douban.red(), douban.green()); // Douban off: grey
    // The bar below is the emoji panel's dark board.
    const QRectF bar = page->publishPhotoShareButView()->frame();
    // The bar must sit on the bottom edge at both heights, so its top is taken from the frame and
    // not from a fixed number.
    EXPECT_EQ(bar.bottom(), GetParam());
    const QColor board = at(QPointF(5, bar.top() + 5));
    EXPECT_LT(board.red(), 0x40);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, WallShareShots, ::testing::Values(568, 480));

} // namespace
