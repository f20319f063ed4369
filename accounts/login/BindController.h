#pragma once
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include "accounts/login/LoginRegisterBaseVC.h"
#include "platform/foundation/Http.h"
#include "platform/media/WebView.h"

class ServiceReply;
namespace platform { class Timer; }

// The service's page for an outside account, watched until it ends on a
// result page: "loginresult.html" finishes a web login (the member is fetched
// and logged in, or goes on to the pet profile page), "bandresult.html" a
// binding (reported to the opener, then the page goes back).
//
// Openers in other folders make it by class name and set its properties; the
// delegates are told through their methods `boundOKWithButtonType(int)` and
// `WeibobindRefresh(QVariantMap)` when they have them.
class BindController : public LoginRegisterBaseVC, public platform::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString urlString READ urlString WRITE setUrlString)
    Q_PROPERTY(int buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QObject* delegate READ delegate WRITE setDelegate)
    Q_PROPERTY(QObject* weibobindVCDelegate READ weibobindVCDelegate WRITE setWeibobindVCDelegate)
public:
    static constexpr int kMaxReloads = 3;

    explicit BindController(QObject* parent = nullptr);
    ~BindController() override;

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString& url) { m_urlString = url; }
    int buttonType() const { return m_buttonType; }
    void setButtonType(int type) { m_buttonType = type; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* weibobindVCDelegate() const { return m_weibobindVCDelegate; }
    void setWeibobindVCDelegate(QObject* delegate) { m_weibobindVCDelegate = delegate; }

    platform::WebView* weiboView() const { return m_weiboView; }
    QUrl webRequest() const { return m_webRequest; }
    QString tId() const { return m_tId; }
    QString hasProfile() const { return m_hasProfile; }
    int reloadCount() const { return m_reloads; }
    bool resultHandled() const { return m_resultHandled; }
    platform::HttpOperationPtr useInfoRequest() const { return m_useInfoRequest; }

    enum class ResultKind { None, Login, Binding };
    // Which result page an address is: only one of the service's own hosts
    // (the base URL's or a service address of the settings, by scheme, host
    // and port) with the exact last path segment counts.
    static ResultKind resultKind(const QUrl& url);
    // The query as a dictionary: each piece split at its first "=", both
    // parts percent-decoded; a later key replaces an earlier one.
    static QVariantMap queryDictionary(const QUrl& url);

    void back();
    void stopPopup();
    void requestFinished(platform::HttpOperation& op, const ServiceReply& reply, qint64 code);

    bool webViewShouldStartLoad(platform::WebView* webView, const QUrl& url, platform::WebNavigationType type,
                                bool isMainFrame, platform::WebNavigationInitiator initiator) override;
    void webViewDidStartLoad(platform::WebView* webView) override;
    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoad(platform::WebView* webView, const platform::WebError& error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pageText(const QString& text);
    void loginResult(const QVariantMap& query);
    void bindingResult(const QVariantMap& query);
    void tell(QObject* target, const char* method, const QVariant& argument);

    QString m_urlString;
    int m_buttonType = 0;
    QPointer<QObject> m_delegate;
    QPointer<QObject> m_weibobindVCDelegate;
    QString m_tId;
    QString m_hasProfile;
    QString m_woId;
    QUrl m_webRequest;
    // Where the page's main frame last went when this page or the page shown
    // sent it there: only there can a result be.
    QUrl m_mainFrameAddress;
    QPointer<platform::WebView> m_weiboView;
    platform::HttpOperationPtr m_useInfoRequest;
    QPointer<platform::Timer> m_reloadTimer;
    int m_reloads = 0;
    bool m_resultHandled = false;
};
