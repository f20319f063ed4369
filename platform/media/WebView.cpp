#include "platform/media/WebView.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

namespace platform {

namespace {

// The engine reports script navigations as link clicks too; a member's own
// click on a link is told apart by this marker, which a script in every page
// logs for trusted clicks on links before the navigation starts.
const QString kLinkMarker = QStringLiteral("\u0001bobowo-link:");

const char* kLinkClickScript = R"((function() {
  document.addEventListener('click', function(e) {
    if (!e.isTrusted) return;
    var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
    if (a) console.log('\u0001bobowo-link:' + a.href);
  }, true);
})();)";

} // namespace

class WebPage : public QWebEnginePage {
public:
    WebPage(WebView* owner) : QWebEnginePage(owner), m_owner(owner) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (message.startsWith(kLinkMarker)) {
            m_owner->noteLinkClick(QUrl(message.mid(kLinkMarker.size())));
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_owner->decideNavigation(url, type, isMainFrame);
    }

private:
    WebView* m_owner;
};

namespace {

// Pages restored from the back-forward cache skip the navigation decision, so
// the cache is switched off; the engine reads its flags when the first page
// is made.
void prepareEngineFlags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-back-forward-cache")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += "--disable-back-forward-cache";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    prepareEngineFlags();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_page = new WebPage(this);
    m_view->setPage(m_page);
    QWebEngineScript linkScript;
    linkScript.setName(QStringLiteral("bobowo-link-clicks"));
    linkScript.setSourceCode(QString::fromUtf8(kLinkClickScript));
    linkScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
    linkScript.setWorldId(QWebEngineScript::ApplicationWorld);
    linkScript.setRunsOnSubFrames(true);
    m_page->scripts().insert(linkScript);
    layout->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebView::onLoadingChanged);
}

WebView::~WebView()
{
    // The page must go before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

void WebView::loadRequest(const QUrl& url)
{
    m_page->load(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

void WebView::stopLoading()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebView::goBack()
{
    m_page->history()->back();
}

void WebView::goForward()
{
    m_page->history()->forward();
}

bool WebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_page->history()->canGoForward();
}

QUrl WebView::url() const
{
    return m_page->url();
}

double WebView::zoomFactor() const
{
    return m_page->zoomFactor();
}

bool WebView::decideNavigation(const QUrl& url, int qtType, bool isMainFrame)
{
    WebNavigationType type = WebNavigationType::Other;
    switch (static_cast<QWebEnginePage::NavigationType>(qtType)) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        type = takeLinkClick(url) ? WebNavigationType::LinkClicked : WebNavigationType::Other;
        break;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        type = WebNavigationType::FormSubmitted;
        break;
    case QWebEnginePage::NavigationTypeBackForward:
        type = m_formResults.contains(url) ? WebNavigationType::FormResubmitted : WebNavigationType::BackForward;
        break;
    case QWebEnginePage::NavigationTypeReload:
        type = m_formResults.contains(url) ? WebNavigationType::FormResubmitted : WebNavigationType::Reload;
        break;
    default:
        // Typed (a load asked by the program), redirects and script navigations.
        type = WebNavigationType::Other;
        break;
    }
    bool allow = true;
    if (WebViewDelegate* d = delegate())
        allow = d->webViewShouldStartLoad(this, url, type);
    if (!isMainFrame)
        return allow;
    if (!allow) {
        m_refused.insert(url);
        return false;
    }
    m_refused.remove(url);
    if (type == WebNavigationType::FormSubmitted)
        m_pendingFormUrl = url;
    return true;
}

void WebView::noteLinkClick(const QUrl& url)
{
    m_linkClicks.append({url, QDateTime::currentMSecsSinceEpoch()});
    while (m_linkClicks.size() > 8)
        m_linkClicks.removeFirst();
}

bool WebView::takeLinkClick(const QUrl& url)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < m_linkClicks.size(); ++i) {
        if (now - m_linkClicks[i].second > 5000)
            continue;
        if (m_linkClicks[i].first.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment)) {
            m_linkClicks.removeAt(i);
            return true;
        }
    }
    return false;
}

void WebView::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A navigation the delegate refused is not reported as a load.
    if (m_refused.contains(info.url())) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_refused.remove(info.url());
        return;
    }
    QPointer<WebView> self(this);
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loading = true;
        if (WebViewDelegate* d = delegate())
            d->webViewDidStartLoad(this);
        if (self)
            Q_EMIT didStartLoad();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loading = false;
        if (!m_pendingFormUrl.isEmpty()) {
            m_formResults.insert(info.url());
            m_pendingFormUrl.clear();
        }
        if (m_scalesPageToFit)
            fitPage();
        if (WebViewDelegate* d = delegate())
            d->webViewDidFinishLoad(this);
        if (self)
            Q_EMIT didFinishLoad();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        m_loading = false;
        m_pendingFormUrl.clear();
        WebError error;
        error.url = info.url();
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
            error.code = WebError::kCancelled;
            error.domain = QStringLiteral("NSURLErrorDomain");
            error.description = QStringLiteral("cancelled");
        } else {
            error.code = info.errorCode();
            error.domain = info.errorDomain() == QWebEngineLoadingInfo::HttpErrorDomain ? QStringLiteral("http")
                                                                                        : QStringLiteral("network");
            error.description = info.errorString();
        }
        if (WebViewDelegate* d = delegate())
            d->webViewDidFailLoad(this, error);
        if (self)
            Q_EMIT didFailLoad(error.code, error.description);
        break;
    }
    }
}

void WebView::fitPage()
{
    QPointer<WebView> self(this);
    m_page->runJavaScript(QStringLiteral("Math.max(document.documentElement.scrollWidth,"
                                         " document.body ? document.body.scrollWidth : 0)"),
                          [self](const QVariant& result) {
                              if (!self)
                                  return;
                              const double contentWidth = result.toDouble() * self->m_page->zoomFactor();
                              const double viewWidth = self->width();
                              if (contentWidth > viewWidth && viewWidth > 0) {
                                  const double factor = self->m_page->zoomFactor() * viewWidth / contentWidth;
                                  self->m_page->setZoomFactor(std::max(0.25, factor));
                              }
                          });
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QString&)> done)
{
    m_page->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
        if (done)
            done(result.isValid() ? result.toString() : QString());
    });
}

QString WebView::stringByEvaluatingJavaScript(const QString& script, int timeoutMs)
{
    struct Shared {
        QString result;
        bool done = false;
        QEventLoop loop;
    };
    auto shared = std::make_shared<Shared>();
    std::weak_ptr<Shared> weak = shared;
    evaluateJavaScript(script, [weak](const QString& text) {
        if (auto s = weak.lock()) {
            s->result = text;
            s->done = true;
            s->loop.quit();
        }
    });
    if (!shared->done) {
        QTimer::singleShot(timeoutMs, &shared->loop, &QEventLoop::quit);
        shared->loop.exec();
    }
    return shared->result;
}

} // namespace platform
