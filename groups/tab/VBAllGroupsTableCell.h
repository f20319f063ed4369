/*
 * Declares the row of the all-groups list and the interface through which it reports join taps.
 * The row does not join anything itself: it passes the button, the group's id and itself to the
 * delegate, which later sets the outcome with switchJoinButtonStatusWithJoinedFlag.
 */
#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBUserGroup.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Declared ahead because the delegate's method names the row before its class is defined.
class VBAllGroupsTableCell;

class VBAllGroupsTableCellDelegate {
public:
    virtual ~VBAllGroupsTableCellDelegate() = default;
    // The button is never null when the row calls this; its tag still holds the state before the
    // tap.
    virtual void groupJoinButtonPressedWithGroupID(platform::Button* button, const QVariant& groupID,
                                                   VBAllGroupsTableCell* cell) = 0;
};

// One group of the all-groups list: logo, name, the counts line and the join
// button, whose tag holds the state shown (1 joined).
class VBAllGroupsTableCell : public BNNibCell {
    Q_OBJECT
public:
    // The page looks up reusable rows by this same identifier.
    static constexpr const char* kReuseIdentifier = "VBAllGroupsTableCell";

    explicit VBAllGroupsTableCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~VBAllGroupsTableCell() override;
    static VBAllGroupsTableCell* create() { return BNNibCell::create<VBAllGroupsTableCell>(); }

    VBAllGroupsTableCellDelegate* delegate() const { return m_delegate.get(); }
    // The page sets this when it creates a row and clears it in its destructor.
    void setDelegate(VBAllGroupsTableCellDelegate* delegate) { m_delegate.set(delegate); }

    void configWithGroupEntity(const std::shared_ptr<VBUserGroup>& group);
    // The button's look and tag, and the group's `hadJoined`.
    void switchJoinButtonStatusWithJoinedFlag(bool joined);
    void joinBtnPressed();

    // The group shown; the page's kept list owns it.
    std::shared_ptr<VBUserGroup> group() const { return m_group.lock(); }
    platform::ImageView* headImageView() const { return m_headImageView; }
    platform::ImageView* bgIV() const { return m_bgIV; }
    platform::Label* nameLab() const { return m_nameLab; }
    platform::Label* infoLab() const { return m_infoLab; }
    platform::Button* joinButton() const { return m_joinButton; }

protected:
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<VBAllGroupsTableCellDelegate> m_delegate;
    // Weak, so a row waiting for reuse does not keep a dropped group alive; group() then returns
    // null.
    std::weak_ptr<VBUserGroup> m_group;
    // These are null until awakeFromLayout has run and become null again if a view is destroyed,
    // so the getters can return null.
    QPointer<platform::ImageView> m_headImageView;
    QPointer<platform::ImageView> m_bgIV;
    QPointer<platform::Label> m_nameLab;
    QPointer<platform::Label> m_infoLab;
    QPointer<platform::Button> m_joinButton;
};
