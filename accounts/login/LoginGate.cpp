/*
 * Puts up two things over the running client: the login screen, presented on the side bar in a
 * navigation stack of its own, and the web page an outside login library asks for. The presenter
 * keeps a weak pointer to its stack and so knows whether a login is already showing. The overlay
 * holds its views and the library's two callbacks; the main frame's own moves are put to the
 * library, and the page comes down silently through dismiss or with a report through close.
 */
#include "accounts/login/LoginGate.h"

#include "accounts/login/MemberController.h"
#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using namespace platform;

void MemberLoginPresenter::presentLoginScreen()
{
    auto* sideBar = BNPointers::singleton().sideBarAs<ViewController>();
    if (!sideBar)
        return;
    // The pointer alone doesn't prove that the login is showing: a stack may still exist after it
    // has left the side bar, and then a new one is made.
    if (m_stack && sideBar->presentedViewController() == m_stack)
        return; // one login screen at a time
    auto* stack = new NavigationController(new MemberController);
    stack->setNavigationBarHidden(true);
    stack->navigationBar()->setBackgroundImage(Image::fromColor(colorWithHex(0xF96B61, 0.9)), BarMetrics::Default);
    BarTitleTextAttributes attributes;
    attributes.color = QColor(Qt::white);
    attributes.font = Font::systemFont(18);
    stack->navigationBar()->setTitleTextAttributes(attributes);
    m_stack = stack;
    sideBar->presentViewController(stack, true);
}

void MemberLoginPresenter::dismissLoginScreen()
{
    if (!m_stack)
        return;
    NavigationController* stack = m_stack;
    // Cleared before the dismissal, so a second call arriving during it finds nothing to do.
    m_stack = nullptr;
    // A stack that nobody presents can't be dismissed, so it is deleted directly.
    if (stack->presentingViewController())
        stack->dismissViewController(false);
    else
        stack->deleteLater();
}

MemberController* MemberLoginPresenter::loginScreen() const
{
    // The login screen is the root and stays at index 0 when other pages are pushed on top. An
    // empty stack gives null.
    return m_stack ? qobject_cast<MemberController*>(m_stack->viewControllers().value(0)) : nullptr;
}

// --- The outside libraries' web page ----------------------------------------------------

WebAuthorizationOverlay::~WebAuthorizationOverlay() { takeDown(); }

void WebAuthorizationOverlay::present(const QUrl& page, std::function<bool(const QUrl&)> onNavigation,
                                      std::function<void()> onClosed)
{
    // A page still up is removed first, without a call to its onClosed.
    takeDown();
    m_onNavigation = std::move(onNavigation);
    m_onClosed = std::move(onClosed);
    const QSizeF screen = ShellOverlay::screenSize();
    auto* overlay = new View(QRectF(QPointF(0, 0), screen));
    overlay->setBackgroundColor(Color::whiteColor());
    auto* bar = new View(QRectF(0, 0, screen.width(), 64));
    bar->setBackgroundColor(colorWithHex(0xF96B61));
    overlay->addSubview(bar);
    auto* title = new Label(QRectF(60, 20, screen.width() - 120, 44), Font::systemFont(18), QStringLiteral("授权登录"));
    title->setTextColor(Qt::white);
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto* close = new Button(QRectF(screen.width() - 64, 20, 60, 44));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setTitle(QStringLiteral("关闭"));
    close->setTitleColor(Qt::white);
    close->addAction(ControlEventTouchUpInside, [this](Control*) { this->close(); });
    bar->addSubview(close);
    // The bar takes the top 64 and the page the rest: on a screen 568 high, the host starts at 64
    // and is 504 high.
    auto* host = new View(QRectF(0, 64, screen.width(), screen.height() - 64));
    overlay->addSubview(host);
    auto* web = new WebView(host);
    web->setGeometry(0, 0, int(host->width()), int(host->height()));
    // Set before loadRequest, so the very first navigation is already put to the library.
    web->setDelegate(this);
    web->show();
    m_overlay = overlay;
    m_webView = web;
    ShellOverlay::addToAppWindow(overlay);
    web->loadRequest(page);
}

bool WebAuthorizationOverlay::webViewShouldStartLoad(WebView*, const QUrl& url, WebNavigationType, bool isMainFrame,
                                                     WebNavigationInitiator initiator)
{
    // A frame inside the page (another site's, as often as not) hands back
    // nothing, neither in itself nor by moving the whole page: it may only
    // move between web pages.
    if (!isMainFrame || initiator == WebNavigationInitiator::Other)
        return vendors::isWebScheme(url);
    // The library decides: its hand-back is taken, other schemes refused.
    // A copy: taking the hand-back dismisses this view and clears the member.
    const auto navigation = m_onNavigation;
    // The callback returns true when it has taken the address, and the load is then refused.
    // Without a callback the page may go on.
    return !(navigation && navigation(url));
}

void WebAuthorizationOverlay::takeDown()
{
    // The delegate is cut first, so a web view that lives on for a moment after its removal can't
    // call back into this object.
    if (m_webView)
        m_webView->setDelegate(nullptr);
    if (m_overlay)
        ShellOverlay::removeAndRelease(m_overlay);
    m_overlay = nullptr;
    m_webView = nullptr;
}

void WebAuthorizationOverlay::dismiss()
{
    m_onNavigation = nullptr;
    m_onClosed = nullptr;
    takeDown();
}

void WebAuthorizationOverlay::close()
{
    // Moved out and the members cleared before the call, because the library may present a new
    // page from inside it; clearing afterwards would wipe the new callbacks.
    auto closed = std::move(m_onClosed);
    m_onClosed = nullptr;
    m_onNavigation = nullptr;
    takeDown();
    if (closed)
        closed();
}
