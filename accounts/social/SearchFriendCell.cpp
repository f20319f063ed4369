/*
 * Shows one followed member or fan in a table row that has no controls of its own.
 * configWithEntity() is the entry point: it styles the row on first use, then passes the entity's
 * fields to the setters, which draw text and images through MemberRows. The entity is not kept, so
 * later changes to it show only after another call.
 */
#include "accounts/social/SearchFriendCell.h"

#include "accounts/social/MemberRows.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

SearchFriendCell::SearchFriendCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

SearchFriendCell::~SearchFriendCell()
{
    // Ends a head load that may still be running when the row goes.
    if (m_friendImg)
        RemoteImage::cancelImageRequestOperation(m_friendImg);
}

void SearchFriendCell::awakeFromLayout()
{
    m_friendImg = outlet<ImageView>("friendImg");
    m_petName = outlet<Label>("petName");
    m_sexImageView = outlet<ImageView>("sexImageView");
    m_petFramily = outlet<Label>("petFramily");
    m_petInfo = outlet<Label>("petInfo");
}

void SearchFriendCell::cellInitOnce()
{
    if (m_initialised)
        return;
    // Set once and never reset, so reused rows skip the styling below.
    m_initialised = true;
    setBackgroundColor(Color::clearColor());
    if (m_friendImg) {
        m_friendImg->setClipsToBounds(true);
        // A radius of 22.5 turns a 45 by 45 image into a circle; a different size in the layout
        // needs a different radius.
        m_friendImg->setCornerRadius(22.5);
        m_friendImg->setUserInteractionEnabled(true);
    }
    if (m_petName) {
        m_petName->setTextColor(Color::colorWithHex(0xD34456));
        m_petName->setFont(Font::helveticaLight(15));
    }
    if (m_petFramily)
        m_petFramily->setFont(Font::helveticaLight(14));
    if (m_petInfo)
        m_petInfo->setFont(Font::helveticaLight(14));
}

void SearchFriendCell::configWithEntity(const VBMyFriendsAndFans& entity)
{
    cellInitOnce();
    if (m_friendImg)
        RemoteImage::setImageWithURL(m_friendImg, QUrl(entity.icon), MemberRows::headPlaceholder());
    if (m_petName)
        m_petName->setText(entity.name);
    // The number goes to sexImage() unchanged, without the reduction to 1 or 0 that the other
    // member rows make.
    setPetMale(entity.sex);
    setPetFamilyAndAge(entity.familyName, entity.agemonth, entity.cityName);
    setSign(entity.sign);
}

void SearchFriendCell::setPetMale(int sex)
{
    if (m_sexImageView)
        m_sexImageView->setImage(MemberRows::sexImage(sex));
}

void SearchFriendCell::setPetFamilyAndAge(const QString& family, const QVariant& agemonth, const QString& city)
{
    if (m_petFramily)
        m_petFramily->setText(MemberRows::familyAgeCityLine(family, agemonth, city));
}

void SearchFriendCell::setSign(const QString& sign)
{
    // An empty signature is replaced by a stock line. VBMyFriendsAndFans::read() does not set
    // sign, so entries built by it alone show that line.
    if (m_petInfo)
        m_petInfo->setText(sign.isEmpty() ? QStringLiteral("这家伙很懒，什么都没留下~") : sign);
}
