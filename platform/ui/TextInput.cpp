/*
 * Runs both text inputs by hosting a Qt editor inside each and standing between it and the owner.
 * A key or composed text is turned into a range and a replacement, passed through the owner's
 * offerEdit() to the delegate, and handed to the Qt base class when accepted. The editor's change
 * signals then come back to the owner, which repaints and reports them. The editors paint only
 * while renderHostedWidget() has raised a shared counter, so their picture appears where the
 * owner's drawRect() puts it. Focus follows the same pattern: becomeResponder() and
 * resignResponder() ask the delegate, and focusIn() and focusOut() change m_editing and tell
 * listeners.
 */
#include "platform/ui/TextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>

namespace platform {

namespace {

// Above zero while renderHostedWidget() is on the stack. A counter rather than a flag, so that a
// nested call ending does not stop the outer one from painting.
int g_hostedRenderDepth = 0;

// Draws a grey disc with a white cross in code, so no image resource is needed. At scale 2 the 38
// pixels become 19 points, the size init() gives the button.
Image clearButtonImage()
{
    // The other coordinates are in these pixels: the disc spans 1 to 37 and the cross 12 to 26, so
    // both are centred on 19.
    const int px = 38;  // 19 points at scale 2
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8E, 0x8E, 0x93));
    p.drawEllipse(QRectF(1, 1, px - 2, px - 2));
    QPen pen(Qt::white, 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(12, 12), QPointF(px - 12, px - 12));
    p.drawLine(QPointF(px - 12, 12), QPointF(12, px - 12));
    // The painter must let go of the image before it is handed on.
    p.end();
    return Image(img, 2.0);
}

// Lets whatever the owner has drawn show through the editor. It starts from the widget's present
// palette, so roles other than these three keep their values.
void makeTransparent(QWidget* w, const QColor& text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, text);
    w->setPalette(pal);
    w->setAutoFillBackground(false);
}

// Gives the horizontal part only; a caller that needs vertical alignment adds it. Justified and
// Natural fall to the left along with Left.
Qt::Alignment qtAlignment(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// The edit a key would make, as (range, replacement); nullopt when the
// key edits nothing.
struct PlannedEdit {
    // Counted in the text as it is before the edit; length 0 means a plain insertion.
    TextRange range;
    // Empty for a deletion.
    QString replacement;
};

// Works out the edit without making it, so the delegate can be asked while the text is still
// untouched. deleteBackward() in both inputs calls it with a made-up Backspace key, so code and
// keyboard delete by the same rule.
std::optional<PlannedEdit> planKey(QKeyEvent* e, const QString& text, int cursor, int selStart, int selLength)
{
    const bool hasSel = selLength > 0;
    // What a paste or typed character replaces: the selection, or an empty range at the cursor.
    // selStart is ignored when selLength is 0.
    const TextRange sel{hasSel ? selStart : cursor, hasSel ? selLength : 0};
    // Shortcuts are tested before the key's own text, because they are edits that the printable
    // check at the end would not recognise.
    if (e->matches(QKeySequence::Paste))
        return PlannedEdit{sel, QGuiApplication::clipboard()->text()};
    if (e->matches(QKeySequence::Cut))
        return hasSel ? std::optional<PlannedEdit>(PlannedEdit{sel, QString()}) : std::nullopt;
    if (e->key() == Qt::Key_Backspace) {
        if (hasSel)
            return PlannedEdit{sel, QString()};
        if (cursor <= 0)
            return std::nullopt;
        // A character outside the basic plane takes two units and must go as a whole. With "a"
        // followed by an emoji and the cursor at 3, units 2 and 1 are a low and a high surrogate,
        // so n is 2 and the range is {1, 2}. The cursor >= 2 test keeps at(cursor - 2) inside the
        // text.
        const int n = (cursor >= 2 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate()) ? 2 : 1;
        return PlannedEdit{TextRange{cursor - n, n}, QString()};
    }
    if (e->key() == Qt::Key_Delete) {
        if (hasSel)
            return PlannedEdit{sel, QString()};
        // Nothing lies after the cursor, so there is nothing to offer.
        if (cursor >= text.size())
            return std::nullopt;
        // The same pair rule looking forward: with the cursor at 1 before that emoji, the unit
        // there is a high surrogate and one more follows, giving {1, 2}.
        const int n = (cursor + 1 < text.size() && text.at(cursor).isHighSurrogate()) ? 2 : 1;
        return PlannedEdit{TextRange{cursor, n}, QString()};
    }
    const QString t = e->text();
    // Control characters such as Tab or Escape are not printable and so plan nothing. Surrogates
    // need their own test because isPrint() is false for half a pair, which would let an emoji
    // through without an offer.
    if (!t.isEmpty() && (t.at(0).isPrint() || t.at(0).isSurrogate()) && !(e->modifiers() & Qt::ControlModifier))
        return PlannedEdit{sel, t};
    return std::nullopt;
}

// Becoming first responder, as both inputs do: the delegate's word first;
// editing begins at once even while focus waits for an active window.
bool becomeResponder(bool& editing, bool& allowBegin, QWidget* editor, bool can,
                     const std::function<bool()>& shouldBegin, const std::function<void()>& focusIn)
{
    // Already editing counts as success, and the delegate is not asked again.
    if (editing)
        return true;
    if (!can)
        return false;
    if (!shouldBegin())
        return false;
    // Raised around the focus change so that the owner's focusIn(), reached through the editor's
    // focus event, does not ask the delegate a second time.
    allowBegin = true;
    editor->setFocus(Qt::OtherFocusReason);
    if (!editing && editor->isVisible()) {
        // No focus event came (the editor kept Qt's focus, or its window is
        // not the active one): tell the editor, and with it the keyboard.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        // sendEvent() delivers before it returns, so the editor's focusInEvent() has already run
        // the owner's focusIn() when editing is tested next.
        QCoreApplication::sendEvent(editor, &in);
    }
    // A hidden editor gets no made-up event, so the owner's state is switched directly.
    if (!editing)
        focusIn();
    // Lowered again so that later focus from a click or the Tab key is put to the delegate.
    allowBegin = false;
    return editing;
}

// Resigning, as both inputs do: the delegate's word first; the focus the
// editor gives up does not end editing a second time.
bool resignResponder(bool& editing, QWidget* editor, const std::function<bool()>& shouldEnd,
                     const std::function<void()>& focusOut)
{
    if (!editing)
        return true;
    if (!shouldEnd())
        return false;
    // clearFocus() may send a focus-out event straight away, which reaches the owner's focusOut().
    // With editing false that call returns at once and nothing is reported early.
    editing = false;
    editor->clearFocus();
    // Set back because focusOut() does nothing unless editing is true; this call is the one that
    // clears the flag and notifies.
    editing = true;
    focusOut();
    return true;
}

// What both editors do with the member's edits: each typed or composed edit
// is offered to the owner first (a refused key is eaten, a refused
// composition keeps only its preedit), and focus changes that are the
// member's own reach the owner.
template <class Base>
class OfferingEditor : public Base {
public:
    // The input view paints the editor's picture in the tree itself.
    explicit OfferingEditor(QWidget* owner) : Base(owner) { View::setHostedWidgetDrawnByView(this); }

protected:
    // The selection, or the cursor with length 0.
    virtual TextRange selection() const = 0;
    // Returns whether the edit may go ahead. It is called before the base editor changes anything,
    // so the range fits the current text.
    virtual bool offer(TextRange range, const QString& replacement) = 0;
    // Called after the base class has handled the focus event. It can come while editing is
    // already on, for instance when the window becomes active again, so the owner must tolerate
    // repeats.
    virtual void focusGained() = 0;
    virtual void focusLost() = 0;

    // The key's planned edit offered to the owner; false (the key eaten) when
    // the owner refused it.
    bool offerKey(QKeyEvent* e, const std::optional<PlannedEdit>& plan)
    {
        // A key without a plan, such as an arrow, is never offered and goes on to the base editor.
        if (plan && !offer(plan->range, plan->replacement)) {
            // Accepting stops Qt from passing the refused key on to the parent widget.
            e->accept();
            return false;
        }
        return true;
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // An event that carries only preedit text has not changed the document yet, so it passes
        // without an offer.
        if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
            const TextRange sel = selection();
            // With no selection, cursor 5, replacement start -2 and replacement length 2, the
            // delegate is offered {3, 2}.
            TextRange range{sel.location + e->replacementStart(), qMax(sel.length, e->replacementLength())};
            if (!offer(range, e->commitString())) {
                // A new event with no commit string: the base editor updates the composition on
                // display but inserts nothing.
                QInputMethodEvent refused(e->preeditString(), e->attributes());
                Base::inputMethodEvent(&refused);
                return;
            }
        }
        Base::inputMethodEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        Base::focusInEvent(e);
        focusGained();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Base::focusOutEvent(e);
        // A context menu or a switch to another window takes focus only for a while, so neither
        // ends editing.
        if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
            focusLost();
    }
};

} // namespace

// Tells an editor's paintEvent() whether the paint comes from the view tree or from Qt's own pass.
bool isRenderingHostedWidget()
{
    return g_hostedRenderDepth > 0;
}

void renderHostedWidget(QPainter& painter, QWidget* widget, const QPointF& at)
{
    if (!widget)
        return;
    // Must be raised before render(), which calls the widget's paintEvent() synchronously, and
    // lowered after it.
    ++g_hostedRenderDepth;
    painter.save();
    painter.translate(at);
    // The empty region stands for the whole widget. Passing DrawChildren alone leaves out the
    // window background, so the owner's drawing stays visible behind the text.
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    --g_hostedRenderDepth;
}

// --- TextField ---------------------------------------------------------

class TextField::Editor : public OfferingEditor<QLineEdit> {
public:
    explicit Editor(TextField* owner) : OfferingEditor<QLineEdit>(owner), m_owner(owner)
    {
        // The owner draws the border in drawRect(), so Qt's frame and the macOS focus ring are
        // turned off.
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        makeTransparent(this, Qt::black);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // In Qt's own paint pass this does nothing; otherwise the text would be painted twice.
        if (isRenderingHostedWidget())
            QLineEdit::paintEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Return never reaches QLineEdit, so its returnPressed signal does not fire; listeners
            // use the delegate or the control event instead.
            m_owner->pressReturn();
            e->accept();
            return;
        }
        const TextRange sel = selection();
        if (!offerKey(e, planKey(e, text(), cursorPosition(), sel.location, sel.length)))
            return;
        QLineEdit::keyPressEvent(e);
    }
    TextRange selection() const override
    {
        // selectionStart() is -1 when nothing is selected, so the cursor position has to stand in
        // for it.
        return hasSelectedText() ? TextRange{selectionStart(), int(selectedText().size())}
                                 : TextRange{cursorPosition(), 0};
    }
    bool offer(TextRange range, const QString& replacement) override { return m_owner->offerEdit(range, replacement); }
    void focusGained() override { m_owner->focusIn(); }
    void focusLost() override { m_owner->focusOut(); }

private:
    TextField* m_owner;
};

TextField::TextField(QWidget* parent) : TextField(QRectF(), parent) {}

TextField::TextField(const QRectF& frame, QWidget* parent) : Control(frame, parent)
{
    init();
}

TextField::~TextField()
{
    // Drops the pointer without deleting, since the field does not own its delegate, and keeps
    // teardown from calling it.
    m_delegate = nullptr;
}

void TextField::init()
{
    m_editor = new Editor(this);
    m_editor->setFont(m_font.qfont());
    m_editor->show();
    // Runs for every change of the text, from typing or from code. The clear button is created
    // further down, so nothing before that may change the text.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_clearButton->setHidden(!clearButtonVisible());
        // The clear button appears or goes as the text becomes non-empty or empty, and textRect()
        // narrows or widens with it.
        setNeedsLayout();
        setNeedsDisplay();
        sendActionsForControlEvents(ControlEventEditingChanged);
        Q_EMIT textChanged(t);
    });
    // The editor cannot repaint itself on screen, so cursor and selection changes have to ask the
    // owner to draw again.
    connect(m_editor, &QLineEdit::cursorPositionChanged, this, [this] { setNeedsDisplay(); });
    connect(m_editor, &QLineEdit::selectionChanged, this, [this] { setNeedsDisplay(); });
    m_clearButton = new Button(QRectF(0, 0, 19, 19), this);
    m_clearButton->setImage(clearButtonImage());
    m_clearButton->addAction(ControlEventTouchUpInside, [this](Control*) { clear(); });
    m_clearButton->setHidden(true);
}

QLineEdit* TextField::editor() const
{
    return m_editor;
}

QString TextField::text() const
{
    return m_editor->text();
}

void TextField::setText(const QString& text)
{
    // Setting the same text sends no signals and leaves the cursor where it is. Any other text is
    // set without asking the delegate, yet still sends textChanged and the EditingChanged event.
    if (text == m_editor->text())
        return;
    m_editor->setText(text);
}

void TextField::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    m_editor->setPlaceholderText(text);
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const QColor& color)
{
    m_placeholderColor = color;
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::PlaceholderText, color);
    m_editor->setPalette(pal);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    m_font = font;
    m_editor->setFont(font.qfont());
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setTextColor(const QColor& color)
{
    m_textColor = color;
    makeTransparent(m_editor, color);
    // The palette has just been changed for the text, so the placeholder colour is put on again to
    // keep its own value.
    setPlaceholderColor(m_placeholderColor);
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    // setAlignment() replaces both directions at once, so vertical centring must be given again
    // each time.
    m_editor->setAlignment(qtAlignment(alignment) | Qt::AlignVCenter);
    setNeedsDisplay();
}

bool TextField::isSecureTextEntry() const
{
    return m_editor->echoMode() == QLineEdit::Password;
}

void TextField::setSecureTextEntry(bool secure)
{
    m_editor->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    m_clearButtonMode = mode;
    m_clearButton->setHidden(!clearButtonVisible());
    setNeedsLayout();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setLeftView(View* view)
{
    // The old view leaves the tree but is not deleted here. Setting the same view again skips the
    // removal, and null just takes the old one away.
    if (m_leftView && m_leftView != view)
        m_leftView->removeFromSuperview();
    m_leftView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftViewMode = mode;
    setNeedsLayout();
}

void TextField::setRightView(View* view)
{
    if (m_rightView && m_rightView != view)
        m_rightView->removeFromSuperview();
    m_rightView = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    m_rightViewMode = mode;
    setNeedsLayout();
}

// The one rule for the side views and the clear button, so drawing and layout agree. Whenever
// m_editing changes, layout must run again for the two modes that depend on it.
bool TextField::showsView(TextFieldViewMode mode) const
{
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
    }
    return false;
}

bool TextField::clearButtonVisible() const
{
    return showsView(m_clearButtonMode) && !text().isEmpty();
}

// Space left for the text. In a field 200 wide with a border it runs from 7 to 193; with the clear
// button showing it ends at 176. A visible side view replaces the padding on its side with its own
// width, so a left view 30 wide starts the text at 30.
QRectF TextField::textRect() const
{
    QRectF r = bounds();
    const qreal pad = m_borderStyle == TextBorderStyle::None ? 0 : 7;
    qreal left = r.left() + pad, right = r.right() - pad;
    if (m_leftView && showsView(m_leftViewMode))
        left = r.left() + m_leftView->width();
    // The button is 19 wide and centred 12 from the edge, so it reaches 21.5 inwards and fits
    // within these 24.
    if (clearButtonVisible())
        right = r.right() - 24;
    else if (m_rightView && showsView(m_rightViewMode))
        right = r.right() - m_rightView->width();
    // Side views wider than the field would give a negative width, so it stops at 0.
    return QRectF(left, r.top(), qMax<qreal>(0, right - left), r.height());
}

void TextField::layoutSubviews()
{
    const QRectF b = bounds();
    if (m_leftView) {
        m_leftView->setHidden(!showsView(m_leftViewMode));
        m_leftView->setOrigin(QPointF(b.left(), b.top() + (b.height() - m_leftView->height()) / 2));
    }
    const bool clearShown = clearButtonVisible();
    m_clearButton->setHidden(!clearShown);
    m_clearButton->setCenter(QPointF(b.right() - 12, b.center().y()));
    if (m_rightView) {
        // The clear button takes the right view's place while it shows, the same precedence as in
        // textRect().
        m_rightView->setHidden(clearShown || !showsView(m_rightViewMode));
        m_rightView->setOrigin(QPointF(b.right() - m_rightView->width(), b.top() + (b.height() - m_rightView->height()) / 2));
    }
    // Child geometry is relative to the field's corner, so the origin of the bounds is taken out.
    const QRectF t = textRect().translated(-b.topLeft());
    m_editor->setGeometry(t.toAlignedRect());
}

void TextField::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF b = bounds();
    switch (m_borderStyle) {
    case TextBorderStyle::RoundedRect: {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 0.5));
        painter.setBrush(Qt::white);
        // Moving in by a quarter, half the pen's width, keeps the whole stroke inside the bounds;
        // the 1-wide pens below move in by 0.5 for the same reason.
        painter.drawRoundedRect(b.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
        break;
    }
    case TextBorderStyle::Line:
        painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case TextBorderStyle::Bezel:
        painter.setPen(QPen(QColor(0x77, 0x77, 0x77), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case TextBorderStyle::None:
        break;
    }
    const QRectF t = textRect();
    // Comes after the border and its fill, since the editor's transparent background lets them
    // show through.
    renderHostedWidget(painter, m_editor, QPointF(qRound(t.x()), qRound(t.y())));
}

void TextField::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Control::touchesEnded(touches, event);
    // The base class handles the touch first. A touch while already editing does not start again.
    if (isEnabled() && !m_editing)
        becomeFirstResponder();
}

bool TextField::offerEdit(TextRange range, const QString& replacement)
{
    if (m_delegate && !m_delegate->textFieldShouldChangeCharacters(this, range, replacement))
        return false;
    return true;
}

void TextField::insertText(const QString& text)
{
    // Without a selection the start is the cursor and the length 0, a plain insertion.
    const int start = m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
    const int len = int(m_editor->selectedText().size());
    if (!offerEdit(TextRange{start, len}, text))
        return;
    // insert() removes the selected text itself, so the result matches the edit just offered.
    m_editor->insert(text);
}

void TextField::deleteBackward()
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    const int selStart = m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
    const auto plan = planKey(&key, m_editor->text(), m_editor->cursorPosition(), selStart,
                              int(m_editor->selectedText().size()));
    if (!plan || !offerEdit(plan->range, plan->replacement))
        return;
    // Takes out the selection if there is one, otherwise the character before the cursor.
    m_editor->backspace();
}

void TextField::pressReturn()
{
    // The delegate may delete the field while handling Return, so the field is checked before it
    // is used again.
    QPointer<TextField> self(this);
    const bool go = !m_delegate || m_delegate->textFieldShouldReturn(this);
    if (self && go)
        sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clear()
{
    // Clearing has its own question to the delegate and does not go through offerEdit().
    if (m_delegate && !m_delegate->textFieldShouldClear(this))
        return;
    m_editor->clear();
}

bool TextField::isFirstResponder() const
{
    return m_editing;
}

bool TextField::becomeFirstResponder()
{
    return becomeResponder(
        m_editing, m_allowBegin, m_editor, isEnabled(),
        [this] { return !m_delegate || m_delegate->textFieldShouldBeginEditing(this); }, [this] { focusIn(); });
}

bool TextField::resignFirstResponder()
{
    return resignResponder(
        m_editing, m_editor, [this] { return !m_delegate || m_delegate->textFieldShouldEndEditing(this); },
        [this] { focusOut(); });
}

void TextField::focusIn()
{
    // Repeated focus events while editing end here and notify nobody.
    if (m_editing)
        return;
    // Reached when focus came from the user rather than from becomeFirstResponder(), which has
    // asked already. On refusal the focus is given back, and the focus-out that follows is ignored
    // because m_editing is still false.
    if (!m_allowBegin && m_delegate && !m_delegate->textFieldShouldBeginEditing(this)) {
        m_editor->clearFocus();
        return;
    }
    // Set before anyone is told, so a listener that calls becomeFirstResponder() gets true at
    // once.
    m_editing = true;
    setNeedsLayout();
    // The delegate and the event handlers may delete the field, so it is checked after each of
    // them before the next step.
    QPointer<TextField> self(this);
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
    if (!self)
        return;
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    if (self)
        Q_EMIT didBecomeFirstResponder();
}

void TextField::focusOut()
{
    if (!m_editing)
        return;
    // Cleared before the callbacks, so a listener that resigns again finds nothing left to end.
    m_editing = false;
    setNeedsLayout();
    QPointer<TextField> self(this);
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
    if (!self)
        return;
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    if (self)
        Q_EMIT didResignFirstResponder();
}

// --- TextView ----------------------------------------------------------

class TextView::Editor : public OfferingEditor<QPlainTextEdit> {
public:
    explicit Editor(TextView* owner) : OfferingEditor<QPlainTextEdit>(owner), m_owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The bars are hidden but the vertical one still holds the scroll position, which
        // contentOffsetY() and scrollRangeToVisible() read.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        makeTransparent(this, Qt::black);
        // The text is painted in the viewport, a separate widget with its own palette.
        makeTransparent(viewport(), Qt::black);
        // The container inset alone then decides where the text starts.
        document()->setDocumentMargin(0);
    }

    // True while setText() runs, so the change is not reported to the delegate as the user's.
    bool insertingFromCode = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (isRenderingHostedWidget())
            QPlainTextEdit::paintEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // A read-only editor makes no edits, so its keys go straight to Qt for moving and copying.
        if (isReadOnly()) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        const TextRange sel = selection();
        std::optional<PlannedEdit> plan;
        // planKey() would plan nothing for Return, whose text is not printable, so the line break
        // is planned here.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            plan = PlannedEdit{sel, QStringLiteral("\n")};
        else
            plan = planKey(e, toPlainText(), textCursor().position(), sel.location, sel.length);
        if (!offerKey(e, plan))
            return;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Inserted directly so that the result is the "\n" that was offered, whatever
            // modifiers are held; QPlainTextEdit would put in a different separator for
            // Shift+Return.
            insertPlainText(QStringLiteral("\n"));
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!offer(selection(), source->text()))
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }
    TextRange selection() const override
    {
        const QTextCursor c = textCursor();
        // A block break counts as one unit both in cursor positions and in toPlainText(), so these
        // numbers index the plain text directly.
        return TextRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    bool offer(TextRange range, const QString& replacement) override { return m_owner->offerEdit(range, replacement); }
    void focusGained() override { m_owner->focusIn(); }
    void focusLost() override { m_owner->focusOut(); }

private:
    TextView* m_owner;
};

TextView::TextView(QWidget* parent) : TextView(QRectF(), parent) {}

TextView::TextView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    init();
}

TextView::~TextView()
{
    m_delegate = nullptr;
}

void TextView::init()
{
    setBackgroundColor(Color::whiteColor());
    m_editor = new Editor(this);
    m_editor->setFont(m_font.qfont());
    m_editor->show();
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        setNeedsDisplay();
        // The signal below goes out for changes from code as well; the delegate hears of the
        // others only.
        if (!m_editor->insertingFromCode && m_delegate)
            m_delegate->textViewDidChange(this);
        Q_EMIT textChanged();
    });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        setNeedsDisplay();
        if (m_delegate)
            m_delegate->textViewDidChangeSelection(this);
    });
    // Scrolling changes the picture without changing the text, so it needs its own request to
    // redraw.
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { setNeedsDisplay(); });
}

QPlainTextEdit* TextView::editor() const
{
    return m_editor;
}

QString TextView::text() const
{
    return m_editor->toPlainText();
}

void TextView::setText(const QString& text)
{
    m_editor->insertingFromCode = true;
    m_editor->setPlainText(text);
    m_editor->insertingFromCode = false;
}

void TextView::setFont(const Font& font)
{
    m_font = font;
    m_editor->setFont(font.qfont());
    setNeedsDisplay();
}

void TextView::setTextColor(const QColor& color)
{
    m_textColor = color;
    makeTransparent(m_editor, color);
    makeTransparent(m_editor->viewport(), color);
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    // Changes a copy of the current option, so the wrap mode and other settings survive.
    QTextOption opt = m_editor->document()->defaultTextOption();
    opt.setAlignment(qtAlignment(alignment));
    m_editor->document()->setDefaultTextOption(opt);
    setNeedsDisplay();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_editor->setReadOnly(!editable);
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    m_inset = inset;
    setNeedsLayout();
}

TextRange TextView::selectedRange() const
{
    const QTextCursor c = m_editor->textCursor();
    return TextRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TextView::setSelectedRange(TextRange range)
{
    const int size = int(text().size());
    // Out-of-range values are cut to the text rather than refused. With 10 units, {8, 5} selects 8
    // to 10, and {12, 3} puts the cursor at 10.
    const int start = qBound(0, range.location, size);
    const int end = qBound(start, range.location + range.length, size);
    QTextCursor c = m_editor->textCursor();
    c.setPosition(start);
    // The anchor stays at the start and the cursor lands at the end.
    c.setPosition(end, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
}

void TextView::scrollRangeToVisible(TextRange range)
{
    // Scrolling depends on the editor's size, so a pending layout has to be applied first.
    layoutIfNeeded();
    const QTextCursor keep = m_editor->textCursor();
    QTextCursor c = keep;
    // The end of the range is what gets brought into view, cut to the text's length.
    c.setPosition(qBound(0, range.location + range.length, int(text().size())));
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
    const int value = m_editor->verticalScrollBar()->value();
    m_editor->setTextCursor(keep);
    // Putting the old cursor back may scroll to it, so the position found above is restored last.
    m_editor->verticalScrollBar()->setValue(value);
    setNeedsDisplay();
}

qreal TextView::contentOffsetY() const
{
    // A plain text edit scrolls by lines; turn that into points.
    const int line = m_editor->verticalScrollBar()->value();
    const QTextBlock block = m_editor->document()->findBlockByLineNumber(line);
    if (!block.isValid())
        return 0;
    qreal y = 0;
    // Adds the heights of the blocks above the one holding the first visible line. With blocks of
    // one line, 14 high, a scroll value of 2 gives 28.
    for (QTextBlock b = m_editor->document()->begin(); b.isValid() && b != block; b = b.next())
        y += m_editor->document()->documentLayout()->blockBoundingRect(b).height();
    return y;
}

QSizeF TextView::contentSize() const
{
    const QSizeF doc = m_editor->document()->documentLayout()->documentSize();
    qreal h = 0;
    // The plain text layout gives its document height in lines, so points come from adding up the
    // blocks. Three blocks of 14 with insets of 8 above and below make 58. The walk covers the
    // whole document on each call.
    for (QTextBlock b = m_editor->document()->begin(); b.isValid(); b = b.next())
        h += m_editor->document()->documentLayout()->blockBoundingRect(b).height();
    Q_UNUSED(doc);
    return QSizeF(bounds().width(), h + m_inset.top + m_inset.bottom);
}

void TextView::setInputView(View* view)
{
    m_inputView = view;
}

void TextView::reloadInputViews()
{
    // Only sends the signal; whoever shows the keyboard listens and reads inputView() again.
    Q_EMIT inputViewsReloaded();
}

bool TextView::offerEdit(TextRange range, const QString& replacement)
{
    if (m_delegate && !m_delegate->textViewShouldChangeText(this, range, replacement))
        return false;
    return true;
}

void TextView::insertText(const QString& text)
{
    const TextRange r = selectedRange();
    if (!offerEdit(r, text))
        return;
    // Replaces the selection. The insertingFromCode flag stays off, so the delegate gets
    // textViewDidChange() as it does for typing.
    m_editor->insertPlainText(text);
}

void TextView::deleteBackward()
{
    QTextCursor c = m_editor->textCursor();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    const auto plan = planKey(&key, text(), c.position(), c.selectionStart(), c.selectionEnd() - c.selectionStart());
    // At the start of the text with no selection there is no plan, and the delegate is not asked.
    if (!plan || !offerEdit(plan->range, plan->replacement))
        return;
    // Selects the planned range and removes it, so what goes is what the delegate agreed to,
    // surrogate pairs included.
    c.setPosition(plan->range.location);
    c.setPosition(plan->range.location + plan->range.length, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_editor->setTextCursor(c);
}

bool TextView::isFirstResponder() const
{
    return m_editing;
}

bool TextView::becomeFirstResponder()
{
    // A view that is not editable refuses before the delegate is asked, unless it is editing
    // already.
    return becomeResponder(
        m_editing, m_allowBegin, m_editor, m_editable,
        [this] { return !m_delegate || m_delegate->textViewShouldBeginEditing(this); }, [this] { focusIn(); });
}

bool TextView::resignFirstResponder()
{
    return resignResponder(
        m_editing, m_editor, [this] { return !m_delegate || m_delegate->textViewShouldEndEditing(this); },
        [this] { focusOut(); });
}

void TextView::focusIn()
{
    // A read-only view can still take Qt's focus for selecting, but that does not count as
    // editing.
    if (m_editing || !m_editable)
        return;
    if (!m_allowBegin && m_delegate && !m_delegate->textViewShouldBeginEditing(this)) {
        m_editor->clearFocus();
        return;
    }
    m_editing = true;
    QPointer<TextView> self(this);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
    if (self)
        Q_EMIT didBecomeFirstResponder();
}

void TextView::focusOut()
{
    if (!m_editing)
        return;
    m_editing = false;
    QPointer<TextView> self(this);
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
    if (self)
        Q_EMIT didResignFirstResponder();
}

void TextView::layoutSubviews()
{
    const QRectF b = bounds();
    // Built from the size alone, because child geometry is relative to the view's corner.
    const QRectF t = m_inset.inset(QRectF(QPointF(0, 0), b.size()));
    m_editor->setGeometry(t.toAlignedRect());
}

void TextView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF t = m_inset.inset(bounds());
    // The same inset as in layoutSubviews(), so the picture lies where the editor takes its
    // clicks.
    renderHostedWidget(painter, m_editor, QPointF(qRound(t.x()), qRound(t.y())));
}

} // namespace platform
