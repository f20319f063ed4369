// The web page screen opened from the recommended applications, with what
// the client lays over a page: the loading prompt, a coin popup, a menu. They
// are drawn over the page and take the touches where they lie, through the
// window's own event path; the page gets the touches beside them.
#include "accounts/settings/RecommendAppController.h"
#include "core/shell/CoinPopups.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/ui/Button.h"
#include "tests/accounts_settings/SettingsTestSupport.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/WebTestSupport.h"

using namespace platform;
using testing_support::clickWindowAt;
using testing_support::shotPixel;
using testing_support::spin;
using testing_support::waitFor;

namespace {

const QColor kPageColor(40, 200, 120);

// A page of one colour that counts the presses it gets; with a picture that
// comes late, it shows while its load goes on.
QByteArray appPage(bool slowPicture)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"></head>"
                          "<body style=\"margin:0;background:%1;height:3000px\">"
                          "<script>window.presses=0;document.addEventListener('mousedown',function(){presses++});</script>"
                          "<p>遛狗地图</p>%2</body></html>")
        .arg(kPageColor.name(), slowPicture ? QStringLiteral("<img src=\"/web/apps/slow.png\">") : QString())
        .toUtf8();
}

class WebPageOverlay : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        service().setRawHandler(QStringLiteral("/web/apps/camera"), [](const fixture::HttpRequest&) {
            return fixture::Reply::raw(appPage(false), "text/html; charset=utf-8");
        });
        service().setRawHandler(QStringLiteral("/web/apps/doctor"), [](const fixture::HttpRequest&) {
            return fixture::Reply::raw(appPage(true), "text/html; charset=utf-8");
        });
        service().setRawHandler(QStringLiteral("/web/apps/slow"), [](const fixture::HttpRequest&) {
            return fixture::Reply::httpStatus(404).withDelay(8000);
        });
    }

    // The recommended applications at a screen height, then the details of
    // one of them (row 0: a page that loads at once; row 1: one whose load
    // goes on), once the engine shows the page.
    VBWebViewVC* openApplication(int row, int height = 568)
    {
        m_window->setFrame(QRectF(0, 0, 320, height));
        auto* apps = push<RecommendAppController>(height);
        if (!waitFor([&] { return apps->appDataArray().size() == 3; }))
            return nullptr;
        auto* cell = qobject_cast<RecomAppCell*>(apps->appTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        if (!cell)
            return nullptr;
        cell->appDetailsBtnPressed();
        auto* page = qobject_cast<VBWebViewVC*>(settingsStack()->topViewController());
        if (!page || !waitFor([&] { return shownColor(pagePoint()) == kPageColor; }, 15000))
            return nullptr;
        return page;
    }

    QImage shot(const QString& name = QString())
    {
        const int height = int(m_window->height());
        return name.isEmpty() ? app::snapshot(m_window.get()) : testing_support::keptShot(m_window.get(), name, height);
    }
    QColor shownColor(const QPointF& at) { return shotPixel(shot(), at.x(), at.y()); }
    // A point of the page that nothing lies over.
    QPointF pagePoint() const { return QPointF(30, m_window->height() - 30); }

    int pagePresses(VBWebViewVC* page)
    {
        return page->webView()->stringByEvaluatingJavaScript(QStringLiteral("String(presses)")).toInt();
    }
};

// What a colour looks like under black of the given alpha.
QColor dimmed(const QColor& c, int alpha)
{
    const qreal keep = 1.0 - alpha / 255.0;
    return QColor(qRound(c.red() * keep), qRound(c.green() * keep), qRound(c.blue() * keep));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST_F(WebPageOverlay, TheLoadingPromptShowsOverThePageAtBothHeights)
{
    for (const int height : {568, 480}) {
        VBWebViewVC* page = openApplication(1, height);
        ASSERT_TRUE(page) << height;
        ASSERT_TRUE(page->webView()->isLoading()) << "the late picture keeps the load going";
        PromptView* prompt = PromptManager::sharedInstance()->loadingPromptView();
        ASSERT_TRUE(prompt);
        const QImage image = shot(QStringLiteral("web-page-loading"));
        // The prompt's dark box (black at alpha 185) lies over the page once.
        const QRectF box = prompt->contentView()->convertRectToView(prompt->contentView()->bounds(), nullptr);
        const QColor inBox = shotPixel(image, box.left() + 6, box.top() + 40);
        EXPECT_TRUE(near(inBox, dimmed(kPageColor, 185))) << height << ": " << inBox.name().toStdString();
        EXPECT_EQ(shotPixel(image, pagePoint().x(), pagePoint().y()), kPageColor);
        // Its spinner and text are drawn there too.
        const QRectF spinner = prompt->imageView()->convertRectToView(prompt->imageView()->bounds(), nullptr);
        EXPECT_NE(shotPixel(image, spinner.center().x(), spinner.top() + 4), inBox) << height;
        PromptManager::hideLoadingPromptView();
        EXPECT_EQ(shownColor(box.topLeft() + QPointF(6, 40)), kPageColor);
        settingsStack()->popViewController(false);
        settingsStack()->popViewController(false);
    }
}

TEST_F(WebPageOverlay, ACoinPopupShowsOverThePage)
{
    ASSERT_TRUE(openApplication(0));
    VovePortal::share().setCurrentCoinDetail(testing_support::coinDetailWith(VBHisCoinDetail::PicShare, 0, 2, 10));
    CoinCommonPromptView* popup = PromptManager::sharedInstance()->showCoinPopup(8);
    ASSERT_TRUE(popup);
    const QImage image = shot(QStringLiteral("web-page-coin-popup"));
    // The page under the popup's dimming (black at alpha 128) ...
    EXPECT_TRUE(near(shotPixel(image, pagePoint().x(), pagePoint().y()), dimmed(kPageColor, 128)));
    // ... and the card as the tree draws it, with nothing of the page.
    const QImage tree = m_window->renderImage(2.0);
    const QRectF card = popup->promptView()->convertRectToView(popup->promptView()->bounds(), nullptr);
    for (const QPointF& at : {card.topLeft() + QPointF(8, 8), card.center(), card.bottomRight() - QPointF(8, 8)})
        EXPECT_EQ(shotPixel(image, at.x(), at.y()), shotPixel(tree, at.x(), at.y())) << at.x() << "," << at.y();
}

TEST_F(WebPageOverlay, ThePromptAndAMenuTakeTheirTapsAndThePageTheOnesBeside)
{
    VBWebViewVC* page = openApplication(0);
    ASSERT_TRUE(page);

    // The loading prompt takes every tap; its close button closes it. The
    // page's own load is over first: its end takes the prompt down.
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }, 15000));
    PromptManager::showLoadingPromptView();
    QPointer<PromptView> prompt = PromptManager::sharedInstance()->loadingPromptView();
    ASSERT_TRUE(prompt);
    clickWindowAt(m_window.get(), pagePoint());
    ASSERT_TRUE(prompt) << "a tap on the page beside the box does not close it";
    const QPointF close = prompt->closeButton()->convertPointToView(prompt->closeButton()->bounds().center(), nullptr);
    clickWindowAt(m_window.get(), close);
    EXPECT_EQ(PromptManager::sharedInstance()->loadingPromptView(), nullptr);
    spin(200);
    EXPECT_EQ(pagePresses(page), 0);

    // A menu laid over the page.
    auto* menu = new Button(QRectF(180, 80, 120, 44));
    menu->setBackgroundColor(Color(QColor(Qt::white)));
    int chosen = 0;
    menu->addAction(ControlEventTouchUpInside, [&](Control*) { ++chosen; });
    page->view()->addSubview(menu);
    clickWindowAt(m_window.get(), QPointF(240, 102));
    EXPECT_EQ(chosen, 1);
    spin(200);
    EXPECT_EQ(pagePresses(page), 0);
    EXPECT_EQ(shownColor(QPointF(240, 90)), QColor(Qt::white));

    clickWindowAt(m_window.get(), QPointF(100, 102));
    EXPECT_TRUE(waitFor([&] { return pagePresses(page) == 1; }, 5000));
    EXPECT_EQ(chosen, 1);

    // Taken away, the menu leaves the page its taps and its picture.
    menu->removeFromSuperview();
    menu->deleteLater();
    clickWindowAt(m_window.get(), QPointF(240, 102));
    EXPECT_TRUE(waitFor([&] { return pagePresses(page) == 2; }, 5000));
    EXPECT_EQ(shownColor(QPointF(240, 90)), kPageColor);
}
