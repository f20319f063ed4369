#pragma once
#include <QPointer>
#include <QUrl>
#include <memory>

#include "publish/ComposerMedia.h"
#include "publish/VBPostCommentEntity.h"
#include "widgets/CommentBar.h"

// The reply bar of the post lists: the comment bar with a camera button
// (one photo through the filter editor, or one video with its first frame),
// a copy-to-wall switch and the media menu. The reply being written is the
// host's entity: the host sets its target before opening the bar; a send
// hands it to the publish queue and puts a fresh one in its place. An
// attachment stays with the entity across openings until it is sent.
class PostReplyBar : public CommentBar, public ComposerMedia {
    Q_OBJECT
public:
    static constexpr qreal kMenuHeight = 192;
    // How far above the app area's bottom (plus 64) the media menu lifts the bar.
    static constexpr qreal kMenuLift = 235;

    // `screen` presents the pickers and carries the filter editor on its
    // stack; `entity` is its reply, replaced after each send.
    PostReplyBar(platform::ViewController* screen, std::shared_ptr<VBPostCommentEntity>* entity,
                 QObject* parent = nullptr);

    void cameraButtonPressed();
    void copiedButtonPressed();
    // "发送": a blank text is refused; otherwise the bar closes and the
    // reply goes to the publish queue.
    void commentSend();

    bool hasAttachment() const { return m_attached; }
    bool copiedToWall() const { return m_copiedToWallBtn && m_copiedToWallBtn->isSelected(); }
    platform::Button* cameraButton() const { return m_cameraButton; }
    platform::Button* copiedToWallBtn() const { return m_copiedToWallBtn; }
    platform::View* cameraMenuView() const { return m_cameraMenuView; }

protected:
    void didBuild() override;
    void didFollowKeyboard() override;
    void didSwitchInput(int tag) override;
    void didHide() override;
    // The filtered photo or the movie's frame becomes the attachment.
    bool takeMedia(const QImage& picture, const QUrl& movie) override;

private:
    void attach(int type, const platform::Image& picture, const QUrl& movie);
    void resetCameraImage(const char* name);

    QPointer<platform::ViewController> m_screen;
    std::shared_ptr<VBPostCommentEntity>* m_entity;
    bool m_attached = false;
    QPointer<platform::Button> m_cameraButton;
    QPointer<platform::Button> m_copiedToWallBtn;
    QPointer<platform::View> m_cameraMenuView;
};
