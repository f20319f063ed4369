// The post share page against the fixture service: its texts by the post's
// tag, the request it sends, the coins for another's post only, its
// refusals, and a share beside a publish's own share.
#include "tests/posts_compose/PostComposeTestSupport.h"

#include "platform/ui/ImageView.h"

using namespace platform;
using namespace posts_compose_test;

namespace {

const QString kTitle = QStringLiteral("金毛洗澡记");

class ShareTest : public PostComposeTest {
protected:
    VBPostShareVC* openShare(const QVariantMap& extra = {}, bool waitForAccounts = true)
    {
        QVariantMap properties{{"postID", 3001},           {"postTitle", kTitle},
                               {"postCreaterID", 1002},    {"postCreaterName", QStringLiteral("球球")},
                               {"postTag", QStringLiteral("狗狗")}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            properties.insert(it.key(), it.value());
        auto* page = push<VBPostShareVC>("VBPostShareVC", properties);
        if (page && waitForAccounts) {
            EXPECT_TRUE(waitFor([page] { return page->boundRecord() != nullptr; }));
            testing_support::spin(30);
        }
        return page;
    }
    QList<QJsonObject> shares()
    {
        QList<QJsonObject> out;
        for (const auto& r : service().requests("share/shareSth"))
            out << r.business;
        return out;
    }
};

} // namespace

TEST_F(ShareTest, TheTitleAndBodyFollowThePostsTag)
{
    const QString help = QStringLiteral(" [话筒] #%1# 回答的非常专业，在线求助功能真不错，赞一个[good] 宠物有问题就找啵啵窝");
    struct Row {
        const char* name;
        QVariant tag;
        QString title;
        QString body;
    };
    const QList<Row> rows{
        {"the doctor's tag", QStringLiteral("小医生"), QStringLiteral("求助分享"), help.arg(QStringLiteral("啵啵小医生"))},
        {"the trainer's tag", QStringLiteral("训练师"), QStringLiteral("求助分享"), help.arg(QStringLiteral("啵啵训练师"))},
        {"the stylist's tag", QStringLiteral("造型师"), QStringLiteral("求助分享"), help.arg(QStringLiteral("啵啵造型师"))},
        {"the dietitian's tag", QStringLiteral("营养师"), QStringLiteral("求助分享"), help.arg(QStringLiteral("啵啵营养师"))},
        {"another tag", QStringLiteral("狗狗"), QStringLiteral("帖子分享"), QStringLiteral(" ") + kTitle},
        {"no tag", QString(), QStringLiteral("帖子分享"), QStringLiteral(" ") + kTitle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VBPostShareVC* page = openShare({{"postTag", row.tag}}, false);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->navigationItem()->title(), row.title);
        EXPECT_EQ(page->publishTextView()->text(), row.body);
        EXPECT_EQ(page->isOnlineHelp(), row.title == QStringLiteral("求助分享"));
        m_navi->popToRootViewController(false);
    }
}

TEST_F(ShareTest, OnlyTheBodyAndTheThreeServiceNetworksRemain)
{
    VBPostShareVC* page = openShare();
    ASSERT_TRUE(page);
    for (View* gone : {static_cast<View*>(page->titleTextField()), page->titleLine(),
                       static_cast<View*>(page->eventMarkButton()), static_cast<View*>(page->copiedToWallBtn()),
                       static_cast<View*>(page->cameraButton()), page->cameraView(),
                       static_cast<View*>(page->weixFriend()), static_cast<View*>(page->weixFriendCircle())})
        EXPECT_FALSE(gone->isVisible());
    // The body rises into the title's room; the networks move into WeChat's.
    EXPECT_EQ(page->publishTextView()->frame().top(), 44 - page->titleTextField()->height());
    for (Button* b : {page->sinaweibo(), page->tencentSpace(), page->tencentWeibo()}) {
        EXPECT_EQ(b->transform().dx(), -SharePathRow::kWeixShift);
        EXPECT_TRUE(b->isSelected()); // bound, so ticked
    }
    EXPECT_TRUE(page->publishTextView()->isFirstResponder());
    // Without a thumbnail the picture is hidden; with one it shows it.
    EXPECT_TRUE(page->thumbImagView()->isHidden());
    m_navi->popToRootViewController(false);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    page = openShare({{"thumbnail", picture}}, false);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->thumbImagView()->isHidden());
    EXPECT_EQ(page->thumbImagView()->image().pixels().size(), QSize(60, 40));
}

TEST_F(ShareTest, AShareSendsTheTrimmedTextAndCoinsComeForAnothersPostOnly)
{
    struct Row {
        const char* name;
        qint64 author;
        QVariant contentWoID;
        int shareType;
        int coins;
    };
    const QList<Row> rows{
        {"another's post", 1002, QVariant(), 4, 2},
        {"the own post", kComposer, QVariant(), 3, 0},
        {"the own post, another owner given", kComposer, QVariant(1002), 3, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service().clearRequests();
        VovePortal::share().setNewCoinCount(0);
        VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
        QVariantMap extra{{"postCreaterID", row.author}};
        if (row.contentWoID.isValid())
            extra.insert("contentWoID", row.contentWoID);
        VBPostShareVC* page = openShare(extra);
        ASSERT_TRUE(page);
        page->publishTextView()->setText(QStringLiteral("\n  ") + page->publishTextView()->text());
        page->rightButtonTapAction();
        ASSERT_TRUE(waitFor([&] { return shares().size() == 1; }));
        // Gone at once, with the prompt, without waiting for the answer.
        ASSERT_TRUE(waitFor([&] { return top() != page; }));
        EXPECT_TRUE(prompted(VBPostShareVC::kSharingPrompt));
        const QJsonObject sent = shares().first();
        EXPECT_EQ(sent.value("text").toString(), kTitle + QStringLiteral(" (分享自#啵啵窝#ID:球球)"));
        EXPECT_EQ(sent.value("shareType").toInt(), row.shareType);
        EXPECT_EQ(toInteger(sent.value("topicId").toVariant()), 3001);
        EXPECT_EQ(sent.contains("byWoId"), row.shareType == 4);
        EXPECT_TRUE(sent.contains("sinaWeiboToken"));
        EXPECT_TRUE(sent.contains("qqToken"));
        EXPECT_TRUE(sent.contains("qqUid"));
        ASSERT_TRUE(waitFor([&] { return VovePortal::share().newCoinCount() == row.coins && (row.coins > 0 || textPrompt() == QStringLiteral("分享成功")); }));
        testing_support::spin(100);
        EXPECT_EQ(VovePortal::share().newCoinCount(), row.coins);
        PromptManager::sharedInstance()->resetForTesting();
        m_navi->popToRootViewController(false);
    }
}

TEST_F(ShareTest, NothingBoundGivesATipAndNothingTickedAPromptAndThePageStays)
{
    // Nothing bound.
    logIn(4242);
    VBPostShareVC* page = openShare({}, false);
    ASSERT_TRUE(page);
    const int fetches = service().requestCount("pobo/shareList");
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return service().requestCount("pobo/shareList") == fetches + 1; }));
    ASSERT_TRUE(waitFor([&] { return !tipTexts().isEmpty(); }));
    EXPECT_EQ(tipTexts(), QStringList{VBPostShareVC::kNothingBoundTip});
    EXPECT_EQ(top(), page);
    m_navi->popToRootViewController(false);
    for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
        delete t;

    // Bound, but all three unticked; a ticked path whose account is not bound counts for nothing either.
    logIn(kComposer);
    page = openShare();
    ASSERT_TRUE(page);
    for (Button* b : {page->sinaweibo(), page->tencentSpace(), page->tencentWeibo()})
        press(b);
    EXPECT_FALSE(page->isthirdShareSelect());
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return prompted(VBPostShareVC::kNothingTickedPrompt); }));
    EXPECT_TRUE(tipTexts().isEmpty());
    EXPECT_EQ(top(), page);
    EXPECT_EQ(service().requestCount("share/shareSth"), 0);
}

TEST_F(ShareTest, AShareAndAPublishsOwnShareBothReachTheService)
{
    // A post handed to the queue, shared after it is accepted...
    VBPostPublishVC* composer = openComposer();
    ASSERT_TRUE(composer);
    composer->titleTextField()->setText(kTitle);
    DataCenter::singleton().setPublishEntrance(0);
    press(composer->rightNaviButton());
    ASSERT_EQ(VBPublishModel::publishTaskCount(), 1);
    ASSERT_TRUE(waitFor([&] { return top() != composer && !m_navi->isTransitioning(); }));
    // ...and a share page's share sent meanwhile.
    VBPostShareVC* page = openShare();
    ASSERT_TRUE(page);
    page->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return shares().size() == 2; }, 15000));
    QList<int> types;
    for (const QJsonObject& s : shares())
        types << s.value("shareType").toInt();
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (QList<int>{3, 4}));
}
