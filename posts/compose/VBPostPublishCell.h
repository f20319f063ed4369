#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBUserGroupSimplify.h"
#include "platform/media/WeakDelegate.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

class VBPostPublishCellDelegate {
public:
    virtual ~VBPostPublishCellDelegate() = default;
    virtual void postPublishWithGroupID(const QVariant& groupID, const QList<std::shared_ptr<VBGroupTag>>& groupTags) = 0;
};

// A row of the group chooser: two groups side by side, each a round logo
// over its name; a tap on a half reports that half's group.
class VBPostPublishCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "VBPostPublishCell";
    static constexpr qreal kHeight = 130;

    explicit VBPostPublishCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~VBPostPublishCell() override;
    static VBPostPublishCell* create() { return BNNibCell::create<VBPostPublishCell>(); }

    VBPostPublishCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBPostPublishCellDelegate* delegate) { m_delegate.set(delegate); }

    // Fills the half that the index's parity selects; no group on the
    // right hides that half.
    void configWithEntity(const std::shared_ptr<VBUserGroupSimplify>& group, int number);
    void leftbuttonAction();
    void rightbuttonAction();

    platform::View* leftbgView() const { return m_leftbgView; }
    platform::View* rightbgView() const { return m_rightbgView; }
    platform::ImageView* leftImageView() const { return m_leftImageView; }
    platform::ImageView* rightImageView() const { return m_rightImageView; }
    platform::Label* leftTitleLab() const { return m_leftTitleLab; }
    platform::Label* rightTitleLab() const { return m_rightTitleLab; }
    platform::Button* leftButton() const { return m_leftButton; }
    platform::Button* rightButton() const { return m_rightButton; }

protected:
    void awakeFromLayout() override;

private:
    void report(const std::shared_ptr<VBUserGroupSimplify>& group);

    platform::WeakDelegate<VBPostPublishCellDelegate> m_delegate;
    std::shared_ptr<VBUserGroupSimplify> m_leftGroup;
    std::shared_ptr<VBUserGroupSimplify> m_rightGroup;
    QPointer<platform::View> m_leftbgView, m_rightbgView;
    QPointer<platform::ImageView> m_leftImageView, m_rightImageView;
    QPointer<platform::Label> m_leftTitleLab, m_rightTitleLab;
    QPointer<platform::Button> m_leftButton, m_rightButton;
};
