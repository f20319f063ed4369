#pragma once
#include "groups/cells/PostCardCell.h"
#include "platform/media/WeakDelegate.h"

class VBMyGroupDynamicCell;

// What a row of the joined-groups feed tells its page.
class VBMyGroupDynamicDelegate {
public:
    virtual ~VBMyGroupDynamicDelegate() = default;
    virtual void headImagePressedAction(VBMyGroupDynamicCell* cell) = 0;
    virtual void groupDetailBtnPressedWithID(const QVariant& groupId) = 0;
    virtual void replyBtnPressedAction(VBMyGroupDynamicCell* cell) = 0;
    virtual void shareBtnPressedActionWithPost(const std::shared_ptr<VBPost>& post, const platform::Image& image) = 0;
    virtual void deleteBtnPressedAction(VBMyGroupDynamicCell* cell) = 0;
    virtual void smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post) = 0;
};

// A post of the joined-groups feed: the group's name and the post's time on
// top, then the card of the group page's rows (the feed shows its rows only
// to a logged-in member, so the follow button asks no login).
class VBMyGroupDynamicCell : public PostCardCell {
    Q_OBJECT
public:
    static VBMyGroupDynamicCell* create(const QString& reuseIdentifier = QStringLiteral("VBMyGroupDynamicCell"));

    VBMyGroupDynamicDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBMyGroupDynamicDelegate* delegate) { m_delegate.set(delegate); }

    void configWithVBPostEntity(const std::shared_ptr<VBPost>& post) { configure(post); }
    qreal heightWithEntity(const VBPost& post) const { return heightFor(post); }

protected:
    explicit VBMyGroupDynamicCell(const QString& reuseIdentifier);
    friend class BNNibCell;

    void reportHead() override;
    void reportGroup() override;
    void reportFollow() override;
    void reportReply() override;
    void reportShare(const platform::Image& picture) override;
    void reportDelete() override;

private:
    platform::WeakDelegate<VBMyGroupDynamicDelegate> m_delegate;
};
