/*
 * Builds the e-mail sign-up form, checks what was typed, sends it and moves on once an account
 * exists. loadView makes the view from the layout, viewDidLoad looks up the fields by name and
 * wires the buttons, and confirm reads the fields when the register button is tapped. A refusal
 * found locally goes to the prompt label through showRefusal; a form that passes starts one
 * request, held in m_registerRequest, whose reply ends in requestFinished. That method either
 * shows the service's text, stops quietly, or pushes the pet profile page with the new account id.
 */
#include "accounts/signup/RegisterController.h"

#include "accounts/login/RetrievePasswordView.h"
#include "core/net/NetOperation.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

RegisterController::RegisterController(QObject* parent) : LoginRegisterBaseVC(parent) {}

RegisterController::~RegisterController()
{
    // The reply handler captures a QPointer, so a reply arriving after this point finds no
    // controller and does nothing.
    NetOperation::cancelSlot(m_registerRequest);
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool RegisterController::isValidateEmail(const QString& text)
{
    // The same test as the password mail's.
    return RetrievePasswordView::isValidateEmail(text);
}

void RegisterController::loadView()
{
    // The class name has to be known before applyNibLayout runs, because the layout creates its
    // text fields by name. The check keeps a second visit to this page from registering it again.
    if (!Layout::isRegistered(QStringLiteral("platform::TextField")))
        Layout::registerClass<TextField>(QStringLiteral("platform::TextField"));
    auto* root = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    applyNibLayout(QStringLiteral("RegisterController"), root);
    // Set again after the layout is applied, so that the root ends up at the screen size whatever
    // frame the layout gave it.
    root->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    setView(root);
}

void RegisterController::viewDidLoad()
{
    LoginRegisterBaseVC::viewDidLoad();
    View* v = view();
    m_accountTextField = v->findChild<TextField*>(QStringLiteral("accountTextField"));
    m_passwordTextField = v->findChild<TextField*>(QStringLiteral("passwordTextField"));
    m_promptLab = v->findChild<Label*>(QStringLiteral("promptLab"));
    m_registerView = v->findChild<View*>(QStringLiteral("registerView"));
    // The rest of the class uses these four pointers without a null test, so a layout without one
    // of them stops the program here. The buttons and captions looked up below are optional and
    // are skipped when absent.
    if (!m_accountTextField || !m_passwordTextField || !m_promptLab || !m_registerView)
        qFatal("RegisterController: the layout lacks its form");

    if (auto* b = v->findChild<Button*>(QStringLiteral("registerButton"))) {
        b->addTarget(this, [this](Control*) { confirm(); }, ControlEventTouchUpInside);
        b->setTitleColor(Qt::white);
        b->setBackgroundColor(colorWithHex(0xF96B61));
        b->titleLabel()->setFont(Font::helveticaLight(18));
    }
    if (auto* b = v->findChild<Button*>(QStringLiteral("gobackBut"))) {
        b->addTarget(this, [this](Control*) { goBack(); }, ControlEventTouchUpInside);
        b->setImage(Image::named(QStringLiteral("navigationBack")));
    }
    // The light sign-up ground: the pink captions are written for it.
    const Image bg = Image::named(QStringLiteral("commonLoginbgView@2x.png"));
    if (!bg.isNull())
        v->setBackgroundColor(Color::colorWithPatternImage(bg.pixels(), 2));
    if (auto* title = v->findChild<Label*>(QStringLiteral("view6"))) {
        title->setTextColor(colorWithHex(0xF96B61));
        title->setTextAlignment(TextAlignment::Center);
        title->setFont(Font::helveticaLight(20));
    }

    for (const char* name : {"dashesLineUp", "dashesLineDown"}) {
        if (auto* line = v->findChild<View*>(QString::fromLatin1(name))) {
            line->setBackgroundColor(colorWithHex(0xB7B7B7));
            line->setHeight(0.5);
        }
    }
    for (TextField* field : {m_accountTextField.data(), m_passwordTextField.data()}) {
        field->setFont(Font::helveticaLight(17));
        field->setTextColor(colorWithHex(0x010101));
        field->setDelegate(this);
        field->setReturnKeyType(ReturnKeyType::Done);
    }
    m_accountTextField->setKeyboardType(KeyboardType::EmailAddress);
    m_passwordTextField->setSecureTextEntry(true);
    m_promptLab->setFont(Font::helveticaLight(16));
    m_promptLab->setTextColor(colorWithHex(0xFF7A81));
    m_promptLab->setTextAlignment(TextAlignment::Center);
    if (auto* l = v->findChild<Label*>(QStringLiteral("regLab"))) {
        l->setFont(Font::helveticaLight(15));
        l->setTextColor(colorWithHex(0xFF7A81));
        l->setNumberOfLines(0);
        l->setTextAlignment(TextAlignment::Center);
    }
    for (const char* name : {"accountLab", "passwordLab"}) {
        if (auto* l = v->findChild<Label*>(QString::fromLatin1(name))) {
            l->setFont(Font::helveticaLight(17));
            l->setTextColor(colorWithHex(0xFF7A81));
        }
    }
    // On a screen that is not tall the whole form is drawn 22 points higher. It is a transform, so
    // the frames from the layout stay as they were.
    if (!ShellOverlay::isTallScreen())
        m_registerView->setTransform(QTransform::fromTranslate(0, -22));

    // The register button stays above the keyboard.
    liftWithKeyboard(v->findChild<Button*>(QStringLiteral("registerButton")));

    // A touch outside the fields puts the keyboard away.
    QPointer<RegisterController> self(this);
    auto* tap = new TapGestureRecognizer(v, [self](GestureRecognizer*) {
        if (self)
            self->touchesBegan();
    });
    // The touch still travels on to the view under it, so one tap on the register button both
    // closes the keyboard and presses the button.
    tap->setCancelsTouchesInView(false);
}

void RegisterController::viewWillAppear(bool animated)
{
    LoginRegisterBaseVC::viewWillAppear(animated);
    setPrefersStatusBarHidden(true);
}

void RegisterController::touchesBegan()
{
    m_accountTextField->resignFirstResponder();
    m_passwordTextField->resignFirstResponder();
}

void RegisterController::goBack()
{
    // The loading prompt belongs to PromptManager and not to this page, so popping the page would
    // not take it down.
    PromptManager::hideLoadingPromptView();
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

void RegisterController::showRefusal(const QString& text)
{
    m_promptLab->setText(text);
    // The stronger red stays on the label afterwards: viewDidLoad sets the softer one once, and no
    // other method here touches the colour.
    m_promptLab->setTextColor(colorWithHex(0xFF1C47));
}

// The checks run in a fixed order and the first failure decides the message: empty account, empty
// password, malformed address, password length. A malformed address with an empty password
// therefore gets the password rule, and the address is complained about on the next try.
void RegisterController::confirm()
{
    touchesBegan();
    const QString account = m_accountTextField->text();
    const QString password = m_passwordTextField->text();
    static const QString kPasswordRule = QStringLiteral("密码要4-12位哦~按要求输入才可以的!");
    if (account.isEmpty())
        return showRefusal(QStringLiteral("NO.NO.NO~邮件格式错误啦!"));
    if (password.isEmpty())
        return showRefusal(kPasswordRule);
    if (!isValidateEmail(account))
        return showRefusal(QStringLiteral("NO\u2022NO\u2022NO~邮件格式错误啦!"));
    // QString::size counts UTF-16 units, not characters. Lengths 4 and 12 pass, 3 and 13 are
    // refused, and an emoji outside the basic plane counts as 2.
    if (password.size() < 4 || password.size() > 12)
        return showRefusal(kPasswordRule);

    // The slot is about to be overwritten, so the earlier request is cancelled first; a second tap
    // then replaces the first registration request.
    NetOperation::cancelSlot(m_registerRequest);
    QPointer<RegisterController> self(this);
    // The password goes to the service as typed and nowhere else.
    m_registerRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/register"),
        QVariantMap{{QStringLiteral("woName"), account}, {QStringLiteral("password"), password}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // A reply counts only if it comes from the operation now held in the slot, so a late
            // answer to a replaced request cannot push a second profile page.
            if (self && self->m_registerRequest && &op == self->m_registerRequest.get())
                self->requestFinished(reply, code);
        },
        {});
    PromptManager::showLoadingPromptView();
}

void RegisterController::requestFinished(const ServiceReply& reply, qint64 code)
{
    if (code == 112 || code == 128) {
        // The service's own words, in the label's present colour.
        m_promptLab->setText(platform::textFor(reply.mapFor(QStringLiteral("bstatus")), QStringLiteral("desc")));
        return;
    }
    if (code != 0)
        return;
    const QVariant user = reply.value(QStringLiteral("user"));
    if (user.typeId() != QMetaType::QVariantMap)
        return; // an accepted reply without its account changes nothing
    const QVariant id = user.toMap().value(QStringLiteral("id"));
    // The profile page needs this id, so nothing is stored or opened without one.
    if (!id.isValid() || id.isNull())
        return;
    m_registerInfo = user.toMap();
    ViewController* page = ScreenRegistry::create(QStringLiteral("PetCreateVC"));
    if (!page)
        return;
    // Written through the property name, which must match the woId property declared by
    // PetCreateVC. It is set before the push, so the page has its id by the time it appears.
    ScreenRegistry::set(page, "woId", id);
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        page->deleteLater();
}
