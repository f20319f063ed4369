// The web login and binding page on the fixture service's own pages, in the
// real web view.
#include "AccountsTestSupport.h"

#include "accounts/login/BindController.h"
#include "accounts/signup/PetCreateVC.h"
#include "accounts/login/SinaWeiboSession.h"
#include "platform/vendors/WebLogin.h"

#include <QTest>
#include "accounts/login/ThirdPartyBindingVC.h"
#include "tests/support/WebTestSupport.h"

using namespace platform;
using namespace accounts_testing;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Pages with a frame of another site, tapped into, on a busy machine.
constexpr int kWidgetWait = 60000;

// An opener that wants to hear how a binding ended.
class Opener : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through a plain QObject pointer, the form in
    // which open() hands this object over. Appending instead of overwriting makes a repeated call
    // show: comparing with QList<int>{4} fails if 4 arrives twice.
    Q_INVOKABLE void boundOKWithButtonType(int type) { bound << type; }
    Q_INVOKABLE void WeibobindRefresh(const QVariantMap& result) { refreshed << result; }
    QList<int> bound;
    QList<QVariantMap> refreshed;
};

// Starts at the login gate and follows the login by looking up whichever controller is on top of
// the login stack. The tests ask again each time instead of keeping the pointer, so a page that
// has gone reads as null.
class WebLogin : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // Has to be set before a login ends, since the logged-in user is later expected to carry
        // this same city.
        DataCenter::singleton().setLocatedCityName(QStringLiteral("上海市"));
        screen = openLoginGate();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // screen without a null check.
        ASSERT_TRUE(screen);
    }
    // "/outside/bounce?to=ADDRESS" redirects to ADDRESS, as consent pages
    // hand back through a redirect.
    void serveBounce()
    {
        // Callers pass the target through encodeURIComponent. Without that, the '&' signs inside
        // it would end the "to" value early and the redirect would lose the token and what follows
        // it.
        service().setRawHandler(QStringLiteral("/outside/bounce"), [](const fixture::HttpRequest& r) {
            fixture::Reply reply = fixture::Reply::raw(QByteArray(), "text/html");
            reply.status = 302;
            reply.extraHeaders.append({"Location", r.queryValue(QStringLiteral("to")).toUtf8()});
            return reply;
        });
    }
    // A click on the page's "grant" link, as the member's tap.
    static bool tapGrantLink(WebView* web)
    {
        // The script answers "x,y" in viewport coordinates: 10 pixels in from the link's left edge
        // and half way down it. A link at left 8, top 50 and height 20 gives "18,60". Staying near
        // the left edge hits the text even where the link is a block as wide as the page.
        const QStringList xy = web->stringByEvaluatingJavaScript(
                                       QStringLiteral("(function(){var r=document.getElementById('grant').getBoundingClientRect();"
                                                      "return Math.round(r.left+10)+','+Math.round(r.top+r.height/2);})()"))
                                   .split(',');
        // A missing link makes the script fail, and its answer then does not split into two
        // numbers. The click goes to the focus proxy, so there has to be one.
        if (xy.size() != 2 || !web->pageWidget() || !web->pageWidget()->focusProxy())
            return false;
        // A mouse event sent through Qt reaches the page as input from outside, unlike a click()
        // made by a script.
        QTest::mouseClick(web->pageWidget()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(xy[0].toInt(), xy[1].toInt()));
        // True means only that the click was sent; the caller waits for whatever it leads to.
        return true;
    }
    BindController* page() const
    {
        // Null both when there is no login stack and when another kind of controller is on top, so
        // tests can poll it before the page has come or after it has gone.
        return loginStack() ? qobject_cast<BindController*>(loginStack()->topViewController()) : nullptr;
    }
    int pageLoads(const QString& path) const
    {
        // Counts from the start of the request log and compares the path without its query. A test
        // that wants the effect of one step takes the number before it and compares afterwards.
        int n = 0;
        for (const auto& r : m_service->httpRequests())
            n += r.path == path;
        return n;
    }
    PetCreateVC* petPage() const
    {
        // Works like page(), for the controller that follows when the account has no profile yet.
        return loginStack() ? qobject_cast<PetCreateVC*>(loginStack()->topViewController()) : nullptr;
    }
    // Set by SetUp and null before it; the fixture does not delete it.
    MemberController* screen = nullptr;
};

// Each stage is waited for in turn, because a request, a page load and a reply lie between the tap
// and the logged-in user.
TEST_F(WebLogin, QQWithoutItsApplicationLogsInThroughTheServicesPage)
{
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/thirdPartyLogin")));
    // first() needs a non-empty list, which the wait above has made sure of.
    EXPECT_EQ(sent(QStringLiteral("user/thirdPartyLogin")).first().business.value("thirdType").toString(), "2");
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    EXPECT_EQ(page()->title(), QStringLiteral("第三方账号登录"));
    EXPECT_FALSE(loginStack()->isNavigationBarHidden());
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info"))) ;
    // The profile is asked for by the same id that the user must end up with below.
    EXPECT_EQ(sent(QStringLiteral("pobo/info")).first().business.value("woId").toString(), "10086");
    // The asker's call marks the end of the login, so the user is read only after it.
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }, 10000));
    auto user = VovePortal::share().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->woid().toLongLong(), 10086);
    EXPECT_EQ(user->tId().toString(), "3");
    // The value put into DataCenter by SetUp, not one from the profile reply checked here.
    EXPECT_EQ(user->city(), QStringLiteral("上海市"));
    EXPECT_EQ(user->token(), QStringLiteral("demo-7f3a9c2e41b8"));
    // The login gate may still be going away when the asker is called, so its absence is waited
    // for rather than checked at once.
    ASSERT_TRUE(waitFor([&] { return m_sideBar->presentedViewController() == nullptr; }));
}

// The other branch after the web page: no user is stored and the asker is not called, because the
// login waits for the pet page to be filled in.
TEST_F(WebLogin, DoubanWithoutAProfileGoesOnToThePetPage)
{
    tap(screen->buttonNamed(QStringLiteral("doubanButton")));
    ASSERT_TRUE(waitFor([&] { return petPage() != nullptr; }, 10000));
    EXPECT_EQ(sent(QStringLiteral("user/thirdPartyLogin")).first().business.value("thirdType").toString(), "1");
    // With no user in the portal, the pet page itself has to carry the id, the tID and the token;
    // these three checks make sure none is lost on the way.
    EXPECT_EQ(petPage()->woId().toLongLong(), 10090);
    EXPECT_EQ(petPage()->tID().toString(), "12");
    EXPECT_EQ(petPage()->thToken().toString(), QStringLiteral("demo-2b6e0d9a57c1"));
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
}

TEST_F(WebLogin, AProfileOfAnotherMemberIsIgnored)
{
    // Queued before the tap so that it answers the first profile request. It has a token and
    // hasProfile set, which leaves the id, 999 instead of 10086, as the reason to turn it down.
    service().enqueue(QStringLiteral("pobo/info"),
                      fixture::Reply::code(0, QString(),
                                           {{"info", QJsonObject{{"id", 999}, {"token", "someone-else"}, {"hasProfile", 1}}}}));
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info")));
    // Each pointer is tested before the next is used, as this runs over and over while the page
    // and its request may not exist yet.
    ASSERT_TRUE(waitFor([&] { return page() && page()->useInfoRequest() && page()->useInfoRequest()->isFinished(); }));
    // Something that must not happen cannot be waited for, so the event loop runs a little longer
    // to give a wrong reaction time to show.
    spin(200);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(petPage(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
    // The result page is acted on once: no second fetch.
    EXPECT_EQ(service().requestCount(QStringLiteral("pobo/info")), 1);
}

TEST_F(WebLogin, ALateProfileReplyDoesNothingOnceThePageHasGone)
{
    // The id is the expected one, so nothing but the page's absence can keep this reply from being
    // used. The 600 ms leave time to go back first.
    service().enqueue(QStringLiteral("pobo/info"),
                      fixture::Reply::code(0, QString(), {{"info", QJsonObject{{"id", 10086}, {"token", "t"}}}}).withDelay(600));
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info")));
    // page() cannot be null here: the request just seen was sent by that page.
    page()->back();
    ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
    // Objects given to deleteLater() are destroyed only when such events are delivered. Delivering
    // them now makes sure the page is really gone, not just popped, before the reply comes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Longer than the reply's 600 ms delay, so the reply arrives within this wait.
    spin(900);
    EXPECT_EQ(VovePortal::share().user(), nullptr);
    EXPECT_EQ(m_asker.calls, 0);
}

TEST_F(WebLogin, AnIllegalRedirectIsReloadedAtMostThreeTimes)
{
    // More bad redirects than the page may use up: with a limit of three there are four loads, and
    // all of them fail.
    fixture::AccountsDemo::of(service()).setIllegalRedirects(10);
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    // The count reaches its limit when the last reload starts, not when it ends, hence the further
    // wait for the loading prompt to go.
    ASSERT_TRUE(waitFor([&] { return page() && page()->reloadCount() == BindController::kMaxReloads; }, 10000));
    ASSERT_TRUE(waitFor([] { return PromptManager::sharedInstance()->loadingPromptView() == nullptr; }, 5000));
    // Time for one reload too many to show itself in the count below.
    spin(1200);
    // The first load is not a reload, so it is added to the limit.
    EXPECT_EQ(pageLoads(QStringLiteral("/web/thirdlogin")), 1 + BindController::kMaxReloads);
    EXPECT_EQ(service().requestCount(QStringLiteral("pobo/info")), 0);
}

TEST_F(WebLogin, AReloadThatSucceedsFinishesTheLogin)
{
    // Two bad loads stay within the limit: the first load and the first reload fail, and the
    // second reload succeeds, which makes the three loads counted below.
    fixture::AccountsDemo::of(service()).setIllegalRedirects(2);
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }, 10000));
    EXPECT_EQ(pageLoads(QStringLiteral("/web/thirdlogin")), 3);
}

// --- The outside libraries' page in the client's own web view ---------------------------

TEST_F(WebLogin, QQsAuthorisationPageInTheClientsWebViewHandsBackTheGrant)
{
    // Sends the same button through the outside authorisation page instead of the service's own
    // page, as in the first test.
    vendors::QQClient::setQQInstalled(true);
    // The presenter is reached through its general type; the cast gives access to the overlay's
    // web view, and is null if another kind of presenter is in place.
    auto* overlay = dynamic_cast<WebAuthorizationOverlay*>(vendors::webAuthorizationPresenter());
    ASSERT_TRUE(overlay);
    tap(screen->buttonNamed(QStringLiteral("qqButton")));
    // Asserted without a wait: the tap itself has to create the view.
    ASSERT_TRUE(overlay->webView());
    // Both conditions are needed. A view that has not begun to load is not loading either, and the
    // right path alone does not mean that the link is there to be tapped.
    ASSERT_TRUE(waitFor([&] { return overlay->webView()->url().path() == "/outside/qq/authorize"
                                  && !overlay->webView()->isLoading(); }, 10000));
    EXPECT_TRUE(overlay->overlay()->superview() != nullptr || overlay->overlay()->parentWidget() != nullptr);
    // The member taps the grant link.
    ASSERT_TRUE(tapGrantLink(overlay->webView()));
    // The grant is passed on to the service, and only its answer completes the login.
    ASSERT_TRUE(waitForRequest(QStringLiteral("thirdPartyLogin/qqConfirm")));
    ASSERT_TRUE(waitFor([&] { return m_asker.calls == 1; }, 10000));
    EXPECT_EQ(overlay->webView(), nullptr); // taken down after the hand-back
    // This is a static setting that outlives the test, so it is put back for those that follow.
    vendors::QQClient::setQQInstalled(false);
}

TEST_F(WebLogin, ClosingTheAuthorisationPageCancelsTheLogin)
{
    // With no kept authorisation, the tap below has to open the page.
    SinaWeiboSession::removeAuthData();
    auto* overlay = dynamic_cast<WebAuthorizationOverlay*>(vendors::webAuthorizationPresenter());
    ASSERT_TRUE(overlay);
    tap(screen->buttonNamed(QStringLiteral("sinaButton")));
    ASSERT_TRUE(overlay->webView());
    // Found by object name, so renaming the button in the overlay breaks this lookup.
    auto* close = overlay->overlay()->findChild<Button*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    tap(close);
    // Closing takes the view down within the tap, with no turn of the event loop between.
    EXPECT_EQ(overlay->webView(), nullptr);
    spin(300);
    // No confirmation may reach the service for a login that was given up.
    EXPECT_EQ(service().requestCount(QStringLiteral("thirdPartyLogin/sinawbConfirm")), 0);
    // A new login can start again.
    tap(screen->buttonNamed(QStringLiteral("sinaButton")));
    EXPECT_TRUE(overlay->webView());
    // The overlay belongs to the shared presenter, so the second login is closed here rather than
    // left open for the next test.
    overlay->close();
}

TEST_F(WebLogin, AFrameInsideTheAuthorisationPageCannotHandBackAGrant)
{
    auto* overlay = dynamic_cast<WebAuthorizationOverlay*>(vendors::webAuthorizationPresenter());
    ASSERT_TRUE(overlay);
    // A page whose frame goes to the hand-back address with the login's own
    // state (through a redirect, as the consent pages do).
    service().setRawHandler(QStringLiteral("/outside/framed"), [](const fixture::HttpRequest&) {
        // The frame and the link lead to the same target with the same state, so only the place of
        // the load differs. The encoding is done twice: the state inside the target, then the
        // whole target inside "to". The frame is added by the script and loads at once, while the
        // link waits for a tap.
        return fixture::Reply::raw(R"(<!DOCTYPE html><html><body><p>授权</p><script>
var state = new URLSearchParams(location.search).get('state');
var target = 'tencent100222://auth?state=' + encodeURIComponent(state) + '&access_token=T1&openid=O1&expires_in=60';
var frame = document.createElement('iframe');
frame.src = '/outside/bounce?to=' + encodeURIComponent(target);
document.body.appendChild(frame);
var link = document.createElement('a');
link.id = 'grant';
link.href = '/outside/bounce?to=' + encodeURIComponent(target);
link.textContent = '授权并登录';
document.body.appendChild(link);
</script></body></html>)", "text/html; charset=utf-8");
    });
    // Must be in place before the login starts, because the frame asks for the redirect as soon as
    // the page runs.
    serveBounce();
    // The scheme given here is the one the page's target begins with; the two have to match for a
    // grant to be recognised.
    vendors::WebLogin login(QStringLiteral("tencent100222"));
    // An empty optional means the callback has not run at all, which differs from a callback whose
    // grant was refused.
    std::optional<vendors::OutsideGrant> grant;
    ASSERT_TRUE(login.start(QUrl(baseUrl() + QStringLiteral("/outside/framed")),
                            [&](const vendors::OutsideGrant& g) { grant = g; }));
    ASSERT_TRUE(overlay->webView());
    // The page's request is checked along with the loading state, since the view may not be
    // loading yet just after start().
    ASSERT_TRUE(waitFor([&] { return pageLoads(QStringLiteral("/outside/framed")) >= 1 && !overlay->webView()->isLoading(); },
                        10000));
    // Gives the frame's redirect time to run its course before its lack of effect is checked.
    spin(800);
    EXPECT_FALSE(grant.has_value());
    // The login must still be open, or the tap below would prove nothing.
    ASSERT_TRUE(overlay->webView());

    // The same address in the page itself (the member taps the link) hands
    // the grant back.
    ASSERT_TRUE(tapGrantLink(overlay->webView()));
    ASSERT_TRUE(waitFor([&] { return grant.has_value(); }, 10000));
    EXPECT_TRUE(grant->granted);
    // The token written into the link's target, so the grant was read from that address.
    EXPECT_EQ(grant->accessToken, QStringLiteral("T1"));
    EXPECT_EQ(overlay->webView(), nullptr);
}

// A widget of another site inside the authorisation page sends the whole page
// to the hand-back (through a redirect, as the consent pages do), by a script
// after a tap and by a link to the top: no grant. The page's own link still
// hands it back.
TEST_F(WebLogin, AWidgetOfAnotherSiteCannotSendTheAuthorisationPageToTheHandBack)
{
    auto* overlay = dynamic_cast<WebAuthorizationOverlay*>(vendors::webAuthorizationPresenter());
    ASSERT_TRUE(overlay);
    // The hosting page puts its own link in the first 40 pixels and the frame below it. The frame
    // is loaded from localhost while the page uses the numeric loopback host, which makes the two
    // different sites even though the port is the same.
    service().setRawHandler(QStringLiteral("/outside/hosting"), [](const fixture::HttpRequest&) {
        return fixture::Reply::raw(R"(<!DOCTYPE html><html><body style="margin:0"><script>
var state = new URLSearchParams(location.search).get('state');
var target = 'tencent100222://auth?state=' + encodeURIComponent(state) + '&access_token=T1&openid=O1&expires_in=60';
var link = document.createElement('a');
link.id = 'grant';
link.href = '/outside/bounce?to=' + encodeURIComponent(target);
link.textContent = '授权并登录';
link.style = 'display:block;height:40px';
document.body.appendChild(link);
var frame = document.createElement('iframe');
frame.id = 'widget';
frame.src = 'http://localhost:' + location.port + '/outside/widget?state=' + encodeURIComponent(state);
frame.style = 'display:block;width:300px;height:80px;border:0';
document.body.appendChild(frame);
</script></body></html>)", "text/html; charset=utf-8");
    });
    service().setRawHandler(QStringLiteral("/outside/widget"), [](const fixture::HttpRequest&) {
        // The button fills the upper 40 pixels and the link the lower 40, which the two tap
        // heights below rely on. The tokens T2 and T3 differ from the page's own T1, so a grant
        // tells which of the three ways it came. The redirect address is absolute because a
        // relative one would resolve to the widget's own host.
        return fixture::Reply::raw(R"(<!DOCTYPE html><html><body style="margin:0"><script>
var state = new URLSearchParams(location.search).get('state');
var bounce = function(token) {
  return 'http://127.0.0.1:' + location.port + '/outside/bounce?to=' + encodeURIComponent(
      'tencent100222://auth?state=' + encodeURIComponent(state) + '&access_token=' + token + '&openid=O2&expires_in=60');
};
var button = document.createElement('button');
button.textContent = '登录';
button.style = 'display:block;height:40px;width:100%';
button.onclick = function() { top.location = bounce('T2'); };
document.body.appendChild(button);
var link = document.createElement('a');
link.target = '_top';
link.href = bounce('T3');
link.textContent = '授权';
link.style = 'display:block;height:40px';
document.body.appendChild(link);
</script></body></html>)", "text/html; charset=utf-8");
    });
    serveBounce();
    vendors::WebLogin login(QStringLiteral("tencent100222"));
    std::optional<vendors::OutsideGrant> grant;
    ASSERT_TRUE(login.start(QUrl(baseUrl() + QStringLiteral("/outside/hosting")),
                            [&](const vendors::OutsideGrant& g) { grant = g; }));
    ASSERT_TRUE(overlay->webView());
    // Kept for the whole test, so that the loop can tell the same view from a newly made one.
    WebView* web = overlay->webView();
    // The request count stays above zero once the widget has loaded, so on later rounds the other
    // two conditions do the work. readyState becomes "complete" only after the frames have loaded
    // too, which means the widget can take a tap.
    const auto ready = [&] {
        return pageLoads(QStringLiteral("/outside/widget")) >= 1 && !web->isLoading()
               && web->stringByEvaluatingJavaScript(QStringLiteral("document.readyState")) == QLatin1String("complete");
    };
    ASSERT_TRUE(waitFor(ready, kWidgetWait));
    // The button, then the link.
    for (const qreal y : {20.0, 60.0}) {
        // Turns a point inside the widget into a point of the page. Height 20 is the middle of the
        // button (0 to 40) and height 60 the middle of the link (40 to 80).
        const std::optional<QPointF> at =
            testing_support::pagePoint(web, QStringLiteral("document.getElementById('widget')"), QPointF(20, y));
        ASSERT_TRUE(at);
        // Taken before the tap, as the redirects of the earlier round are still in the log.
        const int bounces = pageLoads(QStringLiteral("/outside/bounce"));
        ASSERT_TRUE(testing_support::tapPage(web, *at));
        // Shows that the tap hit its target and the redirect was asked for. Without this, a tap
        // that missed would look the same as a grant held back.
        ASSERT_TRUE(waitFor([&] { return pageLoads(QStringLiteral("/outside/bounce")) > bounces; }, kWidgetWait));
        // Decided: handed back, or ended where it was.
        ASSERT_TRUE(waitFor([&] { return grant.has_value() || !web->isLoading(); }, kWidgetWait));
        // Lets a callback that is already queued run before the check.
        QCoreApplication::processEvents();
        // The streamed part is evaluated only when the assertion fails, which is exactly when
        // grant holds a value.
        ASSERT_FALSE(grant.has_value()) << grant->accessToken.toStdString();
        // The same pointer means the login was neither closed nor started again in a new view.
        ASSERT_EQ(overlay->webView(), web);
        ASSERT_TRUE(waitFor(ready, kWidgetWait));
    }

    // After both taps the page's own link still works, so the state was right and the login alive
    // throughout.
    ASSERT_TRUE(tapGrantLink(web));
    ASSERT_TRUE(waitFor([&] { return grant.has_value(); }, kWidgetWait));
    EXPECT_TRUE(grant->granted);
    EXPECT_EQ(grant->accessToken, QStringLiteral("T1"));
}

// --- Pages opened directly ---------------------------------------------------------

class ResultPages : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // The pages here are opened by a member who is logged in, unlike those behind the login
        // gate.
        logInAs(10086);
        stack = m_sideBar->sideStack(VBSideBarVC::sideTabIndex_Setting);
        // Brings the tab whose stack receives the pages to the front.
        m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Setting);
    }
    BindController* open(const QString& url, int buttonType = 0)
    {
        // Made by name through the registry. The pointer is for looking at the page; once pushed,
        // it belongs to the navigation and must not be deleted by the test.
        auto* page = qobject_cast<BindController*>(ScreenRegistry::create(QStringLiteral("BindController")));
        // The properties are set before the push, as the page reads its address when it is shown.
        ScreenRegistry::set(page, "urlString", url);
        ScreenRegistry::set(page, "buttonType", buttonType);
        // Naming QObject* as the type matters: a QVariant made from an Opener* would hold a
        // different type. The same object serves as both delegates, so one place records both
        // calls.
        ScreenRegistry::set(page, "delegate", QVariant::fromValue<QObject*>(&opener));
        ScreenRegistry::set(page, "weibobindVCDelegate", QVariant::fromValue<QObject*>(&opener));
        stack->pushViewController(page, false);
        return page;
    }
    // The page shown has finished loading and has been read.
    bool pageLoadsDone() const
    {
        // Read from the stack each time, so the answer is false once the page has been popped. A
        // valid url rules out a view that has not begun, and the loading prompt must have gone as
        // well.
        auto* page = qobject_cast<BindController*>(stack->topViewController());
        return page && page->weiboView() && page->weiboView()->url().isValid() && !page->weiboView()->isLoading()
            && PromptManager::sharedInstance()->loadingPromptView() == nullptr;
    }
    NavigationController* stack = nullptr;
    // Fresh for each test, so both lists start empty.
    Opener opener;
};

struct LoginRes {
    // A null pointer leaves the parameter out of the address altogether, which is not the same as
    // an empty value.
    const char* res;
    bool accepted;
};
class LoginResValues : public ResultPages, public ::testing::WithParamInterface<LoginRes> {};

TEST_P(LoginResValues, OnlyAZeroIsSuccess)
{
    // The text lands directly after the '?' below: "00" gives "?res=00&woId=10086...", and a null
    // gives "?woId=10086...".
    const QString query = GetParam().res ? QStringLiteral("res=%1&").arg(QString::fromUtf8(GetParam().res)) : QString();
    // The button type 4 comes back through the delegate, which ties the call to this page.
    open(baseUrl() + QStringLiteral("/web/loginresult.html?%1woId=10086&tId=3&hasProfile=1").arg(query), 4);
    if (GetParam().accepted) {
        ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info")));
        // The delegate has been told by the time the profile request is seen, so no further wait
        // is needed.
        EXPECT_EQ(opener.bound, QList<int>{4});
    } else {
        ASSERT_TRUE(waitFor([&] { return pageLoadsDone(); }));
        spin(300);
        EXPECT_EQ(service().requestCount(QStringLiteral("pobo/info")), 0);
        EXPECT_TRUE(opener.bound.isEmpty());
    }
}

// The refused values include those a numeric comparison would let through: QString::toInt() gives
// 0 for "00", and also 0 for "abc" and for a missing value. Only the exact text "0" may pass.
INSTANTIATE_TEST_SUITE_P(Res, LoginResValues,
                         ::testing::Values(LoginRes{"0", true}, LoginRes{"00", false}, LoginRes{"abc", false},
                                           LoginRes{"1", false}, LoginRes{nullptr, false}));

TEST_F(ResultPages, ALookAlikePageOnAnotherPortIsNotAResult)
{
    // The same path served by a second service on another port.
    fixture::FixtureService other;
    ASSERT_TRUE(other.start());
    // The second service has the same pages, so the address really loads and differs from a true
    // result by its port alone.
    fixture::installAccountsDemo(other);
    open(other.baseUrl() + QStringLiteral("/web/bandresult.html?res=0&thirdType=2"));
    ASSERT_TRUE(waitFor([&] { return pageLoadsDone(); }));
    spin(300);
    EXPECT_TRUE(opener.bound.isEmpty());
    EXPECT_TRUE(opener.refreshed.isEmpty());
    // The page also stays open, since a result, good or bad, would have sent it back.
    EXPECT_TRUE(qobject_cast<BindController*>(stack->topViewController()));
}

// Only where the page itself went is a result: not a frame inside it, not an
// address its script wrote into the history.
TEST_F(ResultPages, AResultAddressInsideThePageHandsBackNothing)
{
    const QString login = QStringLiteral("/web/loginresult.html?res=0&woId=10086&tId=3&hasProfile=1");
    const QString bind = QStringLiteral("/web/bandresult.html?res=0&thirdType=2");
    // The addresses are captured by copy because the service keeps the handler after this
    // statement. It is registered without ".html", while the test opens the page with it.
    service().setRawHandler(QStringLiteral("/web/framed"), [login, bind](const fixture::HttpRequest&) {
        return fixture::Reply::raw(QStringLiteral("<!DOCTYPE html><html><body><p>外部页面</p>"
                                                  "<iframe src=\"%1\"></iframe><iframe src=\"%2\"></iframe>"
                                                  "</body></html>")
                                       .arg(login, bind)
                                       .toUtf8(),
                                   "text/html; charset=utf-8");
    });
    // replaceState changes the address the view reports without asking the service for anything.
    // The browser permits it only within the same origin, which the address given without a host
    // satisfies.
    service().setRawHandler(QStringLiteral("/web/rewritten"), [login](const fixture::HttpRequest&) {
        return fixture::Reply::raw(QStringLiteral("<!DOCTYPE html><html><body><p>外部页面</p>"
                                                  "<script>history.replaceState(null, '', '%1');</script>"
                                                  "</body></html>")
                                       .arg(login)
                                       .toUtf8(),
                                   "text/html; charset=utf-8");
    });
    const auto loads = [&](const QString& path) {
        int n = 0;
        for (const auto& r : m_service->httpRequests())
            n += r.path == path;
        return n;
    };
    BindController* page = open(baseUrl() + QStringLiteral("/web/framed.html"), 5);
    // Both frames must really have loaded their result pages, or the checks below would pass for
    // want of anything to react to.
    ASSERT_TRUE(waitFor([&] {
        return loads(QStringLiteral("/web/loginresult.html")) >= 1 && loads(QStringLiteral("/web/bandresult.html")) >= 1;
    }, 10000));
    ASSERT_TRUE(waitFor([&] { return pageLoadsDone(); }));
    page->weiboView()->loadRequest(QUrl(baseUrl() + QStringLiteral("/web/rewritten.html")));
    // Waits until the view reports a result address that only the script has set.
    ASSERT_TRUE(waitFor([&] { return page->weiboView()->url().path() == QStringLiteral("/web/loginresult.html"); }, 10000));
    ASSERT_TRUE(waitFor([&] { return pageLoadsDone(); }));
    spin(500);
    EXPECT_EQ(service().requestCount(QStringLiteral("pobo/info")), 0);
    EXPECT_TRUE(opener.bound.isEmpty());
    EXPECT_TRUE(opener.refreshed.isEmpty());
    // The same page is still on top, ready for the real result below.
    EXPECT_EQ(stack->topViewController(), page);

    // The same address in the page itself still logs in.
    page->weiboView()->loadRequest(QUrl(baseUrl() + login));
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info")));
    // Exactly one 5: the frames and the rewritten address added nothing before it.
    EXPECT_EQ(opener.bound, QList<int>{5});
}

// A widget of another site inside the service's page sends the whole page to
// the result pages, by a link to the top and by a script after a tap: nothing
// is handed back. The page's own link still is.
TEST_F(ResultPages, AWidgetOfAnotherSiteCannotSendThePageToAResult)
{
    // Absolute addresses, because the widget uses them from another host and a relative one would
    // resolve there.
    const QString login = baseUrl() + QStringLiteral("/web/loginresult.html?res=0&woId=10086&tId=3&hasProfile=1");
    const QString bind = baseUrl() + QStringLiteral("/web/bandresult.html?res=0&thirdType=2");
    // Same port but another host name, which makes the widget another site to the browser.
    const QString widget = QStringLiteral("http://localhost:%1/web/widget.html").arg(service().port());
    // Here the link is on top and the button below it. Escaping turns the '&' of the query into an
    // entity, which the browser decodes before following the link or running the onclick script.
    // The "100%" in the style is safe from arg(), as no digit follows the sign.
    service().setRawHandler(QStringLiteral("/web/widget"), [login, bind](const fixture::HttpRequest&) {
        return fixture::Reply::raw(QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0\">"
                                                  "<a target=\"_top\" href=\"%1\" style=\"display:block;height:40px\">登录</a>"
                                                  "<button style=\"display:block;height:40px;width:100%\" "
                                                  "onclick=\"top.location = '%2'\">绑定</button></body></html>")
                                       .arg(login.toHtmlEscaped(), bind.toHtmlEscaped())
                                       .toUtf8(),
                                   "text/html; charset=utf-8");
    });
    service().setRawHandler(QStringLiteral("/web/hosting"), [login, widget](const fixture::HttpRequest&) {
        return fixture::Reply::raw(QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0\">"
                                                  "<a id=\"own\" href=\"%1\" style=\"display:block;height:40px\">完成</a>"
                                                  "<iframe id=\"widget\" src=\"%2\" "
                                                  "style=\"display:block;width:300px;height:80px;border:0\"></iframe>"
                                                  "</body></html>")
                                       .arg(login.toHtmlEscaped(), widget)
                                       .toUtf8(),
                                   "text/html; charset=utf-8");
    });
    const auto loads = [&](const QString& path) {
        int n = 0;
        for (const auto& r : m_service->httpRequests())
            n += r.path == path;
        return n;
    };
    BindController* page = open(baseUrl() + QStringLiteral("/web/hosting.html"), 5);
    WebView* web = page->weiboView();
    // The result pages expected so far: the first tap loads loginresult and makes 1, the second
    // loads bandresult and makes 2.
    int results = 0;
    for (const qreal y : {20.0, 60.0}) {
        // On the second round this also waits for the hosting page to come back after the reload
        // at the loop's end.
        ASSERT_TRUE(waitFor([&] {
            return pageLoadsDone() && web->url().path() == QLatin1String("/web/hosting.html")
                   && web->stringByEvaluatingJavaScript(QStringLiteral("document.readyState")) == QLatin1String("complete");
        }, kWidgetWait));
        const std::optional<QPointF> at =
            testing_support::pagePoint(web, QStringLiteral("document.getElementById('widget')"), QPointF(20, y));
        ASSERT_TRUE(at);
        ASSERT_TRUE(testing_support::tapPage(web, *at));
        ++results;
        // Compared for equality, so a tap that loads two result pages fails as well as one that
        // loads none.
        ASSERT_TRUE(waitFor([&] {
            return loads(QStringLiteral("/web/loginresult.html")) + loads(QStringLiteral("/web/bandresult.html")) == results;
        }, kWidgetWait));
        ASSERT_TRUE(waitFor([&] { return pageLoadsDone(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(stack->topViewController(), page);
        // The result must not be marked as handled either, or the page's own link would be ignored
        // later.
        EXPECT_FALSE(page->resultHandled());
        EXPECT_EQ(service().requestCount(QStringLiteral("pobo/info")), 0);
        EXPECT_TRUE(opener.bound.isEmpty());
        EXPECT_TRUE(opener.refreshed.isEmpty());
        // The tap has moved the view on to a result page, so the hosting page is loaded again for
        // the next tap and, after the last round, for the page's own link.
        web->loadRequest(QUrl(baseUrl() + QStringLiteral("/web/hosting.html")));
    }

    ASSERT_TRUE(waitFor([&] {
        return pageLoadsDone() && web->url().path() == QLatin1String("/web/hosting.html")
               && web->stringByEvaluatingJavaScript(QStringLiteral("document.readyState")) == QLatin1String("complete");
    }, kWidgetWait));
    const std::optional<QPointF> own = testing_support::pagePoint(web, QStringLiteral("document.getElementById('own')"));
    ASSERT_TRUE(own);
    ASSERT_TRUE(testing_support::tapPage(web, *own));
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/info")));
    // The single 5 comes from the page's own link; the widget's two visits to the result pages
    // left the list empty.
    EXPECT_EQ(opener.bound, QList<int>{5});
}

TEST_F(ResultPages, ABindingRefusedSaysSoAndGoesBack)
{
    open(baseUrl() + QStringLiteral("/web/bandresult.html?res=1&thirdType=2"), 7);
    // The page leaves the stack by itself, which shows as another controller on top.
    ASSERT_TRUE(waitFor([&] { return !qobject_cast<BindController*>(stack->topViewController()); }, 10000));
    EXPECT_EQ(promptText(), QStringLiteral("此账号已经绑定，绑定失败"));
    EXPECT_TRUE(opener.bound.isEmpty());
    // A refusal is told to the member only; neither delegate hears of it.
    EXPECT_TRUE(opener.refreshed.isEmpty());
}

TEST_F(ResultPages, ABindingAcceptedTellsBothDelegatesAndGoesBack)
{
    // The note's value holds an encoded '='. It has to be split off as "a%3Db" first and decoded
    // afterwards, or the value would break at the inner sign.
    open(baseUrl() + QStringLiteral("/web/bandresult.html?res=0&thirdType=2&note=a%3Db"), 7);
    ASSERT_TRUE(waitFor([&] { return !opener.refreshed.isEmpty(); }, 10000));
    // The other delegate method must have been called as well by now, with the button type given
    // to open().
    EXPECT_EQ(opener.bound, QList<int>{7});
    const QVariantMap result = opener.refreshed.first();
    EXPECT_EQ(result.value("res").toString(), "0");
    EXPECT_EQ(result.value("thirdType").toString(), "2");
    EXPECT_EQ(result.value("note").toString(), "a=b");
    // Checked without a wait: the page goes back as part of handling the result.
    EXPECT_FALSE(qobject_cast<BindController*>(stack->topViewController()));
    EXPECT_EQ(promptText(), QStringLiteral("绑定成功"));
}

TEST_F(ResultPages, OnlyWebAddressesAreOpened)
{
    BindController* page = open(QStringLiteral("file:///etc/passwd"));
    spin(300);
    EXPECT_FALSE(page->webRequest().isValid());
    // A view without any address is accepted too; only a local file would be wrong.
    EXPECT_FALSE(page->weiboView()->url().isValid() && page->weiboView()->url().isLocalFile());
}

// --- Binding from the binding page --------------------------------------------------

TEST_F(ResultPages, BindingSinaWeiboEndsWithItsRowBound)
{
    // Starts with no bindings, so the first row offers to bind rather than to unbind.
    fixture::AccountsDemo::of(service()).setBindings(10086, {});
    auto* bindingPage = new ThirdPartyBindingVC;
    stack->pushViewController(bindingPage, false);
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/shareList")));
    ASSERT_TRUE(waitFor([] { return PromptManager::sharedInstance()->loadingPromptView() == nullptr; }));
    // Cells are made during layout, so asking for one earlier could give null.
    bindingPage->thirdView()->layoutIfNeeded();
    auto* row = qobject_cast<ThirdPartyBindingCell*>(bindingPage->thirdView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    tap(row->thirPartyBindingButton());
    ASSERT_TRUE(waitForRequest(QStringLiteral("user/thirdPartyBind")));
    EXPECT_EQ(sent(QStringLiteral("user/thirdPartyBind")).first().business.value("thirdType").toInt(), 0);
    // The second list request shows that the binding page fetched its rows again after the
    // binding.
    ASSERT_TRUE(waitForRequest(QStringLiteral("pobo/shareList"), 2));
    // The cell is looked up anew on each try, as reloading the table may replace the one tapped
    // above.
    ASSERT_TRUE(waitFor([&] {
        auto* c = qobject_cast<ThirdPartyBindingCell*>(bindingPage->thirdView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        return c && c->thirPartyBindingButton()->currentTitle() == QStringLiteral("取消绑定");
    }));
    EXPECT_EQ(stack->topViewController(), bindingPage);
    // The service's own record is checked too, so the row's title is not the only evidence.
    EXPECT_TRUE(fixture::AccountsDemo::of(service()).bindings(10086).contains(0));
}

} // namespace

#include "WebLoginTest.moc"
