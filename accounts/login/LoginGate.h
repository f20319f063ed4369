#pragma once
#include <QPointer>
#include <functional>

#include "core/session/VovePortal.h"
#include "platform/media/WebView.h"
#include "platform/screens/NavigationController.h"
#include "platform/vendors/OutsideConfig.h"

class MemberController;

// The login gate's presenter: a new login screen as the root of a new
// navigation stack (bar hidden, bar background 0xF96B61 at alpha 0.9),
// presented over the side bar.
class MemberLoginPresenter : public LoginGatePresenter {
public:
    void presentLoginScreen() override;
    void dismissLoginScreen() override;
    platform::NavigationController* presentedStack() const { return m_stack; }
    MemberController* loginScreen() const;

private:
    QPointer<platform::NavigationController> m_stack;
};

// The outside login libraries' web authorisation page: our web view laid over
// the window with a close button; closing it cancels the login.
class WebAuthorizationOverlay : public platform::vendors::WebAuthorizationPresenter, public platform::WebViewDelegate {
public:
    ~WebAuthorizationOverlay() override;
    void present(const QUrl& page, std::function<bool(const QUrl&)> onNavigation,
                 std::function<void()> onClosed) override;
    void dismiss() override;
    // The member closes the view.
    void close();
    platform::View* overlay() const { return m_overlay; }
    platform::WebView* webView() const { return m_webView; }

    bool webViewShouldStartLoad(platform::WebView*, const QUrl& url, platform::WebNavigationType, bool isMainFrame,
                                 platform::WebNavigationInitiator initiator) override;

private:
    void takeDown();
    QPointer<platform::View> m_overlay;
    QPointer<platform::WebView> m_webView;
    std::function<bool(const QUrl&)> m_onNavigation;
    std::function<void()> m_onClosed;
};
