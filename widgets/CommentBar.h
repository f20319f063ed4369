#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include "widgets/BNEmojiBoard.h"

// The comment bar over a wall page: a 150-point bar with the text view, the
// emoji/keyboard switch and "发送", the emoji board beside the keyboard, and a
// clear cover whose tap closes both. Built on the first opening and kept;
// closed, bar and board rest at y 600. Moves take 0.25 s.
class CommentBar : public QObject {
    Q_OBJECT
public:
    static constexpr qreal kToolbarHeight = 150;
    static constexpr qreal kBoardHeight = 249;
    static constexpr qreal kRestY = 600;
    static constexpr double kMoveDuration = 0.25;

    struct Options {
        // The bar follows the keyboard only while its own text view edits.
        bool followsOwnEditingOnly = false;
        // Closing fades the cover out with the move (else it goes at once).
        bool coverFadesOut = false;
        // Where the emoji/keyboard switch sits in the bar.
        qreal phizX = 10;
    };

    // The check every comment and reply bar makes before sending: true when
    // the text is empty or all blank, after showing "回复内容不能为空" moved
    // up 70 points (the bar stays open and nothing is sent).
    static bool refuseBlankComment(const QString& text);
    // The rule alone, for forms that show their own tip: empty, or blanks
    // of every kind only (the full-width space and line breaks too).
    static bool isBlankComment(const QString& text) { return text.trimmed().isEmpty(); }

    // `host` is the page's view; `send` runs on "发送".
    CommentBar(platform::View* host, std::function<void()> send, Options options, QObject* parent = nullptr);

    // Opens the bar with an empty text and the keyboard.
    void publishInfoInputTextView();
    // Closes the bar and the board and ends editing.
    void hideEmojiBoardSystem();
    void bgControlPressed() { hideEmojiBoardSystem(); }
    // Switches between the emoji board (tag 0) and the keyboard (tag 1).
    void phizButtonPressed();
    // The platform keyboard is coming up with this end frame (window coordinates).
    void keyboardWillShow(const QRectF& endFrame);
    // While its page shows, the bar hears the keyboard notes itself.
    void listenToKeyboard(bool on);

    bool isBuilt() const { return m_toolbar != nullptr; }
    // Opened and not closed since: its cover is over the page.
    bool isOpen() const { return isBuilt() && m_bgControl && m_bgControl->alpha() > 0; }
    QString text() const;
    platform::Control* bgControl() const { return m_bgControl; }
    platform::View* toolbar() const { return m_toolbar; }
    platform::TextView* emojiView() const { return m_emojiView; }
    platform::Button* phizButton() const { return m_phizButton; }
    platform::Button* sendButton() const { return m_sendButton; }
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }

protected:
    platform::View* host() const { return m_host; }
    // Moves the bar and the board (animated); `more` runs in the same animation.
    void moveTo(qreal toolbarY, qreal boardY, const std::function<void()>& more = {});
    // What a bar with more parts adds: after the bar is built, when the
    // keyboard places it, after a switch to the emoji board (tag 0) or the
    // keyboard (tag 1), and when it closes.
    virtual void didBuild() {}
    virtual void didFollowKeyboard() {}
    virtual void didSwitchInput(int tag) { Q_UNUSED(tag) }
    virtual void didHide() {}

private:
    void build();

    QPointer<platform::View> m_host;
    std::function<void()> m_send;
    Options m_options;
    QPointer<platform::Control> m_bgControl;
    QPointer<platform::View> m_toolbar;
    QPointer<platform::TextView> m_emojiView;
    QPointer<platform::Button> m_phizButton;
    QPointer<platform::Button> m_sendButton;
    QPointer<BNEmojiBoard> m_emojiBoard;
};
