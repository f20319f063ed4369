/*
 * Runs the shared WeChat client from a web page share, through its dialog, to the answer that
 * reaches a delegate. A confirmed or cancelled dialog answers with a URL; the router installed by
 * the fixture records it and passes it to handleOpenURL, which calls the recorder. The client
 * outlives each test, so SetUp registers it and marks it installed, and TearDown ends a leftover
 * share before taking the router away.
 */
#include "platform/vendors/OutsideConfig.h"
#include "platform/vendors/WeChat.h"

#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QPushButton>

using namespace platform::vendors;
using namespace testing_support;

namespace {

struct Recorder : WeChatDelegate {
    QList<WeChatSendResponse> responses;
    void onSendResponse(const WeChatSendResponse& r) override { responses << r; }
};

// Makes a patterned square picture in memory. The mask keeps each channel between 0 and 255: at x
// = 10, y = 0 red is 370 & 255 = 114.
QByteArray jpeg(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * x + y) & 255, (y * 91) & 255));
    QByteArray bytes;
    // The buffer writes into bytes through a pointer, so bytes is declared first and outlives it.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 100);
    return bytes;
}

class WeChatTest : public ::testing::Test {
protected:
    Recorder recorder;
    QList<QUrl> routed;
    WeChatClient* client = WeChatClient::instance();
    void SetUp() override
    {
        ASSERT_TRUE(client->registerApp("wx5f3a9c1e7b2d4086"));
        client->setInstalled(true);
        // The application's open-URL path: addresses with "wechat" go to WeChat.
        setOpenUrlRouter([this](const QUrl& url) {
            // Each URL is kept before it is judged, so a test can also look at one the client
            // refused. An address without "wechat" stops at the && and never reaches the client.
            routed << url;
            return url.toString().contains("wechat") && client->handleOpenURL(url, &recorder);
        });
    }
    void TearDown() override
    {
        if (auto* d = client->pendingDialog())
            d->reject();
        // The router's lambda captures this fixture. A late answer gets 20 ms to arrive while it
        // is still in place, and then the router is emptied before the fixture is destroyed.
        spin(20);
        setOpenUrlRouter({});
        client->setInstalled(false);
    }
    WeChatWebPageMessage message()
    {
        return {"啵啵窝宠物社区", "我在啵啵窝发现了豆豆的靓照", jpeg(100), "http://127.0.0.1/wap/pic.html?id=7"};
    }
};

TEST_F(WeChatTest, ConfirmReachesTheDelegateAsSent)
{
    ASSERT_TRUE(client->sendWebPage(message(), WeChatScene::Timeline));
    WeChatShareDialog* dialog = client->pendingDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->titleText(), "啵啵窝宠物社区");
    EXPECT_EQ(dialog->windowTitle(), "分享到朋友圈");
    // One share at a time.
    EXPECT_FALSE(client->sendWebPage(message(), WeChatScene::Chat));
    dialog->confirmButton()->click();
    // The answer comes back through the event loop, not during the click, so the test has to wait
    // for it.
    ASSERT_TRUE(waitFor([&] { return recorder.responses.size() == 1; }));
    EXPECT_EQ(recorder.responses[0].errCode, 0);
    EXPECT_EQ(recorder.responses[0].scene, 1);
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed[0].scheme(), "wx5f3a9c1e7b2d4086");
    EXPECT_EQ(client->pendingDialog(), nullptr);
}

TEST_F(WeChatTest, CancelReachesTheDelegateAsCancelled)
{
    ASSERT_TRUE(client->sendWebPage(message(), 0));
    ASSERT_TRUE(client->pendingDialog());
    EXPECT_EQ(client->pendingDialog()->windowTitle(), "发送给朋友");
    client->pendingDialog()->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return recorder.responses.size() == 1; }));
    EXPECT_EQ(recorder.responses[0].errCode, kWeChatUserCancelled);
    EXPECT_EQ(recorder.responses[0].scene, 0);
}

TEST_F(WeChatTest, RefusesWhatItCannotSend)
{
    EXPECT_FALSE(client->sendWebPage(message(), 2)); // unknown scene
    WeChatWebPageMessage big = message();
    // The limit itself is already too large: exactly kWeChatMaxThumbnailBytes is refused, and one
    // byte less, after chop(1), is accepted.
    big.thumbnailJpeg = QByteArray(kWeChatMaxThumbnailBytes, 'x');
    EXPECT_FALSE(client->sendWebPage(big, WeChatScene::Chat));
    big.thumbnailJpeg.chop(1);
    EXPECT_TRUE(client->sendWebPage(big, WeChatScene::Chat)); // a broken picture still shares the page
    // This share has to end first. While it is open any further share is refused, and the checks
    // below would pass for the wrong reason.
    client->pendingDialog()->reject();
    ASSERT_TRUE(waitFor([&] { return recorder.responses.size() == 1; }));
    WeChatWebPageMessage noPage = message();
    noPage.pageUrl.clear();
    EXPECT_FALSE(client->sendWebPage(noPage, WeChatScene::Chat));
    client->setInstalled(false);
    EXPECT_FALSE(client->sendWebPage(message(), WeChatScene::Chat));
    EXPECT_EQ(client->pendingDialog(), nullptr);
}

TEST_F(WeChatTest, OnlyTheAnswerToItsOwnShareIsTakenOnce)
{
    Recorder other;
    // No share in progress: a proper-looking answer from any local program
    // is refused.
    for (const char* url : {"wx0000000000000000://wechat/sendresp?errCode=0", "http://wechat/sendresp?errCode=0",
                            "wx5f3a9c1e7b2d4086://wechat/sendresp?errCode=x",
                            "wx5f3a9c1e7b2d4086://pay/sendresp?errCode=0",
                            "wx5f3a9c1e7b2d4086://wechat/sendresp?errCode=0&scene=1",
                            "wx5f3a9c1e7b2d4086://wechat/sendresp?errCode=0&scene=1&transaction="})
        EXPECT_FALSE(client->handleOpenURL(QUrl(url), &other)) << url;

    // A share in progress: a guessed word is refused, its own answer is
    // taken, and the same answer again is refused.
    setOpenUrlRouter([this](const QUrl& url) {
        // This router keeps the URL and claims it as handled without telling the client, so the
        // share still awaits its answer when the test delivers routed[0] itself.
        routed << url;
        return true;
    });
    ASSERT_TRUE(client->sendWebPage(message(), WeChatScene::Chat));
    // Scheme, host, error code and scene all fit the open share; only the transaction is wrong.
    EXPECT_FALSE(client->handleOpenURL(QUrl("wx5f3a9c1e7b2d4086://wechat/sendresp?errCode=0&scene=0&transaction=1"),
                                       &other));
    client->pendingDialog()->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return routed.size() == 1; }));
    EXPECT_TRUE(other.responses.isEmpty());
    EXPECT_TRUE(client->handleOpenURL(routed[0], &other));
    ASSERT_EQ(other.responses.size(), 1);
    EXPECT_EQ(other.responses[0].errCode, 0);
    EXPECT_FALSE(client->handleOpenURL(routed[0], &other));
    EXPECT_EQ(other.responses.size(), 1);
}

} // namespace
