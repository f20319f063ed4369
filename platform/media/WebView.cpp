/*
 * Shows web pages in a widget through an engine that a module supplies at run time, and turns what
 * the engine reports into delegate calls and Qt signals. Requests pass straight to the backend;
 * when there is none, a load is answered with a failure on a later turn of the event loop. For a
 * navigation the engine may first report a click or a move by the page, then asks for a decision,
 * then reports the load. The decision leaves notes (the asker, refused addresses, a submitted
 * form) that load reports and later decisions read, so it must come before them.
 */
#include "platform/media/WebView.h"

#include <QDateTime>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/foundation/ModuleLoader.h"

namespace platform {

namespace {

// Null means there is no engine; the constructor then leaves m_backend empty, which is why the
// methods below test it before use.
WebBackendFactory engineFactory()
{
    return reinterpret_cast<WebBackendFactory>(
        resolveModuleSymbol(QStringLiteral(BOBOWO_WEB_MODULE_PATH), kWebBackendFactorySymbol));
}

// The schemes the engine shows itself. It would hand an address of any other
// to the desktop's opener, which may start another application with it (or
// a second client with one of the client's own schemes).
bool engineShows(const QUrl& url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("about"),
                                     QStringLiteral("data"), QStringLiteral("blob"),  QStringLiteral("file"),
                                     QStringLiteral("qrc")};
    // An address without a scheme, such as an empty one, is not in the list and so counts as not
    // shown.
    return schemes.contains(url.scheme().toLower());
}

void remember(QList<QPair<QUrl, qint64>>& list, const QUrl& url)
{
    list.append({url, QDateTime::currentMSecsSinceEpoch()});
    // Beyond eight entries the oldest fall out, which also clears reports that no navigation ever
    // claimed.
    while (list.size() > 8)
        list.removeFirst();
}

// Takes the address from the list when it was reported lately.
bool take(QList<QPair<QUrl, qint64>>& list, const QUrl& url)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < list.size(); ++i) {
        // Entries older than five seconds are passed over but stay in the list until remember()
        // pushes them out.
        if (now - list[i].second > 5000)
            continue;
        // Fragments do not count: a report of /page#top matches a navigation to /page. The match
        // is removed, so one report vouches for one navigation.
        if (list[i].first.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment)) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (WebBackendFactory factory = engineFactory()) {
        // The view is both host and parent. m_backend owns the backend object and is destroyed
        // before QWidget deletes its remaining children.
        m_backend.reset(factory(this, this));
        layout->addWidget(m_backend->widget());
    }
}

WebView::~WebView() = default;

bool WebView::engineAvailable()
{
    return engineFactory() != nullptr;
}

QWidget* WebView::pageWidget() const
{
    return m_backend ? m_backend->widget() : nullptr;
}

void WebView::failWithoutEngine(const QUrl& url)
{
    // Deferred so that the caller has returned from its load call before the delegate hears of the
    // failure; with the view as context, the call is dropped if the view goes first.
    QTimer::singleShot(0, this, [this, url] {
        WebBackendLoadInfo info;
        info.url = url;
        info.status = WebBackendLoadStatus::Failed;
        info.errorCode = -1;
        info.errorString = QStringLiteral("the page engine is not available");
        backendLoadingChanged(info);
    });
}

void WebView::loadRequest(const QUrl& url)
{
    if (m_backend)
        m_backend->load(url);
    else
        failWithoutEngine(url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (m_backend)
        m_backend->setHtml(html, baseUrl);
    else
        failWithoutEngine(baseUrl);
}

void WebView::stopLoading()
{
    if (m_backend)
        m_backend->stop();
}

void WebView::reload()
{
    if (!m_backend)
        return;
    // Counted before the call, so the step is already on record if the engine asks for its
    // decision from inside reload().
    ++m_viewSteps;
    m_backend->reload();
}

void WebView::goBack()
{
    // A step that cannot be made would never be decided, and its count would later pass off a step
    // of the page as one of the view's.
    if (!canGoBack())
        return;
    ++m_viewSteps;
    m_backend->back();
}

void WebView::goForward()
{
    if (!canGoForward())
        return;
    ++m_viewSteps;
    m_backend->forward();
}

bool WebView::canGoBack() const
{
    return m_backend && m_backend->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_backend && m_backend->canGoForward();
}

QUrl WebView::url() const
{
    return m_backend ? m_backend->url() : QUrl();
}

double WebView::zoomFactor() const
{
    return m_backend ? m_backend->zoomFactor() : 1.0;
}

// Tells whether a navigation belongs to the load under way. With /a loading, a question about a
// mailto address counts as its redirect; had the engine reported that address itself as started,
// m_engineLoadUrl would equal it and it would be a navigation of its own.
bool WebView::continuesLoad(const QUrl& url, WebBackendNavigation kind) const
{
    // The engine asks about a redirect to an address it does not show as a
    // navigation of its own, while the load it ends is still under way; one
    // of its own starts first.
    return kind == WebBackendNavigation::Redirect
        || (!engineShows(url) && !m_engineLoadUrl.isEmpty() && m_engineLoadUrl != url);
}

// Consumes what was noted about the asker, so it may run once per decision. Two calls of reload()
// make m_viewSteps 2; the first Reload decision lowers it to 1 and answers View, and a link click
// then resets it to 0, so a later reload by the page is not taken for the view's.
WebNavigationInitiator WebView::mainFrameInitiator(const QUrl& url, WebBackendNavigation kind)
{
    if (continuesLoad(url, kind))
        return m_mainFrameInitiator;
    switch (kind) {
    case WebBackendNavigation::Typed:
        m_viewSteps = 0;
        return WebNavigationInitiator::View;
    case WebBackendNavigation::Reload:
    case WebBackendNavigation::BackForward:
        if (m_viewSteps > 0) {
            --m_viewSteps;
            return WebNavigationInitiator::View;
        }
        break;
    default:
        m_viewSteps = 0;
        break;
    }
    return take(m_pageNavigations, url) ? WebNavigationInitiator::Page : WebNavigationInitiator::Other;
}

bool WebView::backendDecideNavigation(const QUrl& url, WebBackendNavigation kind, bool isMainFrame)
{
    WebNavigationInitiator initiator = WebNavigationInitiator::Other;
    if (isMainFrame) {
        initiator = mainFrameInitiator(url, kind);
        // Kept even if the navigation is refused below, because a redirect that continues it takes
        // its asker from here.
        m_mainFrameInitiator = initiator;
    }
    WebNavigationType type = WebNavigationType::Other;
    switch (kind) {
    case WebBackendNavigation::LinkClicked:
        // The engine's word alone is not enough: without a matching report from
        // backendLinkClicked() the navigation is passed on as Other.
        type = take(m_linkClicks, url) ? WebNavigationType::LinkClicked : WebNavigationType::Other;
        break;
    case WebBackendNavigation::FormSubmitted:
        type = WebNavigationType::FormSubmitted;
        break;
    case WebBackendNavigation::BackForward:
        // m_formResults holds the addresses where submitted forms ended, so going back to one is
        // told as sending the form again.
        type = m_formResults.contains(url) ? WebNavigationType::FormResubmitted : WebNavigationType::BackForward;
        break;
    case WebBackendNavigation::Reload:
        type = m_formResults.contains(url) ? WebNavigationType::FormResubmitted : WebNavigationType::Reload;
        break;
    case WebBackendNavigation::Typed:
    case WebBackendNavigation::Redirect:
    case WebBackendNavigation::Other:
        // A load asked by the program, redirects and script navigations.
        type = WebNavigationType::Other;
        break;
    }
    bool allow = true;
    if (WebViewDelegate* d = delegate())
        allow = d->webViewShouldStartLoad(this, url, type, isMainFrame, initiator);
    allow = allow && engineShows(url);
    if (!isMainFrame)
        return allow;
    // The two sets act differently in backendLoadingChanged(): an address in m_refused has its
    // start and end swallowed, while the end of a refused redirect is still told as long as
    // m_loading is true.
    if (!allow) {
        // A refused redirect ends a load already told as started.
        (continuesLoad(url, kind) ? m_refusedRedirects : m_refused).insert(url);
        return false;
    }
    // An address refused earlier and allowed now must have its load reported again.
    m_refused.remove(url);
    if (type == WebNavigationType::FormSubmitted)
        m_pendingFormUrl = url;
    return true;
}

void WebView::backendLinkClicked(const QUrl& url) { remember(m_linkClicks, url); }

void WebView::backendPageNavigating(const QUrl& url) { remember(m_pageNavigations, url); }

void WebView::backendLoadingChanged(const WebBackendLoadInfo& info)
{
    // Set ahead of the filters below, since continuesLoad() needs to know of loads that are not
    // told to the delegate too.
    m_engineLoadUrl = info.status == WebBackendLoadStatus::Started ? info.url : QUrl();
    // An address the engine does not show never loads.
    if (info.status == WebBackendLoadStatus::Started && !engineShows(info.url))
        return;
    // A navigation the delegate refused is not reported as a load.
    if (m_refused.contains(info.url)) {
        // The entry stays through the start report so that the end report is swallowed as well.
        if (info.status != WebBackendLoadStatus::Started)
            m_refused.remove(info.url);
        return;
    }
    // A refused redirect ends the load under way, which is told as ended.
    if (info.status != WebBackendLoadStatus::Started && m_refusedRedirects.remove(info.url) && !m_loading)
        return;
    // The delegate may destroy the view from inside its callback, so the signal is sent only if
    // the view is still there.
    QPointer<WebView> self(this);
    switch (info.status) {
    case WebBackendLoadStatus::Started:
        m_loading = true;
        if (WebViewDelegate* d = delegate())
            d->webViewDidStartLoad(this);
        if (self)
            Q_EMIT didStartLoad();
        break;
    case WebBackendLoadStatus::Succeeded:
        m_loading = false;
        if (!m_pendingFormUrl.isEmpty()) {
            // The address the load ended at is stored, not the one posted to: a form sent to
            // /login that lands on /home records /home. m_pendingFormUrl serves here just as a
            // flag.
            m_formResults.insert(info.url);
            m_pendingFormUrl.clear();
        }
        if (m_scalesPageToFit)
            fitPage();
        if (WebViewDelegate* d = delegate())
            d->webViewDidFinishLoad(this);
        if (self)
            Q_EMIT didFinishLoad();
        break;
    case WebBackendLoadStatus::Stopped:
    case WebBackendLoadStatus::Failed: {
        m_loading = false;
        // Otherwise the next load to succeed would be recorded as the result of this form.
        m_pendingFormUrl.clear();
        WebError error;
        error.url = info.url;
        if (info.status == WebBackendLoadStatus::Stopped) {
            error.code = WebError::kCancelled;
            error.domain = QStringLiteral("NSURLErrorDomain");
            error.description = QStringLiteral("cancelled");
        } else {
            error.code = info.errorCode;
            error.domain = info.httpError ? QStringLiteral("http") : QStringLiteral("network");
            error.description = info.errorString;
        }
        if (WebViewDelegate* d = delegate())
            d->webViewDidFailLoad(this, error);
        if (self)
            Q_EMIT didFailLoad(error.code, error.description);
        break;
    }
    }
}

// Only ever zooms out. A page 1280 wide at zoom 1 in a view 640 wide gets 640 / 1280 = 0.5; one
// 4000 wide would need 0.16 and stops at 0.25.
void WebView::fitPage()
{
    if (!m_backend)
        return;
    QPointer<WebView> self(this);
    m_backend->runJavaScript(QStringLiteral("Math.max(document.documentElement.scrollWidth,"
                                         " document.body ? document.body.scrollWidth : 0)"),
                          [self](const QVariant& result) {
                              if (!self || !self->m_backend)
                                  return;
                              // The script answers in page pixels; multiplying by the current zoom
                              // gives the width on screen. A result that is no number becomes 0
                              // and changes nothing.
                              const double contentWidth = result.toDouble() * self->m_backend->zoomFactor();
                              const double viewWidth = self->width();
                              if (contentWidth > viewWidth && viewWidth > 0) {
                                  const double factor = self->m_backend->zoomFactor() * viewWidth / contentWidth;
                                  self->m_backend->setZoomFactor(std::max(0.25, factor));
                              }
                          });
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QString&)> done)
{
    if (!m_backend) {
        // No engine, no result: answered the way a failed script is.
        QTimer::singleShot(0, this, [done = std::move(done)] {
            if (done)
                done(QString());
        });
        return;
    }
    m_backend->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
        // A script without a result gives an empty string, which the receiver cannot tell from a
        // script that returned empty text.
        if (done)
            done(result.isValid() ? result.toString() : QString());
    });
}

// Waits in a nested event loop, so other events, delegate calls and even the end of the view can
// happen before it returns. After the loop only the shared state is read, not the view.
QString WebView::stringByEvaluatingJavaScript(const QString& script, int timeoutMs)
{
    struct Shared {
        QString result;
        bool done = false;
        QEventLoop loop;
    };
    auto shared = std::make_shared<Shared>();
    // After a timeout the shared state dies with this call, and an answer that comes late finds
    // nothing to write to.
    std::weak_ptr<Shared> weak = shared;
    evaluateJavaScript(script, [weak](const QString& text) {
        if (auto s = weak.lock()) {
            s->result = text;
            s->done = true;
            s->loop.quit();
        }
    });
    // If the answer came during the call above, quit() had no running loop to end, and exec()
    // would wait out the whole timeout.
    if (!shared->done) {
        QTimer::singleShot(timeoutMs, &shared->loop, &QEventLoop::quit);
        shared->loop.exec();
    }
    return shared->result;
}

} // namespace platform
