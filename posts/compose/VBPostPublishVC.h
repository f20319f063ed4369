#pragma once
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/models/VBGroupTag.h"
#include "platform/media/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextInput.h"
#include "publish/ComposerMedia.h"
#include "publish/SharePathRow.h"
#include "widgets/BNEmojiBoard.h"

class VBPostPublishEntity;
namespace platform {
class ImageView;
struct Notification;
} // namespace platform

// "帖子发布": a member writes a new post in one group (a title, a body with
// emoji, at most one of the group's tags, one filtered photo or one video,
// copy to the photo wall, the outside networks), hands it to the publish
// queue and leaves at once. The group page and the group chooser open it by
// class name with the group and its tags; the share page and the question
// composer extend it (the latter with a layout of its own, without title
// field and tags).
class VBPostPublishVC : public MainBaseViewController,
                        public platform::TextViewDelegate,
                        public platform::TextFieldDelegate,
                        public ComposerMedia,
                        public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant groupID READ groupID WRITE setGroupID)
    Q_PROPERTY(QVariant postTagArray READ postTagArray WRITE setPostTagArray)
    Q_PROPERTY(QVariant postID READ postID WRITE setPostID)
public:
    // Longest title, in UTF-16 units.
    static constexpr int kTitleLimit = 32;
    static constexpr const char* kGuideKey = "KEY_ENTERED_COPIEDTOWALL_GUIDE";
    static const QString kNoTitleTip;
    static const QString kStaffVideoTip;

    explicit VBPostPublishVC(QObject* parent = nullptr);
    ~VBPostPublishVC() override;

    QVariant groupID() const { return m_groupID; }
    void setGroupID(const QVariant& v) { m_groupID = v; }
    // The group's tags as the openers hand them: maps of "id" and "name".
    QVariant postTagArray() const;
    void setPostTagArray(const QVariant& v);
    void setPostTags(const QList<std::shared_ptr<VBGroupTag>>& tags) { m_postTags = tags; }
    const QList<std::shared_ptr<VBGroupTag>>& postTags() const { return m_postTags; }
    QVariant postID() const { return m_postID; }
    void setPostID(const QVariant& v) { m_postID = v; }

    QVariant selectedTagID() const { return m_selectedTagID; }
    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_shareRow->boundRecord(); }
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_shareRow->selectedSharePaths(); }
    SharePathRow* shareRow() const { return m_shareRow; }
    const QList<platform::Button*>& butArray() const { return m_butArray; }
    platform::ImageView* guideImageView() const { return m_guideIV; }

    // Outlets.
    platform::TextField* titleTextField() const { return m_titleTextField; }
    platform::View* titleLine() const { return m_titleLine; }
    platform::TextView* publishTextView() const { return m_publishTextView; }
    platform::ImageView* thumbImagView() const { return m_thumbImagView; }
    platform::View* shareContentView() const { return m_shareContentView; }
    platform::View* publishPhotoShareButView() const { return m_publishPhotoShareButView; }
    platform::View* topBackgroundView() const { return m_topBackgroundView; }
    platform::Button* phizButton() const { return m_phizButton; }
    platform::Button* eventMarkButton() const { return m_eventMarkButton; }
    platform::Button* cameraButton() const { return m_cameraButton; }
    platform::View* eventView() const { return m_eventView; }
    platform::View* cameraView() const { return m_cameraView; }
    platform::View* phizView() const { return m_phizView; }
    platform::View* thirdSharebgView() const { return m_thirdSharebgView; }
    platform::Button* sinaweibo() const { return m_sinaweibo; }
    platform::Button* tencentWeibo() const { return m_tencentWeibo; }
    platform::Button* tencentSpace() const { return m_tencentSpace; }
    platform::Button* weixFriend() const { return m_weixFriend; }
    platform::Button* weixFriendCircle() const { return m_weixFriendCircle; }
    platform::Button* copiedToWallBtn() const { return m_copiedToWallBtn; }
    BNEmojiBoard* emojiBoard() const { return m_emojiBoard; }

    // Submit: the checks, the entity to the queue, then away.
    void rightButtonTapAction() override;
    // The entity a submit hands to the queue, from what the page holds.
    virtual std::shared_ptr<VBPostPublishEntity> publishEntity() const;

    // Share paths.
    void usableSharePathsFetchAction();
    void setPathsSelectedWhenUsable();
    virtual void refreshButtonStatusViaSelectedSharePathsAndBoundRecord();
    Q_INVOKABLE void boundOKWithButtonType(int buttonType);

    // The bottom panel.
    virtual void phizBut();
    void addMarkBtnPressed();
    virtual void cameraBtnPressed();
    void addMarkLabelSelected();
    void emojiTextViewPressed();
    void eventbutPress(platform::Button* button);
    void copiedToWallBtnPressed();
    void copiedToWallTraining();
    // A tap on the guide at a point of the window.
    void copiedToWallGuidePressed(const QPointF& location);

    // Login and tips.
    void confirmButtonAction() override;
    void LoginSuccessed() {}
    virtual void commonTipsView(const QString& text);

    bool textFieldShouldChangeCharacters(platform::TextField* field, platform::TextRange range,
                                         const QString& replacement) override;
    bool textViewShouldChangeText(platform::TextView* textView, platform::TextRange range,
                                  const QString& replacement) override;
    void textViewDidChange(platform::TextView* textView) override;

    void closeKeyboard();
    virtual void layoutForKeyboard(qreal keyboardHeight, bool animated);
    // Where a tag button stands: six a row across 320 points.
    static QRectF tagButtonFrame(int index);

protected:
    // The layout the page is built from, and whether it holds the title
    // field, the tag area and the content area over the bottom panel.
    virtual QString layoutName() const { return QStringLiteral("VBPostPublishVC"); }
    virtual bool writesTitleAndTags() const { return true; }
    // Where a publish from the group tab ends: on the group's page, or back.
    virtual bool showsGroupAfterPublish() const { return true; }
    // The copy-to-wall guide went away under a tap.
    virtual void copiedToWallGuideClosed() {}
    void leave();
    bool viewGone() const { return m_viewGone; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    enum class Panel { Tags, Camera, Emoji };
    void showPanel(Panel panel, bool animated);
    virtual void keyboardWillShow(const platform::Notification& note);
    void setEventMarkImage(const char* name);
    // A photo shows the share row, a video hides it.
    bool takeMedia(const QImage& picture, const QUrl& movie) override;
    void photoGoingToFilter() override;

private:
    void initPostTagView();
    void setTagActive(platform::Button* button, bool active);
    static platform::Image named(const char* name);

    QVariant m_groupID;
    QList<std::shared_ptr<VBGroupTag>> m_postTags;
    QVariant m_postID;
    QVariant m_selectedTagID;
    SharePathRow* m_shareRow = nullptr;
    QList<platform::Button*> m_butArray;
    QPointer<platform::ImageView> m_guideIV;
    bool m_viewGone = false;

    QPointer<platform::TextField> m_titleTextField;
    QPointer<platform::View> m_titleLine;
    QPointer<platform::TextView> m_publishTextView;
    QPointer<platform::ImageView> m_thumbImagView;
    QPointer<platform::View> m_shareContentView;
    QPointer<platform::View> m_publishPhotoShareButView;
    QPointer<platform::View> m_topBackgroundView;
    QPointer<platform::Button> m_phizButton;
    QPointer<platform::Button> m_eventMarkButton;
    QPointer<platform::Button> m_cameraButton;
    QPointer<platform::View> m_eventView;
    QPointer<platform::View> m_cameraView;
    QPointer<platform::View> m_phizView;
    QPointer<platform::View> m_thirdSharebgView;
    QPointer<platform::Button> m_sinaweibo;
    QPointer<platform::Button> m_tencentWeibo;
    QPointer<platform::Button> m_tencentSpace;
    QPointer<platform::Button> m_weixFriend;
    QPointer<platform::Button> m_weixFriendCircle;
    QPointer<platform::Button> m_copiedToWallBtn;
    QPointer<BNEmojiBoard> m_emojiBoard;
};
