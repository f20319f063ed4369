#pragma once
// First responder and the simulated keyboard.
//
// A text input (a widget that takes text: it has Qt::WA_InputMethodEnabled,
// or is a Qt line or text editor, or holds one) becomes first responder
// through `becomeFirstResponder()` or by taking Qt focus (a click into it).
// Its window then shows a 216-point keyboard panel at its bottom, slid in over
// 0.25 s, and the keyboard notifications below are posted on the default
// notification centre. The computer's keyboard and input method type into the
// focused input as usual (Qt focus); the panel's own keys send key events to
// it too. A custom input view registered for the input (the emoji board)
// takes the panel's place with its own height.

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/interaction/Animation.h"
#include "platform/ui/View.h"

namespace platform {

// Notification names, posted with the keyboard host view as the object.
inline const QString kKeyboardWillShowNotification = QStringLiteral("KeyboardWillShowNotification");
inline const QString kKeyboardDidShowNotification = QStringLiteral("KeyboardDidShowNotification");
inline const QString kKeyboardWillHideNotification = QStringLiteral("KeyboardWillHideNotification");
inline const QString kKeyboardDidHideNotification = QStringLiteral("KeyboardDidHideNotification");
// User-info keys: frames (QRectF) in the window's coordinates, the duration
// in seconds (double) and the curve (int, an AnimationCurve).
inline const QString kKeyboardFrameBeginKey = QStringLiteral("KeyboardFrameBegin");
inline const QString kKeyboardFrameEndKey = QStringLiteral("KeyboardFrameEnd");
inline const QString kKeyboardAnimationDurationKey = QStringLiteral("KeyboardAnimationDuration");
inline const QString kKeyboardAnimationCurveKey = QStringLiteral("KeyboardAnimationCurve");

bool isTextInput(const QWidget* widget);
// Makes the input (or the text input inside it) first responder; false when
// it takes no text.
bool becomeFirstResponder(QWidget* input);
// Resigns when the input (or a widget inside it) is first responder.
bool resignFirstResponder(QWidget* input);
// Resigns the first responder if it lies in the tree.
bool endEditing(QWidget* tree, bool force = true);
QWidget* currentFirstResponder();
bool isFirstResponder(const QWidget* input);

// The standard keyboard's look: iOS 7 light keys on a grey panel.
class KeyboardPanel : public View {
    Q_OBJECT
public:
    explicit KeyboardPanel(QWidget* parent = nullptr);
    // Key caps and their rectangles, for drawing and hit testing.
    struct Key {
        QString label;
        int qtKey;
        QString text;
        QRectF rect;
    };
    QList<Key> keys() const;
    std::optional<Key> keyAt(const QPointF& point) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    QString m_pressed;
};

class Keyboard : public QObject {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 216;
    static constexpr double kDuration = 0.25;
    static constexpr AnimationCurve kCurve = AnimationCurve::EaseInOut;

    static Keyboard& instance();

    // A custom input view for the input (nullptr: the standard panel). The
    // caller keeps owning the view; it is placed in the keyboard while its
    // input is first responder.
    static void setInputView(QWidget* input, View* inputView);
    static View* inputView(const QWidget* input);
    // Shows the input view now set for the first responder.
    static void reloadInputViews(QWidget* input);

    // Shown or sliding in.
    bool isShown() const { return m_shown; }
    // The keyboard's frame in its window's coordinates (its end frame while
    // it moves).
    QRectF frame() const { return m_frame; }
    QWidget* window() const { return m_window.data(); }
    // The view that lies over the window's bottom.
    View* host() const { return m_host.data(); }
    KeyboardPanel* panel() const { return m_panel.data(); }
    QWidget* firstResponder() const { return m_responder.data(); }

    // Used by the free functions above.
    bool makeFirstResponder(QWidget* focusTarget);
    bool resign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void responderResigned();

private:
    Keyboard();
    void focusChanged(QWidget* old, QWidget* now);
    void show(QWidget* window, View* content);
    void hide();
    void post(const QString& name, const QRectF& begin, const QRectF& end);

    QPointer<QWidget> m_responder;
    QPointer<QWidget> m_window;
    QPointer<View> m_host;
    QPointer<KeyboardPanel> m_panel;
    QPointer<View> m_content;
    QRectF m_frame;
    bool m_shown = false;
    bool m_changing = false;
    QMetaObject::Connection m_responderGone;
    QMetaObject::Connection m_responderResigned;
};

} // namespace platform
