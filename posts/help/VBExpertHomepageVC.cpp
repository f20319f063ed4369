/*
 * Shows one expert group as a table: row 0 is the expert card, the rows after it are the
 * questions. A group request brings the group and its expert together, stores both and reloads the
 * table. Row 0 is then measured on a separate card kept for that purpose, and the card on show is
 * filled from the same expert. The card reports its taps through delegate methods here; folding
 * and following are written to the shared expert and group objects, so a refilled card shows them
 * again.
 */
#include "posts/help/VBExpertHomepageVC.h"

#include "core/net/FollowToggle.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "posts/share/ExpertKinds.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

const QString kExpertTopCellID = QStringLiteral("VBExpertTopCell");

} // namespace

VBExpertHomepageVC::VBExpertHomepageVC(QObject* parent) : VBGroupDetailVC(parent) {}

VBExpertHomepageVC::~VBExpertHomepageVC()
{
    // The table's card may outlive this controller, so its delegate is cleared; the measuring card
    // is owned here and deleted.
    if (m_topCell)
        m_topCell->setDelegate(nullptr);
    delete m_heightTopCell;
}

VBGroupDetailTableCell* VBExpertHomepageVC::makePostCell(const QString& reuseIdentifier) const
{
    // An empty identifier falls back to the default argument of create.
    return reuseIdentifier.isEmpty() ? VBExpertDynamicCell::create() : VBExpertDynamicCell::create(reuseIdentifier);
}

void VBExpertHomepageVC::viewDidLoad()
{
    // Made before the base set-up, because row 0 measures 0 as long as this card is missing.
    m_heightTopCell = VBExpertTopCell::create();
    VBGroupDetailVC::viewDidLoad();
    if (Button* ask = rightNaviButton()) {
        ask->setImage(Image::named(QStringLiteral("onlineHelpAskIcon")), ControlStateNormal);
        ask->setImage(Image::named(QStringLiteral("onlineHelpAskIcon")), ControlStateHighlighted);
    }
}

// A kind from 6 to 9 given by the opener wins. Otherwise the group ID decides, and a nil ID or a
// group without a kind gives m_type back unchanged.
int VBExpertHomepageVC::helpType() const
{
    if (m_type >= 6 && m_type <= 9)
        return m_type;
    if (isNil(groupID()))
        return m_type;
    const auto kind = ExpertKinds::byGroupID(toInteger(groupID()));
    return kind ? kind->helpType : m_type;
}

// --- Requests ----------------------------------------------------------------------------------

void VBExpertHomepageVC::groupRequestAction()
{
    auto user = VovePortal::share().user();
    // The reply may come after the page is gone; the guarded pointer then reads null and the
    // callback stops.
    QPointer<VBExpertHomepageVC> self(this);
    netLayer()->expertGroupDetailWithGroupID(
        groupID(), user ? user->woid() : QVariant(),
        [self](const std::shared_ptr<VBUserGroup>& group, const std::shared_ptr<VBExpert>& expert) {
            if (!self)
                return;
            // A new expert comes folded.
            self->setGroup(group);
            self->m_expert = expert;
            if (self->tableView())
                self->tableView()->reloadData();
        },
        {});
}

// --- Rows --------------------------------------------------------------------------------------

int VBExpertHomepageVC::numberOfRowsInSection(TableView*, int) { return int(array().size()) + 1; }

TableViewCell* VBExpertHomepageVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row != 0)
        return VBGroupDetailVC::cellForRowAtIndexPath(table, p);
    // The list keeps the one card it shows in its reuse pool.
    auto* card = qobject_cast<VBExpertTopCell*>(table->dequeueReusableCellWithIdentifier(kExpertTopCellID));
    if (!card) {
        card = VBExpertTopCell::create(kExpertTopCellID);
        card->setDelegate(this);
    }
    m_topCell = card;
    card->configWithGroup(group(), m_expert);
    return card;
}

qreal VBExpertHomepageVC::heightForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    // Measuring also sets canExpand on the expert, which configWithGroup reads when it fills the
    // card.
    if (p.row == 0)
        return m_heightTopCell ? m_heightTopCell->heightWithExpert(m_expert.get()) : 0;
    return VBGroupDetailVC::heightForRowAtIndexPath(table, p);
}

void VBExpertHomepageVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    // The card takes row 0, so a tap on row 3 opens entry 2 of the array.
    if (p.row < 1 || p.row - 1 >= array().size())
        return;
    if (ViewController* thread = ScreenRegistry::create(QStringLiteral("VBHelpOnlineDetailVC"))) {
        ScreenRegistry::set(thread, "postID", array().at(p.row - 1)->ID);
        wall::pushScreen(this, thread);
    }
}

// --- The card ----------------------------------------------------------------------------------

void VBExpertHomepageVC::expertTopCellExpandButtonPressed()
{
    if (!m_expert || !tableView())
        return;
    // The flag lives on the expert, so the reloaded section gets both its new height and its new
    // card layout from it.
    m_expert->isExpanding = !m_expert->isExpanding;
    TableView* table = tableView()->tableView();
    table->beginUpdates();
    table->reloadSections({0}, TableViewRowAnimation::Automatic);
    table->endUpdates();
}

void VBExpertHomepageVC::expertTopCellGroupHeadIVTappedWithUserID(const QVariant& userId)
{
    if (!isNil(userId))
        member_timeline::open(this, userId);
}

void VBExpertHomepageVC::showFollowed(bool followed)
{
    // Kept on the group, so that an expand or a reload shows it too.
    if (group())
        group()->isCreaterMyFriend = followed;
    if (m_topCell)
        m_topCell->switchJoinButtonStatusWithFriendFlag(followed);
}

void VBExpertHomepageVC::expertTopCellFollowPressed(bool follow)
{
    // Before the group has come there is nobody to follow.
    if (!group() || isNil(group()->createrID))
        return;
    // Logged out, the follow goes out after the login: the button changes
    // once the service has accepted it, not when it is sent.
    const bool afterLogin = !VovePortal::share().isLogin();
    // Shared, so that a mark set in one run of the callback is still seen in the next.
    auto sent = std::make_shared<bool>(false);
    QPointer<VBExpertHomepageVC> self(this);
    FollowToggle::toggle(this, group()->createrID, follow, [self, afterLogin, sent, follow](bool followed) {
        if (!self)
            return;
        // Logged out with follow true, the first true is swallowed and the second reaches
        // showFollowed. A false differs from the request and is shown at once.
        if (afterLogin && followed == follow && !*sent) {
            *sent = true;
            return;
        }
        self->showFollowed(followed);
    });
}

void VBExpertHomepageVC::rightButtonTapAction()
{
    ViewController* composer = ScreenRegistry::create(QStringLiteral("VBHelpPublishVC"));
    if (!composer)
        return;
    ScreenRegistry::set(composer, "helpType", helpType());
    ScreenRegistry::set(composer, "groupID", groupID());
    pushOnHome(composer);
}
