// The Qt WebEngine side of WebView, built as a module of its own and loaded
// on the first page shown.
#include <QRandomGenerator>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/media/WebViewBackend.h"

namespace {

using namespace platform;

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

// Which navigations of the main frame the page shown asks for itself: the
// engine fires "navigate" in the top-level document only for navigations its
// own origin starts, not for a frame of another site moving the page. The
// script lives in a world the pages cannot reach, and its reports carry a
// secret of the page, so that no frame can write one into the console.
const char* kPageNavigationScript = R"((function() {
  if (window !== window.top || !window.navigation) return;
  navigation.addEventListener('navigate', function(e) {
    if (e.destination.sameDocument) return;
    console.log('\u0001bobowo-page:%1:' + e.destination.url);
  });
})();)";

QString randomSecret()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

class Page : public QWebEnginePage {
public:
    Page(WebBackendHost* host, QObject* parent)
        : QWebEnginePage(parent), m_host(host), m_secret(randomSecret()),
          m_pageMarker(QStringLiteral("\u0001bobowo-page:%1:").arg(m_secret))
    {
    }
    QString secret() const { return m_secret; }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (message.startsWith(kLinkMarker)) {
            m_host->backendLinkClicked(QUrl(message.mid(kLinkMarker.size())));
            return;
        }
        if (message.startsWith(m_pageMarker)) {
            m_host->backendPageNavigating(QUrl(message.mid(m_pageMarker.size())));
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        WebBackendNavigation kind = WebBackendNavigation::Other;
        switch (type) {
        case NavigationTypeLinkClicked:
            kind = WebBackendNavigation::LinkClicked;
            break;
        case NavigationTypeFormSubmitted:
            kind = WebBackendNavigation::FormSubmitted;
            break;
        case NavigationTypeBackForward:
            kind = WebBackendNavigation::BackForward;
            break;
        case NavigationTypeReload:
            kind = WebBackendNavigation::Reload;
            break;
        case NavigationTypeTyped:
            kind = WebBackendNavigation::Typed;
            break;
        case NavigationTypeRedirect:
            kind = WebBackendNavigation::Redirect;
            break;
        default:
            // Script navigations.
            break;
        }
        return m_host->backendDecideNavigation(url, kind, isMainFrame);
    }

private:
    WebBackendHost* m_host;
    const QString m_secret;
    const QString m_pageMarker;
};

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

class EngineBackend : public WebBackend {
public:
    EngineBackend(WebBackendHost* host, QWidget* parent)
    {
        prepareEngineFlags();
        m_view = new QWebEngineView(parent);
        m_page = new Page(host, parent);
        m_view->setPage(m_page);
        QWebEngineScript linkScript;
        linkScript.setName(QStringLiteral("bobowo-link-clicks"));
        linkScript.setSourceCode(QString::fromUtf8(kLinkClickScript));
        linkScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
        linkScript.setWorldId(QWebEngineScript::ApplicationWorld);
        linkScript.setRunsOnSubFrames(true);
        m_page->scripts().insert(linkScript);
        QWebEngineScript navigationScript;
        navigationScript.setName(QStringLiteral("bobowo-page-navigations"));
        navigationScript.setSourceCode(QString::fromUtf8(kPageNavigationScript).arg(m_page->secret()));
        navigationScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
        navigationScript.setWorldId(QWebEngineScript::ApplicationWorld);
        navigationScript.setRunsOnSubFrames(false);
        m_page->scripts().insert(navigationScript);
        // Every address of a scheme the engine does not show itself comes to
        // the view, which refuses it: the engine would hand what it lets
        // through to the desktop's opener.
        m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page, [host](const QWebEngineLoadingInfo& info) {
            WebBackendLoadInfo out;
            out.url = info.url();
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                out.status = WebBackendLoadStatus::Started;
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                out.status = WebBackendLoadStatus::Succeeded;
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                out.status = WebBackendLoadStatus::Stopped;
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                out.status = WebBackendLoadStatus::Failed;
                break;
            }
            out.errorCode = info.errorCode();
            out.httpError = info.errorDomain() == QWebEngineLoadingInfo::HttpErrorDomain;
            out.errorString = info.errorString();
            host->backendLoadingChanged(out);
        });
    }

    ~EngineBackend() override
    {
        // The page must go before the view that shows it.
        m_view->setPage(nullptr);
        delete m_page;
        delete m_view;
    }

    QWidget* widget() const override { return m_view; }
    void load(const QUrl& url) override { m_page->load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override { m_page->setHtml(html, baseUrl); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void back() override { m_page->history()->back(); }
    void forward() override { m_page->history()->forward(); }
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page->history()->canGoForward(); }
    QUrl url() const override { return m_page->url(); }
    double zoomFactor() const override { return m_page->zoomFactor(); }
    void setZoomFactor(double factor) override { m_page->setZoomFactor(factor); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        m_page->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
            if (done)
                done(result);
        });
    }

private:
    QWebEngineView* m_view = nullptr;
    Page* m_page = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::WebBackend* bobowo_create_web_backend(platform::WebBackendHost* host, QWidget* parent)
{
    return new EngineBackend(host, parent);
}
