/*
 * Shows one member in a list row and passes taps on the follow button to a handler set from
 * outside. awakeFromLayout picks up the views and styles them, setUser fills them in, and
 * prepareForReuse drops the member, the texts and the picture before another member arrives. The
 * views are checked before use, since a layout may lack one. The member is held weakly, so it is
 * locked before it is used.
 */
#include "nearby/members/NearbyFriendCell.h"

#include "accounts/social/MemberRows.h"
#include "core/shell/RemoteImage.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

NearbyFriendCell::NearbyFriendCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

NearbyFriendCell::~NearbyFriendCell()
{
    if (m_headIV)
        RemoteImage::cancelImageRequestOperation(m_headIV);
}

void NearbyFriendCell::awakeFromLayout()
{
    m_headIV = outlet<ImageView>("headIV");
    m_sexIV = outlet<ImageView>("sexIV");
    m_nameLabel = outlet<Label>("nameLabel");
    m_familyAgeLabel = outlet<Label>("familyAgeLabel");
    m_distanceLabel = outlet<Label>("distanceLabel");
    m_watchButton = outlet<Button>("watchButton");
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    if (m_headIV) {
        m_headIV->setClipsToBounds(true);
        // A radius of half the height makes a square view round; it is read here, so a later
        // change of height would need a new radius.
        m_headIV->setCornerRadius(m_headIV->height() / 2);
        // The round head keeps its picture while the member stays: scaling
        // and clipping a large picture again on every frame made scrolling slow.
        m_headIV->setShouldRasterize(true);
    }
    if (m_nameLabel) {
        m_nameLabel->setTextColor(Color::colorWithHex(0xD34456));
        m_nameLabel->setFont(Font::helveticaLight(16));
    }
    if (m_familyAgeLabel) {
        m_familyAgeLabel->setTextColor(Color::darkGrayColor());
        m_familyAgeLabel->setFont(Font::helveticaLight(13));
    }
    if (m_distanceLabel) {
        m_distanceLabel->setTextColor(Color::darkGrayColor());
        m_distanceLabel->setFont(Font::helveticaLight(12));
    }
    if (m_watchButton)
        m_watchButton->addTarget(this, [this](Control*) { watchOrUnwatchAction(); }, ControlEventTouchUpInside);
}

void NearbyFriendCell::prepareForReuse()
{
    BNNibCell::prepareForReuse();
    // The member comes a pass later: nothing of the last row shows meanwhile.
    m_user.reset();
    if (m_headIV) {
        // Stopped before the placeholder goes in, so that a late picture of the last member
        // doesn't replace it.
        RemoteImage::cancelImageRequestOperation(m_headIV);
        m_headIV->setImage(MemberRows::headPlaceholder());
    }
    for (Label* label : {m_nameLabel.data(), m_familyAgeLabel.data(), m_distanceLabel.data()})
        if (label)
            label->setText(QString());
}

QString NearbyFriendCell::distanceText(const QVariant& metres)
{
    const double m = toDouble(metres);
    if (m < 1000)
        return QStringLiteral("距您%1米").arg(m, 0, 'f', 0);
    // Rounded to whole kilometres: 1400 metres gives "距您1km" and 1600 gives "距您2km".
    return QStringLiteral("距您%1km").arg(m / 1000, 0, 'f', 0);
}

void NearbyFriendCell::setUser(const std::shared_ptr<PoboUser>& user)
{
    m_user = user;
    // A null member leaves the views as they are; m_user is already empty, so a tap on the button
    // does nothing.
    if (!user)
        return;
    if (m_sexIV)
        m_sexIV->setImage(MemberRows::sexImage(user->isMale ? 1 : 0));
    if (m_nameLabel)
        m_nameLabel->setText(user->name);
    if (m_headIV)
        RemoteImage::setImageWithURL(m_headIV, QUrl(user->iconUrlString), MemberRows::headPlaceholder());
    if (m_familyAgeLabel)
        m_familyAgeLabel->setText(MemberRows::familyAgeCityLine(user->familyname, user->agemonth, QString()));
    if (m_distanceLabel)
        m_distanceLabel->setText(distanceText(user->distance));
    showFollowState();
}

void NearbyFriendCell::showFollowState()
{
    auto user = m_user.lock();
    if (!m_watchButton || !user)
        return;
    m_watchButton->setBackgroundImage(
        Image::named(user->isfriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")), ControlStateNormal);
}

void NearbyFriendCell::watchOrUnwatchAction()
{
    // The locked pointer keeps the member alive while the handler runs, even if the handler
    // replaces the list.
    if (auto user = m_user.lock(); user && m_followHandler)
        m_followHandler(user);
}
