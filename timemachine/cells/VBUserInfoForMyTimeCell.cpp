/*
 * Binds the card's layout, fills it from a user and a list of other accounts, and turns touches
 * into delegate calls. Views come from the layout once; each configWithUserInfo then stores the
 * account list, which the icon taps read back by index. The city takes its own path: MemberCity
 * either has one at once or this cell, passed as location delegate, hears later and sets the
 * button's title then.
 */
#include "timemachine/cells/VBUserInfoForMyTimeCell.h"

#include "accounts/settings/MemberCity.h"
#include "core/shell/RemoteImage.h"

#include <QUrl>

using namespace platform;

VBUserInfoForMyTimeCell::VBUserInfoForMyTimeCell(const QString& reuseIdentifier) : TimeCardCell(reuseIdentifier) {}

// Picture requests for the two heads end with the cell. The guarded pointers read null for a view
// the layout lacked or that is already destroyed.
VBUserInfoForMyTimeCell::~VBUserInfoForMyTimeCell()
{
    // A location still running no longer reports here: the controller holds
    // its delegate weakly.
    for (ImageView* icon : {m_iconIV1.data(), m_iconIV2.data()})
        if (icon)
            RemoteImage::cancelImageRequestOperation(icon);
}

void VBUserInfoForMyTimeCell::awakeFromLayout()
{
    TimeCardCell::awakeFromLayout();
    m_locationIconIV = outlet<ImageView>("locationIconIV");
    m_iconIV1 = outlet<ImageView>("iconIV1");
    m_iconIV2 = outlet<ImageView>("iconIV2");
    m_iconIVMore = outlet<ImageView>("iconIVMore");
    for (ImageView* icon : {m_iconIV1.data(), m_iconIV2.data()}) {
        if (!icon)
            continue;
        icon->setClipsToBounds(true);
        // Half the width turns a square view into a circle: 30 wide gives a radius of 15. It is
        // worked out once here, so a later change of size would need it again.
        icon->setCornerRadius(icon->width() / 2);
    }
    // Stays hidden until placeCity has a position for it.
    if (m_locationIconIV)
        m_locationIconIV->setHidden(true);
    if (m_locationButton)
        m_locationButton->addTarget(this, [this](Control*) { cityInfoButtonPressed(); }, ControlEventTouchUpInside);
    // Views the layout did not supply are null in this table and are skipped below, so a missing
    // picture only loses its tap.
    const std::pair<ImageView*, void (VBUserInfoForMyTimeCell::*)()> taps[] = {
        {m_headerIV, &VBUserInfoForMyTimeCell::tapOnHeaderIV},
        {m_iconIV1, &VBUserInfoForMyTimeCell::tapIcon1},
        {m_iconIV2, &VBUserInfoForMyTimeCell::tapIcon2},
        {m_iconIVMore, &VBUserInfoForMyTimeCell::tapIconMore},
    };
    for (const auto& [view, action] : taps) {
        if (!view)
            continue;
        view->setUserInteractionEnabled(true);
        // The init-capture copies the member pointer, since C++17 does not let a lambda capture a
        // structured binding by name.
        new TapGestureRecognizer(view, [this, action = action](GestureRecognizer*) { (this->*action)(); });
    }
}

void VBUserInfoForMyTimeCell::configWithUserInfo(const std::shared_ptr<VBTimeUser>& user,
                                                 const Accounts& extraAccounts)
{
    // A null user leaves the member's part as it was; the account heads below are updated all the
    // same.
    if (user) {
        fillWith(user);
        refreshCityInfo();
    }
    if (m_iconIVMore)
        m_iconIVMore->setImage(
            Image::named(extraAccounts.size() < 2 ? QStringLiteral("accountPlus1") : QStringLiteral("accountPlus2")));
    m_extraAccounts = extraAccounts;
    ImageView* icons[] = {m_iconIV1, m_iconIV2};
    for (int i = 0; i < 2; ++i) {
        if (!icons[i])
            continue;
        // The size test has to come before at(i). With one account, the first head shows and the
        // second is hidden; a null entry hides its head too.
        const bool shown = i < extraAccounts.size() && extraAccounts.at(i);
        icons[i]->setHidden(!shown);
        if (shown)
            RemoteImage::setImageWithURL(icons[i], QUrl(extraAccounts.at(i)->value(VBUserStoreEntity::Icon).toString()),
                                         Image());
        else
            RemoteImage::cancelImageRequestOperation(icons[i]);
    }
}

// The city goes right after the family and age line, its icon first.
void VBUserInfoForMyTimeCell::placeCity()
{
    if (!m_familyAgeLabel || !m_locationIconIV)
        return;
    // The fitted width gives the icon its place, so this comes first: a label at x 60 and 80 wide
    // puts the icon at x 145, and the button one point after the icon's right edge.
    m_familyAgeLabel->sizeToFit();
    m_locationIconIV->setHidden(false);
    m_locationIconIV->setOrigin(
        QPointF(m_familyAgeLabel->x() + m_familyAgeLabel->width() + 5, m_familyAgeLabel->y() + 1));
    if (m_locationButton)
        m_locationButton->setOrigin(QPointF(m_locationIconIV->x() + m_locationIconIV->width() + 1,
                                            m_locationIconIV->y() - 6));
}

void VBUserInfoForMyTimeCell::refreshCityInfo()
{
    const QString city = MemberCity::cityOrLocate(this);
    // With no city yet, the button keeps its present title until a location callback changes it.
    if (!city.isEmpty() && m_locationButton)
        m_locationButton->setTitle(city);
}

void VBUserInfoForMyTimeCell::locationControllerDidUpdateToCity(LocationController* controller,
                                                                const QVariantMap& city)
{
    // Once the located city is taken, the title is read again through MemberCity; a refused one
    // shows the same title as a failed location.
    if (MemberCity::takeLocatedCity(controller, city))
        refreshCityInfo();
    else if (m_locationButton)
        m_locationButton->setTitle(MemberCity::failedTitle());
}

void VBUserInfoForMyTimeCell::locationControllerDidFailWithError(LocationController*, int)
{
    if (m_locationButton)
        m_locationButton->setTitle(MemberCity::failedTitle());
}

void VBUserInfoForMyTimeCell::cityInfoButtonPressed()
{
    if (auto* d = delegate())
        d->myTimelineCityInfoButtonPressed();
}

void VBUserInfoForMyTimeCell::tapOnHeaderIV()
{
    if (auto* d = delegate())
        d->myTimelineHeaderIVTapped();
}

void VBUserInfoForMyTimeCell::tapIcon(int index)
{
    auto* d = delegate();
    // The tap is checked against the list of the last configuration, which may hold fewer than two
    // accounts.
    if (d && index < m_extraAccounts.size())
        d->myTimelineIconIVTappedWith(m_extraAccounts.at(index));
}

void VBUserInfoForMyTimeCell::tapIcon1() { tapIcon(0); }
void VBUserInfoForMyTimeCell::tapIcon2() { tapIcon(1); }

void VBUserInfoForMyTimeCell::tapIconMore()
{
    if (auto* d = delegate())
        d->myTimelineIconMoreTapped();
}
