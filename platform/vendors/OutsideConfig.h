#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::vendors {

// Where the outside services' stand-ins answer. The default is the
// "outside.endpointBase" setting; the application points it at its service
// stand-in at start, tests at theirs.
QUrl outsideBaseUrl();
void setOutsideBaseUrl(const QUrl& base);
// base + path, e.g. outsideUrl("/outside/qq/authorize").
QUrl outsideUrl(const QString& path);

// The application's open-URL path: outside libraries hand their results back
// as URLs with their registered scheme, and the application routes each URL
// to the library that claims it. The application installs the router; without
// one a handed-back URL is dropped.
using OpenUrlRouter = std::function<bool(const QUrl& url)>;
void setOpenUrlRouter(OpenUrlRouter router);
// Delivers a URL to the router on the next turn of the main event loop, as the
// platform does when another application opens one of ours.
void openApplicationUrl(const QUrl& url);

// Shows an authorisation page in a web view and reports every navigation the
// page makes. The application plugs its web view in; tests plug in a browser
// of their own.
class WebAuthorizationPresenter {
public:
    virtual ~WebAuthorizationPresenter() = default;
    // Shows the page. onNavigation is called with each URL the page wants to
    // open, before it is opened; returning true stops the navigation. onClosed
    // is called once when the member closes the view.
    virtual void present(const QUrl& page, std::function<bool(const QUrl&)> onNavigation,
                         std::function<void()> onClosed) = 0;
    // Closes the view (after a hand-back); onClosed is not called for this.
    virtual void dismiss() = 0;
};

// The presenter the login libraries use; null until the application sets one.
WebAuthorizationPresenter* webAuthorizationPresenter();
void setWebAuthorizationPresenter(WebAuthorizationPresenter* presenter);

// A web-page scheme: the only ones a web authorisation page may navigate to
// apart from the hand-back scheme.
bool isWebScheme(const QUrl& url);

} // namespace platform::vendors
