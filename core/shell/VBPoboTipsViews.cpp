/*
 * Builds the two full-screen tips, one with two buttons and one that goes away on a tap. The
 * static functions create the view, give it the main screen's frame and its text, then hand it to
 * ShellOverlay with an action that closes it. The layout callback fills the outlets and places the
 * picture. The text reaches its label while the view is being attached, so it has to be set before
 * that. Both tips end in ShellOverlay::removeAndRelease().
 */
#include "core/shell/VBPoboTipsViews.h"

#include "core/session/DataCenter.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Font.h"

using namespace platform;

VBPoboOperateTipsViewDelegate::~VBPoboOperateTipsViewDelegate() = default;

QString poboTipsDisplayText(const QString& text)
{
    // Eleven units come back unchanged; twelve become sixteen, the blanks acting as a first-line
    // indent.
    return text.length() < 12 ? text : QStringLiteral("    %1").arg(text);
}

namespace {

QRectF mainScreenBounds() { return QRectF(QPointF(0, 0), ShellOverlay::screenSize()); }

// The picture centred on the screen vertically, the content area 94 points
// below its top.
void placeTipsPicture(ImageView* picture, View* content)
{
    // On a screen 568 high, a picture 300 high starts at 134 and the content at 228. The content
    // is placed from the picture's new y, so the picture has to be moved first.
    const qreal h = ShellOverlay::screenHeight();
    if (picture)
        picture->setY((h - picture->height()) / 2);
    if (picture && content)
        content->setY(picture->y() + 94);
}

} // namespace

// --- VBPoboOperateTipsView ---------------------------------------------------------

void VBPoboOperateTipsView::awakeFromLayout()
{
    m_leftButton = outlet<Button>("leftButton");
    m_rightButton = outlet<Button>("rightButton");
    m_tipsLab = outlet<Label>("tipsLab");
    m_tipsImageView = outlet<ImageView>("tipsImageView");
    m_tipsContentbgView = outlet<View>("tipsContentbgView");
    m_titleLab = outlet<Label>("titleLab");
    placeTipsPicture(m_tipsImageView, m_tipsContentbgView);
    if (m_titleLab)
        m_titleLab->setFont(Font::helveticaLight(17));
    if (m_tipsLab)
        m_tipsLab->setFont(Font::helveticaLight(15));
    for (Button* b : {m_leftButton.data(), m_rightButton.data()})
        if (b) {
            b->titleLabel()->setFont(Font::helveticaLight(15));
            b->setTitleColor(Qt::black, ControlStateNormal);
        }
}

void VBPoboOperateTipsView::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    // The label is filled only on the way from no parent to a parent. A later setText() changes
    // m_text but not the label on screen.
    if (newSuperview && !superview() && m_tipsLab)
        m_tipsLab->setText(poboTipsDisplayText(m_text));
}

VBPoboOperateTipsViewDelegate* VBPoboOperateTipsView::delegate() const
{
    // A QObject delegate that has since been destroyed reads as null. A delegate of another kind
    // cannot be tracked, so it must outlive the tip or be cleared with setDelegate(nullptr).
    if (m_delegateIsObject && !m_delegateGuard)
        return nullptr;
    return m_delegate;
}

void VBPoboOperateTipsView::setDelegate(VBPoboOperateTipsViewDelegate* delegate)
{
    m_delegate = delegate;
    // Delegates need not be QObjects. The flag records whether this one was, because an empty
    // guard alone could mean a destroyed object or a delegate that had no object to guard.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateGuard = object;
    m_delegateIsObject = object != nullptr;
}

VBPoboOperateTipsView* VBPoboOperateTipsView::operateTipsWithText(const QString& text, const QString& leftTitle,
                                                                  const QString& rightTitle,
                                                                  VBPoboOperateTipsViewDelegate* delegate)
{
    auto* tips = create<VBPoboOperateTipsView>();
    tips->setFrame(mainScreenBounds());
    tips->setText(text);
    tips->setDelegate(delegate);
    if (tips->m_leftButton)
        tips->m_leftButton->setTitle(leftTitle, ControlStateNormal);
    if (tips->m_rightButton)
        tips->m_rightButton->setTitle(rightTitle, ControlStateNormal);
    // The closing action is the left button's, so a tip closed that way runs m_dismissed too.
    ShellOverlay::addInTurn(tips, [tips] { tips->leftButtonAction(); });
    return tips;
}

VBPoboOperateTipsView* VBPoboOperateTipsView::loginTipsWithDelegate(VBPoboOperateTipsViewDelegate* delegate)
{
    return operateTipsWithText(QStringLiteral("登录后才能访问哦，新用户注册还可获得50啵啵币~"), QStringLiteral("取消"),
                               QStringLiteral("马上登录"), delegate);
}

VBPoboOperateTipsView* VBPoboOperateTipsView::loginTipsWithConfirm(std::function<void()> confirm,
                                                                   std::function<void()> dismissed)
{
    // The null delegate is what lets rightButtonAction() fall through to m_confirm.
    VBPoboOperateTipsView* tips = loginTipsWithDelegate(nullptr);
    tips->m_confirm = std::move(confirm);
    tips->m_dismissed = std::move(dismissed);
    return tips;
}

void VBPoboOperateTipsView::leftButtonAction()
{
    // The callback goes first, so no member is touched once the tip has been released.
    if (m_dismissed)
        m_dismissed();
    ShellOverlay::removeAndRelease(this);
}

void VBPoboOperateTipsView::rightButtonAction()
{
    // A live delegate wins, and m_confirm is then not called.
    if (VBPoboOperateTipsViewDelegate* d = delegate())
        d->confirmButtonAction();
    else if (m_confirm)
        m_confirm();
    ShellOverlay::removeAndRelease(this);
}

// --- VBPoboTipsView ----------------------------------------------------------------

void VBPoboTipsView::awakeFromLayout()
{
    m_tipsImageView = outlet<ImageView>("tipsImageView");
    m_tipsContentbgView = outlet<View>("tipsContentbgView");
    m_titleLab = outlet<Label>("titleLab");
    m_tipsLab = outlet<Label>("tipsLab");
    m_desLab = outlet<Label>("desLab");
    placeTipsPicture(m_tipsImageView, m_tipsContentbgView);
    if (m_titleLab)
        m_titleLab->setFont(Font::helveticaLight(17));
    if (m_tipsLab)
        m_tipsLab->setFont(Font::helveticaLight(15));
    if (m_desLab)
        m_desLab->setFont(Font::helveticaLight(17));
}

void VBPoboTipsView::willMoveToSuperview(View* newSuperview)
{
    BNNibView::willMoveToSuperview(newSuperview);
    if (newSuperview && !superview() && m_tipsLab)
        m_tipsLab->setText(poboTipsDisplayText(m_text));
}

ShellOverlay::InTurn VBPoboTipsView::made(const QString& text)
{
    auto* tips = create<VBPoboTipsView>();
    tips->setFrame(mainScreenBounds());
    tips->setText(text);
    return {tips, [tips] { tips->tapHideViewAction(); }};
}

VBPoboTipsView* VBPoboTipsView::poboTipsWithText(const QString& text)
{
    ShellOverlay::InTurn tips = made(text);
    ShellOverlay::addInTurn(tips.view, std::move(tips.escape));
    return static_cast<VBPoboTipsView*>(tips.view);
}

VBPoboTipsView* VBPoboTipsView::poboTipsOnce(const QString& key, const QString& text)
{
    // The tip is built inside the callback, not before the call. The callback holds `text` by
    // reference, so it may run only until this function returns.
    return static_cast<VBPoboTipsView*>(ShellOverlay::addOnceInTurn(key, [&text] { return made(text); }));
}

void VBPoboTipsView::tapHideViewAction() { ShellOverlay::removeAndRelease(this); }
