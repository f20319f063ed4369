/*
 * Runs the login form and its four ways in: own account, QQ, Sina Weibo and Douban. QQ uses its
 * library when single sign-on is possible and otherwise, like Douban, fetches a loginUrl and hands
 * it to BindController. A library login first fetches the outside profile, then confirms it with
 * our server, and outsideAccountResult picks the ending. A member with a profile is set in
 * VovePortal and the login note posted; one without goes on to PetCreateVC. Each road has its own
 * request slot, cancelled before it is reused.
 */
#include "accounts/login/MemberController.h"

#include "accounts/login/BindController.h"
#include "accounts/login/RetrievePasswordView.h"
#include "accounts/login/SinaWeiboSession.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

using namespace platform;
using namespace platform::vendors;

namespace {

// Hands the "users/show.json" answer to the login screen while it exists:
// the Sina Weibo client keeps a plain pointer to its request delegate, so
// the screen never gives it its own address.
class WeiboProfileRelay : public QObject, public SinaWeiboRequestDelegate {
public:
    // The owner is the parent and deletes a relay that never gets an answer. Otherwise either
    // callback ends the relay itself, so one relay serves one request.
    WeiboProfileRelay(MemberController* screen, QObject* owner) : QObject(owner), m_screen(screen) {}
    void requestDidFinish(const QJsonObject& result) override
    {
        if (m_screen)
            m_screen->sinaUserInfoReceived(result);
        // Deleted later rather than at once, since the client is still inside its call to this
        // object.
        deleteLater();
    }
    void requestDidFail(const SinaWeiboError&) override
    {
        if (m_screen)
            m_screen->sinaUserInfoFailed();
        deleteLater();
    }

private:
    QPointer<MemberController> m_screen;
};

} // namespace

MemberController::MemberController(QObject* parent) : LoginRegisterBaseVC(parent)
{
    // The shared client has one delegate, so the newest login screen takes the place of an earlier
    // one.
    m_qqClient = QQClient::sharedClient();
    if (m_qqClient)
        m_qqClient->setDelegate(this);
}

MemberController::~MemberController()
{
    NetOperation::cancelSlot(m_loginRequest);
    NetOperation::cancelSlot(m_doubanRequest);
    NetOperation::cancelSlot(m_qqRequest);
    NetOperation::cancelSlot(m_sinaWeibRequest);
    NetOperation::cancelSlot(m_qqInfoToOurServerRequest);
    // The outside clients keep plain pointers: they must not outlive us here.
    if (m_qqClient && m_qqClient->delegate() == static_cast<QQClientDelegate*>(this))
        m_qqClient->setDelegate(nullptr);
    // As with QQ above, the delegate is cleared only while it is still this screen. A newer login
    // screen may have put itself there, and must go on getting the answers.
    SinaWeibo* weibo = SinaWeibo::shareSinaWeibo();
    if (weibo && weibo->delegate() == static_cast<SinaWeiboDelegate*>(this))
        weibo->setDelegate(nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Gives the time left as text in whole seconds: 90500 ms ahead gives "90", and a date 1500 ms in
// the past gives "-1". An invalid date gives "0", because msecsTo returns 0 for it.
QString MemberController::secondsUntil(const QDateTime& date)
{
    const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(date);
    return QString::number(ms / 1000); // toward zero: the fraction is dropped
}

Button* MemberController::buttonNamed(const QString& name) const
{
    // Gives null until the view is loaded; the test comes first so that a mere look-up doesn't ask
    // for the view before then.
    return isViewLoaded() ? const_cast<MemberController*>(this)->view()->findChild<Button*>(name) : nullptr;
}

void MemberController::loadView()
{
    // The type name has to be known before applyNibLayout builds the form. The test keeps a second
    // login screen from registering it again.
    if (!Layout::isRegistered(QStringLiteral("platform::TextField")))
        Layout::registerClass<TextField>(QStringLiteral("platform::TextField"));
    auto* root = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    applyNibLayout(QStringLiteral("MemberController"), root);
    // Set again after the layout, which may have given the root a size of its own.
    root->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    setView(root);
}

void MemberController::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    View* v = view();
    m_accountText = v->findChild<TextField*>(QStringLiteral("accountText"));
    m_passwordText = v->findChild<TextField*>(QStringLiteral("passwordText"));
    m_loginProptlab = v->findChild<Label*>(QStringLiteral("loginProptlab"));
    m_dashesLineUp = v->findChild<View*>(QStringLiteral("dashesLineUp"));
    m_dashesLineDown = v->findChild<View*>(QStringLiteral("dashesLineDown"));
    m_zhanghaoLab = v->findChild<Label*>(QStringLiteral("zhanghaoLab"));
    m_passwordLab = v->findChild<Label*>(QStringLiteral("passwordLab"));
    m_passwordButton = v->findChild<Button*>(QStringLiteral("passwordButton"));
    m_alpBgView = v->findChild<View*>(QStringLiteral("alpBgView"));
    // Later code uses these four without testing them, so a layout that lacks one stops the
    // program here. The other look-ups may give null and are tested where they are used.
    if (!m_accountText || !m_passwordText || !m_loginProptlab || !m_alpBgView)
        qFatal("MemberController: the layout lacks its form");

    // Ties a button's tap to a method through the button's name in the layout. A name that isn't
    // found is skipped, so a button renamed in the layout simply stops working, with no error.
    auto wire = [this, v](const char* name, void (MemberController::*action)()) {
        if (auto* b = v->findChild<Button*>(QString::fromLatin1(name)))
            b->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire("loginButton", &MemberController::login);
    wire("qqButton", &MemberController::QQLogin);
    wire("sinaButton", &MemberController::sinaWeibo);
    wire("doubanButton", &MemberController::doubanLogin);
    wire("registerButton", &MemberController::registerMember);
    wire("passwordButton", &MemberController::forgotPasswordBtn);
    wire("gobackBut", &MemberController::goBack);

    // Decoration the layout leaves to code: pictures and the captions' look.
    auto image = [v](const char* button, const char* picture) {
        if (auto* b = v->findChild<Button*>(QString::fromLatin1(button)))
            b->setImage(Image::named(QString::fromLatin1(picture)));
    };
    image("gobackBut", "navigationBack");
    image("qqButton", "memberLoginQQ");
    image("sinaButton", "memberSinaWeibo");
    image("doubanButton", "memberdoubanselect");
    if (auto* logo = v->findChild<ImageView*>(QStringLiteral("logoImageView")))
        logo->setImage(Image::named(QStringLiteral("memberLoginLogo")));
    for (const auto& [name, size] : {std::pair{"loginTitleLab", 20}, {"view4", 22}}) {
        if (auto* l = v->findChild<Label*>(QString::fromLatin1(name))) {
            l->setTextColor(Qt::white);
            l->setTextAlignment(TextAlignment::Center);
            l->setFont(Font::helveticaLight(size));
        }
    }
    if (auto* b = v->findChild<Button*>(QStringLiteral("loginButton"))) {
        b->setTitleColor(colorWithHex(0xF96B61));
        b->titleLabel()->setFont(Font::helveticaLight(18));
    }
    if (auto* b = v->findChild<Button*>(QStringLiteral("registerButton"))) {
        b->setTitleColor(Qt::white);
        b->titleLabel()->setFont(Font::helveticaLight(15));
    }

    auto* panel = new RetrievePasswordView(QRectF(0, 0, 320, 568));
    panel->setBackgroundColor(Color(QColor(0, 0, 0, int(0.65 * 255))));
    panel->setHidden(true);
    // Added after the layout's own views, so that it lies over the form once forgotPasswordBtn
    // shows it.
    v->addSubview(panel);
    m_retPasswordView = panel;

    m_loginProptlab->setFont(Font::helveticaLight(16));
    m_loginProptlab->setTextColor(colorWithHex(0xFF7A81));
    for (TextField* field : {m_accountText.data(), m_passwordText.data()}) {
        field->setFont(Font::helveticaLight(17));
        field->setTextColor(colorWithHex(0x010101));
        field->setDelegate(this);
        field->setReturnKeyType(ReturnKeyType::Done);
    }
    m_accountText->setKeyboardType(KeyboardType::EmailAddress);
    m_passwordText->setSecureTextEntry(true);
    if (m_zhanghaoLab)
        m_zhanghaoLab->setFont(Font::helveticaLight(17));
    if (m_passwordLab)
        m_passwordLab->setFont(Font::helveticaLight(17));
    if (m_passwordButton) {
        m_passwordButton->titleLabel()->setFont(Font::helveticaLight(15));
        m_passwordButton->setTitleColor(Qt::white);
    }
    for (View* line : {m_dashesLineUp.data(), m_dashesLineDown.data()}) {
        if (!line)
            continue;
        line->setBackgroundColor(colorWithHex(0xB7B7B7));
        line->setHeight(0.5);
    }
    // Done as a transform, which leaves the layout's frames as they are. The keyboard lift
    // measures the row when the keyboard comes up, not here, so the order of these two steps
    // doesn't matter.
    if (!ShellOverlay::isTallScreen())
        m_alpBgView->setTransform(QTransform::fromTranslate(0, -22));

    // The row under the login button stays above the keyboard.
    liftWithKeyboard(v->findChild<Button*>(QStringLiteral("registerButton")));

    // A touch outside the fields puts the keyboard away.
    QPointer<MemberController> self(this);
    auto* tap = new TapGestureRecognizer(v, [self](GestureRecognizer*) {
        if (self)
            self->touchesBegan();
    });
    // The recogniser covers the whole page; if it cancelled touches, a tap on a button would put
    // the keyboard away but never reach the button.
    tap->setCancelsTouchesInView(false);
}

void MemberController::viewWillAppear(bool animated)
{
    LoginRegisterBaseVC::viewWillAppear(animated);
    setPrefersStatusBarHidden(true);
}

// Puts the keyboard away, for the tap outside the fields as well as for login, registerMember and
// goBack. Both fields are used untested, so the view must be loaded.
void MemberController::touchesBegan()
{
    m_accountText->resignFirstResponder();
    m_passwordText->resignFirstResponder();
}

// --- Own account ---------------------------------------------------------------

platform::HttpOperationPtr MemberController::send(const QString& path, const QVariantMap& params,
                                                  void (MemberController::*handler)(HttpOperation&,
                                                                                    const ServiceReply&, qint64))
{
    // The reply handler holds the screen weakly, so a reply that comes after its end is dropped.
    // The operation is passed on as well, because requestFinished serves two requests and has to
    // tell them apart.
    QPointer<MemberController> self(this);
    return NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self, handler](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                (self.data()->*handler)(op, reply, code);
        },
        {});
}

void MemberController::showRefusal(const QString& text)
{
    m_loginProptlab->setText(text);
    m_loginProptlab->setTextColor(colorWithHex(0xFF1C47));
}

void MemberController::login()
{
    touchesBegan();
    // An empty field is refused here and no request goes out. The account is checked first, so
    // with both fields empty the member sees only the message about the account.
    if (m_accountText->text().isEmpty()) {
        showRefusal(QStringLiteral("忘记输入账号了!"));
        return;
    }
    if (m_passwordText->text().isEmpty()) {
        showRefusal(QStringLiteral("忘记输入密码了!"));
        return;
    }
    // A second tap replaces the login still under way. requestFinished compares operations, so a
    // late reply to the first one can't log anybody in.
    NetOperation::cancelSlot(m_loginRequest);
    // The password goes to the service as typed and nowhere else.
    m_loginRequest = send(QStringLiteral("user/login"),
                          {{QStringLiteral("woName"), m_accountText->text()},
                           {QStringLiteral("password"), m_passwordText->text()}},
                          &MemberController::requestFinished);
    PromptManager::showLoadingPromptView();
}

void MemberController::requestFinished(HttpOperation& op, const ServiceReply& reply, qint64 code)
{
    // Compared by address with the slot: only the login held now may change the form or the
    // member.
    if (m_loginRequest && &op == m_loginRequest.get()) {
        // For these two codes the server's own text is shown in the form. Another non-zero code
        // changes nothing here.
        if (code == 127 || code == 101) {
            showRefusal(platform::textFor(reply.mapFor(QStringLiteral("bstatus")), QStringLiteral("desc")));
        } else if (code == 0) {
            const QVariant user = reply.value(QStringLiteral("user"));
            if (user.typeId() != QMetaType::QVariantMap)
                return; // an accepted reply without its member changes nothing
            m_userInfo = user.toMap();
            // A member without a profile isn't logged in yet: VovePortal is left alone and no note
            // is posted, and PetCreateVC gets the id to go on with.
            if (platform::integerFor(m_userInfo, QStringLiteral("hasProfile")) != 0) {
                // The user is set before the note goes out, so an observer of the note finds the
                // new member in place.
                VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(m_userInfo)));
                NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
            } else {
                // The two invalid values tell pushPetCreate to leave tID and thToken unset, as
                // they belong to outside accounts.
                pushPetCreate(platform::valueFor(m_userInfo, QStringLiteral("id")), QVariant(), QVariant());
            }
        }
    }
    // Douban's reply logs nobody in; it only brings the address of the web page where the login
    // goes on.
    if (m_doubanRequest && &op == m_doubanRequest.get() && code == 0)
        pushBindController(platform::toText(reply.value(QStringLiteral("loginUrl"))));
}

void MemberController::pushPetCreate(const QVariant& woId, const QVariant& tID, const QVariant& thToken)
{
    ViewController* page = ScreenRegistry::create(QStringLiteral("PetCreateVC"));
    if (!page)
        return;
    // woId is set whatever it holds, whereas an invalid tID or thToken leaves the page's own
    // default in place. The properties are set before the push, so they are there when the page
    // comes up.
    ScreenRegistry::set(page, "woId", woId);
    if (tID.isValid())
        ScreenRegistry::set(page, "tID", tID);
    if (thToken.isValid())
        ScreenRegistry::set(page, "thToken", thToken);
    // Without a navigation stack nobody would take over the new page, so it is deleted instead of
    // leaking.
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}

void MemberController::pushBindController(const QString& url)
{
    // A reply that brought no address opens nothing, and the member stays on the form.
    if (url.isEmpty())
        return;
    auto* page = new BindController;
    // Must come before the push, because BindController reads the address once, in its
    // viewDidLoad. No delegate is set: BindController finishes the login by itself, and its report
    // to an opener reaches nobody.
    page->setUrlString(url);
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}

void MemberController::registerMember()
{
    touchesBegan();
    ViewController* page = ScreenRegistry::create(QStringLiteral("RegisterController"));
    if (!page)
        return;
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}

void MemberController::forgotPasswordBtn()
{
    // The panel is shown before its field gets the focus, so the keyboard comes up for a field the
    // member can see.
    m_retPasswordView->setHidden(false);
    m_retPasswordView->emailText()->becomeFirstResponder();
}

void MemberController::goBack()
{
    touchesBegan();
    // The login stack was presented as a whole, and this page is its root, so there is no page to
    // pop to; dismissing the stack is what ends the login.
    if (NavigationController* navi = navigationController())
        navi->dismissViewController(true);
}

// --- Douban and the QQ web road ------------------------------------------------------

void MemberController::doubanLogin()
{
    NetOperation::cancelSlot(m_doubanRequest);
    // Here thirdType 1 asks for Douban's login page, while QQLogin sends 2 for its own. The reply
    // comes back to requestFinished, which knows it by m_doubanRequest.
    m_doubanRequest = send(QStringLiteral("user/thirdPartyLogin"), {{QStringLiteral("thirdType"), QStringLiteral("1")}},
                           &MemberController::requestFinished);
    PromptManager::showLoadingPromptView();
}

void MemberController::QQLogin()
{
    // With single sign-on the library takes over and answers through the qqDid methods below, so
    // no request slot is used. Otherwise the server is asked for a web login page.
    if (QQClient::canSingleSignOn() && m_qqClient) {
        // Claimed again, because another login screen may have taken the shared client since this
        // one was made.
        m_qqClient->setDelegate(this);
        m_qqClient->authorize(QQClient::loginPermissions());
        return;
    }
    NetOperation::cancelSlot(m_qqRequest);
    m_qqRequest = send(QStringLiteral("user/thirdPartyLogin"), {{QStringLiteral("thirdType"), QStringLiteral("2")}},
                       &MemberController::qqWebLoginFinished);
    PromptManager::showLoadingPromptView();
}

// Serves a single request, so unlike requestFinished it needn't compare operations. A code other
// than 0 opens no page.
void MemberController::qqWebLoginFinished(HttpOperation&, const ServiceReply& reply, qint64 code)
{
    if (code == 0)
        pushBindController(platform::toText(reply.value(QStringLiteral("loginUrl"))));
}

// --- QQ library ------------------------------------------------------------------

void MemberController::qqDidLogin()
{
    // Without a token there is nothing to fetch a profile with, so the login goes no further.
    if (!m_qqClient || m_qqClient->accessToken().isEmpty())
        return;
    // The profile arrives later, in qqDidGetUserInfo. When the call reports that it couldn't
    // start, no answer will follow, so the member is told now.
    if (!m_qqClient->getUserInfo())
        VBUtility::promptJustText(QStringLiteral("用户信息获取失败，请重新登录"));
}

// Nothing to undo: QQLogin stored and sent nothing before handing over to the library, so the form
// stays as it was.
void MemberController::qqDidNotLogin(bool) {}

void MemberController::qqDidNotLoginForNetwork()
{
    VBUtility::promptJustText(QStringLiteral("网络错误导致登录失败，请重新登录"));
}

void MemberController::qqDidGetUserInfo(const QQProfileResponse& response)
{
    if (response.retCode != 0 || !m_qqClient) {
        VBUtility::promptJustText(QStringLiteral("用户信息拉取失败，请重新登录"));
        return;
    }
    // The id, token and expiry come from the client and the name and picture from the profile. The
    // last two are optional: one that is missing or isn't a string is left out of the request.
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("thirdUId"), m_qqClient->openId());
    platform::setObject2(params, QStringLiteral("token"), m_qqClient->accessToken());
    // The server gets the time left, not a date: a token with exactly two hours to run is sent as
    // "7200".
    platform::setObject2(params, QStringLiteral("expiresTime"), secondsUntil(m_qqClient->expirationDate()));
    params.insert(QStringLiteral("state"), QString(QLatin1String("")));
    const QJsonValue icon = response.profile.value(QStringLiteral("figureurl_qq_2"));
    const QJsonValue name = response.profile.value(QStringLiteral("nickname"));
    if (icon.isString())
        params.insert(QStringLiteral("thirdUIcon"), icon.toString());
    if (name.isString())
        params.insert(QStringLiteral("thirdUName"), name.toString());
    NetOperation::cancelSlot(m_qqInfoToOurServerRequest);
    m_qqInfoToOurServerRequest =
        send(QStringLiteral("thirdPartyLogin/qqConfirm"), params, &MemberController::qqConfirmFinished);
}

void MemberController::qqConfirmFinished(HttpOperation&, const ServiceReply& reply, qint64 code)
{
    if (code != 0) {
        VBUtility::promptJustText(QStringLiteral("用户注册失败qCfm"));
        return;
    }
    outsideAccountResult(reply);
}

// The common ending for QQ and Sina once our server has confirmed the account. A res other than 0
// stops here without a message. With res 0, hasProfile 1 logs the member in from info, while
// hasProfile 0 opens PetCreateVC with woId, tId and token from the same reply.
void MemberController::outsideAccountResult(const ServiceReply& reply)
{
    if (platform::toInteger(reply.value(QStringLiteral("res"))) != 0)
        return;
    if (platform::toInteger(reply.value(QStringLiteral("hasProfile"))) != 0) {
        const QVariant info = reply.value(QStringLiteral("info"));
        // Without a map there is no member to build, so neither the user is set nor the note
        // posted.
        if (info.typeId() != QMetaType::QVariantMap)
            return;
        auto user = std::make_shared<VBUser>(VBUser::userFromJsonDic(info));
        // tId stands beside info in the reply, not inside it, so userFromJsonDic can't have picked
        // it up.
        user->setTId(reply.value(QStringLiteral("tId")));
        VovePortal::share().setUser(user);
        NotificationCenter::defaultCenter().post(kNoteLoginSuccess);
        return;
    }
    pushPetCreate(reply.value(QStringLiteral("woId")), reply.value(QStringLiteral("tId")),
                  reply.value(QStringLiteral("token")));
}

// --- Sina Weibo ------------------------------------------------------------------

void MemberController::sinaWeibo()
{
    m_sinaProfile = QJsonObject();
    SinaWeibo* weibo = SinaWeibo::shareSinaWeibo();
    // Drops the login the client still holds, so that logIn starts afresh and doesn't settle for
    // the account used before.
    weibo->removeAuthData();
    // The shared client reports to one delegate, so this screen claims it just before the login.
    // The destructor lets go of it again.
    weibo->setDelegate(this);
    weibo->logIn();
}

void MemberController::sinaweiboDidLogIn()
{
    SinaWeibo* weibo = SinaWeibo::shareSinaWeibo();
    // Kept in members because they are sent only once the profile has arrived, and the shared
    // client may have been reset by then.
    m_sinaTid = weibo->userID();
    m_sinaToken = weibo->accessToken();
    m_sinaExpires = secondsUntil(weibo->expirationDate());
    // Stored as soon as the login succeeds, before our server has confirmed it; a log-out or a
    // refused token removes it again in the two handlers below.
    SinaWeiboSession::storeAuthData(*weibo);
    getUserInfo();
}

void MemberController::sinaweiboDidLogOut() { SinaWeiboSession::removeAuthData(); }

void MemberController::sinaweiboAccessTokenInvalidOrExpired(const SinaWeiboError&)
{
    SinaWeiboSession::removeAuthData();
}

void MemberController::getUserInfo()
{
    SinaWeibo* weibo = SinaWeibo::shareSinaWeibo();
    // The relay stands in for this screen as the request's delegate and belongs to the shared
    // client, so an answer that comes after the screen's end still meets a live object.
    weibo->requestWithURL(QStringLiteral("users/show.json"), {{QStringLiteral("uid"), weibo->userID()}},
                          QStringLiteral("GET"), new WeiboProfileRelay(this, weibo));
}

void MemberController::sinaUserInfoReceived(const QJsonObject& result)
{
    m_sinaProfile = result;
    const QJsonValue head = result.value(QStringLiteral("profile_image_url"));
    const QJsonValue name = result.value(QStringLiteral("screen_name"));
    // A missing or non-string value becomes a null string, which sinaweiboToServer then leaves
    // out. It also replaces what an earlier login left in these members.
    m_sinaHeadImg = head.isString() ? head.toString() : QString();
    m_sinaName = name.isString() ? name.toString() : QString();
    sinaweiboToServer();
}

// sinaweiboToServer is called only from the success side, so a failed profile fetch ends the Sina
// login here and our server hears nothing of it.
void MemberController::sinaUserInfoFailed() { m_sinaProfile = QJsonObject(); }

void MemberController::sinaweiboToServer()
{
    QVariantMap params;
    auto put = [&params](const char* key, const QString& value) {
        // Tests for null, not for empty: an unset value is left out of the request, whereas an
        // empty one would still be sent.
        if (!value.isNull())
            params.insert(QString::fromLatin1(key), value);
    };
    put("thirdUId", m_sinaTid);
    put("token", m_sinaToken);
    put("expiresTime", m_sinaExpires);
    put("thirdUIcon", m_sinaHeadImg);
    put("thirdUName", m_sinaName);
    params.insert(QStringLiteral("state"), QString(QLatin1String("")));
    // A confirmation still under way is replaced, because sinaConfirmFinished doesn't compare
    // operations and would act on the older reply too.
    NetOperation::cancelSlot(m_sinaWeibRequest);
    m_sinaWeibRequest =
        send(QStringLiteral("thirdPartyLogin/sinawbConfirm"), params, &MemberController::sinaConfirmFinished);
}

void MemberController::sinaConfirmFinished(HttpOperation&, const ServiceReply& reply, qint64 code)
{
    // A refused confirmation changes nothing, and m_sinaUserDic keeps what the last accepted one
    // brought.
    if (code != 0)
        return;
    m_sinaUserDic = reply.toMap();
    sinaweibUserInfo(reply);
}

// Joins the road that QQ's confirmation takes, so a change to outsideAccountResult touches both
// logins.
void MemberController::sinaweibUserInfo(const ServiceReply& reply) { outsideAccountResult(reply); }
