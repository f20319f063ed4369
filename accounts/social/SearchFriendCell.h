/*
 * Declares a display-only row for the member lists, created from its layout by create() and filled
 * by configWithEntity(). Its views are weak pointers that awakeFromLayout() sets, so the getters
 * can return null before that or once a view is gone.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "accounts/social/VBMyFriendsAndFans.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A row of the member's own followed members or fans: head, name, sex,
// family line and signature.
class SearchFriendCell : public BNNibCell {
    Q_OBJECT
public:
    explicit SearchFriendCell(const QString& reuseIdentifier);
    ~SearchFriendCell() override;
    static SearchFriendCell* create() { return BNNibCell::create<SearchFriendCell>(); }

    // Taken by reference for the length of the call; the row keeps no pointer to it.
    void configWithEntity(const VBMyFriendsAndFans& entity);
    void setPetMale(int sex);
    void setPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& city);
    void setSign(const QString& sign);
    // May be called repeatedly; m_initialised lets only the first call do anything.
    void cellInitOnce();

    platform::ImageView* friendImg() const { return m_friendImg; }
    platform::Label* petName() const { return m_petName; }
    platform::ImageView* sexImageView() const { return m_sexImageView; }
    platform::Label* petFramily() const { return m_petFramily; }
    platform::Label* petInfo() const { return m_petInfo; }

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_friendImg;
    QPointer<platform::Label> m_petName;
    QPointer<platform::ImageView> m_sexImageView;
    QPointer<platform::Label> m_petFramily;
    QPointer<platform::Label> m_petInfo;
    bool m_initialised = false;
};
