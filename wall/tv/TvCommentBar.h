#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include "widgets/BNEmojiBoard.h"

// The pet TV pages' comment bar: a 150-point bar with a text box, the emoji
// or keyboard switch and "发送", over a control that closes it when the page
// around it is tapped, and the emoji board beneath. Its parts are made on the
// first opening and kept for the host's life. A blank text is refused with
// the prompt and the bar stays open; otherwise the bar closes and `onSend`
// gets the text as typed.
class TvCommentBar {
public:
    static constexpr qreal kToolbarHeight = 150;
    static constexpr qreal kBoardHeight = 249;
    static constexpr qreal kHiddenY = 600;

    // `host` is the page's view; `appHeight` the application area's height.
    TvCommentBar(platform::View* host, qreal appHeight);
    ~TvCommentBar();

    std::function<void(const QString& text)> onSend;

    // Opens the bar with an empty text and the keyboard up.
    void publishInfoInputTextView();
    // Closes it: the keyboard goes down, the bar and the board leave.
    void hideEmojiBoardSystem();
    void phizButtonPressed();
    void commentSend();
    void keyboardWillShow(const platform::Notification& note);

    bool isMade() const { return m_toolbar != nullptr; }
    bool isOpen() const { return m_bgControl && m_bgControl->alpha() > 0; }
    platform::Control* bgControl() const { return m_bgControl; }
    platform::View* toolbar() const { return m_toolbar; }
    platform::TextView* emojiView() const { return m_emojiView; }
    platform::Button* phizButton() const { return m_phizButton; }
    platform::Button* sendButton() const { return m_sendButton; }
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }

private:
    void make();

    QPointer<platform::View> m_host;
    qreal m_appHeight = 0;
    QPointer<platform::Control> m_bgControl;
    QPointer<platform::View> m_toolbar;
    QPointer<platform::TextView> m_emojiView;
    QPointer<platform::Button> m_phizButton;
    QPointer<platform::Button> m_sendButton;
    QPointer<BNEmojiBoard> m_emojiBoard;
};
