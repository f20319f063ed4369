/*
 * Fills a row with one group member and runs its follow button. awakeFromLayout() binds and styles
 * the views once, then configWithCreater() fills them for each member the row is given.
 * poboBtnPressed() writes the outcome to the shared VBGroupMember, and a table reload brings it
 * back to the button through configIsFriend(). Any outlet may be missing from the layout, so each
 * is checked before use.
 */
#include "groups/members/VBGroupMemberTableCell.h"

#include "accounts/social/MemberRows.h"
#include "core/net/FollowToggle.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

// 0 means nobody is logged in.
qint64 loggedInId()
{
    auto user = VovePortal::share().user();
    return user ? toInteger(user->woid()) : 0;
}

} // namespace

VBGroupMemberTableCell::VBGroupMemberTableCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

VBGroupMemberTableCell::~VBGroupMemberTableCell()
{
    // A picture still loading must not be delivered to a view that is going away.
    if (m_headImageView)
        RemoteImage::cancelImageRequestOperation(m_headImageView);
}

void VBGroupMemberTableCell::awakeFromLayout()
{
    m_bgImageView = outlet<ImageView>("bgImageView");
    m_headImageView = outlet<ImageView>("headImageView");
    m_sexImageView = outlet<ImageView>("sexImageView");
    m_groupLordTagImage = outlet<ImageView>("groupLordTagImage");
    m_nameLab = outlet<Label>("nameLab");
    m_memberInfoLab = outlet<Label>("memberInfoLab");
    m_poboButton = outlet<Button>("poboButton");

    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    for (ImageView* round : {m_bgImageView.data(), m_headImageView.data()}) {
        if (!round)
            continue;
        round->setClipsToBounds(true);
        // Half the height turns a square view into a circle, 20 for a height of 40, and clipping
        // cuts the picture to it. The height is read once, so a later resize would need a new
        // radius.
        round->setCornerRadius(round->height() / 2);
    }
    if (m_bgImageView)
        m_bgImageView->setBackgroundColor(Color::whiteColor());
    if (m_nameLab) {
        m_nameLab->setFont(Font::helveticaLight(16));
        m_nameLab->setTextColor(colorWithHex(0xD34456));
    }
    if (m_memberInfoLab) {
        m_memberInfoLab->setFont(Font::helveticaLight(12));
        m_memberInfoLab->setTextColor(colorWithHex(0x7B7B7B));
    }
    if (m_groupLordTagImage)
        m_groupLordTagImage->setImage(Image::named(QStringLiteral("groupLordTag@2x.png")));
    // Added here and not while configuring, since a reused row would otherwise gain another
    // handler each time and toggle repeatedly on one tap.
    if (m_poboButton)
        m_poboButton->addTarget(this, [this](Control*) { poboBtnPressed(); }, ControlEventTouchUpInside);
}

void VBGroupMemberTableCell::configWithCreater(const std::shared_ptr<VBGroupMember>& member)
{
    // Stored before the null check, so a null member also disarms the follow button, although the
    // old texts stay.
    m_member = member;
    if (!member)
        return;
    if (m_headImageView)
        RemoteImage::setImageWithURL(m_headImageView, QUrl(member->icon), Image());
    if (m_sexImageView)
        m_sexImageView->setImage(MemberRows::sexImage(member->sex));
    if (m_nameLab)
        m_nameLab->setText(member->name);
    if (m_groupLordTagImage)
        m_groupLordTagImage->setHidden(!member->isLord());
    if (m_memberInfoLab)
        m_memberInfoLab->setText(MemberRows::familyAgeCityLine(member->familyName, member->agemonth, member->cityName));
    configIsFriend(member->isMyFriend, member->ID);
}

void VBGroupMemberTableCell::configIsFriend(bool isFriend, const QVariant& pwoid)
{
    if (!m_poboButton)
        return;
    // On the member's own row m_isFriend keeps its former value, which does no harm to the toggle
    // because the button is hidden.
    if (toInteger(pwoid) == loggedInId()) {
        m_poboButton->setHidden(true);
        return;
    }
    // A reused row may come from the member's own entry, where the button was hidden.
    m_poboButton->setHidden(false);
    m_isFriend = isFriend;
    m_poboButton->setBackgroundImage(
        Image::named(isFriend ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
}

// Logged in, the button changes at once and goes back on a refusal or a
// failure. Logged out, the follow goes only after a login from the tips, and
// the button changes once the service has taken it.
void VBGroupMemberTableCell::poboBtnPressed()
{
    if (!m_member)
        return;
    // The row can be given another member before the answer comes, so the callback holds on to the
    // one that was tapped.
    const std::shared_ptr<VBGroupMember> member = m_member;
    const bool follow = !m_isFriend;
    const bool waitsForLogin = !VovePortal::share().isLogin();
    // Shared so that the mark lasts from one call of the callback to the next, even if the
    // callback is copied.
    auto sentShown = std::make_shared<bool>(false);
    const QPointer<TableView> table = m_tableView;
    // The table is preferred as context because it outlasts single rows; a row without a table
    // uses itself.
    QObject* context = m_tableView ? static_cast<QObject*>(m_tableView) : this;
    FollowToggle::toggle(context, VBUtility::stringFromNumber(member->ID), follow,
                         [member, follow, waitsForLogin, sentShown, table](bool followed) {
                             // Logged out with follow true, the first true is only noted and the
                             // second is written and shown, while a false is written at once.
                             // Logged in, each call is written, so a later false undoes the early
                             // true.
                             if (waitsForLogin && followed == follow && !*sentShown) {
                                 *sentShown = true; // sent after the login: wait for the answer
                                 return;
                             }
                             member->isMyFriend = followed;
                             if (table)
                                 table->reloadData();
                         });
}
