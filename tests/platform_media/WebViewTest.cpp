/*
 * Drives a real WebView against pages from a local test service and checks what its delegate is
 * asked and told. A fixture test loads a page, acts on it by script, click or view call, waits for
 * the delegate's record or the service's request log to change, and then compares. Navigations
 * pass through the recording delegate, which can refuse them, and the request log shows whether a
 * page was really fetched. The finish count runs on through a whole test, so later steps wait for
 * a higher number, while the list of asked navigations is cleared or read from a remembered
 * position. The engine loading test has to run while the process has not yet made a view.
 */
#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/media/WebView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WebTestSupport.h"


namespace {
// The engine's switches for tests run as root without a GPU, for when the
// runner did not pass them on.
struct EngineEnvironment : ::testing::Environment {
    // GoogleTest runs this before the first test, so the variables are set before a view starts
    // the engine. Chromium reads its flags once at start-up, and a later change would have no
    // effect.
    void SetUp() override
    {
        // A value the runner has already set is left as it is.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // Adds just the switches that are absent and keeps the runner's own. "--no-sandbox"
        // becomes "--no-sandbox --disable-gpu", and an empty value gets no leading space.
        for (const QByteArray& flag : {QByteArray("--no-sandbox"), QByteArray("--disable-gpu")})
            if (!flags.contains(flag))
                flags += (flags.isEmpty() ? "" : " ") + flag;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
};
// The initialiser registers the environment before main starts running tests. GoogleTest takes
// ownership and deletes the object, so it must come from new and must not be deleted here.
const auto* const kEngineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// A web engine starting beside others on a busy machine takes its time.
constexpr int kEngineWait = 60000;

// One question put to the delegate, kept with the arguments it came with so that a test can look
// at it afterwards.
struct Navigation {
    QUrl url;
    WebNavigationType type;
    bool mainFrame;
    WebNavigationInitiator initiator;
};

// Records the delegate calls in order and answers the load question through a replaceable rule, so
// a test can change its mind between steps without another delegate class.
struct RecordingWebDelegate : WebViewDelegate {
    QList<Navigation> asked;
    // Left empty, it lets every navigation through; tests set it to refuse some and assign nullptr
    // to go back to allowing.
    std::function<bool(const QUrl&, WebNavigationType)> decide;
    // Running totals that the tests do not reset. The second load in a test is therefore awaited
    // as finished >= 2.
    int started = 0;
    int finished = 0;
    QList<WebError> failures;
    bool webViewShouldStartLoad(WebView*, const QUrl& url, WebNavigationType type, bool isMainFrame,
                                WebNavigationInitiator initiator) override
    {
        // Recorded before the decision is taken, so a refused navigation appears in the list too.
        // The refusal tests wait for exactly that entry.
        asked.append({url, type, isMainFrame, initiator});
        return decide ? decide(url, type) : true;
    }
    void webViewDidStartLoad(WebView*) override { ++started; }
    void webViewDidFinishLoad(WebView*) override { ++finished; }
    void webViewDidFailLoad(WebView*, const WebError& e) override { failures.append(e); }
};

// The link is a fixed block, so a click near its left edge at half height hits it. The form uses
// GET, which puts q into the query of the result address; tests compare that address by path.
const char* kStartPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>start</title></head>
<body style="margin:0">
<p id="text">起点页面</p>
<a id="link" href="/pages/target.html" style="display:block;width:200px;height:40px">去目标</a>
<form id="form" action="/pages/result.html" method="get"><input name="q" value="猫"></form>
</body></html>)";

const char* kTargetPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body><p>目标页面</p></body></html>)";

const char* kResultPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body><p>结果页面</p></body></html>)";

// Loading this page gives two navigations, first the page itself and then its inner frame, which a
// test can later point elsewhere by the frame's id.
const char* kFramedPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body><p>外层页面</p><iframe id="inner" src="/pages/target.html"></iframe></body></html>)";

// A page with a widget of another site; its script sends the page on.
const char* kWidgetHostPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><a id="own" href="someapp://own" style="display:block;height:40px">打开应用</a>
<a id="smb" href="smb://host/share" style="display:block;height:40px">共享</a>
<iframe id="widget" src="%1/pages/widget.html" style="display:block;width:300px;height:200px;border:0"></iframe>
</body></html>)";

// The widget: a link and a script that move the whole page, to the page's
// site, to it through a redirect, and to an outside scheme.
const char* kWidgetPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0">
<a id="topLink" target="_top" href="%1/pages/target.html" style="display:block;height:40px">top</a>
<button id="topScript" style="display:block;height:40px;width:100%" onclick="top.location = '%1/pages/result.html'">script</button>
<a id="topRedirect" target="_top" href="%1/pages/bounce?to=/pages/target.html?bounced" style="display:block;height:40px">bounce</a>
<a id="topOutside" target="_top" href="smb://host/widget" style="display:block;height:40px">smb</a>
<a id="topOutsideRedirect" target="_top" href="%1/pages/bounce?to=someapp://widget" style="display:block;height:40px">app</a>
</body></html>)";

// The content is 960 pixels wide in a view of 320, so fitting it needs a factor of one third.
const char* kWidePage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><div style="width:960px;height:100px;background:#fc0">宽页面</div></body></html>)";

// Fixture that gives each test its own service handler, delegate and visible view.
class WebViewTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the port and base address read below belong to the
        // service it provides.
        ServiceTest::SetUp();
        // The same service under its other name: another site to the engine.
        const QString other = QStringLiteral("http://localhost:%1").arg(service().port());
        // The two names cross over: the host page takes its widget from the other name, and the
        // widget's links lead back to this one. Frame and page are thus different sites, as the
        // initiator test needs. Both strings are captured by value because the handler runs after
        // this method has returned.
        const QString own = baseUrl();
        service().setRawHandler(QStringLiteral("/pages/"), [other, own](const fixture::HttpRequest& r) {
            QByteArray body;
            if (r.path == QStringLiteral("/pages/bounce")) {
                fixture::Reply reply = fixture::Reply::raw(QByteArray(), "text/html");
                reply.status = 302;
                reply.extraHeaders.append({"Location", r.queryValue(QStringLiteral("to")).toUtf8()});
                return reply;
            }
            if (r.path == QStringLiteral("/pages/start.html"))
                body = kStartPage;
            else if (r.path == QStringLiteral("/pages/target.html"))
                body = kTargetPage;
            else if (r.path == QStringLiteral("/pages/result.html"))
                body = kResultPage;
            else if (r.path == QStringLiteral("/pages/framed.html"))
                body = kFramedPage;
            else if (r.path == QStringLiteral("/pages/wide.html"))
                body = kWidePage;
            else if (r.path == QStringLiteral("/pages/widgethost.html"))
                body = QString::fromUtf8(kWidgetHostPage).arg(other).toUtf8();
            else if (r.path == QStringLiteral("/pages/widget.html"))
                body = QString::fromUtf8(kWidgetPage).arg(own).toUtf8();
            else
                return fixture::Reply::httpStatus(404, "missing");
            return fixture::Reply::raw(body, "text/html; charset=utf-8");
        });
        view = std::make_unique<WebView>();
        // The width enters the expected factor in the wide page test, so the two must be changed
        // together.
        view->resize(320, 480);
        view->setDelegate(&delegate);
        view->show();
    }
    void TearDown() override
    {
        // The view goes first, while the service it may still be loading from and the delegate it
        // reports to both exist.
        view.reset();
        ServiceTest::TearDown();
    }

    QUrl page(const QString& name) const { return QUrl(baseUrl() + QStringLiteral("/pages/") + name); }

    // Returns true once one more load has finished than before the call. A refused or failed load
    // raises no finish count, so it ends in false after the timeout; tests that expect one call
    // loadRequest directly.
    bool loadAndWait(const QUrl& url, int timeoutMs = 8000)
    {
        // Taken before the request, so that even a finish reported at once would be counted.
        const int before = delegate.finished;
        view->loadRequest(url);
        return waitFor([&] { return delegate.finished > before; }, timeoutMs);
    }

    // Counts requests whose path matches exactly, with the query left out. The log covers the
    // whole test, so a result of 0 means the page was not fetched at any earlier step either.
    int requestsFor(const QString& path) const
    {
        int n = 0;
        for (const fixture::HttpRequest& r : m_service->httpRequests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    // A real mouse click on an element, as a member's tap.
    void clickElement(const QString& id)
    {
        // The script answers with "x,y" in viewport pixels, 10 to the right of the element's left
        // edge and at half its height. The link of the start page begins at x = 0, so it is
        // clicked at x = 10.
        const QString pos = view->stringByEvaluatingJavaScript(
            QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                           "return Math.round(r.left+10)+','+Math.round(r.top+r.height/2);})()")
                .arg(id));
        const QStringList xy = pos.split(',');
        // An assertion here leaves only this helper, not the calling test, which goes on to its
        // own wait for the navigation.
        ASSERT_EQ(xy.size(), 2) << pos.toStdString();
        // The engine's page takes its input through the widget that is its focus proxy; a click
        // sent to the outer widget would not reach the page.
        QWidget* target = view->pageWidget()->focusProxy();
        ASSERT_NE(target, nullptr);
        // Page pixels serve directly as widget pixels, which holds while the zoom factor is 1. A
        // test that scales the page could not use this helper unchanged.
        const QPoint p(xy[0].toInt(), xy[1].toInt());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
    }

    RecordingWebDelegate delegate;
    std::unique_ptr<WebView> view;
};

} // namespace

namespace {
// Looks for the engine's library among the files mapped into this process, which Linux lists in
// /proc/self/maps. If the list cannot be opened the answer is false, the same as for a library not
// loaded.
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
} // namespace

// Declared first so that no view has been made yet in this process.
TEST(WebViewEngine, EngineIsLoadedWithTheFirstViewOnly)
{
    EXPECT_FALSE(engineMapped());
    ASSERT_TRUE(WebView::engineAvailable());
    auto view = std::make_unique<WebView>();
    ASSERT_NE(view->pageWidget(), nullptr);
    // The page widget is a Qt child of the view, so it is deleted along with it.
    EXPECT_EQ(view->pageWidget()->parentWidget(), view.get());
    EXPECT_TRUE(engineMapped());
}

TEST_F(WebViewTest, FirstLoadIsOtherAndTheDelegateHearsStartAndFinish)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    ASSERT_FALSE(delegate.asked.isEmpty());
    EXPECT_EQ(delegate.asked.first().type, WebNavigationType::Other);
    EXPECT_EQ(delegate.asked.first().url, page(QStringLiteral("start.html")));
    // Exactly one start and one finish: a single load must not be reported twice.
    EXPECT_EQ(delegate.started, 1);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(delegate.failures.isEmpty());
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, TheDelegateTellsAFramesNavigationsFromThePages)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("framed.html"))));
    // The frame is fetched in a navigation of its own, so its request is awaited separately from
    // the page's finish.
    ASSERT_TRUE(waitFor([&] { return requestsFor(QStringLiteral("/pages/target.html")) > 0; }, 5000));
    ASSERT_GE(delegate.asked.size(), 2);
    EXPECT_EQ(delegate.asked.first().url, page(QStringLiteral("framed.html")));
    EXPECT_TRUE(delegate.asked.first().mainFrame);
    // The frame's address only becomes known from the page's HTML, so its question comes after the
    // page's and stands last.
    EXPECT_EQ(delegate.asked.last().url, page(QStringLiteral("target.html")));
    EXPECT_FALSE(delegate.asked.last().mainFrame);

    // A frame refused stays empty; the page around it is still the page.
    delegate.decide = [](const QUrl& url, WebNavigationType) { return !url.path().endsWith("result.html"); };
    // Cleared so that the first entry below is the frame's new navigation and not the page's load.
    delegate.asked.clear();
    view->stringByEvaluatingJavaScript(QStringLiteral("document.getElementById('inner').src = '/pages/result.html'; 1"));
    ASSERT_TRUE(waitFor([&] { return !delegate.asked.isEmpty(); }, 8000));
    // A request that must not come cannot be waited for. The events run on for a while to give a
    // wrong one time to show up in the log.
    spin(300);
    EXPECT_FALSE(delegate.asked.first().mainFrame);
    EXPECT_EQ(requestsFor(QStringLiteral("/pages/result.html")), 0);
    EXPECT_EQ(view->url(), page(QStringLiteral("framed.html")));
}

TEST_F(WebViewTest, JavaScriptReturnsThePageText)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    EXPECT_EQ(view->stringByEvaluatingJavaScript(QStringLiteral("document.getElementById('text').innerText")),
              QStringLiteral("起点页面"));
    // Results come back as text, so the number 3 arrives as "3".
    EXPECT_EQ(view->stringByEvaluatingJavaScript(QStringLiteral("1 + 2")), QStringLiteral("3"));
    QString async;
    view->evaluateJavaScript(QStringLiteral("document.location.href"), [&](const QString& t) { async = t; });
    // The callback delivers the answer later, while events run. A page address is not empty, so
    // text in the string shows that the callback has been called.
    ASSERT_TRUE(waitFor([&] { return !async.isEmpty(); }, 5000));
    EXPECT_EQ(async, page(QStringLiteral("start.html")).toString());
}

TEST_F(WebViewTest, ClickedLinkIsLinkClicked)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    // Drops the start page's own entry, which has type Other, so that the first one left is the
    // click's.
    delegate.asked.clear();
    clickElement(QStringLiteral("link"));
    // The start page was the first finish, the link's target is the second.
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 2; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    EXPECT_EQ(delegate.asked.first().url, page(QStringLiteral("target.html")));
    EXPECT_EQ(delegate.asked.first().type, WebNavigationType::LinkClicked);
    EXPECT_TRUE(view->stringByEvaluatingJavaScript(QStringLiteral("document.body.innerText"))
                    .contains(QStringLiteral("目标页面")));
}

// One history walked through step by step, with the finish count as its clock: 1 start page, 2
// form result, 3 result reloaded, 4 back at the start page, 5 start page reloaded. The type of a
// reload depends on how the current page was reached, so the order of steps matters.
TEST_F(WebViewTest, FormSubmissionReloadAndBackHaveTheirTypes)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    delegate.asked.clear();
    // submit() has no result of its own; the closing 1 gives the script a plain value to return.
    view->stringByEvaluatingJavaScript(QStringLiteral("document.getElementById('form').submit(); 1"));
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 2; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    EXPECT_EQ(delegate.asked.last().type, WebNavigationType::FormSubmitted);
    // Only the path is compared, as the GET form adds its field as a query.
    EXPECT_EQ(delegate.asked.last().url.path(), QStringLiteral("/pages/result.html"));

    delegate.asked.clear();
    view->reload();
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 3; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    // The page being reloaded came from a form, so this is a resubmission and not a plain Reload,
    // even though the form used GET.
    EXPECT_EQ(delegate.asked.last().type, WebNavigationType::FormResubmitted);

    delegate.asked.clear();
    ASSERT_TRUE(view->canGoBack());
    view->goBack();
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 4; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    EXPECT_EQ(delegate.asked.last().type, WebNavigationType::BackForward);
    // A single step back reaches the start page, so the reload in between added no history entry.
    EXPECT_EQ(view->url(), page(QStringLiteral("start.html")));

    delegate.asked.clear();
    view->reload();
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 5; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    // The same call as before, but the start page did not come from a form, so now the type is
    // Reload.
    EXPECT_EQ(delegate.asked.last().type, WebNavigationType::Reload);
}

TEST_F(WebViewTest, ScriptNavigationIsOther)
{
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    delegate.asked.clear();
    view->stringByEvaluatingJavaScript(QStringLiteral("window.location.href = '/pages/target.html'; 1"));
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 2; }, 8000));
    ASSERT_FALSE(delegate.asked.isEmpty());
    // A script's navigation has the same type as a load asked for by the view. The type cannot
    // tell the two apart; the initiator can.
    EXPECT_EQ(delegate.asked.first().type, WebNavigationType::Other);
}

TEST_F(WebViewTest, RefusedNavigationNeverLoads)
{
    // Refuses by two separate marks, a piece of text anywhere in the address and the end of the
    // path. The start page has neither and loads normally.
    delegate.decide = [](const QUrl& url, WebNavigationType) {
        return !url.toString().contains(QStringLiteral("PPBOBRIDGE")) && !url.path().endsWith("target.html");
    };
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("start.html"))));
    delegate.asked.clear();
    clickElement(QStringLiteral("link"));
    ASSERT_TRUE(waitFor([&] { return !delegate.asked.isEmpty(); }, 8000));
    EXPECT_EQ(delegate.asked.first().type, WebNavigationType::LinkClicked);
    view->stringByEvaluatingJavaScript(QStringLiteral("window.location.href = '/pages/x?PPBOBRIDGE.back()'; 1"));
    // The list was not cleared after the click, so the script's navigation is the second entry.
    ASSERT_TRUE(waitFor([&] { return delegate.asked.size() >= 2; }, 8000));
    spin(500);
    EXPECT_EQ(requestsFor(QStringLiteral("/pages/target.html")), 0);
    EXPECT_EQ(requestsFor(QStringLiteral("/pages/x")), 0);
    EXPECT_EQ(view->url(), page(QStringLiteral("start.html")));
    // The one start belongs to the start page; the two refused navigations add none.
    EXPECT_EQ(delegate.started, 1) << "a refused navigation is not a load";
    EXPECT_TRUE(delegate.failures.isEmpty());
    // Running a script after the refusals shows that the old page is still alive, not just that
    // its address is still displayed.
    EXPECT_EQ(view->stringByEvaluatingJavaScript(QStringLiteral("document.getElementById('text').innerText")),
              QStringLiteral("起点页面"));
}

TEST_F(WebViewTest, RefusedFirstLoadSendsNothing)
{
    delegate.decide = [](const QUrl&, WebNavigationType) { return false; };
    // Called directly, since loadAndWait would wait for a finish that a refusal does not bring.
    view->loadRequest(page(QStringLiteral("start.html")));
    ASSERT_TRUE(waitFor([&] { return !delegate.asked.isEmpty(); }, 8000));
    spin(500);
    EXPECT_EQ(requestsFor(QStringLiteral("/pages/start.html")), 0);
    EXPECT_EQ(delegate.finished, 0);
}

// The base address itself is not served. It only gives the relative image address a host, and the
// test looks for the image's request; that the answer is HTML and no picture does not matter.
TEST_F(WebViewTest, HtmlWithBaseUrlResolvesRelativeLinks)
{
    view->loadHTMLString(QStringLiteral("<html><body><p id='text'>本地</p>"
                                        "<img id='i' src='/pages/target.html'></body></html>"),
                         page(QStringLiteral("index.html")));
    ASSERT_TRUE(waitFor([&] { return delegate.finished >= 1; }, 8000));
    EXPECT_EQ(view->stringByEvaluatingJavaScript(QStringLiteral("document.getElementById('text').innerText")),
              QStringLiteral("本地"));
    EXPECT_TRUE(waitFor([&] { return requestsFor(QStringLiteral("/pages/target.html")) > 0; }, 5000));
}

TEST_F(WebViewTest, UnreachableAddressFails)
{
    // Nothing is expected to listen on this port, so the connection fails without leaving the
    // machine.
    view->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:1/nothing.html")));
    ASSERT_TRUE(waitFor([&] { return !delegate.failures.isEmpty(); }, 8000));
    EXPECT_NE(delegate.failures.first().code, 0);
    // A failed load is reported as a failure in place of a finish, not in addition to one.
    EXPECT_EQ(delegate.finished, 0);
}

TEST_F(WebViewTest, ScalesWidePagesToFit)
{
    view->setScalesPageToFit(true);
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("wide.html"))));
    // The factor is awaited apart from the finish; 0.99 leaves room for rounding around the
    // unscaled 1.
    ASSERT_TRUE(waitFor([&] { return view->zoomFactor() < 0.99; }, 5000));
    // 320 / 960 is about 0.333, so anything from about 0.283 to 0.383 passes.
    EXPECT_NEAR(view->zoomFactor(), 320.0 / 960.0, 0.05);
}

namespace {

// The desktop's opener for a few schemes, recording what it is handed.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so "open" must stay an invokable method taking one QUrl.
    // While it is registered, openUrl for these schemes ends here and starts no program.
    explicit DesktopOpener(const QStringList& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Handlers are registered for the whole process, so they are withdrawn to give later tests the
    // normal behaviour again.
    ~DesktopOpener() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;

private:
    QStringList m_schemes;
};

} // namespace

TEST_F(WebViewTest, TheInitiatorTellsWhoSentTheMainFrame)
{
    // The navigation looked for: its address ends so, before any query.
    struct Case {
        const char* what;
        std::function<void()> act;
        // Compared with the end of the address after its query is cut off, so a case need not name
        // the host or the port.
        QString target;
        WebNavigationInitiator initiator;
    };
    // The widget's five controls are stacked without a margin, each 40 pixels high. Their middles
    // lie at 20 for the link, 60 for the script, 100 for the redirect, 140 for the smb link and
    // 180 for the redirect to the application. Moving a control in the widget page means changing
    // these numbers.
    const auto tapWidget = [this](qreal y) {
        const std::optional<QPointF> at =
            testing_support::pagePoint(view.get(), QStringLiteral("document.getElementById('widget')"), QPointF(20, y));
        ASSERT_TRUE(at);
        ASSERT_TRUE(testing_support::tapPage(view.get(), *at));
    };
    const Case cases[] = {
        {"a load", [&] { view->loadRequest(page(QStringLiteral("target.html"))); }, "/pages/target.html",
         WebNavigationInitiator::View},
        {"a reload", [&] { view->reload(); }, "/pages/widgethost.html", WebNavigationInitiator::View},
        {"the page's script", [&] { view->evaluateJavaScript(QStringLiteral("location.href = '/pages/result.html'"), {}); },
         "/pages/result.html", WebNavigationInitiator::Page},
        {"the page's redirect",
         [&] { view->evaluateJavaScript(QStringLiteral("location.href = '/pages/bounce?to=/pages/result.html'"), {}); },
         "/pages/result.html", WebNavigationInitiator::Page},
        {"the widget's link", [&] { tapWidget(20); }, "/pages/target.html", WebNavigationInitiator::Other},
        {"the widget's script", [&] { tapWidget(60); }, "/pages/result.html", WebNavigationInitiator::Other},
        {"the widget's redirect", [&] { tapWidget(100); }, "/pages/target.html", WebNavigationInitiator::Other},
        // A redirect to an address the engine does not show is asked as a
        // navigation of its own.
        {"the page's redirect to another application",
         [&] { view->evaluateJavaScript(QStringLiteral("location.href = '/pages/bounce?to=someapp://page'"), {}); },
         "someapp://page", WebNavigationInitiator::Page},
        {"the widget's redirect to another application", [&] { tapWidget(180); }, "someapp://widget",
         WebNavigationInitiator::Other},
        {"the widget's link to another application", [&] { tapWidget(140); }, "smb://host/widget",
         WebNavigationInitiator::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loadAndWait(page(QStringLiteral("widgethost.html")), kEngineWait));
        ASSERT_TRUE(waitFor([&] { return requestsFor(QStringLiteral("/pages/widget.html")) > 0; }, kEngineWait));
        // A page is complete only when its frames have loaded too, so from here on the widget's
        // controls are there to be tapped.
        ASSERT_TRUE(waitFor([&] {
            return view->stringByEvaluatingJavaScript(QStringLiteral("document.readyState")) == QLatin1String("complete");
        }, kEngineWait));
        // Whatever is refused is the case's navigation, decided.
        const qsizetype before = delegate.asked.size();
        // Searches only what was asked since the case began, and only in the main frame. The
        // pointer leads into the list and may be invalid after another append, so it is looked up
        // again for each use.
        const auto ours = [&]() -> const Navigation* {
            for (qsizetype i = before; i < delegate.asked.size(); ++i)
                if (delegate.asked[i].mainFrame && delegate.asked[i].url.adjusted(QUrl::RemoveQuery).toString().endsWith(c.target))
                    return &delegate.asked[i];
            return nullptr;
        };
        // Without its query, "/pages/bounce?to=/pages/result.html" ends in "/pages/bounce" and is
        // let through, and only the redirect's destination is refused. With the query kept, the
        // first address would already match. In the same way "/pages/target.html?bounced" still
        // counts as the target.
        delegate.decide = [&](const QUrl& url, WebNavigationType) { return !url.adjusted(QUrl::RemoveQuery).toString().endsWith(c.target); };
        c.act();
        ASSERT_TRUE(waitFor([&] { return ours() != nullptr; }, kEngineWait));
        EXPECT_EQ(int(ours()->initiator), int(c.initiator));
        // The rule refers to this round's case and must not outlive it. It would also block the
        // next round: after the reload case it refuses the host page itself.
        delegate.decide = nullptr;
    }
}

TEST_F(WebViewTest, OutsideSchemesAreAskedButNeverHandedToTheDesktop)
{
    // Takes over both outside schemes used below, so an address passed on to the desktop would be
    // recorded here.
    DesktopOpener desktop({QStringLiteral("smb"), QStringLiteral("someapp")});
    ASSERT_TRUE(loadAndWait(page(QStringLiteral("widgethost.html")), kEngineWait));
    ASSERT_TRUE(waitFor([&] {
        return view->stringByEvaluatingJavaScript(QStringLiteral("document.readyState")) == QLatin1String("complete");
    }, kEngineWait));
    // The delegate lets everything through.
    struct Case {
        const char* what;
        std::function<void()> act;
        QUrl url;
    };
    const auto tap = [this](const QString& element, std::optional<QPointF> inside = std::nullopt) {
        const std::optional<QPointF> at = testing_support::pagePoint(view.get(), element, inside);
        ASSERT_TRUE(at);
        ASSERT_TRUE(testing_support::tapPage(view.get(), *at));
    };
    // None of these navigations leaves the host page, so one load serves all the cases. The
    // widget's tap at 140 hits the fourth of its 40 pixel rows, the smb link.
    const Case cases[] = {
        {"a tapped link", [&] { tap(QStringLiteral("document.getElementById('own')")); }, QUrl("someapp://own")},
        {"another tapped link", [&] { tap(QStringLiteral("document.getElementById('smb')")); }, QUrl("smb://host/share")},
        {"the page's script", [&] { view->evaluateJavaScript(QStringLiteral("location.href = 'someapp://script'"), {}); },
         QUrl("someapp://script")},
        {"the widget's link",
         [&] { tap(QStringLiteral("document.getElementById('widget')"), QPointF(20, 140)); }, QUrl("smb://host/widget")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = delegate.asked.size();
        c.act();
        // The engine hands an address on as soon as it has been let through.
        ASSERT_TRUE(waitFor([&] {
            for (qsizetype i = before; i < delegate.asked.size(); ++i)
                if (delegate.asked[i].url == c.url)
                    return true;
            return false;
        }, kEngineWait));
        // Lets a hand-over that is already queued take place before the check that there was none.
        QCoreApplication::processEvents();
        EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.value(0).toString().toStdString();
        EXPECT_EQ(view->url(), page(QStringLiteral("widgethost.html")));
    }
    // An outside address that leads nowhere is not reported as a failed load either.
    EXPECT_TRUE(delegate.failures.isEmpty());
}

#include "WebViewTest.moc"
