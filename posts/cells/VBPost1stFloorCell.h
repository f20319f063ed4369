#pragma once
#include <memory>

#include "groups/models/VBPost.h"
#include "platform/media/WeakDelegate.h"
#include "posts/cells/FloorCell.h"

class BNEmojiTextView_LITE;

// What the first floor (and the question's floor) tells its thread.
class VBPost1stFloorCellDelegate {
public:
    virtual ~VBPost1stFloorCellDelegate() = default;
    virtual void firstFloorHeaderPressedActionWithUserID(const QVariant& userId) { Q_UNUSED(userId); }
    virtual void firstFloorReplyAction(const QVariant& postId, const QVariant& createrId)
    {
        Q_UNUSED(postId);
        Q_UNUSED(createrId);
    }
};

// The post itself as floor 1: its author, its first picture or video and its
// text, then the time and the reply button.
class VBPost1stFloorCell : public FloorCell {
    Q_OBJECT
public:
    static const Look& floorLook();
    static VBPost1stFloorCell* create() { return BNNibCell::create<VBPost1stFloorCell>(); }
    explicit VBPost1stFloorCell(const QString& reuseIdentifier = QStringLiteral("VBPost1stFloorCell"));

    VBPost1stFloorCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBPost1stFloorCellDelegate* delegate) { m_delegate.set(delegate); }

    void configWithEntity(const std::shared_ptr<VBPost>& post);
    // The row height of `post`, laid out on this cell (a measuring one).
    qreal heightWithEntity(const std::shared_ptr<VBPost>& post);

    const std::shared_ptr<VBPost>& post() const { return m_post; }
    BNEmojiTextView_LITE* postDescription() const { return m_postDescription; }
    platform::View* lineView() const { return m_lineView; }
    // The picture the share uses.
    platform::Image sharePicture() const { return shownPicture(); }
    qreal rowHeight() const { return m_rowHeight; }

protected:
    VBPost1stFloorCell(const QString& reuseIdentifier, const Look& look) : FloorCell(reuseIdentifier, look) {}
    void awakeFromLayout() override;
    // Lays out the text below the media from `y`; answers where the time row goes.
    virtual qreal layoutBody(const VBPost& post, qreal y);
    void reportHead() override;
    void reportReply() override;

private:
    platform::WeakDelegate<VBPost1stFloorCellDelegate> m_delegate;
    std::shared_ptr<VBPost> m_post;
    BNEmojiTextView_LITE* m_postDescription = nullptr;
    platform::View* m_lineView = nullptr;
    qreal m_rowHeight = 0;
};
