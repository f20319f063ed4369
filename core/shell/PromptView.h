#pragma once
#include <QPointer>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class PromptView;

class PromptViewDelegate {
public:
    virtual ~PromptViewDelegate();
    virtual void closeButtonPressedOnPromptView(PromptView* view) = 0;
};

// A prompt laid over the whole application window: a 185 x 115 box in the
// middle with a picture or animation, a text and a close button. While it is
// up it takes every touch that is not on its close button.
class PromptView : public platform::View {
    Q_OBJECT
public:
    PromptView();

    static PromptView* loadingPromptView();
    static PromptView* netErrorPromptView();
    static PromptView* textPromptView(const QString& text);
    static PromptView* MSXPromptViewWithCoinCount(int count);

    PromptViewDelegate* delegate() const;
    // Not owned; a QObject delegate is forgotten when it goes.
    void setDelegate(PromptViewDelegate* delegate);

    platform::View* contentView() const { return m_contentView; }
    platform::ImageView* backgroundIV() const { return m_backgroundIV; }
    platform::ImageView* imageView() const { return m_imageView; }
    platform::Label* label() const { return m_label; }
    platform::Button* closeButton() const { return m_closeButton; }

    // On top of the application window, animation started.
    void show();
    // Animation stopped, off the window.
    void hide();
    void closeButtonPressed(platform::Control* sender);
    void addItemsToView(platform::View* view);

private:
    // Wrapped within the label's width, at most two lines, as high as the text.
    void fitLabel();

    platform::View* m_contentView = nullptr;
    platform::ImageView* m_backgroundIV = nullptr;
    QPointer<platform::ImageView> m_imageView;
    platform::Label* m_label = nullptr;
    platform::Button* m_closeButton = nullptr;
    PromptViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};
