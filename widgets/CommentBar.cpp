/*
 * Builds and moves a comment bar, its emoji board and a tap-to-close cover inside a host view.
 * publishInfoInputTextView() builds the parts once and focuses the text view; from there
 * keyboardWillShow() or phizButtonPressed() works out the positions and hands them to moveTo(),
 * until hideEmojiBoardSystem() sends everything back. The switch button's tag records which input
 * is chosen, and the cover's alpha records whether the bar is open. Subclasses join in through the
 * did... hooks, which run at the end of each step.
 */
#include "widgets/CommentBar.h"

#include "core/session/DataCenter.h"
#include "core/shell/PromptManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

using namespace platform;

CommentBar::CommentBar(View* host, std::function<void()> send, Options options, QObject* parent)
    : QObject(parent), m_host(host), m_send(std::move(send)), m_options(options)
{
}

bool CommentBar::refuseBlankComment(const QString& text)
{
    if (!isBlankComment(text))
        return false;
    PromptManager::showTextPromptView(QStringLiteral("回复内容不能为空"), 70);
    return true;
}

QString CommentBar::text() const { return m_emojiView ? m_emojiView->text() : QString(); }

void CommentBar::build()
{
    // The host is a guarded pointer: once it is gone nothing is built, so callers must check the
    // parts again after build().
    if (!m_host)
        return;
    const qreal h = DataCenter::appSize().height();
    m_bgControl = new Control(m_host->bounds());
    m_bgControl->setBackgroundColor(Color::clearColor());
    // The cover starts at alpha 0 because isOpen() takes any alpha above 0 as open.
    m_bgControl->setAlpha(0);
    m_bgControl->addTarget(this, [this](Control*) { bgControlPressed(); }, ControlEventTouchUpInside);
    m_host->addSubview(m_bgControl);

    m_toolbar = new View(QRectF(0, h, 320, kToolbarHeight));
    m_toolbar->setBackgroundColor(colorWithHex(0xFFFFFF, 0.7));
    m_host->addSubview(m_toolbar);

    m_emojiView = new TextView(QRectF(10, 10, 300, 96));
    m_emojiView->setFont(Font::helveticaLight(15));
    m_emojiView->setBackgroundColor(colorWithHex(0xFFFFFF, 0.8));
    m_emojiView->setCornerRadius(7);
    m_emojiView->setClipsToBounds(true);
    m_toolbar->addSubview(m_emojiView);

    // 10 + 96 + 3 puts the strip at y 109, and the buttons are added after it so that they lie on
    // top.
    const qreal stripY = m_emojiView->y() + m_emojiView->height() + 3;
    auto* strip = new View(QRectF(0, stripY, 320, m_toolbar->height() - m_emojiView->height()));
    strip->setBackgroundColor(colorWithHex(0xFFFFFF, 0.6));
    m_toolbar->addSubview(strip);

    m_phizButton = new Button(ButtonType::Custom);
    m_phizButton->setFrame(QRectF(m_options.phizX, 113, 32, 32));
    m_phizButton->setContentEdgeInsets(EdgeInsets{5, 5, 5, 5});
    m_phizButton->setImage(Image::named(QStringLiteral("commonPhizBut.png")), ControlStateNormal);
    // Tag 1 means the keyboard is the current input, so the first tap switches to the emoji board.
    m_phizButton->setTag(1);
    m_phizButton->addTarget(this, [this](Control*) { phizButtonPressed(); }, ControlEventTouchUpInside);
    m_toolbar->addSubview(m_phizButton);

    m_sendButton = new Button(ButtonType::Custom);
    m_sendButton->setFrame(QRectF(250, 112, 60, 32));
    m_sendButton->setTitle(QStringLiteral("发送"), ControlStateNormal);
    m_sendButton->setTitleColor(QColor(123, 123, 123), ControlStateNormal);
    m_sendButton->setBorderWidth(1);
    m_sendButton->setBorderColor(QColor(183, 183, 183));
    m_sendButton->setCornerRadius(7);
    m_sendButton->addTarget(this, [this](Control*) {
        // Calling an empty std::function throws, so a bar made without a callback ignores the tap.
        if (m_send)
            m_send();
    }, ControlEventTouchUpInside);
    m_toolbar->addSubview(m_sendButton);

    m_emojiBoard = new BNEmojiBoard;
    m_emojiBoard->setFrame(QRectF(0, h, 320, kBoardHeight));
    m_emojiBoard->setTextView(m_emojiView);
    // A backspace after a token removes it whole.
    m_emojiView->setDelegate(m_emojiBoard);
    m_host->addSubview(m_emojiBoard);
    // Runs last, so a subclass finds every part in place.
    didBuild();
}

void CommentBar::publishInfoInputTextView()
{
    if (!isBuilt())
        build();
    if (!m_emojiView)
        return;
    // The parts are reused between openings, so the previous text has to be cleared here.
    m_emojiView->setText(QString());
    // Nothing is moved here: focus brings up the keyboard, and the bar rises when
    // keyboardWillShow() gets its frame. That needs listenToKeyboard(true) or a direct call from
    // the page.
    m_emojiView->becomeFirstResponder();
    m_bgControl->setAlpha(1);
}

void CommentBar::moveTo(qreal toolbarY, qreal boardY, const std::function<void()>& more)
{
    // The animation block captures guarded pointers, so a view destroyed before it runs is
    // skipped.
    QPointer<View> toolbar = m_toolbar.data();
    QPointer<View> board = m_emojiBoard.data();
    animate(kMoveDuration, [toolbar, board, toolbarY, boardY, more] {
        if (toolbar)
            toolbar->setY(toolbarY);
        if (board)
            board->setY(boardY);
        if (more)
            more();
    });
}

void CommentBar::hideEmojiBoardSystem()
{
    if (!isBuilt())
        return;
    if (m_host)
        endEditing(m_host);
    if (m_options.coverFadesOut) {
        QPointer<Control> cover = m_bgControl.data();
        // Passed as `more`, the alpha change belongs to the animation block; the path below sets
        // it outside, so it applies at once.
        moveTo(kRestY, kRestY, [cover] {
            if (cover)
                cover->setAlpha(0);
        });
        didHide();
        return;
    }
    moveTo(kRestY, kRestY);
    m_bgControl->setAlpha(0);
    didHide();
}

void CommentBar::phizButtonPressed()
{
    if (!isBuilt())
        return;
    const int tag = m_phizButton->tag() == 1 ? 0 : 1;
    m_phizButton->setTag(tag);
    if (tag == 0) {
        m_phizButton->setImage(Image::named(QStringLiteral("keyboardHighlighted")), ControlStateNormal);
        if (m_host)
            endEditing(m_host);
        // With an app height of 568 and a board height of 249, the board goes to 568 + 64 - 249 =
        // 383 and the bar to 383 - 150 = 233.
        const qreal boardY = DataCenter::appSize().height() + 64 - BNEmojiBoard::height();
        moveTo(boardY - kToolbarHeight, boardY);
    } else {
        m_phizButton->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")), ControlStateNormal);
        // This branch leaves the move to keyboardWillShow(), which knows the keyboard's real
        // height.
        m_emojiView->becomeFirstResponder();
    }
    didSwitchInput(tag);
}

void CommentBar::listenToKeyboard(bool on)
{
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    if (!on) {
        centre.removeObserver(this, kKeyboardWillShowNotification);
        return;
    }
    centre.addObserver(this, kKeyboardWillShowNotification, [this](const Notification& n) {
        keyboardWillShow(n.userInfo.value(kKeyboardFrameEndKey).toRectF());
    });
}

void CommentBar::keyboardWillShow(const QRectF& endFrame)
{
    if (!isBuilt())
        return;
    // With this option, a keyboard raised for another field leaves the bar where it is.
    if (m_options.followsOwnEditingOnly && (!m_emojiView || !isFirstResponder(m_emojiView)))
        return;
    // The keyboard can also come up without the switch, as when the text view is focused directly,
    // so tag and picture are set again to match.
    m_phizButton->setTag(1);
    m_phizButton->setImage(Image::named(QStringLiteral("commonPhizButHighlighted")), ControlStateNormal);
    // The keyboard's frame is in the window's coordinates.
    const qreal top = m_host ? m_host->convertPointFromView(endFrame.topLeft(), nullptr).y() : endFrame.y();
    // The bar's lower edge meets the keyboard's top and the board takes the keyboard's place: a
    // top of 300 puts the bar at 150 and the board at 300.
    moveTo(top - kToolbarHeight, top);
    didFollowKeyboard();
}
