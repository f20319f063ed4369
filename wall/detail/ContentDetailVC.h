#pragma once
#include <QImage>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"
#include "widgets/CommentBar.h"
#include "wall/detail/CommentCell.h"
#include "wall/detail/ContentDetailCell.h"
#include "wall/detail/ItemActions.h"
#include "widgets/BNEmojiBoard.h"

class BNEmojiTextView_LITE;
namespace platform {
struct Notification;
} // namespace platform

// One wall item opened by its id: the head row (author, media, praise bar,
// description, praisers, comment bars) over the item's comments. The member
// praises it, follows its owner, shares it and opens timelines and the
// event's page from here.
class ContentDetailVC : public MainBaseViewController,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public PhotoPraiseTabledelegate,
                        public PhotoDetailHeaderViewDelegate,
                        public platform::ActionSheetDelegate,
                        public platform::TransitioningDelegate,
                        public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant contentID READ contentID WRITE setContentID)
    Q_PROPERTY(QImage smallImage READ smallImageData WRITE setSmallImageData)
public:
    explicit ContentDetailVC(QObject* parent = nullptr);
    ~ContentDetailVC() override;

    QVariant contentID() const { return m_contentID; }
    void setContentID(const QVariant& id) { m_contentID = id; }
    platform::Image smallImage() const { return m_smallImage; }
    void setSmallImage(const platform::Image& image) { m_smallImage = image; }
    QImage smallImageData() const { return m_smallImage.uprightPixels(); }
    void setSmallImageData(const QImage& image) { m_smallImage = platform::Image(image); }

    // Shared by every detail page: set by a praise, cleared by the next reply
    // to a page's current detail request. While set, that request shows no
    // loading prompt.
    static int quietReloadFlag();
    static void setQuietReloadFlag(int flag);

    const QVariantMap& photoDic() const { return m_photoDic; }
    const std::shared_ptr<VBContentDetail>& contetDetail() const { return m_contetDetail; }
    const QList<std::shared_ptr<VBContentComment>>& commentArray() const { return m_array; }
    platform::TableView* detailTable() const { return m_detailTable; }
    platform::HttpOperationPtr photoDetaiRequest() const { return m_photoDetaiRequest; }
    platform::HttpOperationPtr praiseRequest() const { return m_praiseRequest; }
    qreal headCellHight() const { return m_headCellHight; }
    platform::Image sharingImage() const { return m_sharingImage; }
    int shareScene() const { return m_shareScene; }
    platform::ActionSheet* shareSheet() const { return m_shareSheet; }
    QList<ContentDetailCell*> contentDetailCells() const;

    // The detail request ("pic/getPicByid").
    void requestPhotoDetail();
    void backButtonTapAction() override;

    // Table.
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()) + 1; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

    // The head row.
    void cellComment(ContentDetailCell* cell) override;
    void mengButtonPressed(ContentDetailCell* cell) override;
    void shuaiButtonPressed(ContentDetailCell* cell) override;
    void xihuanButtonPressed(ContentDetailCell* cell) override;
    void shareButtonPressedWithCell(ContentDetailCell* cell, const platform::Image& image) override;
    void praisesButtonPressed(ContentDetailCell* cell) override;
    void praiseheadImagePressed(qint64 woId) override;
    void photoDataReRequest() override;
    void headImagePressed(const QVariant& woId) override;
    void eventWapPagePressed(const QString& wapurl) override;
    void contentImagePressed(platform::ImageView* imageView) override;
    void poboButtonPressed(ContentDetailCell* cell) override;
    void cancelPoboButtonPressed(ContentDetailCell* cell) override;
    // A comment row's head.
    void headerImageViewPressed(platform::GestureRecognizer* tap) override;
    // The share sheet.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

    // --- Comments and replies -------------------------------------------------------
    // The bar's size, the board's, and where both rest while closed.
    static constexpr qreal kToolbarHeight = CommentBar::kToolbarHeight;
    static constexpr qreal kEmojiBoardHeight = CommentBar::kBoardHeight;
    static constexpr qreal kRestingY = CommentBar::kRestY;
    static constexpr double kInputMoveDuration = CommentBar::kMoveDuration;
    // What the open tip confirms.
    enum AlertViewType { DeleteCommentTip = 1, LoginTip = 2 };

    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    // Opens the input bar (built the first time).
    void publishInfoInputTextView();
    void commentSend();
    void phizButtonPressed();
    void bgControlPressed();
    void hideEmojiBoardSystem();
    void keyboardWillShow(const platform::Notification& note);
    void confirmButtonAction() override;
    // After a login from this page's tips.
    void LoginSuccessed();

    int isReply() const { return m_isReply; }
    int alertViewType() const { return m_alertViewType; }
    // The comment last tapped: the reply target or the one to delete.
    const std::shared_ptr<VBContentComment>& curComment() const { return m_curComment; }
    platform::Control* bgControl() const { return m_bar ? m_bar->bgControl() : nullptr; }
    platform::View* toolbar() const { return m_bar ? m_bar->toolbar() : nullptr; }
    platform::TextView* inputTextView() const { return m_bar ? m_bar->emojiView() : nullptr; }
    platform::Button* phizButton() const { return m_bar ? m_bar->phizButton() : nullptr; }
    platform::Button* sendButton() const { return m_bar ? m_bar->sendButton() : nullptr; }
    BNEmojiBoard* emojiBoard() const { return m_bar ? m_bar->emojiBoard() : nullptr; }
    platform::HttpOperationPtr commentRequest() const { return m_commentRequest; }
    platform::HttpOperationPtr delRecommentRequest() const { return m_delRecommentRequest; }
    platform::ImageView* collentImage() const { return m_collentImage; }

    // The zoom of the full-size picture view.
    std::shared_ptr<platform::TransitionAnimator> animationControllerForPresentedController(
        platform::ViewController* presented, platform::ViewController* presenting,
        platform::ViewController* source) override;
    std::shared_ptr<platform::TransitionAnimator> animationControllerForDismissedController(
        platform::ViewController* dismissed) override;

    // The event page's address: `wapurl` resolved against the service's base
    // URL; empty when it would leave the service's scheme, host or port.
    static QUrl eventPageUrl(const QString& baseUrl, const QString& wapurl);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    using Kind = wall::PraiseKind;
    void praise(Kind kind);
    void shareToWeChat(int scene);
    void weixinShareSent(const QVariant& picId);
    QVariant ownerId() const;
    void showLoginTips();
    void delReComment();
    void deletecurRowCommentData(const std::shared_ptr<VBContentComment>& comment);
    void reloadComments(QList<std::shared_ptr<VBContentComment>> comments);

    QVariant m_contentID;
    platform::Image m_smallImage;
    QVariantMap m_photoDic;
    std::shared_ptr<VBContentDetail> m_contetDetail;
    QList<std::shared_ptr<VBContentComment>> m_array;
    QPointer<platform::TableView> m_detailTable;
    QList<QPointer<ContentDetailCell>> m_contentDetailCells;
    QList<QPointer<CommentCell>> m_commentCells;
    platform::HttpOperationPtr m_photoDetaiRequest;
    platform::HttpOperationPtr m_praiseRequest;
    platform::Image m_sharingImage;
    QPointer<platform::ImageView> m_collentImage;
    int m_shareScene = 0;
    QPointer<platform::ActionSheet> m_shareSheet;
    qreal m_headCellHight = 0;
    BNEmojiTextView_LITE* m_demojiView = nullptr;
    BNEmojiTextView_LITE* m_cemojiView = nullptr;

    // The comment flow.
    int m_isReply = 0;
    int m_curComdelIndex = 0;
    int m_alertViewType = 0;
    std::shared_ptr<VBContentComment> m_curComment;
    // The input bar and its emoji board, made with the view.
    CommentBar* m_bar = nullptr;
    platform::HttpOperationPtr m_commentRequest;
    platform::HttpOperationPtr m_delRecommentRequest;
    // Comment row heights, measured once per comment and text. Looked up by
    // the comment rather than by its text: a praise reloads every row, and
    // hashing two hundred texts costs more than the rest of the reload's
    // geometry.
    struct CommentHeight {
        QString content;
        qreal height = 0;
    };
    QHash<const VBContentComment*, CommentHeight> m_commentHeights;
};
