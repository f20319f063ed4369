/*
 * Shows a login or binding page in a web view and acts on the result page it ends on. Each
 * finished load has its text read by script; pageText then either retries the first address or
 * checks where the main frame stands and passes the query to loginResult or bindingResult. A login
 * result starts a request whose reply logs the member in or opens PetCreateVC, while a binding
 * result tells the delegates and goes back. m_mainFrameAddress and m_resultHandled decide whether
 * a finished page still counts.
 */
#include "accounts/login/BindController.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Button.h"

#include <QUrlQuery>

using namespace platform;

BindController::BindController(QObject* parent) : LoginRegisterBaseVC(parent) {}

BindController::~BindController()
{
    NetOperation::cancelSlot(m_useInfoRequest);
    if (m_reloadTimer)
        m_reloadTimer->stop();
}

BindController::ResultKind BindController::resultKind(const QUrl& url)
{
    if (!VBUtility::isServiceAddress(url))
        return ResultKind::None;
    // Section -1 is the text after the last slash: /a/loginresult.html gives loginresult.html,
    // while a path ending in a slash gives an empty string and so no result.
    const QString last = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
    if (last == QLatin1String("loginresult.html"))
        return ResultKind::Login;
    if (last == QLatin1String("bandresult.html"))
        return ResultKind::Binding;
    return ResultKind::None;
}

QVariantMap BindController::queryDictionary(const QUrl& url)
{
    QVariantMap out;
    // Kept encoded until after the split, so that an escaped separator doesn't cut a value in two:
    // a=1%262 is one piece and gives a the value 1&2.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return out;
    for (const QString& piece : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so a=b=c gives key a and value b=c. A piece without one is
        // a key with an empty value.
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString rawKey = eq < 0 ? piece : piece.left(eq);
        const QString rawValue = eq < 0 ? QString() : piece.mid(eq + 1);
        const auto decode = [](const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        out.insert(decode(rawKey), decode(rawValue));
    }
    return out;
}

void BindController::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    setTitle(QStringLiteral("第三方账号登录"));
    navigationItem()->setTitle(title());
    View* v = view();
    v->setBackgroundColor(Color::whiteColor());

    const QUrl url = QUrl::fromUserInput(m_urlString);
    // Anything but a web address leaves m_webRequest empty, and then neither this method nor the
    // reload timer loads a page.
    m_webRequest = VBUtility::isWebAddress(url) ? url : QUrl();

    WebView* web = addWebViewBelowBar(v, this).web;
    web->setObjectName(QStringLiteral("weiboView"));
    m_weiboView = web;
    if (m_webRequest.isValid())
        web->loadRequest(m_webRequest);

    auto* backButton = new Button(QRectF(0, 0, 44, 44));
    backButton->setContentEdgeInsets(EdgeInsets{8, -4, 8, 20});
    backButton->setImage(Image::named(QStringLiteral("navigationBack.png")));
    QPointer<BindController> self(this);
    backButton->addAction(ControlEventTouchUpInside, [self](Control*) {
        if (self)
            self->back();
    });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(backButton));
}

void BindController::viewWillAppear(bool animated)
{
    // The base class hides the navigation bar on each appearance, so it has to run first; in the
    // reverse order this page would lose its bar and back button.
    LoginRegisterBaseVC::viewWillAppear(animated);
    if (NavigationController* navi = navigationController())
        navi->setNavigationBarHidden(false);
}

void BindController::back()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void BindController::stopPopup() { PromptManager::hideLoadingPromptView(); }

// Lets each navigation through; its real work is to note where the main frame is headed, which
// pageText later compares with the address the page ended on. A move recorded as an empty address
// can't match a result page.
bool BindController::webViewShouldStartLoad(WebView*, const QUrl& url, WebNavigationType, bool isMainFrame,
                                            WebNavigationInitiator initiator)
{
    // A frame of another site may move the whole page, but what it moves it
    // to hands back nothing.
    if (isMainFrame)
        m_mainFrameAddress = initiator == WebNavigationInitiator::Other ? QUrl() : url;
    return true;
}

void BindController::webViewDidStartLoad(WebView*) { PromptManager::showLoadingPromptView(); }

void BindController::webViewDidFailLoad(WebView*, const WebError&) { stopPopup(); }

void BindController::webViewDidFinishLoad(WebView* webView)
{
    QPointer<BindController> self(this);
    // The text may come back after this page is gone, hence the weak pointer. A document without a
    // body gives an empty text, which still goes on to the result check.
    webView->evaluateJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                [self](const QString& text) {
                                    if (self)
                                        self->pageText(text);
                                });
}

void BindController::pageText(const QString& text)
{
    if (!m_weiboView)
        return;
    if (text.contains(QLatin1String("redirect uri is illegal"))) {
        m_weiboView->stopLoading();
        // With kMaxReloads at 3, the first three refusals raise m_reloads to 1, 2 and 3 and each
        // plans a reload; the fourth finds 3 >= 3, hides the prompt and gives up. The count is
        // never set back, so it covers the life of the page.
        if (m_reloads >= kMaxReloads) {
            stopPopup();
            return;
        }
        ++m_reloads;
        QPointer<BindController> self(this);
        // A reload still pending is replaced, so two can't fire one after the other.
        if (m_reloadTimer)
            m_reloadTimer->stop();
        m_reloadTimer = Timer::singleShot(this, 500, [self] {
            if (self && self->m_weiboView && self->m_webRequest.isValid())
                self->m_weiboView->loadRequest(self->m_webRequest);
        });
        // Leaves before stopPopup, so the loading prompt stays up while the next try is due.
        return;
    }
    stopPopup();
    // One result per page: a result page that finishes loading again must not start a second login
    // or report the binding twice.
    if (m_resultHandled)
        return;
    // The main frame's address, and only one it navigated to: neither a frame
    // inside the page nor a script rewriting the address hands back a result.
    const QUrl location = m_weiboView->url();
    if (location.adjusted(QUrl::RemoveFragment) != m_mainFrameAddress.adjusted(QUrl::RemoveFragment))
        return;
    switch (resultKind(location)) {
    case ResultKind::Login:
        loginResult(queryDictionary(location));
        break;
    case ResultKind::Binding:
        bindingResult(queryDictionary(location));
        break;
    case ResultKind::None:
        break;
    }
}

// Calls a method by name on a delegate whose class isn't known here. An int argument looks for
// name(int); another type is passed as a map and looks for name(QVariantMap). The look-up goes
// through the meta-object, so the delegate has to declare the method as a slot or Q_INVOKABLE with
// exactly that parameter type; otherwise it is skipped in silence.
void BindController::tell(QObject* target, const char* method, const QVariant& argument)
{
    if (!target)
        return;
    const QMetaObject* meta = target->metaObject();
    if (argument.typeId() == QMetaType::Int) {
        const QByteArray signature = QByteArray(method) + "(int)";
        if (meta->indexOfMethod(signature.constData()) >= 0)
            QMetaObject::invokeMethod(target, method, Q_ARG(int, argument.toInt()));
    } else {
        const QByteArray signature = QByteArray(method) + "(QVariantMap)";
        if (meta->indexOfMethod(signature.constData()) >= 0)
            QMetaObject::invokeMethod(target, method, Q_ARG(QVariantMap, argument.toMap()));
    }
}

void BindController::loginResult(const QVariantMap& query)
{
    // Only res=0 is a login. Another value, or none, returns before m_resultHandled is set, so a
    // later page in the same web view can still succeed.
    if (!query.contains(QStringLiteral("res")) || query.value(QStringLiteral("res")).toString() != QLatin1String("0"))
        return;
    m_resultHandled = true;
    m_woId = query.value(QStringLiteral("woId")).toString();
    m_tId = query.value(QStringLiteral("tId")).toString();
    // The opener hears of the success here, before the member has been fetched and even if that
    // fetch fails later.
    tell(m_delegate, "boundOKWithButtonType", m_buttonType);
    m_hasProfile = query.value(QStringLiteral("hasProfile")).toString();
    QPointer<BindController> self(this);
    NetOperation::cancelSlot(m_useInfoRequest);
    m_useInfoRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/info"), QVariantMap{{QStringLiteral("woId"), m_woId}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(op, reply, code);
        },
        {});
}

void BindController::requestFinished(HttpOperation& op, const ServiceReply& reply, qint64 code)
{
    // Only the request held now counts: a reply from one that was cancelled or replaced is
    // dropped.
    if (code != 0 || !m_useInfoRequest || &op != m_useInfoRequest.get())
        return;
    const QVariant infoValue = reply.value(QStringLiteral("info"));
    if (infoValue.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap info = infoValue.toMap();
    // Only the member the result page named: its token is taken, no other.
    if (platform::textFor(info, QStringLiteral("id")) != m_woId || m_woId.isEmpty())
        return;
    // hasProfile was taken from the result page's query, not from this reply. Non-zero logs the
    // member in; zero sends them on to make a pet profile, with nothing set in VovePortal yet.
    if (platform::toInteger(m_hasProfile) != 0) {
        auto user = std::make_shared<VBUser>(VBUser::userFromJsonDic(info));
        const QString city = DataCenter::singleton().locatedCityName();
        user->setCity(city.isNull() ? QVariant() : QVariant(city));
        user->setTId(m_tId);
        // Set before the note is posted, so an observer that asks VovePortal finds the new member.
        VovePortal::share().setUser(user);
        NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
        return;
    }
    ViewController* page = ScreenRegistry::create(QStringLiteral("PetCreateVC"));
    if (!page)
        return;
    ScreenRegistry::set(page, "tID", m_tId);
    ScreenRegistry::set(page, "thToken", platform::valueFor(info, QStringLiteral("token")));
    ScreenRegistry::set(page, "woId", platform::valueFor(info, QStringLiteral("id")));
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}

// Unlike a login, a refused binding also ends the page: a res other than 0 shows a prompt and goes
// back. Without res nothing happens and the page stays open.
void BindController::bindingResult(const QVariantMap& query)
{
    if (!query.contains(QStringLiteral("res")))
        return;
    m_resultHandled = true;
    NavigationController* navi = navigationController();
    if (query.value(QStringLiteral("res")).toString() != QLatin1String("0")) {
        VBUtility::promptJustText(QStringLiteral("此账号已经绑定，绑定失败"));
        if (navi)
            navi->popViewController(true);
        return;
    }
    // Copied to a local so that the last report doesn't read a member after the pop. The copy is
    // weak too, and tell skips a delegate that has gone meanwhile.
    QPointer<QObject> refresh = m_weibobindVCDelegate;
    tell(m_delegate, "boundOKWithButtonType", m_buttonType);
    if (navi)
        navi->popViewController(true);
    tell(refresh, "WeibobindRefresh", query);
    VBUtility::promptJustText(QStringLiteral("绑定成功"));
}
