/*
 * Draws a member with a follow button and passes taps on without changing any state itself. Both
 * config methods go through fill(), which keeps the entity and calls the setters; they differ only
 * in which name they show. A tap runs poboTaBut(), which hands the entity to the handler, and the
 * button changes only when setIsfriend() or a config method is called again.
 */
#include "accounts/social/StarFriendCell.h"

#include "accounts/social/MemberRows.h"
#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

StarFriendCell::StarFriendCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

StarFriendCell::~StarFriendCell()
{
    if (m_starHeadImg)
        RemoteImage::cancelImageRequestOperation(m_starHeadImg);
}

void StarFriendCell::awakeFromLayout()
{
    m_starHeadImg = outlet<ImageView>("starHeadImg");
    m_starName = outlet<Label>("starName");
    m_petFamily = outlet<Label>("petFamily");
    m_sexImage = outlet<ImageView>("sexImage");
    m_poboTaBut = outlet<Button>("poboTaBut");
    if (m_starName) {
        m_starName->setTextColor(Color::colorWithHex(0xD34456));
        m_starName->setFont(Font::helveticaLight(17));
    }
    if (m_starHeadImg) {
        m_starHeadImg->setClipsToBounds(true);
        // Half the height makes a square head round, for example 25 for a height of 50. It is
        // computed once here, so a later change of height needs a new radius.
        m_starHeadImg->setCornerRadius(m_starHeadImg->height() / 2);
    }
    if (m_petFamily)
        m_petFamily->setFont(Font::helveticaLight(12));
    if (m_poboTaBut)
        m_poboTaBut->addTarget(this, [this](Control*) { poboTaBut(); }, ControlEventTouchUpInside);
}

void StarFriendCell::configWithEntity(const std::shared_ptr<VBPoBo>& entity)
{
    fill(entity, entity ? entity->name : QString());
}

void StarFriendCell::configSearchWithEntity(const std::shared_ptr<VBPoBo>& entity)
{
    // VBSearchPobo's reader puts the reply's "name" into woName and leaves name unset, so search
    // results must be shown through this method.
    fill(entity, entity ? entity->woName : QString());
}

void StarFriendCell::fill(const std::shared_ptr<VBPoBo>& entity, const QString& name)
{
    // A null entity is stored too: the old drawing and m_ID stay, but a tap is ignored because
    // poboTaBut() tests m_entity.
    m_entity = entity;
    if (!entity)
        return;
    configHeadImageWithIcon(entity->icon, name, entity->woID);
    configPetInfoWithCity(entity->city, entity->family, entity->agemonth);
    setIsMale(entity->sex == 1);
    setIsfriend(entity->ifFriend);
}

void StarFriendCell::configHeadImageWithIcon(const QString& icon, const QString& headName, const QVariant& woID)
{
    if (m_starName)
        m_starName->setText(headName);
    if (m_starHeadImg)
        RemoteImage::setImageWithURL(m_starHeadImg, QUrl(icon), MemberRows::headPlaceholder());
    // The id is kept as text beside the entity, so ID() also works when this setter is called
    // directly.
    m_ID = VBUtility::stringFromNumber(woID);
}

// Despite its name, ageYear receives the entity's agemonth from fill() and is passed on unchanged.
void StarFriendCell::configPetInfoWithCity(const QString& city, const QString& familyName, int ageYear)
{
    if (m_petFamily)
        m_petFamily->setText(MemberRows::familyAgeCityLine(familyName, ageYear, city));
}

void StarFriendCell::setIsMale(bool male)
{
    m_isMale = male;
    if (m_sexImage)
        m_sexImage->setImage(MemberRows::sexImage(male ? 1 : 0));
}

void StarFriendCell::setIsfriend(bool isfriend)
{
    m_isfriend = isfriend;
    if (m_poboTaBut)
        m_poboTaBut->setBackgroundImage(Image::named(isfriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")),
                                        ControlStateNormal);
}

void StarFriendCell::poboTaBut()
{
    // Both the handler and the entity are optional; without either, the tap does nothing.
    if (m_toggleHandler && m_entity)
        m_toggleHandler(m_entity);
}
