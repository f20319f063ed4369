/*
 * Lets the member edit one text on a page of its own, the nickname (up to 8 characters) or the
 * signature (up to 24), with a live count of what is left. The base class runs the counter, the
 * clear button and the save, reaching the input control through text(), setText() and
 * resignInput(). Each viewDidLoad creates the control, then the counter, then fills in the current
 * value, because setText() and showCount() skip a control or label that does not exist yet. Typing
 * past the limit is allowed; the cut comes on saving.
 */
#include "accounts/settings/PoboNameVC.h"

#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBUtility.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Font.h"

using namespace platform;

// --- ProfileTextEditorVC --------------------------------------------------------------

ProfileTextEditorVC::ProfileTextEditorVC(int limit, QObject* parent) : MainBaseViewController(parent), m_limit(limit)
{
}

QString ProfileTextEditorVC::cutToLimit(const QString& text, int limit)
{
    return VBUtility::cutText(text, limit);
}

// With a limit of 8, a text of 8 shows 0 in the normal colour and a text of 9 shows -1 in the
// warning colour.
void ProfileTextEditorVC::showCount(int length)
{
    if (!m_textNum)
        return;
    m_textNum->setText(QString::number(m_limit - length));
    m_textNum->setTextColor(colorWithHex(length > m_limit ? kWarningColour : kCountColour).qcolor());
}

void ProfileTextEditorVC::buildCounterAndClear(const QRectF& counter, const Font& counterFont, const QRectF& clear,
                                               const QPointF& crossAt)
{
    m_textNum = new Label(counter);
    m_textNum->setFont(counterFont);
    m_textNum->setBackgroundColor(Color::clearColor());
    m_textNum->setTextColor(colorWithHex(kCountColour).qcolor());
    m_textNum->setText(QString::number(m_limit));
    view()->addSubview(m_textNum);

    m_clearBut = new Button(ButtonType::Custom);
    m_clearBut->setFrame(clear);
    m_clearBut->setBackgroundColor(Color::clearColor());
    // The cross is placed in the button's own coordinates: on the name page (8, 12) inside a
    // button at (275, 115) puts it at (283, 127) on the page.
    auto* cross = new ImageView(QRectF(crossAt, QSizeF(12, 12)));
    cross->setImage(Image::named(QStringLiteral("revokeWord.png")));
    m_clearBut->addSubview(cross);
    m_clearBut->addTarget(this, [this](Control*) { clearBtnPressed(); }, ControlEventTouchUpInside);
    view()->addSubview(m_clearBut);
}

void ProfileTextEditorVC::viewWillDisappear(bool animated)
{
    resignInput();
    MainBaseViewController::viewWillDisappear(animated);
}

void ProfileTextEditorVC::clearBtnPressed()
{
    // The colour stays as it was until the next change.
    const QColor colour = m_textNum ? m_textNum->textColor() : QColor();
    // setText() ends in showCount(0), which would bring back the normal colour, so the colour is
    // read before and restored after. Clearing a 10-character name leaves 8 in the warning colour.
    setText(QString());
    if (m_textNum) {
        m_textNum->setText(QString::number(m_limit));
        m_textNum->setTextColor(colour);
    }
}

// Without a logged-in member nothing is stored, but the page still closes; a refused text keeps it
// open.
void ProfileTextEditorVC::rightButtonTapAction()
{
    if (const auto user = VovePortal::share().user()) {
        // The cut comes before the check, so the text judged is exactly the one stored.
        const QString kept = cutToLimit(text(), m_limit);
        if (!acceptable(kept))
            return;
        save(*user, kept);
    }
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

// --- PoboNameVC ------------------------------------------------------------------------

PoboNameVC::PoboNameVC(QObject* parent) : ProfileTextEditorVC(8, parent) {}

// The delegate is a bare pointer, so the guard stands for its lifetime: once the guard object is
// destroyed, or if it is null, save() no longer calls the delegate.
void PoboNameVC::setPbNameViewDelegate(PoboNameViewDelegate* delegate, QObject* guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

void PoboNameVC::viewDidLoad()
{
    ProfileTextEditorVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("名称"));
    m_poNameText = new TextField(QRectF(10, 70, 300, 40));
    m_poNameText->setBackgroundColor(Color::clearColor());
    m_poNameText->setPlaceholder(m_oldName);
    m_poNameText->setDelegate(this);
    view()->addSubview(m_poNameText);

    auto* line = new View(QRectF(10, 110, 300, 1));
    line->setBackgroundColor(Color::colorWithHex(0xD3D3D3));
    view()->addSubview(line);

    buildCounterAndClear(QRectF(260, 125, 36, 14), Font::systemFont(14), QRectF(275, 115, 40, 40), QPointF(8, 12));
    if (Button* save = rightNaviButton())
        save->setImage(Image::named(QStringLiteral("commonChooseNormal@2x.png")), ControlStateNormal);

    // The editor opens on the current name.
    if (const auto user = VovePortal::share().user())
        setText(user->nickname());
    auto* tap = new TapGestureRecognizer(view(), [this](GestureRecognizer*) {
        if (m_poNameText)
            m_poNameText->resignFirstResponder();
    });
    // Touches still reach the view under the finger, so the clear button works although the tap is
    // recognised on the whole page.
    tap->setCancelsTouchesInView(false);
    m_poNameText->becomeFirstResponder();
}

QString PoboNameVC::text() const
{
    return m_poNameText ? m_poNameText->text() : QString();
}

void PoboNameVC::setText(const QString& text)
{
    if (m_poNameText)
        m_poNameText->setText(text);
    showCount(int(text.size()));
}

// Asked before the field changes, so the new length is worked out: 7 characters with 2 replaced by
// 3 give 7 - 2 + 3 = 8.
bool PoboNameVC::textFieldShouldChangeCharacters(TextField* field, TextRange range, const QString& replacement)
{
    if (replacement == QLatin1String("\n"))
        return true;
    const int length = int(field->text().size()) - range.length + int(replacement.size());
    showCount(length);
    return true;
}

bool PoboNameVC::acceptable(const QString& text) const
{
    if (!text.trimmed().isEmpty())
        return true;
    VBUtility::promptJustText(QStringLiteral("名字不能为空哦~"));
    return false;
}

void PoboNameVC::save(VBUser& user, const QString& text)
{
    user.setNickname(text);
    if (m_delegate && m_delegateGuard)
        m_delegate->poboNameViewData(user);
}

// --- SignViewController ----------------------------------------------------------------

SignViewController::SignViewController(QObject* parent) : ProfileTextEditorVC(24, parent) {}

void SignViewController::setSignViewDelegate(SignViewDelegate* delegate, QObject* guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

void SignViewController::viewDidLoad()
{
    ProfileTextEditorVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("签名"));
    m_singView = new TextView(QRectF(10, 70, 300, 80));
    m_singView->setBackgroundColor(Color::clearColor());
    m_singView->setFont(Font::helveticaLight(16));
    m_singView->setDelegate(this);
    view()->addSubview(m_singView);

    auto* line = new View(QRectF(10, 150, 300, 1));
    line->setBackgroundColor(Color::colorWithHex(0xD3D3D3));
    view()->addSubview(line);

    // On a screen that is not tall both controls move up 10 points: the counter from 170 to 160,
    // the button from 160 to 150.
    const qreal up = ShellOverlay::isTallScreen() ? 0 : 10;
    buildCounterAndClear(QRectF(250, 170 - up, 36, 14), Font::helveticaLight(14), QRectF(275, 160 - up, 40, 40),
                         QPointF(1, 12));
    if (Button* save = rightNaviButton()) {
        save->setImage(Image::named(QStringLiteral("commonChooseNormal@2x.png")), ControlStateNormal);
        save->setImage(Image::named(QStringLiteral("commonChooseHighlighted@2x.png")), ControlStateHighlighted);
    }
    if (const auto user = VovePortal::share().user())
        setText(user->sign());
    auto* tap = new TapGestureRecognizer(view(), [this](GestureRecognizer*) {
        if (m_singView)
            m_singView->resignFirstResponder();
    });
    tap->setCancelsTouchesInView(false);
    m_singView->becomeFirstResponder();
}

QString SignViewController::text() const
{
    return m_singView ? m_singView->text() : QString();
}

void SignViewController::setText(const QString& text)
{
    if (m_singView)
        m_singView->setText(text);
    showCount(int(text.size()));
}

// Comes after the change, so the view's text is already complete.
void SignViewController::textViewDidChange(TextView* textView)
{
    showCount(int(textView->text().size()));
}

// This page keeps the base class's acceptable(), so an empty signature can be saved too.
void SignViewController::save(VBUser& user, const QString& text)
{
    user.setValue(VBUser::Sign, text);
    if (m_delegate && m_delegateGuard)
        m_delegate->SignViewData(user);
}
