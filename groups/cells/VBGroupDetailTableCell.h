#pragma once
#include "groups/cells/PostCardCell.h"
#include "platform/media/WeakDelegate.h"

// What a group post row (and a help question row) tells its page.
class VBGroupDetailTableCellDelegate {
public:
    virtual ~VBGroupDetailTableCellDelegate() = default;
    virtual void headImagePressedAction(const QVariant& authorId) = 0;
    // `index`: the row's tag, its table row number.
    virtual void replyBtnPressedActionWithPostID(const QVariant& postId, const QVariant& postCreaterId, int index) = 0;
    // The post itself, and the picture the row shows (null when none).
    virtual void shareBtnWithPostID(const std::shared_ptr<VBPost>& post, const platform::Image& image) = 0;
    virtual void deleteBtnPressedActionWithPostID(const QVariant& postId, const platform::IndexPath& indexPath) = 0;
    virtual void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post) = 0;
};

// A post of the group page: the author line with the follow button, the
// badges, tag and title, the first picture, the description, the time and
// the reply / share / delete bar.
class VBGroupDetailTableCell : public PostCardCell {
    Q_OBJECT
public:
    static VBGroupDetailTableCell* create(const QString& reuseIdentifier = QStringLiteral("VBGroupDetailTableCell"));

    VBGroupDetailTableCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBGroupDetailTableCellDelegate* delegate) { m_delegate.set(delegate); }
    platform::IndexPath curIndexPath() const { return m_curIndexPath; }

    void configWithVBPost(const std::shared_ptr<VBPost>& post, const platform::IndexPath& curIndexPath);
    qreal heightWithVBPost(const VBPost& post) const { return heightFor(post); }

protected:
    explicit VBGroupDetailTableCell(const QString& reuseIdentifier);
    // A row of the same protocol with another look (the help questions).
    VBGroupDetailTableCell(const QString& reuseIdentifier, const PostCardLook& look);
    friend class BNNibCell;

    void reportHead() override;
    void reportFollow() override;
    void reportReply() override;
    void reportShare(const platform::Image& picture) override;
    void reportDelete() override;

private:
    platform::WeakDelegate<VBGroupDetailTableCellDelegate> m_delegate;
    platform::IndexPath m_curIndexPath;
};
