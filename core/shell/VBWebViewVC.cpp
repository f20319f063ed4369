/*
 * Shows one web page below the navigation bar and ties the shared loading prompt to its progress.
 * The type and address must be set before the view loads, because viewDidLoad reads them once. It
 * builds the views, filters the address through loadableURL and requests it; from then on the
 * delegate callbacks show and hide the prompt.
 */
#include "core/shell/VBWebViewVC.h"

#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Gestures.h"

using namespace platform;

PageWebView addWebViewBelowBar(View* page, WebViewDelegate* delegate)
{
    auto* host = new View(QRectF(0, 64, page->width(), page->height() - 64));
    host->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    page->addSubview(host);
    auto* web = new WebView(host);
    web->setGeometry(0, 0, int(host->width()), int(host->height()));
    web->setScalesPageToFit(true);
    web->setDelegate(delegate);
    // The autoresizing mask resizes only the host, so the web view copies the new size here. With
    // web as the context, the connection ends when web is destroyed.
    QObject::connect(host, &View::frameChanged, web, [host = QPointer<View>(host), web] {
        if (host)
            web->resize(int(host->width()), int(host->height()));
    });
    web->show();
    return {host, web};
}

VBWebViewVC::VBWebViewVC(QObject* parent) : MainBaseViewController(parent) {}

QUrl VBWebViewVC::loadableURL(const QString& urlString)
{
    QString text = urlString;
    if (!text.startsWith(QLatin1String("http")))
        text = QStringLiteral("http://%1").arg(text);
    // Addresses come from service data: nothing but web pages.
    const QUrl url(text, QUrl::StrictMode);
    return VBUtility::isWebAddress(url) ? url : QUrl();
}

void VBWebViewVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    setTitle(m_type == 0 ? QStringLiteral("如何赢取啵啵币") : QStringLiteral("啵啵窝"));
    navigationItem()->setTitle(title());

    View* v = view();
    const PageWebView page = addWebViewBelowBar(v, this);
    m_webHost = page.host;
    m_webView = page.web;

    QPointer<VBWebViewVC> self(this);
    // Acting only on Began makes one pan pop one screen, however long the finger keeps moving.
    new PanGestureRecognizer(v, [self](GestureRecognizer* pan) {
        if (self && pan->state() == GestureState::Began)
            if (NavigationController* navi = self->navigationController())
                navi->popViewController(true);
    });

    m_requested = loadableURL(m_urlString);
    if (m_requested.isValid())
        page.web->loadRequest(m_requested);
}

void VBWebViewVC::webViewDidStartLoad(WebView*) { PromptManager::showLoadingPromptView(); }

void VBWebViewVC::webViewDidFinishLoad(WebView*) { PromptManager::hideLoadingPromptView(); }

void VBWebViewVC::webViewDidFailLoad(WebView*, const WebError&) { PromptManager::hideLoadingPromptView(); }
