/*
 * Adds a camera button, a copy switch and a media menu to the comment bar, and fills the host's
 * reply entity from them. Picked media arrives through takeMedia() and is written to the entity at
 * once, while the text and the copy flag are written only on sending. The menu lies on the host
 * view beside the toolbar, so the bar's moves have to carry it along explicitly.
 */
#include "publish/PostReplyBar.h"

#include "core/session/DataCenter.h"
#include "core/shell/ImageCategory.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "publish/VBPublishModel.h"

using namespace platform;

// `entity` points at the host's own shared pointer, so a reply swapped by the host is seen here
// and a send can replace it there. That variable has to outlive the bar.
PostReplyBar::PostReplyBar(ViewController* screen, std::shared_ptr<VBPostCommentEntity>* entity, QObject* parent)
    : CommentBar(screen ? screen->view() : nullptr, [this] { commentSend(); }, Options{false, false, 72}, parent),
      m_screen(screen),
      m_entity(entity)
{
    initMedia(this, screen);
}

void PostReplyBar::didBuild()
{
    View* bar = toolbar();
    View* on = host();
    // Without a toolbar or host the buttons and the menu stay null, which is why the other methods
    // test them.
    if (!bar || !on)
        return;
    m_cameraButton = new Button(ButtonType::Custom);
    m_cameraButton->setFrame(QRectF(40, 113, 32, 32));
    m_cameraButton->setContentEdgeInsets(EdgeInsets{5, 5, 5, 5});
    m_cameraButton->setImage(Image::named(QStringLiteral("cameraPublishBtnNormal")));
    m_cameraButton->addTarget(this, [this](Control*) { cameraButtonPressed(); }, ControlEventTouchUpInside);
    bar->addSubview(m_cameraButton);

    m_copiedToWallBtn = new Button(ButtonType::Custom);
    m_copiedToWallBtn->setFrame(QRectF(108, 115, 25, 25));
    m_copiedToWallBtn->setImage(Image::named(QStringLiteral("copiedToWall_normal.png")), ControlStateNormal);
    m_copiedToWallBtn->setImage(Image::named(QStringLiteral("copiedToWall_highlighted.png")), ControlStateSelected);
    // Copying to the wall is on until the member switches it off.
    m_copiedToWallBtn->setSelected(true);
    m_copiedToWallBtn->addTarget(this, [this](Control*) { copiedButtonPressed(); }, ControlEventTouchUpInside);
    bar->addSubview(m_copiedToWallBtn);

    // The menu starts with its top at the app area's height, just below the visible part.
    m_cameraMenuView = new View(QRectF(0, DataCenter::appSize().height(), 320, kMenuHeight));
    placeCameraMenu(m_cameraMenuView, QRectF(10, 1, 300, kMenuHeight));
    on->addSubview(m_cameraMenuView);
}

void PostReplyBar::resetCameraImage(const char* name)
{
    // An attached picture stays on the button.
    if (m_cameraButton && !m_attached)
        m_cameraButton->setImage(Image::named(QString::fromLatin1(name)));
}

void PostReplyBar::didFollowKeyboard() { resetCameraImage("cameraPublishBtnNormal"); }

void PostReplyBar::didSwitchInput(int tag)
{
    resetCameraImage("cameraPublishBtnNormal");
    // Only tag 0 brings the emoji board back in place of the media menu.
    if (tag != 0)
        return;
    if (BNEmojiBoard* board = emojiBoard())
        board->setHidden(false);
    if (m_cameraMenuView)
        m_cameraMenuView->setHidden(true);
}

void PostReplyBar::cameraButtonPressed()
{
    if (!isBuilt())
        return;
    if (host())
        endEditing(host());
    // Set after endEditing(), because didFollowKeyboard() puts the normal picture back.
    resetCameraImage("cameraPublishBtnHighlighted");
    phizButton()->setImage(
        Image::named(phizButton()->tag() == 1 ? QStringLiteral("commonPhizBut") : QStringLiteral("keyboard")));
    // The toolbar's height is taken off here and added again for the menu, so the menu's top meets
    // the toolbar's bottom. For an app height of 504 the menu's top is 504 + 64 - 235 = 333.
    const qreal y = DataCenter::appSize().height() + 64 - kMenuLift - kToolbarHeight;
    BNEmojiBoard* board = emojiBoard();
    if (board)
        board->setHidden(true);
    // The closure holds a guarded pointer, as the menu may be gone by the time it runs.
    QPointer<View> menu = m_cameraMenuView.data();
    if (menu)
        menu->setHidden(false);
    moveTo(y, board ? board->y() : kRestY, [menu, y] {
        if (menu)
            menu->setY(y + kToolbarHeight);
    });
}

void PostReplyBar::didHide()
{
    QPointer<View> menu = m_cameraMenuView.data();
    animate(kMoveDuration, [menu] {
        if (menu)
            menu->setY(kRestY);
    });
}

void PostReplyBar::copiedButtonPressed()
{
    if (m_copiedToWallBtn)
        m_copiedToWallBtn->setSelected(!m_copiedToWallBtn->isSelected());
}

void PostReplyBar::commentSend()
{
    const QString typed = text();
    // A refused text returns before anything changes: the bar stays as it is and the entity keeps
    // its attachment.
    if (refuseBlankComment(typed))
        return;
    hideEmojiBoardSystem();
    if (!m_entity)
        return;
    // The queue gets this object and the host's pointer then moves to a new one, so writing the
    // next reply does not alter the queued one.
    std::shared_ptr<VBPostCommentEntity> entity = *m_entity;
    if (entity) {
        entity->setText(typed);
        entity->setCopiedToWall(copiedToWall());
        VBPublishModel::addTaskToPublishQueue(entity);
    }
    *m_entity = std::make_shared<VBPostCommentEntity>();
    // The old picture stays on the button until the next opening sets it.
    m_attached = false;
}

// --- Media -----------------------------------------------------------------------------------

bool PostReplyBar::takeMedia(const QImage& picture, const QUrl& movie)
{
    // An empty movie address marks a photo (type 1), any other a video (type 2).
    attach(movie.isEmpty() ? 1 : 2, picture.isNull() ? Image() : Image(picture), movie);
    return true;
}

void PostReplyBar::attach(int type, const Image& picture, const QUrl& movie)
{
    if (m_entity && *m_entity) {
        (*m_entity)->setType(type);
        (*m_entity)->setThumbnail(picture);
        (*m_entity)->setMovieURL(movie);
    }
    // From here resetCameraImage() leaves the button alone, until a send clears the flag.
    m_attached = true;
    if (m_cameraButton) {
        // The 32-point button less its 5-point insets on both sides leaves 22 points for the
        // thumbnail.
        const Image square = BrindleAdd::imageWithSquare(picture, picture.pixels().size());
        m_cameraButton->setImage(BrindleAdd::stretchToSize(square, QSizeF(22, 22)));
    }
}
