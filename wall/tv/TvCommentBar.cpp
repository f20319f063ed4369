/*
 * Slides a text bar and an emoji board over a host view and hands the typed comment to onSend.
 * publishInfoInputTextView builds the views on first use and brings up the keyboard; from then on
 * the keyboard and the emoji board take turns under the bar. The phiz button's tag records whose
 * turn it is: 1 for the keyboard, 0 for the board. Closing slides both away but keeps them for the
 * next opening.
 */
#include "wall/tv/TvCommentBar.h"

#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/CommentInput.h"
#include "widgets/BNEmojiBoard.h"

using namespace platform;

TvCommentBar::TvCommentBar(View* host, qreal appHeight) : m_host(host), m_appHeight(appHeight) {}

TvCommentBar::~TvCommentBar()
{
    // The text view's delegate is the emoji board, so the link is cut before this object goes.
    if (m_emojiView)
        m_emojiView->setDelegate(nullptr);
}

// Builds the views once; the callers' test of m_toolbar prevents a second set. Without a host
// nothing is made, and m_toolbar stays null.
void TvCommentBar::make()
{
    if (!m_host)
        return;
    const qreal h = m_appHeight;
    m_bgControl = new Control(m_host);
    m_bgControl->setFrame(m_host->bounds());
    m_bgControl->setBackgroundColor(Color::clearColor());
    m_bgControl->setAlpha(0);
    // The clear cover closes the bar when tapped outside it. It starts at alpha 0 and is raised on
    // opening.
    m_bgControl->addTarget(m_bgControl, [this](Control*) { hideEmojiBoardSystem(); }, ControlEventTouchUpInside);

    // Starts at y = h, just below the page, so the first animation slides it up.
    m_toolbar = new View(QRectF(0, h, 320, kToolbarHeight), m_host);
    m_toolbar->setBackgroundColor(Color::white(1, 0.7));

    m_emojiView = new TextView(QRectF(10, 10, 300, 96), m_toolbar);
    m_emojiView->setFont(Font::helveticaLight(15));
    m_emojiView->setBackgroundColor(Color::white(1, 0.8));
    m_emojiView->setCornerRadius(7);
    m_emojiView->setClipsToBounds(true);

    // The strip begins 3 points under the text: 10 + 96 + 3 = 109, which puts the buttons at 113
    // and 112 over it.
    const qreal stripY = m_emojiView->y() + m_emojiView->height() + 3;
    auto* strip = new View(QRectF(0, stripY, 320, kToolbarHeight - m_emojiView->height()), m_toolbar);
    strip->setBackgroundColor(Color::white(1, 0.6));

    m_phizButton = new Button(ButtonType::Custom);
    m_phizButton->setFrame(QRectF(10, 113, 32, 32));
    m_phizButton->setContentEdgeInsets(EdgeInsets{5, 5, 5, 5});
    m_phizButton->setImage(Image::named(QStringLiteral("commonPhizBut.png")));
    m_phizButton->setTag(1);
    m_phizButton->addTarget(m_toolbar, [this](Control*) { phizButtonPressed(); }, ControlEventTouchUpInside);
    m_toolbar->addSubview(m_phizButton);

    m_sendButton = new Button(ButtonType::Custom);
    m_sendButton->setFrame(QRectF(250, 112, 60, 32));
    m_sendButton->setTitle(QStringLiteral("发送"));
    m_sendButton->setTitleColor(QColor(123, 123, 123));
    m_sendButton->setBorderWidth(1);
    m_sendButton->setBorderColor(QColor(183, 183, 183));
    m_sendButton->setCornerRadius(7);
    m_sendButton->addTarget(m_toolbar, [this](Control*) { commentSend(); }, ControlEventTouchUpInside);
    m_toolbar->addSubview(m_sendButton);

    m_emojiBoard = new BNEmojiBoard(m_host);
    m_emojiBoard->setFrame(QRectF(0, h, 320, kBoardHeight));
    m_emojiBoard->setTextView(m_emojiView);
    // The board keeps the token rules: a backspace takes a whole token.
    m_emojiView->setDelegate(m_emojiBoard);
}

void TvCommentBar::publishInfoInputTextView()
{
    if (!m_toolbar)
        make();
    // Tested again because make() builds nothing when the host is gone.
    if (!m_toolbar)
        return;
    // The cover goes up first so that the bar and the board end above it and still take taps.
    m_host->bringSubviewToFront(m_bgControl);
    m_host->bringSubviewToFront(m_toolbar);
    m_host->bringSubviewToFront(m_emojiBoard);
    m_emojiView->setText(QString());
    m_emojiView->becomeFirstResponder();
    m_bgControl->setAlpha(1);
}

void TvCommentBar::keyboardWillShow(const Notification& note)
{
    if (!m_toolbar || !m_host)
        return;
    const QRectF end = note.userInfo.value(kKeyboardFrameEndKey).toRectF();
    // The keyboard frame is converted to the host's coordinates. With its top at y = 300 there, a
    // bar 150 high moves to 150 and the board waits at 300, behind the keyboard.
    const qreal y = m_host->convertPointFromView(end.topLeft(), nullptr).y();
    // Also reached when the keyboard returns by a tap in the text, so the tag is set here and not
    // just by the button.
    m_phizButton->setTag(1);
    m_phizButton->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")));
    // Weak pointers, as the views may be destroyed before the animation block runs.
    QPointer<View> bar = m_toolbar.data();
    QPointer<View> board = m_emojiBoard.data();
    animate(0.25, [bar, board, y] {
        if (bar)
            bar->setY(y - bar->height());
        if (board)
            board->setY(y);
    });
}

void TvCommentBar::phizButtonPressed()
{
    if (!m_toolbar)
        return;
    // From 1 the tap swaps the keyboard for the board; from 0 it goes back.
    const int tag = m_phizButton->tag() == 1 ? 0 : 1;
    m_phizButton->setTag(tag);
    if (tag == 0) {
        m_phizButton->setImage(Image::named(QStringLiteral("keyboardHighlighted")));
        endEditing(m_host);
        // The board rests on the page's bottom edge, the bar on the board.
        const qreal boardY = m_host->height() - BNEmojiBoard::height();
        QPointer<View> bar = m_toolbar.data();
        QPointer<View> board = m_emojiBoard.data();
        animate(0.25, [bar, board, boardY] {
            if (bar)
                bar->setY(boardY - bar->height());
            if (board)
                board->setY(boardY);
        });
    } else {
        m_phizButton->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")));
        // The bar is not moved here: the keyboard's return does that through keyboardWillShow.
        m_emojiView->becomeFirstResponder();
    }
}

void TvCommentBar::hideEmojiBoardSystem()
{
    if (!m_toolbar)
        return;
    endEditing(m_host);
    QPointer<View> bar = m_toolbar.data();
    QPointer<View> board = m_emojiBoard.data();
    QPointer<View> control = m_bgControl.data();
    animate(0.25, [bar, board, control] {
        if (bar)
            bar->setY(kHiddenY);
        if (board)
            board->setY(kHiddenY);
        if (control)
            control->setAlpha(0);
    });
}

void TvCommentBar::commentSend()
{
    if (!m_emojiView)
        return;
    // Read before closing. Blank text returns early and leaves the bar open; otherwise the bar
    // closes first and onSend, if set, gets the copy. The field is emptied at the next opening.
    const QString text = m_emojiView->text();
    if (wall::refuseBlankComment(text))
        return;
    hideEmojiBoardSystem();
    if (onSend)
        onSend(text);
}
