#pragma once
#include <QPointer>
#include <memory>

#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"
#include "wall/detail/CommentCell.h"
#include "wall/tv/TVCommentBar.h"

class BNEmojiTextView_LITE;

// "评论": every comment of one pet TV item in the service's order. The member
// replies to another member's comment, deletes an own one and opens a
// commenter's timeline.
class CommentViewController : public MainBaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public CommentViewCellDelegate,
                              public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant picId READ picId WRITE setPicId)
public:
    explicit CommentViewController(QObject* parent = nullptr);
    ~CommentViewController() override;

    QVariant picId() const { return m_picId; }
    void setPicId(const QVariant& id) { m_picId = id; }

    // "pic/commentList": the whole list of the item.
    void getCommentListInfo();
    // The reply bar's "发送".
    void commentSend();
    // After the delete confirmation: the chosen own comment goes.
    void delReComment();
    Q_INVOKABLE void LoginSuccessed() {}

    const QList<std::shared_ptr<VBTvComment>>& commentArray() const { return m_array; }
    platform::TableView* commenttableView() const { return m_commenttableView; }
    TVCommentBar* commentBar() const { return m_bar; }
    // The comment last tapped: the one a reply answers and a delete removes.
    const std::shared_ptr<VBTvComment>& tvComment() const { return m_tvComment; }
    int alertViewType() const { return m_alertViewType; }
    VBPoboOperateTipsView* deleteTips() const { return m_deleteTips; }
    platform::HttpOperationPtr getCommentListRequest() const { return m_getCommentListRequest; }
    platform::HttpOperationPtr replyRequest() const { return m_replyRequest; }
    platform::HttpOperationPtr delRecommentRequest() const { return m_delRecommentRequest; }

    // Table.
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    // A row's head picture.
    void commentCellHeadTimeMachine(const QVariant& cwoid) override;
    // The tips' right button.
    void confirmButtonAction() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void requestFinished(const ServiceReply& reply, qint64 code);
    void scrollToTop();

    QVariant m_picId;
    QList<std::shared_ptr<VBTvComment>> m_array;
    QList<QPointer<CommentViewCell>> m_cells;
    QPointer<platform::TableView> m_commenttableView;
    BNEmojiTextView_LITE* m_emojiView_LITE = nullptr;
    std::shared_ptr<VBTvComment> m_tvComment;
    int m_alertViewType = 0;
    QPointer<VBPoboOperateTipsView> m_deleteTips;
    platform::HttpOperationPtr m_getCommentListRequest;
    platform::HttpOperationPtr m_replyRequest;
    platform::HttpOperationPtr m_delRecommentRequest;
    TVCommentBar* m_bar = nullptr;
};
