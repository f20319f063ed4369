#pragma once
#include "groups/cells/PostCardCell.h"
#include "platform/media/WeakDelegate.h"

// What a row of a member's posts tells its list.
class VBMyPostCellDelegate {
public:
    virtual ~VBMyPostCellDelegate() = default;
    // `index`: the row's tag, its table row number.
    virtual void replyActionWithPostID(const QVariant& postId, const QVariant& createrId, int index) = 0;
    // The post itself, and the picture the row shows (null when none).
    virtual void shareActionWithPostID(const std::shared_ptr<VBPost>& post, const platform::Image& image) = 0;
    virtual void deleteActionWithPostID(const QVariant& postId, const platform::IndexPath& indexPath) = 0;
    virtual void groupDetailBtnPressedWithID(const QVariant&) {}
};

// A post of a member's list: the group's name and the post's time on a
// strip, then the post card with the tag coloured inside the title and
// "回复了:" before the title of a post the member has replied to.
class VBMyPostCell : public PostCardCell {
    Q_OBJECT
public:
    static VBMyPostCell* create(const QString& reuseIdentifier = QStringLiteral("VBMyPostCell"))
    {
        return BNNibCell::create<VBMyPostCell>(reuseIdentifier);
    }

    VBMyPostCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyPostCellDelegate* delegate) { m_delegate.set(delegate); }
    platform::IndexPath curIndexPath() const { return m_curIndexPath; }

    void configWithVBPost(const std::shared_ptr<VBPost>& post, const platform::IndexPath& curIndexPath)
    {
        m_curIndexPath = curIndexPath;
        configure(post);
    }
    qreal heightWithEntity(const VBPost& post) const { return heightFor(post); }

protected:
    explicit VBMyPostCell(const QString& reuseIdentifier);
    friend class BNNibCell;
    void awakeFromLayout() override;

    // The rows of a member's posts have no author line.
    void reportHead() override {}
    void reportFollow() override {}
    void reportGroup() override;
    void reportReply() override;
    void reportShare(const platform::Image& picture) override;
    void reportDelete() override;

private:
    platform::WeakDelegate<VBMyPostCellDelegate> m_delegate;
    platform::IndexPath m_curIndexPath;
};
