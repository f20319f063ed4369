/*
 * Loads another member's list and shows it in HisFriendCell rows. viewDidLoad hands the title to
 * the navigation item and starts the first request; each request then reads the title back from
 * there to choose its path. So nvTitle and hisId have to be set before the view loads.
 */
#include "accounts/social/HisFriendAndFansVC.h"

#include "accounts/social/HisFriendCell.h"
#include "core/session/DataCenter.h"
#include "core/shell/PromptManager.h"
#include "platform/foundation/Values.h"

using namespace platform;

HisFriendAndFansVC::HisFriendAndFansVC(QObject* parent) : VBMemberListVC(parent) {}

void HisFriendAndFansVC::viewDidLoad()
{
    VBMemberListVC::viewDidLoad();
    navigationItem()->setTitle(m_nvTitle);
    // A title shorter than two characters names the list by itself.
    buildList(QRectF(0, 0, 320, DataCenter::appSize().height() + 20),
              QStringLiteral("TA还没有%1哦~").arg(m_nvTitle.right(2)));
    PromptManager::showLoadingPromptView();
    tableRefreshAction();
}

void HisFriendAndFansVC::hisFriendsRequestActionWithType(int type)
{
    const QString title = navigationItem()->title();
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), m_hisId);
    load(title.startsWith(QStringLiteral("TA的啵友")) ? QStringLiteral("share/friendFriends")
                                                    : QStringLiteral("share/friendFollows"),
         params, type);
}

QList<std::shared_ptr<VBMyFriendsAndFans>> HisFriendAndFansVC::entriesFrom(const QVariantList& friends) const
{
    QList<std::shared_ptr<VBMyFriendsAndFans>> out;
    // The pointers go over one by one into the list type the base class works with; the entries
    // themselves stay shared, not copied.
    for (const auto& e : VBHisFriendsAndFans::entitiesFromJsonArray(friends))
        out << e;
    return out;
}

TableViewCell* HisFriendAndFansVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    static const QString kId = QStringLiteral("HisFriendCell");
    auto* cell = qobject_cast<HisFriendCell*>(table->dequeueReusableCellWithIdentifier(kId));
    if (!cell)
        cell = HisFriendCell::create();
    // For a row past the end of the list, a reused cell keeps what it last showed.
    if (p.row < array().size())
        cell->confighisffWithEntity(array().at(p.row));
    return cell;
}
