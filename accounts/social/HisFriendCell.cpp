/*
 * Fills one table row from a member entity. The outlets are bound in awakeFromLayout, styled at
 * the first configuring and filled again at each later one, when the table reuses the row. The
 * wording of the family line and the choice of pictures come from MemberRows. An outlet that is
 * null is passed over, so the rest of the row still fills.
 */
#include "accounts/social/HisFriendCell.h"

#include "accounts/social/MemberRows.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

HisFriendCell::HisFriendCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

HisFriendCell::~HisFriendCell()
{
    // A load still under way would otherwise go on for a row that is gone.
    if (m_hisHeadImageView)
        RemoteImage::cancelImageRequestOperation(m_hisHeadImageView);
}

void HisFriendCell::awakeFromLayout()
{
    m_hisHeadImageView = outlet<ImageView>("hisHeadImageView");
    m_hisNameLab = outlet<Label>("HisNameLab");
    m_hisSexImageView = outlet<ImageView>("hisSexImageView");
    m_hisFamilyLab = outlet<Label>("hisFamilyLab");
}

void HisFriendCell::cellInitOnce()
{
    if (m_initialised)
        return;
    m_initialised = true;
    setBackgroundColor(Color::clearColor());
    if (m_hisHeadImageView) {
        // The rounded corners crop the picture only with clipping on; a radius of 22.5 makes a
        // circle of a 45 by 45 square.
        m_hisHeadImageView->setClipsToBounds(true);
        m_hisHeadImageView->setCornerRadius(22.5);
        m_hisHeadImageView->setUserInteractionEnabled(true);
    }
    if (m_hisNameLab) {
        m_hisNameLab->setTextColor(Color::colorWithHex(0xD34456));
        m_hisNameLab->setFont(Font::helveticaLight(15));
    }
    if (m_hisFamilyLab)
        m_hisFamilyLab->setFont(Font::helveticaLight(12));
}

void HisFriendCell::confighisffWithEntity(const std::shared_ptr<VBMyFriendsAndFans>& entity)
{
    cellInitOnce();
    m_entity = entity;
    // With a null entity, entity() turns null too, yet the labels and pictures keep the last
    // member's values.
    if (!entity)
        return;
    if (m_hisHeadImageView)
        RemoteImage::setImageWithURL(m_hisHeadImageView, QUrl(entity->icon), MemberRows::headPlaceholder());
    if (m_hisNameLab)
        m_hisNameLab->setText(entity->name);
    setIsMale(entity->sex);
    setPetFamilyAndAge(entity->familyName, entity->agemonth, entity->cityName);
}

void HisFriendCell::setIsMale(int sex)
{
    if (m_hisSexImageView)
        m_hisSexImageView->setImage(MemberRows::sexImage(sex));
}

void HisFriendCell::setPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& cityName)
{
    if (m_hisFamilyLab)
        m_hisFamilyLab->setText(MemberRows::familyAgeCityLine(family, agemonth, cityName));
}
