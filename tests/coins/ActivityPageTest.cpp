// The activity page in the real web view on the fixture service's event
// pages: what the client tells the page, what the page may ask of the client
// and when it is not heard.
#include "CoinTestSupport.h"

#include "app/AppScreens.h"
#include "coins/activity/ActivityPageVC.h"
#include "core/net/NetOperation.h"
#include "core/shell/VBMediaPicker.h"
#include "platform/foundation/Settings.h"
#include "platform/interaction/Alerts.h"
#include "platform/screens/Application.h"
#include "platform/ui/Button.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/publish/ContentWallPublishVC.h"

#include "tests/support/RecordedOpener.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/WebTestSupport.h"

namespace {

using namespace coins_test;
using namespace platform;

// A web engine starting beside others on a busy machine takes its time.
constexpr int kPageWait = 60000;

// The tests open the page by its registered name, tap links in it by script or by touch, and then
// look at what came of it: the recorded prompts, the recorded opened addresses, the navigation
// stack and the requests the service received. Two counters of the page tell when a tap has been
// dealt with: `cancelledCalls` for navigations to a call address that were stopped,
// `resolvedCalls` for calls that were heard. Tests which expect no effect wait on one of these
// first, since an unchanged screen alone proves nothing.
class ActivityPageTest : public CoinWindowTest {
protected:
    void SetUp() override
    {
        CoinWindowTest::SetUp();
        m_prompts = std::make_shared<RecordingPrompts>();
        setCorePrompts(m_prompts);
        // The client's screens, as at start.
        registerAppScreens();
        // The opener is given the address of `m_opened`, so the tests read the opened addresses
        // straight from that list.
        m_opener = std::make_unique<testing_support::RecordedOpener>(&m_opened);
    }
    void TearDown() override
    {
        CoinWindowTest::TearDown();
        // Dropped by hand because `m_opened` is declared after `m_opener` and would be destroyed
        // before it, leaving the opener with a pointer to a dead list.
        m_opener.reset();
    }

    // Gives null if the name is not registered or makes another class, so callers assert the
    // result. The address is set before the push, so the page has it by the time it goes onto the
    // stack.
    ActivityPageVC* open(const QString& url)
    {
        auto* page = qobject_cast<ActivityPageVC*>(ScreenRegistry::create(QStringLiteral("ActivityPageVC")));
        if (!page)
            return nullptr;
        ScreenRegistry::set(page, "urlString", url);
        return push(page);
    }
    // `more` is appended to a query that has already begun, so it must start with '&', as in
    // "&data=...".
    QString eventUrl(const QString& more = QString()) const
    {
        return baseUrl() + QStringLiteral("/wap/event.html?id=31") + more;
    }
    // The page shown with element `id` in `doc` (a script expression).
    static bool shown(ActivityPageVC* page, const QString& id, const QString& doc = QStringLiteral("document"))
    {
        // `doc` goes into the script as an expression, which lets the same check look into a
        // frame. An exception or a missing document yields an empty string, so the caller polls on
        // instead of failing.
        const QString script =
            QStringLiteral("(function(){try{var d=%1;return d&&d.readyState=='complete'&&d.getElementById('%2')"
                           "?'yes':'';}catch(e){return '';}})()")
                .arg(doc, id);
        return waitFor([&] {
            // The web view is fetched again on each poll, as it may not exist yet. `isLoading` is
            // tested as well as `readyState`, because during a navigation the old document can
            // still be there and complete.
            WebView* web = page->activityPageWebView();
            return web && !web->isLoading() && web->stringByEvaluatingJavaScript(script, 2000) == QLatin1String("yes");
        }, kPageWait);
    }
    // A tap on the link as the page's script makes it; the page may go with it,
    // so nothing waits inside the engine's call.
    static void click(ActivityPageVC* page, const QString& id, const QString& doc = QStringLiteral("document"))
    {
        page->activityPageWebView()->evaluateJavaScript(QStringLiteral("%1.getElementById('%2').click();").arg(doc, id),
                                                        [](const QString&) {});
    }
    // Counts the call addresses that were really requested from the service. A call stopped in the
    // client adds nothing. Only the path is searched, so the marker in a query is not counted, and
    // the count adds up over the whole test.
    int bridgeRequests()
    {
        int n = 0;
        for (const auto& r : service().httpRequests())
            n += r.path.contains(QLatin1String("PPBOBRIDGE"));
        return n;
    }
    // Nothing was opened, shown or told.
    void expectNothingDone(ActivityPageVC* page, const std::string& what)
    {
        // Meaningful only after the tap has been counted by the page and the posted events have
        // run; earlier, these checks would pass before any effect could show. They are EXPECTs, so
        // one failure still lets the others report, with `what` naming the tap.
        EXPECT_EQ(top(), page) << what;
        EXPECT_EQ(m_navi->presentedViewController(), nullptr) << what;
        EXPECT_EQ(page->joinSheet(), nullptr) << what;
        EXPECT_TRUE(m_prompts->shown.isEmpty()) << m_prompts->shown.join(',').toStdString() << " " << what;
        EXPECT_TRUE(m_opened.isEmpty()) << what;
    }

    std::shared_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<testing_support::RecordedOpener> m_opener;
    QList<QUrl> m_opened;
};

// The page keeps two addresses: `urlString` is what the opener gave, `pageUrlString` is that with
// the device and version added for loading. The test checks both and then that the service
// received the added values.
TEST_F(ActivityPageTest, TheServicesPageLoadsWithTheClientInformationAndTheOpenersAddressIsKept)
{
    ActivityPageVC* page = open(eventUrl());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlString(), eventUrl());
    EXPECT_EQ(page->pageUrlString(), eventUrl(QStringLiteral("&APPDEV=ios&APPVER=") + VBUtility::versionBuild()));
    ASSERT_TRUE(shown(page, QStringLiteral("back")));
    bool told = false;
    // One matching request is enough; the list holds whatever else was requested during the test.
    for (const auto& r : service().httpRequests())
        told = told || (r.path == QLatin1String("/wap/event.html") && r.queryValue(QStringLiteral("APPDEV")) == "ios"
                        && r.queryValue(QStringLiteral("APPVER")) == VBUtility::versionBuild());
    EXPECT_TRUE(told);
    EXPECT_EQ(page->title(), QStringLiteral("啵啵窝宠物社区"));
    EXPECT_FALSE(m_navi->isNavigationBarHidden());
}

// The first title is read right after the push, without waiting, so it can only come from the
// address's data. Once the document has loaded, its own title replaces "spring", while the bar
// stays hidden.
TEST_F(ActivityPageTest, PageDataGivesTheTitleWhileLoadingAndHidesTheBar)
{
    ActivityPageVC* page = open(eventUrl(QStringLiteral("&data={'title':'spring','hide':'true'}")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("spring"));
    EXPECT_TRUE(m_navi->isNavigationBarHidden());
    ASSERT_TRUE(shown(page, QStringLiteral("back")));
    EXPECT_EQ(page->title(), QStringLiteral("啵啵窝宠物社区"));
    EXPECT_TRUE(m_navi->isNavigationBarHidden());
    m_navi->popViewController(false);

    // Data that does not read: no title, the bar shown.
    ActivityPageVC* plain = open(eventUrl(QStringLiteral("&data={title}")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title(), QString());
    EXPECT_FALSE(m_navi->isNavigationBarHidden());
}

// Each case opens a new page, taps one link and polls its `done` condition until it holds or the
// time runs out.
TEST_F(ActivityPageTest, EveryCallOfAServicePageIsDone)
{
    const QUrl store(Settings::instance().outside(QStringLiteral("appStoreUrl")));
    struct Case {
        const char* link;
        // Receives null when the call has closed and deleted the page. The two `back` cases
        // therefore only compare the pointer; the cases that use the page's members are ones in
        // which it stays open.
        std::function<bool(ActivityPageVC*)> done;
    };
    // In the table, a stack of size 1 means that just the root is left, so the page was popped and
    // nothing was pushed in its place. The prompt and address lists are compared whole, so a
    // second toast or a second opening would fail the case too.
    const Case cases[] = {
        {"back", [&](ActivityPageVC* page) { return top() != page && m_navi->viewControllers().size() == 1; }},
        // The service's redirect of the page's own navigation.
        {"backByRedirect",
         [&](ActivityPageVC* page) { return top() != page && m_navi->viewControllers().size() == 1; }},
        {"toastTwice", [&](ActivityPageVC*) { return m_prompts->shown == QStringList{QStringLiteral("text:报名成功")}; }},
        {"picDetail",
         [&](ActivityPageVC*) {
             auto* detail = qobject_cast<ContentDetailVC*>(top());
             return detail && detail->contentID().toLongLong() == 77;
         }},
        {"homePage",
         [&](ActivityPageVC*) {
             return ScreenRegistry::isExactly(top(), "HisTimeMachineVC") && top()->property("taId").toLongLong() == 77;
         }},
        {"homePageText",
         [&](ActivityPageVC*) {
             return ScreenRegistry::isExactly(top(), "HisTimeMachineVC") && top()->property("taId").toLongLong() == 10088;
         }},
        {"updateApp", [&](ActivityPageVC*) { return m_opened == QList<QUrl>{store}; }},
        // Its value is not read.
        {"updateAppEmpty", [&](ActivityPageVC*) { return m_opened == QList<QUrl>{store}; }},
        {"updateAppTwoKeys", [&](ActivityPageVC*) { return m_opened == QList<QUrl>{store}; }},
        {"joinEvent",
         [&](ActivityPageVC* page) {
             // The sheet is null until the call has been carried out; returning false keeps the
             // poll going.
             ActionSheet* sheet = page->joinSheet();
             if (!sheet || page->activityNum().toLongLong() != 31)
                 return false;
             QStringList titles;
             for (int i = 0; i < sheet->numberOfButtons(); ++i)
                 titles << sheet->buttonTitleAtIndex(i);
             // The camera button must be there exactly when the device has a camera: the two bools
             // are compared, so the case holds on machines with and without one.
             return titles.contains(QStringLiteral("相册")) && titles.contains(QStringLiteral("取消"))
                    && titles.contains(QStringLiteral("拍照")) == ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The recorders live as long as the test, so what the previous case left is cleared before
        // the next tap.
        m_prompts->shown.clear();
        m_opened.clear();
        ActivityPageVC* page = open(eventUrl());
        ASSERT_TRUE(page);
        ASSERT_TRUE(shown(page, QString::fromLatin1(c.link)));
        // Turns null by itself if the page is deleted, which is what makes it possible to pass the
        // page to `done` after it may have closed.
        QPointer<ActivityPageVC> guard(page);
        click(page, QString::fromLatin1(c.link));
        EXPECT_TRUE(waitFor([&] { return c.done(guard); }, kPageWait));
        // The call's address must never be requested. This covers the redirect too: the service
        // answers the first request, but the target it names is not loaded.
        EXPECT_EQ(bridgeRequests(), 0);
        m_navi->popToRootViewController(false);
        // Carries out pending `deleteLater` calls now, so that a popped page waiting for deletion
        // does not live on into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// All twelve links are tapped on one page. Each must raise both counters, as the call was heard
// and its navigation stopped, and yet have no effect.
TEST_F(ActivityPageTest, CallsWrittenWronglyAreHeardAndDoNothing)
{
    ActivityPageVC* page = open(eventUrl());
    ASSERT_TRUE(page);
    ASSERT_TRUE(shown(page, QStringLiteral("back")));
    const char* links[] = {"toastOnce", "noParenthesis", "oneArgument", "notAList",  "twoValues", "notAnId",
                           "fractionId", "numberName",   "otherAction", "otherCall", "badEscape", "badUtf8"};
    int heard = 0;
    for (const char* link : links) {
        click(page, QString::fromLatin1(link));
        ++heard;
        // The count must equal `heard` exactly. It is an ASSERT because one missed tap would put
        // the counts of all later links out of step.
        ASSERT_TRUE(waitFor([&] { return page->resolvedCalls() == heard; }, kPageWait)) << link;
        // Lets work that the call may have posted run first, so that a late effect is seen by the
        // check below.
        QCoreApplication::processEvents();
        expectNothingDone(page, link);
    }
    EXPECT_EQ(page->cancelledCalls(), heard);
    EXPECT_EQ(bridgeRequests(), 0);
}

// These links have an effect when the page comes from the service's own address, as the test of
// every call shows. Here only the host name differs, so it alone must decide that they are
// ignored.
TEST_F(ActivityPageTest, AForeignPageIsNotToldAboutTheClientAndIsNotHeard)
{
    // The same service under another host name: another origin.
    const QString foreign = QStringLiteral("http://localhost:%1/wap/event.html?id=31").arg(service().port());
    ActivityPageVC* page = open(foreign);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageUrlString(), foreign);
    ASSERT_TRUE(shown(page, QStringLiteral("back")));
    const char* links[] = {"back", "toastTwice", "picDetail", "homePage", "joinEvent", "updateApp"};
    int cancelled = 0;
    for (const char* link : links) {
        click(page, QString::fromLatin1(link));
        ++cancelled;
        ASSERT_TRUE(waitFor([&] { return page->cancelledCalls() == cancelled; }, kPageWait)) << link;
        QCoreApplication::processEvents();
        // The navigation was cancelled, but the call went no further: the refusal comes before it
        // is counted as resolved.
        EXPECT_EQ(page->resolvedCalls(), 0) << link;
        expectNothingDone(page, link);
    }
    EXPECT_EQ(bridgeRequests(), 0);
    // Covers all requests of the test, so the client information must not have gone out with the
    // page or with anything loaded after it.
    for (const auto& r : service().httpRequests())
        EXPECT_TRUE(r.queryValue(QStringLiteral("APPDEV")).isEmpty()) << r.path.toStdString();
}

TEST_F(ActivityPageTest, AFrameOfAServicePageIsNotHeard)
{
    ActivityPageVC* page = open(baseUrl() + QStringLiteral("/wap/frame.html"));
    ASSERT_TRUE(page);
    // `contentDocument` is readable only within the same origin, so this frame belongs to the
    // service itself. Even so its calls are not heard: being in a frame is enough for that.
    const QString inner = QStringLiteral("document.getElementById('inner').contentDocument");
    ASSERT_TRUE(shown(page, QStringLiteral("back"), inner));
    click(page, QStringLiteral("back"), inner);
    ASSERT_TRUE(waitFor([&] { return page->cancelledCalls() == 1; }, kPageWait));
    click(page, QStringLiteral("toastTwice"), inner);
    ASSERT_TRUE(waitFor([&] { return page->cancelledCalls() == 2; }, kPageWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->resolvedCalls(), 0);
    expectNothingDone(page, "frame");
    EXPECT_EQ(bridgeRequests(), 0);
}

// A widget of another site inside a service page may send the whole page to
// the service's call addresses, by a link to the top or by a script after a
// tap: the call is cancelled and not heard.
TEST_F(ActivityPageTest, AWidgetOfAnotherSiteThatSendsTheWholePageToACallIsNotHeard)
{
    ActivityPageVC* page = open(baseUrl() + QStringLiteral("/wap/widgethost.html"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(shown(page, QStringLiteral("widget")));
    // If a call were heard by mistake, `back` would delete the page; the guard turns that into a
    // failed assertion instead of a use of a dead pointer.
    QPointer<ActivityPageVC> guard(page);
    // The button (its script shows a text), then the link (which closes the page).
    const QPointF taps[] = {QPointF(20, 60), QPointF(20, 20)};
    int cancelled = 0;
    for (const QPointF& inside : taps) {
        ASSERT_TRUE(guard);
        WebView* web = page->activityPageWebView();
        // The point is given relative to the widget's element and turned into a point of the whole
        // page. A real tap is needed here: a script in the outer page cannot reach into a document
        // of another origin.
        const std::optional<QPointF> at =
            testing_support::pagePoint(web, QStringLiteral("document.getElementById('widget')"), inside);
        ASSERT_TRUE(at);
        ASSERT_TRUE(testing_support::tapPage(web, *at));
        ++cancelled;
        // `guard` is tested first, so the page is not touched if it goes away during the wait.
        ASSERT_TRUE(waitFor([&] { return guard && page->cancelledCalls() == cancelled; }, kPageWait));
        QCoreApplication::processEvents();
        ASSERT_TRUE(guard);
        EXPECT_EQ(page->resolvedCalls(), 0);
        expectNothingDone(page, "widget");
    }
    EXPECT_EQ(bridgeRequests(), 0);
}

// A partner's page, opened directly, reached from a bar-less page of the
// service or through its redirect, shows the bar: there the page cannot call
// back and the bar is the way out.
TEST_F(ActivityPageTest, OnlyTheServicesOwnPagesHideTheBar)
{
    // The same data hides the bar on the service's own page, so only the partner's host name can
    // make the difference below.
    const QString hide = QStringLiteral("&data={'title':'spring','hide':'true'}");
    const QString partner = QStringLiteral("http://localhost:%1/wap/event.html?id=31").arg(service().port()) + hide;
    ActivityPageVC* page = open(partner);
    ASSERT_TRUE(page);
    EXPECT_FALSE(m_navi->isNavigationBarHidden());
    EXPECT_EQ(page->title(), QString());
    ASSERT_TRUE(shown(page, QStringLiteral("back")));
    // Checked again after loading, since the decision could change when the page's address becomes
    // final.
    EXPECT_FALSE(m_navi->isNavigationBarHidden());
    m_navi->popViewController(false);

    for (const char* link : {"partner", "partnerByRedirect"}) {
        SCOPED_TRACE(link);
        ActivityPageVC* own = open(eventUrl(hide));
        ASSERT_TRUE(own);
        ASSERT_TRUE(shown(own, QString::fromLatin1(link)));
        // The bar must be hidden before the tap; otherwise finding it shown afterwards would prove
        // nothing about the navigation.
        EXPECT_TRUE(m_navi->isNavigationBarHidden());
        click(own, QString::fromLatin1(link));
        // Waits for the final address and the end of loading. With the redirect the address passes
        // through the service first, so host and path are both compared.
        ASSERT_TRUE(waitFor([&] {
            WebView* web = own->activityPageWebView();
            return web->url().host() == QLatin1String("localhost") && web->url().path() == QLatin1String("/wap/partner.html")
                   && !web->isLoading();
        }, kPageWait));
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_navi->isNavigationBarHidden());
        m_navi->popViewController(false);
    }
}

// Only a navigation to a path segment that begins with the marker is taken as a call. The marker
// in the query, the marker after another letter, a submitted form and a reload must all load as
// ordinary pages, with both counters at zero.
TEST_F(ActivityPageTest, AMarkerOutsideACallAFormAndAReloadLoadPages)
{
    ActivityPageVC* page = open(eventUrl());
    ASSERT_TRUE(page);
    ASSERT_TRUE(shown(page, QStringLiteral("markerInQuery")));
    click(page, QStringLiteral("markerInQuery"));
    ASSERT_TRUE(waitFor([&] {
        return page->activityPageWebView()->url().query().contains(QLatin1String("from=PPBOBRIDGE"));
    }, kPageWait));
    // The address has already changed at this point, but the new document may still be loading;
    // the next link can only be tapped once it is there.
    ASSERT_TRUE(shown(page, QStringLiteral("markerInSegment")));
    click(page, QStringLiteral("markerInSegment"));
    ASSERT_TRUE(waitFor([&] {
        // The first request with the marker in its path. The link before it had the marker in the
        // query, which `bridgeRequests` does not count.
        return bridgeRequests() == 1 && page->activityPageWebView()->url().path().endsWith(QLatin1String("/xPPBOBRIDGE.back()"));
    }, kPageWait));
    EXPECT_EQ(page->cancelledCalls(), 0);
    m_navi->popViewController(false);

    // A form sent to a call's address loads it as a page, and so does a reload.
    ActivityPageVC* form = open(eventUrl());
    ASSERT_TRUE(form);
    ASSERT_TRUE(shown(form, QStringLiteral("callForm")));
    form->activityPageWebView()->evaluateJavaScript(QStringLiteral("document.getElementById('callForm').submit();"),
                                                    [](const QString&) {});
    ASSERT_TRUE(waitFor([&] {
        // 2 because the request of the first page is still in the service's list; the reload below
        // makes it 3.
        return bridgeRequests() == 2 && !form->activityPageWebView()->isLoading()
               && form->activityPageWebView()->url().path().endsWith(QLatin1String("/PPBOBRIDGE.back()"));
    }, kPageWait));
    form->activityPageWebView()->reload();
    ASSERT_TRUE(waitFor([&] { return bridgeRequests() == 3 && !form->activityPageWebView()->isLoading(); }, kPageWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->cancelledCalls(), 0);
    EXPECT_EQ(form->resolvedCalls(), 0);
    expectNothingDone(form, "form");
}

// Follows one join from the link through the sheet, the picker and the publish page. At each stage
// the link is tapped again: `resolvedCalls` rises from 1 to 4, which shows that the call was
// heard, but no second sheet or page may appear.
TEST_F(ActivityPageTest, JoiningAnEventGoesThroughTheAlbumToThePublishPageOnce)
{
    ActivityPageVC* page = open(eventUrl());
    ASSERT_TRUE(page);
    ASSERT_TRUE(shown(page, QStringLiteral("joinEvent")));
    click(page, QStringLiteral("joinEvent"));
    ASSERT_TRUE(waitFor([&] { return page->joinSheet() != nullptr; }, kPageWait));
    // The sheet may be deleted after its button is tapped. The pointer is then null, and
    // `noNewSheet` accepts nothing but a null `joinSheet`.
    QPointer<ActionSheet> sheet = page->joinSheet();
    // No sheet but the first one (which goes once tapped).
    const auto noNewSheet = [&] { return page->joinSheet() == nullptr || page->joinSheet() == sheet.data(); };

    // A second call while the sheet is open: no second sheet.
    click(page, QStringLiteral("joinEvent"));
    ASSERT_TRUE(waitFor([&] { return page->resolvedCalls() == 2; }, kPageWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->joinSheet(), sheet.data());

    // The album button is found by its title, as its index depends on whether the camera button is
    // present.
    int album = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("相册"))
            album = i;
    ASSERT_GE(album, 0);
    sheet->buttonAtIndex(album)->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBImagePickerScreen*>(m_navi->presentedViewController()); }));
    auto* pickerScreen = qobject_cast<VBImagePickerScreen*>(m_navi->presentedViewController());
    EXPECT_EQ(pickerScreen->picker()->sourceType(), ImagePickerSource::PhotoLibrary);
    EXPECT_TRUE(pickerScreen->picker()->allowsEditing());

    // And while the picker is up.
    click(page, QStringLiteral("joinEvent"));
    ASSERT_TRUE(waitFor([&] { return page->resolvedCalls() == 3; }, kPageWait));
    QCoreApplication::processEvents();
    EXPECT_TRUE(noNewSheet());

    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(255, 0, 0));
    PickedMedia media;
    media.originalImage = photo;
    media.editedImage = photo;
    // The pick is reported to the page directly, in place of a choice made in the album.
    page->imagePickerDidFinishPicking(pickerScreen->picker(), media);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ContentWallPublishVC*>(top()) != nullptr; }));
    auto* publish = qobject_cast<ContentWallPublishVC*>(top());
    EXPECT_EQ(publish->eventId().toLongLong(), 31);
    EXPECT_EQ(publish->cameraNavi(), m_navi);
    const QImage img = publish->img();
    // The 600 x 400 photo is centred in a 600 x 600 square, which leaves (600 - 400) / 2 = 100
    // rows above and below. The red therefore covers rows 100 to 499, and the pixels just outside,
    // at 99 and 500, must differ.
    ASSERT_EQ(img.size(), QSize(600, 600));
    EXPECT_EQ(img.pixelColor(300, 100), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(300, 499), QColor(255, 0, 0));
    EXPECT_NE(img.pixelColor(300, 99), QColor(255, 0, 0));
    EXPECT_NE(img.pixelColor(300, 500), QColor(255, 0, 0));
    // The picker goes away after the publish page has arrived, so its end is awaited separately.
    ASSERT_TRUE(waitFor([&] { return m_navi->presentedViewController() == nullptr; }));

    // While the publish page is open: the page's calls and a late pick do nothing.
    click(page, QStringLiteral("joinEvent"));
    ASSERT_TRUE(waitFor([&] { return page->resolvedCalls() == 4; }, kPageWait));
    QCoreApplication::processEvents();
    EXPECT_TRUE(noNewSheet());
    page->imagePickerDidFinishPicking(nullptr, media);
    // Counts over the whole stack and not just the top, so a second publish page would be found
    // wherever it lies.
    int publishPages = 0;
    for (ViewController* vc : m_navi->viewControllers())
        publishPages += qobject_cast<ContentWallPublishVC*>(vc) != nullptr;
    EXPECT_EQ(publishPages, 1);
}

// The page with its bar and without it (kept for looking at when
// BOBOWO_SHOTS_DIR is set): the page lies below the bar's 64 points in both.
class ActivityPageScreens : public ActivityPageTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
};

TEST_P(ActivityPageScreens, ThePageWithAndWithoutItsBar)
{
    const int h = GetParam();
    struct Case {
        QString more;
        bool hidden;
        QString shot;
    };
    const Case cases[] = {
        {QString(), false, QStringLiteral("activity-bar")},
        {QStringLiteral("&data={'title':'spring','hide':'true'}"), true, QStringLiteral("activity-no-bar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot.toStdString());
        ActivityPageVC* page = open(eventUrl(c.more));
        ASSERT_TRUE(page);
        ASSERT_TRUE(shown(page, QStringLiteral("back")));
        EXPECT_EQ(m_navi->isNavigationBarHidden(), c.hidden);
        auto* host = qobject_cast<View*>(page->activityPageWebView()->parentWidget());
        ASSERT_TRUE(host);
        // With the bar or without, the page starts at 64 and is h - 64 high: 504 points on the
        // 568-point screen, 416 on the 480-point one. The web view fills this host, so its own
        // geometry starts at 0.
        EXPECT_EQ(host->frame(), QRectF(0, 64, 320, h - 64));
        EXPECT_EQ(page->activityPageWebView()->geometry(), QRect(0, 0, 320, h - 64));
        const QImage shot = testing_support::keptShot(m_window.get(), c.shot, h);
        // The picture has two pixels per point: 640 x 1136 for a height of 568, 640 x 960 for 480.
        EXPECT_EQ(shot.size(), QSize(640, 2 * h));
        m_navi->popViewController(false);
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ActivityPageScreens, ::testing::Values(568, 480),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
