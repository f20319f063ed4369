/*
 * Keeps track of which text input is first responder and slides a keyboard over the bottom of its
 * window. An event filter on the application and the free functions both lead to
 * makeFirstResponder(), which gives the target Qt focus and calls show(); resign() drops the focus
 * and calls hide(). Both record the new state in m_shown and m_frame before their animation
 * starts, and the completion callbacks check the shared state to tell whether they were overtaken.
 * Touches on the panel go the other way: they become key events sent to the first responder.
 */
#include "platform/interaction/Keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Overlay.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// The key is used only as an identity, and setInputView() removes it when the widget is destroyed.
// The value is a QPointer, so a deleted input view reads as null instead of dangling.
QHash<const QWidget*, QPointer<View>>& inputViews()
{
    static QHash<const QWidget*, QPointer<View>> map;
    return map;
}

bool takesFocus(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus && w->isEnabled();
}

// The widget that receives the typing for an input.
QWidget* focusTarget(QWidget* input)
{
    if (!input)
        return nullptr;
    if (QWidget* proxy = input->focusProxy())
        input = proxy;
    if (isTextInput(input) && takesFocus(input))
        return input;
    // The search covers all depths; the first match in findChildren() order wins.
    const QList<QWidget*> inner = input->findChildren<QWidget*>();
    for (QWidget* w : inner)
        if (isTextInput(w) && takesFocus(w))
            return w;
    return nullptr;
}

// Walks up from the responder, because focus usually sits in an inner editor while the view was
// registered for the widget around it. The nearest live entry wins, a null entry does not stop the
// walk, and a null result means the standard panel.
View* inputViewFor(const QWidget* responder)
{
    for (const QWidget* w = responder; w; w = w->parentWidget()) {
        auto it = inputViews().constFind(w);
        if (it != inputViews().constEnd() && it.value())
            return it.value().data();
    }
    return nullptr;
}

} // namespace

bool isTextInput(const QWidget* w)
{
    if (!w)
        return false;
    // The class tests count an editor as a text input even while its input method attribute is
    // off.
    return w->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

bool becomeFirstResponder(QWidget* input)
{
    QWidget* target = focusTarget(input);
    return target && Keyboard::instance().makeFirstResponder(target);
}

bool resignFirstResponder(QWidget* input)
{
    QWidget* current = Keyboard::instance().firstResponder();
    // The responder may be an editor inside the widget the caller knows, so an ancestor counts as
    // well.
    if (!input || !current || !(current == input || input->isAncestorOf(current)))
        return false;
    return Keyboard::instance().resign();
}

bool endEditing(QWidget* tree, bool)
{
    return resignFirstResponder(tree);
}

QWidget* currentFirstResponder()
{
    return Keyboard::instance().firstResponder();
}

bool isFirstResponder(const QWidget* input)
{
    QWidget* current = Keyboard::instance().firstResponder();
    return current && input && (current == input || input->isAncestorOf(current));
}

// --- Keyboard ---------------------------------------------------------------------

namespace {
// Watching focus and clicks from the start, so that the first click into a
// text input already raises the keyboard.
void startKeyboard()
{
    Keyboard::instance();
}
} // namespace
// Runs once the application object exists. The constructor tries to install its event filter only
// once, so creating the instance before the application would leave focus and clicks unwatched.
Q_COREAPP_STARTUP_FUNCTION(startKeyboard)

Keyboard& Keyboard::instance()
{
    static Keyboard* keyboard = new Keyboard;  // lives for the process
    return *keyboard;
}

Keyboard::Keyboard()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends Hide to the visible children of a widget being hidden, so this catches an
    // ancestor going away too.
    if (event->type() == QEvent::Hide && watched == m_responder && !m_changing) {
        // The input left the screen (its page went): it is no longer the responder.
        resign();
    } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        // A window coming to the front focuses its first input by itself;
        // that is no reason to raise the keyboard.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that moves because a popup opens or closes is left out in the same way.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            focusChanged(nullptr, static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A click into the input that already has Qt focus (a window gives
        // its first input focus when it comes to the front).
        focusChanged(nullptr, static_cast<QWidget*>(watched));
    }
    return false;
}

void Keyboard::setInputView(QWidget* input, View* inputView)
{
    if (!input)
        return;
    // Connects on the first registration only, so replacing the view later adds no second cleanup.
    // A keyboard already on screen does not change until reloadInputViews() is called.
    if (!inputViews().contains(input))
        connect(input, &QObject::destroyed, &instance(), [input] { inputViews().remove(input); });
    inputViews().insert(input, inputView);
}

View* Keyboard::inputView(const QWidget* input)
{
    return inputViewFor(input);
}

void Keyboard::reloadInputViews(QWidget* input)
{
    Keyboard& k = instance();
    if (!k.m_responder || !input || !(input == k.m_responder || input->isAncestorOf(k.m_responder)))
        return;
    // Looks up from the responder, not from the input passed in, so a view registered closer to
    // the responder wins.
    View* custom = inputViewFor(k.m_responder);
    k.show(k.m_responder->window(), custom);
}

void Keyboard::focusChanged(QWidget*, QWidget* now)
{
    if (m_changing || !now || now == m_responder)
        return;
    // Only a text input taking focus changes the first responder; taps on
    // buttons and views leave it as it is.
    if (isTextInput(now) && takesFocus(now))
        makeFirstResponder(now);
}

// Calling this again for the present responder keeps the connections but still sets focus and
// calls show(), which returns early if the keyboard is already in place or on its way there.
bool Keyboard::makeFirstResponder(QWidget* target)
{
    if (!target)
        return false;
    if (target != m_responder) {
        disconnect(m_responderGone);
        m_responder = target;
        // Calls hide() directly, since resign() returns early once m_responder is null.
        m_responderGone = connect(target, &QObject::destroyed, this, [this] {
            m_responder = nullptr;
            hide();
        });
        // A text field or view that resigns by itself takes the keyboard with it.
        disconnect(m_responderResigned);
        // Finds the nearest object, from the target upwards, whose class has this signal. Signal
        // and slot are matched by name at run time, so renaming either one still compiles but
        // breaks the link.
        for (QObject* o = target; o; o = o->parent()) {
            const int signal = o->metaObject()->indexOfSignal("didResignFirstResponder()");
            if (signal < 0)
                continue;
            const int slot = metaObject()->indexOfMethod("responderResigned()");
            m_responderResigned = QMetaObject::connect(o, signal, this, slot, Qt::DirectConnection);
            break;
        }
    }
    // While the flag is set, eventFilter() and responderResigned() ignore the focus changes that
    // setFocus() causes; otherwise they could re-enter this class halfway through the switch.
    m_changing = true;
    target->setFocus(Qt::OtherFocusReason);
    m_changing = false;
    show(target->window(), inputViewFor(target));
    return true;
}

void Keyboard::responderResigned()
{
    if (m_changing)
        return;
    // Focus moving on to another input keeps the keyboard up.
    QWidget* focus = QApplication::focusWidget();
    // A responder that still holds focus when it announces this falls through and is resigned.
    if (focus && focus != m_responder && isTextInput(focus))
        return;
    resign();
}

bool Keyboard::resign()
{
    QWidget* w = m_responder.data();
    if (!w)
        return false;
    // The connections and m_responder go before clearFocus(), so that a signal or event raised by
    // losing focus finds nothing left to resign.
    disconnect(m_responderGone);
    disconnect(m_responderResigned);
    m_responder = nullptr;
    m_changing = true;
    // In an inactive window hasFocus() is false, yet the window remembers its focus widget and
    // would hand focus back on activation; the second test covers that.
    if (w->hasFocus() || w->window()->focusWidget() == w)
        w->clearFocus();
    m_changing = false;
    hide();
    return true;
}

void Keyboard::post(const QString& name, const QRectF& begin, const QRectF& end)
{
    // Duration and curve are the same constants that are passed to animate(), so a listener can
    // move its own views in step with the keyboard.
    NotificationCenter::defaultCenter().post(name, m_host.data(),
                                             {{kKeyboardFrameBeginKey, begin},
                                              {kKeyboardFrameEndKey, end},
                                              {kKeyboardAnimationDurationKey, kDuration},
                                              {kKeyboardAnimationCurveKey, int(kCurve)}});
}

// Brings the keyboard to the state wanted for this window and input view, changing only what
// differs: first the host, then its content, then its position. It therefore serves a new
// responder, a swapped input view and a repeated call alike.
void Keyboard::show(QWidget* window, View* custom)
{
    if (!window)
        return;
    if (m_window != window) {
        // Another window: the old one's keyboard goes at once.
        if (m_host) {
            // The caller owns a custom view, so it must leave the host before the host is deleted,
            // or it would be deleted along with it as a child.
            if (m_content && m_content != m_panel)
                m_content->removeFromSuperview();
            m_host->deleteLater();
        }
        m_host = nullptr;
        m_panel = nullptr;
        m_content = nullptr;
        m_shown = false;
        m_window = window;
    }
    const QRectF wb = windowBounds(window);
    if (!m_host) {
        m_host = new View(QRectF(0, wb.bottom(), wb.width(), kHeight));
        m_host->setObjectName(QStringLiteral("keyboardHost"));
        m_panel = new KeyboardPanel(m_host.data());
        m_panel->setFrame(QRectF(0, 0, wb.width(), kHeight));
    }
    View* content = custom ? custom : static_cast<View*>(m_panel.data());
    const qreal height = custom ? custom->height() : kHeight;
    if (m_content != content) {
        if (m_content && m_content != m_panel)
            m_content->removeFromSuperview();
        // The standard panel is only hidden while a custom view is in place; it stays in the host
        // for later use.
        m_panel->setHidden(content != m_panel);
        if (content != m_panel)
            m_host->addSubview(content);
        m_content = content;
    }
    content->setFrame(QRectF(0, 0, wb.width(), height));
    // For window bounds 320 wide with their bottom at 480, the standard panel ends at y = 480 -
    // 216 = 264; a custom view 250 high ends at y = 230.
    const QRectF end(0, wb.bottom() - height, wb.width(), height);
    if (!m_shown) {
        // A keyboard that is not shown, or is still sliding out, starts again from just below the
        // bottom edge.
        m_host->setFrame(QRectF(0, wb.bottom(), wb.width(), height));
        layOver(window, m_host.data());
        m_host->setHidden(false);
    } else if (Animations::targetFrame(m_host.data()) == end) {
        // Already there or on the way, for instance when focus moves between two inputs of one
        // window with keyboards of equal height: nothing is posted again.
        return;
    }
    // Set before posting, so listeners that call isShown() or frame() already get the end state.
    m_shown = true;
    m_frame = end;
    const QRectF begin = m_host->frame();
    post(kKeyboardWillShowNotification, begin, end);
    QPointer<View> host = m_host;
    animate(kDuration, 0, kCurve, [host, end] { if (host) host->setFrame(end); },
            [this, host, begin, end](bool) {
                // Posts only if this slide is still the current one; a hide, another window or a
                // new end frame in the meantime drops it.
                if (host && m_shown && host == m_host && m_frame == end)
                    post(kKeyboardDidShowNotification, begin, end);
            });
}

void Keyboard::hide()
{
    if (!m_shown || !m_host || !m_window)
        return;
    m_shown = false;
    const QRectF wb = windowBounds(m_window.data());
    const QRectF begin = m_host->frame();
    // Keeps the present height, so a custom view slides out by its own height.
    const QRectF end(0, wb.bottom(), wb.width(), begin.height());
    m_frame = end;
    post(kKeyboardWillHideNotification, begin, end);
    QPointer<View> host = m_host;
    animate(kDuration, 0, kCurve, [host, end] { if (host) host->setFrame(end); },
            [this, host, begin, end](bool) {
                // If the keyboard was shown again or moved to another host during the slide, it
                // must be neither hidden nor reported as gone.
                if (!host || m_shown || host != m_host)
                    return;
                post(kKeyboardDidHideNotification, begin, end);
                host->setHidden(true);
                // A custom view is detached only now, so that it stays visible while sliding out.
                // Clearing m_content makes the next show() add it again.
                if (m_content && m_content != m_panel) {
                    m_content->removeFromSuperview();
                    m_content = nullptr;
                }
            });
}

// --- The standard panel ----------------------------------------------------------------

KeyboardPanel::KeyboardPanel(QWidget* parent) : View(parent)
{
    setBackgroundColor(QColor(0xD1, 0xD5, 0xDB));
    setObjectName(QStringLiteral("keyboardPanel"));
}

QList<KeyboardPanel::Key> KeyboardPanel::keys() const
{
    // The iOS 7 portrait layout on a 320-point panel, scaled to the width.
    const qreal k = width() / 320.0;
    // Only horizontal measures scale with the width. At 320 points the top row takes 3 + 10 * 26 +
    // 9 * 6 = 317, leaving 3 on the right; the last row ends at 12 + 3 * 54 + 39 = 213, inside the
    // 216-point panel.
    const qreal keyW = 26 * k, gap = 6 * k, keyH = 39, rowPitch = 54, top = 12;
    QList<Key> out;
    auto row = [&](const QString& letters, qreal y, qreal left) {
        for (int i = 0; i < letters.size(); ++i) {
            const QString ch = letters.mid(i, 1);
            // Works for lower-case a to z only, as Qt's letter codes are consecutive: 'q' - 'a' is
            // 16, and Key_A + 16 is Key_Q. The cap shows the capital, but the lower-case letter is
            // typed.
            out.append({ch.toUpper(), Qt::Key_A + (ch[0].unicode() - 'a'), ch,
                        QRectF(left + i * (keyW + gap), y, keyW, keyH)});
        }
    };
    row(QStringLiteral("qwertyuiop"), top, 3 * k);
    row(QStringLiteral("asdfghjkl"), top + rowPitch, 19 * k);
    row(QStringLiteral("zxcvbnm"), top + 2 * rowPitch, 51 * k);
    const qreal y3 = top + 2 * rowPitch, y4 = top + 3 * rowPitch;
    out.append({QStringLiteral("⇧"), Qt::Key_Shift, QString(), QRectF(3 * k, y3, 36 * k, keyH)});
    out.append({QStringLiteral("⌫"), Qt::Key_Backspace, QString(), QRectF(281 * k, y3, 36 * k, keyH)});
    out.append({QStringLiteral("123"), Qt::Key_Mode_switch, QString(), QRectF(3 * k, y4, 36 * k, keyH)});
    out.append({QStringLiteral("空格"), Qt::Key_Space, QStringLiteral(" "), QRectF(45 * k, y4, 192 * k, keyH)});
    out.append({QStringLiteral("换行"), Qt::Key_Return, QStringLiteral("\r"), QRectF(243 * k, y4, 74 * k, keyH)});
    return out;
}

std::optional<KeyboardPanel::Key> KeyboardPanel::keyAt(const QPointF& point) const
{
    // The hit area reaches into the gaps around a key. On a 320-point panel neighbours share the
    // 6-point gap, and on the common edge the key listed earlier wins.
    for (const Key& key : keys())
        if (key.rect.adjusted(-3, -7, 3, 7).contains(point))
            return key;
    return std::nullopt;
}

void KeyboardPanel::drawRect(QPainter& p, const QRectF&)
{
    p.setRenderHint(QPainter::Antialiasing);
    const Font letters = Font::systemFont(22);
    const Font small = Font::systemFont(15);
    for (const Key& key : keys()) {
        // Keys without text and Return get the darker cap; the space key has text and stays white.
        const bool special = key.text.isEmpty() || key.qtKey == Qt::Key_Return;
        const bool pressed = key.label == m_pressed;
        QPainterPath shadow;
        shadow.addRoundedRect(key.rect.translated(0, 1), 5, 5);
        p.fillPath(shadow, QColor(0x89, 0x8A, 0x8D));
        QPainterPath cap;
        cap.addRoundedRect(key.rect, 5, 5);
        p.fillPath(cap, pressed ? QColor(0xBB, 0xBF, 0xC5) : special ? QColor(0xAC, 0xB3, 0xBC) : QColor(Qt::white));
        const Font& f = key.label.size() == 1 ? letters : small;
        const QSizeF s = sizeOfText(key.label, f, QSizeF(key.rect.width(), key.rect.height()));
        drawText(p, key.label, f, Qt::black,
                 QRectF(key.rect.center().x() - s.width() / 2, key.rect.center().y() - s.height() / 2, s.width(),
                        s.height()),
                 LineBreakMode::Clip, TextAlignment::Center, 1);
    }
}

void KeyboardPanel::touchesBegan(const TouchSet& touches, const TouchEvent&)
{
    const std::optional<Key> key = keyAt(touches.first()->locationInView(this));
    m_pressed = key ? key->label : QString();
    setNeedsDisplay();
}

void KeyboardPanel::touchesEnded(const TouchSet& touches, const TouchEvent&)
{
    const std::optional<Key> key = keyAt(touches.first()->locationInView(this));
    // A key counts only if the touch ends on the key where it began, so sliding off it cancels the
    // stroke.
    const bool same = key && key->label == m_pressed;
    m_pressed.clear();
    setNeedsDisplay();
    if (!same)
        return;
    QWidget* target = Keyboard::instance().firstResponder();
    if (!target || key->qtKey == Qt::Key_Shift || key->qtKey == Qt::Key_Mode_switch)
        return;
    // sendEvent() delivers at once and takes no ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key->qtKey, Qt::NoModifier, key->text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key->qtKey, Qt::NoModifier, key->text);
    QCoreApplication::sendEvent(target, &release);
}

void KeyboardPanel::touchesCancelled(const TouchSet&, const TouchEvent&)
{
    m_pressed.clear();
    setNeedsDisplay();
}

} // namespace platform
