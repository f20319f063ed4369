/*
 * Builds the forgotten-password panel and runs its single request. The confirm button checks the
 * address, sends it to "user/findPassword", hides the panel and puts up the loading prompt; the
 * reply then takes the prompt down and shows an alert. Input errors appear inside the panel, while
 * the service's answer appears in the alert, because the panel is hidden by then. One request
 * handle is shared by sending and destruction, and both cancel what it holds.
 */
#include "accounts/login/RetrievePasswordView.h"

#include "core/net/NetOperation.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QRegularExpression>

using namespace platform;

RetrievePasswordView::RetrievePasswordView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    // Only the vertical position depends on the screen: the box ends at 487 on a tall one and at
    // 479 otherwise. Across, 7.5 + 305 leaves an equal 7.5 margin on the right of a 320-wide
    // frame.
    const bool tall = ShellOverlay::isTallScreen();
    auto* box = new View(QRectF(7.5, tall ? 307 : 299, 305, 180));
    box->setBackgroundColor(Color::white(1, 0.8));
    box->setCornerRadius(10);
    box->setClipsToBounds(true);
    addSubview(box);
    m_passwordView = box;

    // Transparent and exactly as large as the box, so the coordinates of the controls below are
    // also box coordinates.
    auto* inner = new View(QRectF(0, 0, 305, 180));
    inner->setBackgroundColor(Color::clearColor());
    box->addSubview(inner);

    auto* title = new Label(QRectF(110, 10, 80, 30), Font::helveticaLight(20), QStringLiteral("忘记密码"));
    title->setTextColor(Color::darkGrayColor());
    title->setTextAlignment(TextAlignment::Center);
    title->setNumberOfLines(1);
    inner->addSubview(title);
    m_titlelab = title;

    // Starts empty; okBut() writes its input errors here.
    auto* info = new Label(QRectF(17, 38, 221, 30), Font::helveticaLight(13), QString());
    info->setTextColor(colorWithHex(0xFF7A81));
    info->setTextAlignment(TextAlignment::Left);
    info->setNumberOfLines(1);
    inner->addSubview(info);
    m_infolab = info;

    auto* caption = new Label(QRectF(17, 65, 70, 35), Font::helveticaLight(16), QStringLiteral("注册邮箱:"));
    caption->setTextColor(colorWithHex(0xFF7A81));
    caption->setTextAlignment(TextAlignment::Left);
    inner->addSubview(caption);

    auto* email = new TextField(QRectF(90, 65, 210, 35));
    email->setBackgroundColor(Color::clearColor());
    email->setTextColor(colorWithHex(0x010101));
    email->setFont(Font::helveticaLight(16));
    email->setTextAlignment(TextAlignment::Left);
    email->setPlaceholder(QStringLiteral("如:wangcai@bobowo.cn"));
    email->setKeyboardType(KeyboardType::EmailAddress);
    inner->addSubview(email);
    m_emailText = email;

    // The field ends at 65 + 35 = 100, so the line sits 5 below it. It runs from 17 to 285, where
    // the confirm button also ends (165 + 120).
    auto* line = new View(QRectF(17, 105, 268, 0.5));
    line->setBackgroundColor(colorWithHex(0xB7B7B7));
    inner->addSubview(line);

    auto* cancel = new Button(QRectF(20, 120, 120, 35));
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(Qt::white);
    cancel->setBackgroundImage(Image::named(QStringLiteral("commonCancelbutNormal@2x.png")));
    cancel->addTarget(this, [this](Control*) { cancelBut(); }, ControlEventTouchUpInside);
    inner->addSubview(cancel);
    m_cancelbut = cancel;

    auto* ok = new Button(QRectF(165, 120, 120, 35));
    ok->setTitle(QStringLiteral("确定"));
    ok->setTitleColor(Qt::white);
    ok->setBackgroundImage(Image::named(QStringLiteral("commonOKbutNormal@2x.png")));
    ok->addTarget(this, [this](Control*) { okBut(); }, ControlEventTouchUpInside);
    inner->addSubview(ok);
    m_okbut = ok;
}

// A request still in progress is cancelled together with the panel that would report its result.
RetrievePasswordView::~RetrievePasswordView() { NetOperation::cancelSlot(m_getPasswordRequest); }

// Hides the panel without deleting it. The typed address and the last message are not cleared
// here, and a request already sent is not cancelled.
void RetrievePasswordView::cancelBut()
{
    m_emailText->resignFirstResponder();
    setHidden(true);
}

bool RetrievePasswordView::isValidateEmail(const QString& text)
{
    // Static, so the expression is built once. Anchoring makes the whole text count, not just a
    // part of it. The domain must end in a dot and two to four letters: an ending of ".cn" passes,
    // ".museum" does not.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

void RetrievePasswordView::okBut()
{
    // Taken as typed, without trimming, so a blank before or after the address fails the format
    // test.
    const QString mail = m_emailText->text();
    // Tested first because empty text would fail the pattern too and get the less fitting format
    // message.
    if (mail.isEmpty()) {
        m_infolab->setText(QStringLiteral("邮箱不能为空"));
        m_infolab->setTextColor(colorWithHex(0xFF7A81));
        return;
    }
    if (!isValidateEmail(mail)) {
        m_infolab->setText(QStringLiteral("您输入的邮箱格式错误，请您重新输入"));
        m_infolab->setTextColor(colorWithHex(0xFF7A81));
        return;
    }
    // The reply arrives later, when the panel may be gone; the QPointer is then null and the
    // callback does nothing.
    QPointer<RetrievePasswordView> self(this);
    // Must come before the handle is overwritten, or an earlier request could no longer be
    // cancelled through it.
    NetOperation::cancelSlot(m_getPasswordRequest);
    m_getPasswordRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/findPassword"), QVariantMap{{QStringLiteral("mail"), mail}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(op, reply, code);
        },
        {});
    m_emailText->resignFirstResponder();
    setHidden(true);
    // Taken down again by stopPopup() when the reply comes.
    PromptManager::showLoadingPromptView();
}

// Code 0 means the service accepted the request. For any other code the "desc" text inside the
// reply's "bstatus" map becomes the alert's title, with no message below it.
void RetrievePasswordView::requestFinished(HttpOperation&, const ServiceReply& reply, qint64 code)
{
    AlertView* alert;
    if (code == 0) {
        alert = new AlertView(QStringLiteral("发送成功"), QStringLiteral("稍后登录下邮箱即可修改密码"), this,
                              QStringLiteral("确定"), {});
    } else {
        const QString desc = platform::toText(platform::valueFor(reply.mapFor(QStringLiteral("bstatus")),
                                                                 QStringLiteral("desc")));
        alert = new AlertView(desc, QString(), this, QStringLiteral("确定"), {});
    }
    // Shown from the window because okBut() has hidden the panel itself.
    alert->showFrom(window());
    // Runs after both outcomes, so a refusal also ends the loading prompt.
    stopPopup();
}

void RetrievePasswordView::stopPopup() { PromptManager::hideLoadingPromptView(); }
