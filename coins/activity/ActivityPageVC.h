#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "coins/activity/ActivityBridge.h"
#include "core/shell/BaseScreens.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/WebView.h"

// One of the service's activity pages in the client. The page may ask the
// client for a few things through addresses it navigates to (see
// ActivityBridge): join an event with a photo, open a member's timeline or a
// wall item, open the store page of the application, show a text, go back.
// Only a link or a script of the page's top-level document, on a page of the
// service's own with an address of the service's own, is heard; every other
// call (a frame's, a frame of another site sending the whole page to it) is
// cancelled and does nothing. While the page's sheet, picker or a page it
// opened is over it, calls are not heard: a task is never done twice.
class ActivityPageVC : public MainBaseViewController,
                       public platform::WebViewDelegate,
                       public platform::ActionSheetDelegate,
                       public platform::ImagePickerDelegate {
    Q_OBJECT
    Q_PROPERTY(QString urlString READ urlString WRITE setUrlString)
public:
    explicit ActivityPageVC(QObject* parent = nullptr);
    ~ActivityPageVC() override;

    // The page as the opener gave it, set before the view loads.
    QString urlString() const { return m_urlString; }
    void setUrlString(const QString& url) { m_urlString = url; }
    // The address loaded: the page with the client information when it is
    // the service's own.
    QString pageUrlString() const { return m_pageUrlString; }
    platform::WebView* activityPageWebView() const { return m_webView; }
    // The page data read from the address ("title", "hide"); null when
    // there was none or it did not read.
    QVariant data() const { return m_data; }
    // The main frame's latest address, with the client information.
    QString strUrl() const { return m_strUrl; }
    // The event of the latest "joinEvent" heard.
    QVariant activityNum() const { return m_activityNum; }
    platform::ActionSheet* joinSheet() const { return m_sheet; }
    // Call navigations cancelled so far, and of those the ones looked at
    // (from the main frame of a page of the service's own).
    int cancelledCalls() const { return m_cancelledCalls; }
    int resolvedCalls() const { return m_resolvedCalls; }

    static QString urlAddAppInfo(const QString& url);
    void parserUrl(const QString& url);
    void resolveRequestUrl(const QString& callText);
    void openActivity(const QString& action, const QVariant& value);
    void showToast(const QString& text);
    void back();
    // The photo centred on the background stretched over a square of the
    // photo's larger side.
    static QImage addImageLogo(const QImage& background, const QImage& photo);

    bool webViewShouldStartLoad(platform::WebView* webView, const QUrl& url, platform::WebNavigationType type,
                                bool isMainFrame, platform::WebNavigationInitiator initiator) override;
    void webViewDidStartLoad(platform::WebView* webView) override;
    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoad(platform::WebView* webView, const platform::WebError& error) override;

    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;
    void imagePickerDidFinishPicking(platform::ImagePicker* picker, const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePicker* picker) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool barHidden() const;
    // Whether something this page opened is still over it, or the page is
    // not in front on a stack.
    bool busy() const;
    void dismissPicker();

    QString m_urlString;
    QString m_pageUrlString;
    QString m_strUrl;
    QVariant m_data;
    QVariant m_activityNum;
    int m_loads = 0;
    int m_cancelledCalls = 0;
    int m_resolvedCalls = 0;
    QPointer<platform::WebView> m_webView;
    QPointer<platform::ActionSheet> m_sheet;
    QPointer<platform::ViewController> m_pickerHost;
};
