/*
 * Declares a reusable table row: create() makes it, and confighisffWithEntity() fills it, again at
 * each reuse.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "accounts/social/VBMyFriendsAndFans.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A row of another member's followed members or fans: head, name, sex and
// family line, no signature.
class HisFriendCell : public BNNibCell {
    Q_OBJECT
public:
    explicit HisFriendCell(const QString& reuseIdentifier);
    ~HisFriendCell() override;
    static HisFriendCell* create() { return BNNibCell::create<HisFriendCell>(); }

    void confighisffWithEntity(const std::shared_ptr<VBMyFriendsAndFans>& entity);
    void setIsMale(int sex);
    void setPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& cityName);
    // Called by confighisffWithEntity() itself, so a caller need not do it first; repeated calls
    // change nothing.
    void cellInitOnce();

    std::shared_ptr<VBMyFriendsAndFans> entity() const { return m_entity; }
    platform::ImageView* hisHeadImageView() const { return m_hisHeadImageView; }
    platform::Label* HisNameLab() const { return m_hisNameLab; }
    platform::ImageView* hisSexImageView() const { return m_hisSexImageView; }
    platform::Label* hisFamilyLab() const { return m_hisFamilyLab; }

protected:
    void awakeFromLayout() override;

private:
    // Shared ownership: the entry stays alive here even if the list it came from drops it.
    std::shared_ptr<VBMyFriendsAndFans> m_entity;
    // These do not own the views; one that has been destroyed reads as null.
    QPointer<platform::ImageView> m_hisHeadImageView;
    QPointer<platform::Label> m_hisNameLab;
    QPointer<platform::ImageView> m_hisSexImageView;
    QPointer<platform::Label> m_hisFamilyLab;
    // Set by the first cellInitOnce() and not reset, so reuse does not style the row again.
    bool m_initialised = false;
};
