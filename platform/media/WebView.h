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
    // navigations change the page's address.
    virtual bool webViewShouldStartLoad(WebView* webView, const QUrl& url, WebNavigationType type, bool isMainFrame)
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
    void backendLoadingChanged(const WebBackendLoadInfo& info) override;
    void fitPage();
    bool takeLinkClick(const QUrl& url);
    void failWithoutEngine(const QUrl& url);

    WeakDelegate<WebViewDelegate> m_delegate;
    std::unique_ptr<WebBackend> m_backend;
    QList<QPair<QUrl, qint64>> m_linkClicks;
    QSet<QUrl> m_refused;
    QSet<QUrl> m_formResults;
    QUrl m_pendingFormUrl;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
};

} // namespace platform
