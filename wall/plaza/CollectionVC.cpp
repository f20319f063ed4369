/*
 * Shows a favourites grid whose title decides whose favourites are asked for: the session member's
 * own, or those of the member whose id the opener set.
 */
#include "wall/plaza/CollectionVC.h"

#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {
const QString kOwnTitle = QStringLiteral("我的收藏");
} // namespace

bool CollectionVC::isOwn() { return navigationItem()->title() == kOwnTitle; }

bool CollectionVC::isSessionMembersGrid() const { return m_collectTitle == kOwnTitle; }

void CollectionVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    // Set before showGrid asks for the first page, since pagePath picks its path by this title
    // through isOwn.
    navigationItem()->setTitle(m_collectTitle);
    showGrid(m_collectTitle == kOwnTitle ? QStringLiteral("还没有收藏任何内容哦~")
                                         : QStringLiteral("TA还没有收藏任何内容哦~"));
}

QString CollectionVC::pagePath(QVariantMap& params)
{
    if (isOwn()) {
        wall::addMember(params, VovePortal::share().user().get(), QStringLiteral("woId"));
        return QStringLiteral("share/myFavorite");
    }
    // With no id set, the request goes out without a woId.
    if (!isNil(m_mfriendId))
        params.insert(QStringLiteral("woId"), m_mfriendId);
    return QStringLiteral("share/myFriendFavorite");
}
