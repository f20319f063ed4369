#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBExpert.h"
#include "groups/models/VBUserGroup.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// What the expert card tells its page.
class VBExpertTopCellDelegate {
public:
    virtual ~VBExpertTopCellDelegate() = default;
    virtual void expertTopCellExpandButtonPressed() = 0;
    virtual void expertTopCellGroupHeadIVTappedWithUserID(const QVariant& userId) = 0;
    virtual void expertTopCellExpertHeadIVTappedWithUserID(const QVariant&) {}
    // The follow button was tapped, asking for `follow`.
    virtual void expertTopCellFollowPressed(bool follow) = 0;
};

// The expert group's card: its logo, name and answered count with a follow
// button, then the expert's photo, name, position, organisation and the
// introduction, folded to two lines when longer. The heights it gives and
// the one it lays out follow one rule from the layout's default heights.
class VBExpertTopCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kIntroWidth = 255;
    static constexpr qreal kTopHeight = 203;
    static constexpr double kTurnDuration = 0.25;

    static VBExpertTopCell* create(const QString& reuseIdentifier = QStringLiteral("VBExpertTopCell"))
    {
        return BNNibCell::create<VBExpertTopCell>(reuseIdentifier);
    }

    VBExpertTopCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBExpertTopCellDelegate* delegate) { m_delegate.set(delegate); }

    // Lays the card out; nothing without a group.
    void configWithGroup(const std::shared_ptr<VBUserGroup>& group, const std::shared_ptr<VBExpert>& expert);
    // The card's height for the expert (none: no introduction); decides
    // whether the expert's introduction can expand.
    qreal heightWithExpert(VBExpert* expert) const;
    void switchJoinButtonStatusWithFriendFlag(bool followed);

    void expandBtnPressed();
    void smellBtnPressed();
    void tapOnGroupHeadIVAction();
    void tapOnTeacherHeadIVAction();

    // The layout's card, introduction and expert-box heights.
    qreal defaultHeight() const { return m_d; }
    qreal defaultIntroHeight() const { return m_c; }
    qreal defaultBoxHeight() const { return m_b; }
    platform::Button* smellBtn() const { return m_smell; }
    platform::Button* expandButton() const { return m_expand; }
    platform::Label* contentLbl() const { return m_content; }
    platform::Label* groupNameLbl() const { return m_groupName; }
    platform::Label* solvedCountLbl() const { return m_solved; }
    platform::Label* teacherNameLbl() const { return m_teacherName; }
    platform::Label* teacherPositionLbl() const { return m_position; }
    platform::Label* organizationLbl() const { return m_organization; }
    platform::View* topBG() const { return m_top; }
    platform::View* teacherInfoBG() const { return m_box; }
    platform::ImageView* groupHeadIV() const { return m_groupHead; }
    platform::ImageView* teacherHeadIV() const { return m_teacherHead; }
    // The card's laid-out height.
    qreal laidHeight() const { return m_laidHeight; }

protected:
    explicit VBExpertTopCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}
    friend class BNNibCell;
    void awakeFromLayout() override;

private:
    // The introduction's full height at the card's width (0 without text).
    qreal introHeight(const QString& intro, int lines) const;

    platform::WeakDelegate<VBExpertTopCellDelegate> m_delegate;
    std::shared_ptr<VBUserGroup> m_group;
    std::shared_ptr<VBExpert> m_expert;
    qreal m_d = 0, m_c = 0, m_b = 0, m_laidHeight = 0;
    QPointer<platform::View> m_top, m_box, m_bottom;
    QPointer<platform::ImageView> m_groupHead, m_teacherHead;
    QPointer<platform::Label> m_groupName, m_solved, m_teacherName, m_position, m_organization, m_content, m_caption;
    QPointer<platform::Button> m_smell, m_expand;
};
