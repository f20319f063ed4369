#pragma once
// Alerts and action sheets with the iOS 7 look, laid over a window with a
// dimmed backdrop that takes every touch.
//
// Button indexes follow the platform: an alert's cancel button (if any) is
// index 0 and the other buttons follow in order; an action sheet's
// destructive button (if any) is index 0, then the other buttons, then the
// cancel button last. Both tell their delegate before they are presented
// (when an action sheet's caller can still restyle the button titles through
// `buttonAtIndex`), which button was tapped, and when they are gone.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

class AlertView;
class ActionSheet;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void willPresentAlertView(AlertView*) {}
    virtual void alertViewClickedButtonAtIndex(AlertView*, int) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView*, int) {}
};

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void willPresentActionSheet(ActionSheet*) {}
    virtual void actionSheetClickedButtonAtIndex(ActionSheet*, int) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet*, int) {}
};

// What alerts and action sheets share: the backdrop, the buttons and the
// showing and going away. It deletes itself once dismissed.
class PopupOverlay : public View {
    Q_OBJECT
public:
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_titles.value(index); }
    // The button drawn for an index (created when shown), or nullptr.
    Button* buttonAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    bool isVisible() const { return m_visible; }
    View* contentView() const { return m_box; }

    // Shows over the window of `from` (nullptr: the default window).
    void showFrom(QWidget* from);
    // As a tap on the button would, without telling the click.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // Taps the button of the index as the member would (clicked, then gone).
    void tapButton(int index);

    static constexpr double kShowDuration = 0.3;

Q_SIGNALS:
    void clicked(int index);
    void dismissed(int index);

protected:
    explicit PopupOverlay(QWidget* parent = nullptr);
    // Builds the box with its buttons, in the window's bounds.
    virtual void build(const QRectF& windowBounds) = 0;
    virtual void tellWillPresent() = 0;
    virtual void tellClicked(int index) = 0;
    virtual void tellDismissed(int index) = 0;
    virtual void animateIn() = 0;
    virtual void animateOut(const std::function<void()>& done) = 0;

    Button* makeButton(int index, const QString& title, const Font& font, const QColor& color);

    QStringList m_titles;
    int m_cancelIndex = -1;
    View* m_box = nullptr;
    QList<Button*> m_buttons;  // by index
    bool m_visible = false;
    bool m_dismissing = false;
};

class AlertView : public PopupOverlay {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    int firstOtherButtonIndex() const { return m_cancelIndex >= 0 ? (numberOfButtons() > 1 ? 1 : -1) : 0; }
    int addButtonWithTitle(const QString& title);
    void setDelegate(AlertViewDelegate* delegate);
    AlertViewDelegate* delegate() const;
    // Beside the delegate (or without one).
    std::function<void(AlertView*, int)> onClick;
    void show() { showFrom(nullptr); }

    Label* titleLabel() const { return m_titleLabel; }
    Label* messageLabel() const { return m_messageLabel; }
    static constexpr qreal kWidth = 270;
    static constexpr qreal kButtonHeight = 44;

protected:
    void build(const QRectF& windowBounds) override;
    void tellWillPresent() override;
    void tellClicked(int index) override;
    void tellDismissed(int index) override;
    void animateIn() override;
    void animateOut(const std::function<void()>& done) override;

private:
    QString m_title;
    QString m_message;
    AlertViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    Label* m_titleLabel = nullptr;
    Label* m_messageLabel = nullptr;
};

class ActionSheet : public PopupOverlay {
    Q_OBJECT
public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles);

    QString title() const { return m_title; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int firstOtherButtonIndex() const;
    void setDelegate(ActionSheetDelegate* delegate);
    ActionSheetDelegate* delegate() const;
    std::function<void(ActionSheet*, int)> onClick;
    void showInView(QWidget* view) { showFrom(view); }

    Label* titleLabel() const { return m_titleLabel; }
    static constexpr qreal kButtonHeight = 44;
    static constexpr qreal kMargin = 8;

protected:
    void build(const QRectF& windowBounds) override;
    void tellWillPresent() override;
    void tellClicked(int index) override;
    void tellDismissed(int index) override;
    void animateIn() override;
    void animateOut(const std::function<void()>& done) override;

private:
    QString m_title;
    int m_destructiveIndex = -1;
    ActionSheetDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    Label* m_titleLabel = nullptr;
    View* m_cancelBox = nullptr;
    QRectF m_shownFrame;  // the sheet's frame when fully in
};

// The iOS 7 colours of these views.
QColor systemBlueColor();
QColor systemRedColor();

} // namespace platform
