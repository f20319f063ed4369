/*
 * Fills a table cell with a pet's portrait, sex, name, breed with age, and city. The look is set
 * once in awakeFromLayout; after that fillWith keeps the user and passes its fields to
 * configWithImageUrlString, which can also be called directly. Parts the layout lacks are skipped.
 */
#include "timemachine/cells/TimeCardCell.h"

#include "core/session/VBUtilityText.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

TimeCardCell::TimeCardCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

// Calls off a portrait request that may still be running for this cell's image view.
TimeCardCell::~TimeCardCell()
{
    if (m_headerIV)
        RemoteImage::cancelImageRequestOperation(m_headerIV);
}

void TimeCardCell::awakeFromLayout()
{
    m_headerIV = outlet<ImageView>("headerIV");
    m_sexIV = outlet<ImageView>("sexIV");
    m_nicknameLabel = outlet<Label>("nicknameLabel");
    m_familyAgeLabel = outlet<Label>("familyAgeLabel");
    m_locationButton = outlet<Button>("locationButton");

    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(colorWithHex(0xF8F8F8));
    contentView()->setBackgroundColor(colorWithHex(0xF8F8F8));
    if (m_headerIV) {
        // Half the width as radius makes a square portrait round, 30 for one 60 wide, and clipping
        // cuts the picture to that shape. The radius is worked out once, so a later change of
        // width would need it set again.
        m_headerIV->setClipsToBounds(true);
        m_headerIV->setCornerRadius(m_headerIV->width() / 2);
    }
    if (m_nicknameLabel)
        m_nicknameLabel->setFont(Font::helveticaLight(17));
    const QColor grey(123, 123, 123);
    if (m_familyAgeLabel) {
        m_familyAgeLabel->setFont(Font::helveticaLight(12));
        m_familyAgeLabel->setTextColor(grey);
    }
    if (m_locationButton) {
        m_locationButton->titleLabel()->setFont(Font::helveticaLight(12));
        m_locationButton->titleLabel()->setLineBreakMode(LineBreakMode::TruncateTail);
        m_locationButton->setTitleColor(grey);
        m_locationButton->imageView()->setContentMode(ContentMode::ScaleAspectFit);
        m_locationButton->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    }
}

void TimeCardCell::configWithImageUrlString(const QString& url, bool isMale, const QString& nickname,
                                            const QString& family, int ageMonth, const QString& city)
{
    if (m_headerIV)
        RemoteImage::setImageWithURL(m_headerIV, QUrl(url), Image());
    if (m_sexIV)
        m_sexIV->setImage(Image::named(isMale ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale")));
    if (m_nicknameLabel)
        m_nicknameLabel->setText(nickname);
    // Both values go into a single arg call, which replaces them in one pass. A family name that
    // itself held "%2" would stay as written, where chained calls would fill it in.
    if (m_familyAgeLabel)
        m_familyAgeLabel->setText(
            QStringLiteral("%1 | %2").arg(family, VBUtility::petBirthdarWithAgemonth(ageMonth)));
    placeCity();
    if (m_locationButton)
        m_locationButton->setTitle(city);
}

// A null user leaves the cell with its former content and m_userInfo unchanged.
void TimeCardCell::fillWith(const std::shared_ptr<VBTimeUser>& user)
{
    if (!user)
        return;
    m_userInfo = user;
    configWithImageUrlString(user->iconPath, user->isMale, user->nickname, user->familyName, user->agemonth,
                             user->cityName);
}
