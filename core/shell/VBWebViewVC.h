#pragma once
#include <QPointer>
#include <QUrl>

#include "core/shell/BaseScreens.h"
#include "platform/media/WebView.h"

// A web view on a page below its 64-point bar, in a host view that follows
// the page's size; the web view follows the host and scales pages to fit.
struct PageWebView {
    platform::View* host = nullptr;
    platform::WebView* web = nullptr;
};
PageWebView addWebViewBelowBar(platform::View* page, platform::WebViewDelegate* delegate);

// A web page screen: the coin rules page (type 0) or a general page. Only
// http and https addresses are loaded; an address without a scheme is taken
// as http.
class VBWebViewVC : public MainBaseViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    explicit VBWebViewVC(QObject* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString urlString() const { return m_urlString; }
    void setUrlString(const QString& url) { m_urlString = url; }
    platform::WebView* webView() const { return m_webView; }
    // The address actually requested, empty when it was refused.
    QUrl requestedURL() const { return m_requested; }

    // "http://" before a text that does not begin with "http"; then only
    // http and https pass (an invalid URL otherwise).
    static QUrl loadableURL(const QString& urlString);

    void webViewDidStartLoad(platform::WebView* webView) override;
    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoad(platform::WebView* webView, const platform::WebError& error) override;

protected:
    void viewDidLoad() override;

private:
    int m_type = 0;
    QString m_urlString;
    QUrl m_requested;
    QPointer<platform::View> m_webHost;
    QPointer<platform::WebView> m_webView;
};
