#include "coins/activity/ActivityPageVC.h"

#include "accounts/settings/HeadPictureSheet.h"
#include "core/net/NetOperation.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Image.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/detail/ItemActions.h"
#include "wall/publish/ContentWallPublishVC.h"

#include <QPainter>
#include <QTimer>

using namespace platform;

ActivityPageVC::ActivityPageVC(QObject* parent) : MainBaseViewController(parent) {}

ActivityPageVC::~ActivityPageVC()
{
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

QString ActivityPageVC::urlAddAppInfo(const QString& url)
{
    return ActivityBridge::withClientInfo(url, VBUtility::versionBuild());
}

void ActivityPageVC::parserUrl(const QString& url)
{
    // Only the service's own pages say how the page shows: on any other the
    // data goes, and with it the title and a hidden bar, which the member
    // needs to leave a page that cannot call back.
    const std::optional<QVariant> data =
        VBUtility::isServiceAddress(QUrl(url)) ? ActivityBridge::pageData(url) : std::optional<QVariant>(QVariant());
    if (!data)
        return;
    m_data = *data;
    setTitle(textFor(m_data.toMap(), QStringLiteral("title")));
    navigationItem()->setTitle(title());
}

bool ActivityPageVC::barHidden() const
{
    // A page a redirect took elsewhere is no longer the service's.
    if (m_webView && !m_webView->url().isEmpty() && !VBUtility::isServiceAddress(m_webView->url()))
        return false;
    const QVariant hide = m_data.toMap().value(QStringLiteral("hide"));
    return hide.typeId() == QMetaType::QString && hide.toString() == QLatin1String("true");
}

void ActivityPageVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    m_loads = 0;
    m_pageUrlString = urlAddAppInfo(m_urlString);
    parserUrl(m_pageUrlString);
    const PageWebView page = addWebViewBelowBar(view(), this);
    m_webView = page.web;
    m_webView->setObjectName(QStringLiteral("activityPageWebView"));
    // Addresses come from banners and items: web pages only.
    const QUrl url(m_pageUrlString);
    if (VBUtility::isWebAddress(url))
        m_webView->loadRequest(url);
}

void ActivityPageVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(barHidden(), animated);
}

bool ActivityPageVC::webViewShouldStartLoad(WebView* webView, const QUrl& url, WebNavigationType type,
                                            bool isMainFrame, WebNavigationInitiator initiator)
{
    const bool scripted = type == WebNavigationType::LinkClicked || type == WebNavigationType::Other;
    if (scripted && ActivityBridge::isCall(url)) {
        // Heard only from a page of the service's own that asks itself (or
        // the opener's address), to an address of the service's own;
        // cancelled in every case.
        if (isMainFrame && initiator != WebNavigationInitiator::Other && webView == m_webView
            && VBUtility::isServiceAddress(webView->url()) && VBUtility::isServiceAddress(url)) {
            // Acted on after the engine's question is answered: a call may
            // close the page and with it the web view that asks. A call whose
            // escapes do not decode names nothing.
            const QString call = ActivityBridge::callText(url).value_or(QString());
            QTimer::singleShot(0, this, [this, call] { resolveRequestUrl(call); });
        }
        ++m_cancelledCalls;
        return false;
    }
    if (isMainFrame)
        m_strUrl = urlAddAppInfo(url.toString(QUrl::FullyEncoded));
    return true;
}

void ActivityPageVC::webViewDidStartLoad(WebView*)
{
    PromptManager::showLoadingPromptView();
    if (m_loads > 0)
        parserUrl(m_strUrl);
}

void ActivityPageVC::webViewDidFinishLoad(WebView*)
{
    PromptManager::hideLoadingPromptView();
    setTitle(QStringLiteral("啵啵窝宠物社区"));
    navigationItem()->setTitle(title());
    // Only while in front: a page pushed over this one keeps its own bar.
    NavigationController* navi = navigationController();
    if (navi && navi->topViewController() == this)
        navi->setNavigationBarHidden(barHidden(), false);
    m_loads = 1;
}

void ActivityPageVC::webViewDidFailLoad(WebView*, const WebError&)
{
    PromptManager::hideLoadingPromptView();
    NavigationController* navi = navigationController();
    if (navi && navi->topViewController() == this)
        navi->setNavigationBarHidden(false, false);
}

bool ActivityPageVC::busy() const
{
    if (m_sheet || presentedViewController())
        return true;
    if (m_pickerHost && m_pickerHost->presentedViewController())
        return true;
    // A page no longer on its stack (closed by an earlier call) hears nothing.
    NavigationController* navi = navigationController();
    return !navi || navi->topViewController() != this;
}

void ActivityPageVC::resolveRequestUrl(const QString& callText)
{
    ++m_resolvedCalls;
    if (busy())
        return;
    const QString name = ActivityBridge::callName(callText);
    if (name == QLatin1String("PBOBRIDGE.openActivity")) {
        if (const std::optional<ActivityBridge::Activity> activity = ActivityBridge::separatedByStirng(callText))
            openActivity(activity->action, activity->value);
    } else if (name == QLatin1String("PBOBRIDGE.showToast")) {
        if (const std::optional<QString> text = ActivityBridge::toastText(callText))
            showToast(*text);
    } else if (name == QLatin1String("PBOBRIDGE.back")) {
        back();
    }
}

void ActivityPageVC::openActivity(const QString& action, const QVariant& value)
{
    if (action == QLatin1String("updateApp")) {
        // Its value is not read: any object will do.
        VBUtility::openWebAddress(Settings::instance().outside(QStringLiteral("appStoreUrl")));
        return;
    }
    const std::optional<qint64> id = ActivityBridge::idValue(value);
    if (!id)
        return;
    if (action == QLatin1String("joinEvent")) {
        m_activityNum = *id;
        m_sheet = HeadPictureSheet::show(view(), this);
    } else if (action == QLatin1String("homePage")) {
        member_timeline::open(this, *id);
    } else if (action == QLatin1String("picDetail")) {
        if (NavigationController* navi = navigationController()) {
            auto* detail = new ContentDetailVC;
            detail->setContentID(*id);
            navi->pushViewController(detail, true);
        }
    }
}

void ActivityPageVC::showToast(const QString& text)
{
    if (!text.isEmpty())
        VBUtility::promptJustText(text);
}

void ActivityPageVC::back()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void ActivityPageVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    ViewController* presenter = navigationController();
    if (!presenter)
        presenter = this;
    if (HeadPictureSheet::openPicker(sheet, index, presenter, this))
        m_pickerHost = presenter;
}

void ActivityPageVC::dismissPicker()
{
    if (m_pickerHost && m_pickerHost->presentedViewController())
        m_pickerHost->dismissViewController(true);
    m_pickerHost = nullptr;
}

void ActivityPageVC::imagePickerDidFinishPicking(ImagePicker*, const PickedMedia& media)
{
    // Only the picker this page opened, and only once.
    if (!m_pickerHost)
        return;
    dismissPicker();
    const QImage photo = HeadPictureSheet::pickedImage(media);
    NavigationController* navi = navigationController();
    if (photo.isNull() || !navi)
        return;
    auto* publish = new ContentWallPublishVC;
    publish->setCameraNavi(navi);
    publish->setImg(addImageLogo(Image::named(QStringLiteral("petSam@2x.jpg")).uprightPixels(), photo));
    publish->setEventId(m_activityNum);
    navi->pushViewController(publish, true);
}

void ActivityPageVC::imagePickerDidCancel(ImagePicker*) { dismissPicker(); }

QImage ActivityPageVC::addImageLogo(const QImage& background, const QImage& photo)
{
    const int w = photo.width();
    const int h = photo.height();
    const int side = std::max(w, h);
    if (side <= 0)
        return QImage();
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    QPainter painter(&square);
    if (!background.isNull())
        painter.drawImage(QRect(0, 0, side, side), background);
    painter.drawImage(QPoint((side - w) / 2, (side - h) / 2), photo);
    painter.end();
    return square;
}
