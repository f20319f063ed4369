#pragma once
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/media/WeakDelegate.h"
#include "platform/media/WebViewBackend.h"

namespace platform {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Who asked for a navigation of the main frame. A redirect keeps the asker
// of the navigation it continues.
enum class WebNavigationInitiator {
    // The program, through this view: a load, a reload or a step in the history.
    View,
    // The page shown: its top-level document, or a frame of its origin (which
    // can do all the document can).
    Page,
    // Anyone else: a frame of another site moving the page from inside it.
    // Every navigation of a frame inside the page is told as this too.
    Other,
};

struct WebError {
    static constexpr int kCancelled = -999;
    int code = 0;
    QString domain;
    QString description;
    QUrl url;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation of the page, its frames' included
    // (isMainFrame false); false cancels it. Only the main frame's
    // navigations change the page's address. Addresses of schemes the view
    // does not show itself (another application's, the client's own) are
    // asked too, and never loaded or handed on whatever the answer.
    virtual bool webViewShouldStartLoad(WebView* webView, const QUrl& url, WebNavigationType type, bool isMainFrame,
                                        WebNavigationInitiator initiator)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView* webView) {}
    virtual void webViewDidFinishLoad(WebView* webView) {}
    virtual void webViewDidFailLoad(WebView* webView, const WebError& error) {}
};

// A web page view on Qt WebEngine with a delegate that decides each navigation.
// The engine comes from a module loaded with the first view; without it
// every load fails with an error.
class WebView : public QWidget, private WebBackendHost {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { m_delegate.set(delegate); }
    WebViewDelegate* delegate() const { return m_delegate.get(); }

    void loadRequest(const QUrl& url);
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const { return m_loading; }
    // The address of the page shown (or being loaded).
    QUrl url() const;

    // Zooms each finished page out so that its width fits the view.
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    double zoomFactor() const;

    // Runs a script in the page; the callback gets its result as text.
    void evaluateJavaScript(const QString& script, std::function<void(const QString&)> done);
    // The same, waiting for the result (an empty text after the timeout).
    QString stringByEvaluatingJavaScript(const QString& script, int timeoutMs = 5000);

    // The engine's own widget (null when the engine could not be loaded).
    QWidget* pageWidget() const;
    // Whether the engine module is found and loads.
    static bool engineAvailable();

Q_SIGNALS:
    void didStartLoad();
    void didFinishLoad();
    void didFailLoad(int code, const QString& description);

private:
    bool backendDecideNavigation(const QUrl& url, WebBackendNavigation type, bool isMainFrame) override;
    void backendLinkClicked(const QUrl& url) override;
    void backendPageNavigating(const QUrl& url) override;
    bool continuesLoad(const QUrl& url, WebBackendNavigation kind) const;
    WebNavigationInitiator mainFrameInitiator(const QUrl& url, WebBackendNavigation kind);
    void backendLoadingChanged(const WebBackendLoadInfo& info) override;
    void fitPage();
    void failWithoutEngine(const QUrl& url);

    WeakDelegate<WebViewDelegate> m_delegate;
    std::unique_ptr<WebBackend> m_backend;
    // Addresses the page reported, with when, until their navigation is decided.
    QList<QPair<QUrl, qint64>> m_linkClicks;
    QList<QPair<QUrl, qint64>> m_pageNavigations;
    WebNavigationInitiator m_mainFrameInitiator = WebNavigationInitiator::Other;
    // The main frame's load the engine has started and not yet ended.
    QUrl m_engineLoadUrl;
    // Reloads and history steps asked of this view and not yet decided.
    int m_viewSteps = 0;
    QSet<QUrl> m_refused;
    QSet<QUrl> m_refusedRedirects;
    QSet<QUrl> m_formResults;
    QUrl m_pendingFormUrl;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
};

} // namespace platform
