/*
 * The text, cursor and selection live in the hosted editor, while fonts, colours and modes are
 * also kept in the input, so their getters answer without asking Qt. Delegates have "should"
 * methods, asked before something happens, and "did" methods, called after it. m_editing records
 * whether an input is the first responder; the focus callbacks change it and the signals report
 * it. Setting text from code skips the question to the delegate, whereas insertText() and
 * deleteBackward() ask it as typing does.
 */
#pragma once
// Text inputs: a one-line text field and a multi-line text view. Each hosts
// a Qt editor (so typing, selection and input methods work) whose picture
// is painted through the view tree like any view. Every edit is offered to
// the delegate first as (range, replacement) and can be refused.
//
// Focus: `becomeFirstResponder()` / `resignFirstResponder()` move keyboard
// focus; `didBecomeFirstResponder` / `didResignFirstResponder` are emitted
// either way, so the keyboard layer can show or hide its keyboard (or the
// input's `inputView()` in its place).

#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Text.h"

namespace platform {

// Named ahead because the delegate interfaces take pointers to them.
class TextField;
class TextView;

// A range of UTF-16 units.
struct TextRange {
    // Counted from 0 in QString units, so an emoji outside the basic plane covers two.
    int location = 0;
    // 0 marks a place between characters, as for a plain insertion.
    int length = 0;
    bool operator==(const TextRange&) const = default;
};

// Only stored by the inputs, for whoever shows the keyboard to read; it does not change how they
// handle Return.
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
// The editing modes follow isEditing(). The clear button also needs some text before it shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
// Every style but None keeps the text 7 points from the edges. Bezel and RoundedRect fill with
// white, Line leaves the background as it is.
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// Every answer defaults to yes, so a delegate overrides only what it cares about. The field copes
// with being deleted from within textFieldDidBeginEditing(), textFieldDidEndEditing() and
// textFieldShouldReturn().
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField*) { return true; }
    virtual void textFieldDidBeginEditing(TextField*) {}
    virtual bool textFieldShouldEndEditing(TextField*) { return true; }
    virtual void textFieldDidEndEditing(TextField*) {}
    // The range refers to the text before the edit. Typing "b" at the end of "a" arrives as {1, 0}
    // with "b"; a Backspace there arrives as {0, 1} with an empty string.
    virtual bool textFieldShouldChangeCharacters(TextField*, TextRange, const QString&) { return true; }
    virtual bool textFieldShouldClear(TextField*) { return true; }
    // Returning false keeps the EditingDidEndOnExit event from being sent.
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual bool textViewShouldEndEditing(TextView*) { return true; }
    virtual void textViewDidEndEditing(TextView*) {}
    virtual bool textViewShouldChangeText(TextView*, TextRange, const QString&) { return true; }
    // Not called for setText(), though the view's textChanged signal is sent then too.
    virtual void textViewDidChange(TextView*) {}
    // Called whenever the cursor position changes, also when code moved it.
    virtual void textViewDidChangeSelection(TextView*) {}
};

// One-line input that is also a Control, so besides its signals it sends control events when
// editing begins, changes and ends. Layout, the text area and the side views depend on m_editing
// and on whether there is text.
class TextField : public Control {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
    explicit TextField(const QRectF& frame, QWidget* parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& text);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const;
    void setSecureTextEntry(bool secure);
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    View* leftView() const { return m_leftView; }
    void setLeftView(View* view);
    TextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    View* rightView() const { return m_rightView; }
    void setRightView(View* view);
    TextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(TextFieldViewMode mode);
    // Shown in place of the keyboard while editing (nullptr: the keyboard).
    View* inputView() const { return m_inputView; }
    // Only stores the view and tells nobody.
    void setInputView(View* view) { m_inputView = view; }

    TextFieldDelegate* delegate() const { return m_delegate; }
    // Not owned: the caller must reset it before the delegate is destroyed.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    // Returns whether the field is editing afterwards: false when it is disabled or the delegate
    // refuses, true at once when it already was.
    bool becomeFirstResponder();
    // True when editing has ended or was not on; false when the delegate refuses, and then the
    // focus stays.
    bool resignFirstResponder();
    bool isFirstResponder() const;
    bool clearButtonVisible() const;

    // Types text as the member would: offered to the delegate, then put in
    // place of the selection.
    void insertText(const QString& text);
    void deleteBackward();
    // The return key.
    void pressReturn();
    // The clear button.
    void clear();

    // The hosted editor, a child of this field. Text changed directly on it is not offered to the
    // delegate, but the field still repaints and sends its signals.
    QLineEdit* editor() const;
    // In the field's own coordinates, after border padding, side views and clear button are taken
    // off.
    QRectF textRect() const;

Q_SIGNALS:
    void textChanged(const QString& text);
    void didBecomeFirstResponder();
    void didResignFirstResponder();

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    bool offerEdit(TextRange range, const QString& replacement);
    void focusIn();
    void focusOut();
    bool showsView(TextFieldViewMode mode) const;
    void init();

    // Defined in the source file, as nothing outside needs more than the QLineEdit it is.
    class Editor;
    Editor* m_editor = nullptr;
    QString m_placeholder;
    QColor m_placeholderColor = QColor(0xC7, 0xC7, 0xCD);
    Font m_font = Font::systemFont(17);
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    KeyboardType m_keyboardType = KeyboardType::Default;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    // Plain pointers: a side view must be replaced or set to null here before it is deleted.
    View* m_leftView = nullptr;
    View* m_rightView = nullptr;
    TextFieldViewMode m_leftViewMode = TextFieldViewMode::Never;
    TextFieldViewMode m_rightViewMode = TextFieldViewMode::Never;
    // Becomes null by itself when the view is deleted, so a stale keyboard replacement is never
    // returned.
    QPointer<View> m_inputView;
    Button* m_clearButton = nullptr;
    TextFieldDelegate* m_delegate = nullptr;
    bool m_editing = false;
    // True only while becomeFirstResponder() moves the focus, meaning the delegate has already
    // agreed.
    bool m_allowBegin = false;
};

// Multi-line input built on View rather than Control, so it reports through its delegate and
// signals and sends no control events. Return inserts a line break here instead of being a
// separate action.
class TextView : public View {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    explicit TextView(const QRectF& frame, QWidget* parent = nullptr);
    ~TextView() override;

    QString text() const;
    void setText(const QString& text);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    TextRange selectedRange() const;
    // Values outside the text are cut to it, so no range is an error.
    void setSelectedRange(TextRange range);
    void scrollRangeToVisible(TextRange range);
    // The vertical scroll offset of the text, in points.
    qreal contentOffsetY() const;
    // The view's width, with the height of all text plus the top and bottom insets, whether or not
    // it fits the bounds.
    QSizeF contentSize() const;

    // Shown in place of the keyboard (the emoji board); call
    // reloadInputViews() after changing it while editing.
    View* inputView() const { return m_inputView; }
    void setInputView(View* view);
    void reloadInputViews();

    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // Goes in place of the selection once the delegate agrees, and counts as a change by the user.
    void insertText(const QString& text);
    void deleteBackward();

    QPlainTextEdit* editor() const;

Q_SIGNALS:
    void textChanged();
    void didBecomeFirstResponder();
    void didResignFirstResponder();
    void inputViewsReloaded();

protected:
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool offerEdit(TextRange range, const QString& replacement);
    void focusIn();
    void focusOut();
    void init();

    class Editor;
    Editor* m_editor = nullptr;
    Font m_font = Font::systemFont(12);
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    bool m_scrollEnabled = true;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    EdgeInsets m_inset{8, 0, 8, 0};
    QPointer<View> m_inputView;
    TextViewDelegate* m_delegate = nullptr;
    bool m_editing = false;
    // Same part as in TextField: keeps focusIn() from asking the delegate twice.
    bool m_allowBegin = false;
};

// Paints a hosted Qt widget into the view tree (the widget paints nothing
// by itself); for views that wrap a Qt widget.
void renderHostedWidget(QPainter& painter, QWidget* widget, const QPointF& at);
// True during a renderHostedWidget() call. A wrapped widget should paint only then, as both
// editors do.
bool isRenderingHostedWidget();

} // namespace platform
