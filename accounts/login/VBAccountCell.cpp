/*
 * Draws the rows of the account page: stored accounts and a closing add button. The layout hook
 * looks up the views and styles them once, and configWithEntity then fills them for each account
 * shown. Each view is tested before use, so a layout that lacks one still works. Selection and sex
 * have setters of their own, which configWithEntity calls last.
 */
#include "accounts/login/VBAccountCell.h"

#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

VBAccountCell::VBAccountCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

VBAccountCell::~VBAccountCell()
{
    // An image load still under way must not deliver to a view whose cell is going.
    if (m_starHeadImg)
        RemoteImage::cancelImageRequestOperation(m_starHeadImg);
    if (m_selectedFlagIV)
        RemoteImage::cancelImageRequestOperation(m_selectedFlagIV);
}

void VBAccountCell::awakeFromLayout()
{
    m_starHeadImg = outlet<ImageView>("starHeadImg");
    m_starName = outlet<Label>("starName");
    m_petFamily = outlet<Label>("petFamily");
    m_sexImage = outlet<ImageView>("sexImage");
    m_selectedFlagIV = outlet<ImageView>("selectedFlagIV");
    m_bgView = outlet<View>("bgView");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (m_starName) {
        m_starName->setTextColor(colorWithHex(0xD34456));
        m_starName->setFont(Font::helveticaLight(17));
    }
    if (m_starHeadImg) {
        // Half the height rounds a square picture into a circle: 50 points high gives a radius of
        // 25. The clipping makes the picture follow that shape.
        m_starHeadImg->setCornerRadius(m_starHeadImg->height() / 2);
        m_starHeadImg->setClipsToBounds(true);
    }
    if (m_petFamily) {
        m_petFamily->setFont(Font::helveticaLight(12));
        m_petFamily->setTextColor(colorWithHex(0x666666));
    }
    if (m_bgView) {
        m_bgView->setAlpha(0.4);
        m_bgView->setBackgroundColor(colorWithHex(0x6EDB32));
        // The highlight stays hidden until configSelected shows it for the current account.
        m_bgView->setHidden(true);
    }
    if (m_selectedFlagIV)
        m_selectedFlagIV->setImage(Image::named(QStringLiteral("accountSelectedFlag")));
}

// Sets every shown value again, because a reused cell still holds those of another account.
void VBAccountCell::configWithEntity(const VBUserStoreEntity& entity)
{
    const auto text = [&entity](VBUserStoreEntity::Field f) { return platform::toText(entity.value(f)); };
    if (m_starName)
        m_starName->setText(text(VBUserStoreEntity::Nickname));
    if (m_starHeadImg) {
        QUrl icon(text(VBUserStoreEntity::Icon));
        // A relative path such as "pic/a.png" is completed with the service's base address. A full
        // address is used as it is, and an empty one is left empty instead of turning into the
        // base address itself.
        if (icon.isRelative() && !icon.isEmpty())
            icon = QUrl(DataCenter::singleton().baseUrlString()).resolved(icon);
        RemoteImage::setImageWithURL(m_starHeadImg, icon, Image::named(QStringLiteral("commonDefaultBaseImg")));
    }
    m_ID = text(VBUserStoreEntity::WoID);
    const QString city = text(VBUserStoreEntity::City);
    if (m_petFamily) {
        // With a city the line reads like "Corgi | 2 | Beijing", without one "Corgi | 2". Passing
        // the texts in one arg call keeps a "%1" inside a name from being replaced in turn.
        m_petFamily->setText(city.isEmpty() ? QStringLiteral("%1 | %2").arg(text(VBUserStoreEntity::FamilyName),
                                                                           text(VBUserStoreEntity::Age))
                                            : QStringLiteral("%1 | %2 | %3")
                                                  .arg(text(VBUserStoreEntity::FamilyName),
                                                       text(VBUserStoreEntity::Age), city));
    }
    // Only the value 1 means male; anything else, a missing value included, shows the female icon.
    setIsMale(platform::toInteger(entity.value(VBUserStoreEntity::IsMale)) == 1);
    configSelected(platform::toBool(entity.isCurrentUser()));
}

// Mark and highlight change together, in both directions, so a reused cell loses the state of its
// former row.
void VBAccountCell::configSelected(bool selected)
{
    if (m_selectedFlagIV)
        m_selectedFlagIV->setHidden(!selected);
    if (m_bgView)
        m_bgView->setHidden(!selected);
}

void VBAccountCell::setIsMale(bool male)
{
    m_isMale = male;
    if (m_sexImage)
        m_sexImage->setImage(Image::named(male ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale")));
}

VBAccountAddCell::VBAccountAddCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void VBAccountAddCell::awakeFromLayout()
{
    m_addButton = outlet<Button>("addButton");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    if (!m_addButton)
        return;
    m_addButton->titleLabel()->setFont(Font::helveticaLight(18));
    m_addButton->setTitleColor(Qt::white);
    m_addButton->setBackgroundColor(colorWithHex(0xFF7A81));
    // Half the height gives the button round ends.
    m_addButton->setCornerRadius(m_addButton->height() / 2);
    m_addButton->setClipsToBounds(true);
    // The row's selection adds the account; the button does the same.
    m_addButton->setUserInteractionEnabled(false);
}
