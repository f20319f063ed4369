/*
 * Adapts the shared group list to the logged-in member and lays a hint over it when nobody is
 * logged in or he has no groups. loginJudgement chooses between list and hint; it runs on each
 * appearance, after a page arrives or fails, after the login and on a change of session. It reads
 * the session, the rows and the request flag, so these have to be up to date before it is called.
 */
#include "groups/mine/VBMyGroupVC.h"

#include "core/session/VovePortal.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/common/GroupNavigation.h"

using namespace platform;

namespace {

const QString kMyGroupEnteredKey = QStringLiteral("KEY_MYGROUP_ENTERED");

} // namespace

VBMyGroupVC::VBMyGroupVC(QObject* parent) : MemberGroupsListVC(parent)
{
    // The former member's groups go with him, before the page shows again.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        // The rows go first, so loginJudgement does not weigh the new session against the former
        // member's groups.
        dropRows();
        if (isViewLoaded())
            loginJudgement();
    });
}

VBMyGroupVC::~VBMyGroupVC()
{
    if (m_commonView)
        m_commonView->setDelegate(nullptr);
}

QString VBMyGroupVC::emptyText() const { return QStringLiteral("还没有加入任何群组哦~"); }

QVariant VBMyGroupVC::memberID() const
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

// Refuses a reply for a member who is no longer the session's, which keeps his groups out of the
// next member's list.
bool VBMyGroupVC::answersFor(const QVariant& asked) const { return VovePortal::share().isSessionMember(asked); }

bool VBMyGroupVC::showsEmptyState() const
{
    return VovePortal::share().isLogin() && MemberGroupsListVC::showsEmptyState();
}

void VBMyGroupVC::viewDidLoad()
{
    MemberGroupsListVC::viewDidLoad();
    m_commonView = VBMyGroupCommonView::create();
    m_commonView->setDelegate(this);
    m_commonView->setY(VBMyGroupCommonView::kListHintY);
    view()->addSubview(m_commonView);
}

void VBMyGroupVC::viewWillAppear(bool animated)
{
    MemberGroupsListVC::viewWillAppear(animated);
    loginJudgement();
    tieshiJudgement();
}

void VBMyGroupVC::loginJudgement()
{
    if (!m_commonView)
        return;
    const bool loggedIn = VovePortal::share().isLogin();
    BNPullTableView* list = tableView();
    // An empty array counts as "no groups" only once a page has arrived; until then the next
    // branch shows the list.
    if (loggedIn && array().isEmpty() && isRequestComplete()) {
        m_viewTag = 1;
        m_commonView->setHint(QStringLiteral("哎呦？还没加入群组呀?"), QStringLiteral("这是要out的节奏呀~"),
                              QStringLiteral("逛逛群组"), m_viewTag);
    } else if (loggedIn) {
        m_commonView->setHidden(true);
        if (list)
            list->setHidden(false);
        return;
    } else {
        m_commonView->setLoginHint();
        m_viewTag = VBMyGroupCommonView::kLoginType;
    }
    m_commonView->setHidden(false);
    // Raised above its siblings, the base's empty label among them.
    view()->bringSubviewToFront(m_commonView);
    if (list)
        list->setHidden(true);
}

void VBMyGroupVC::tieshiJudgement()
{
    if (VovePortal::share().isLogin())
        VBPoboTipsView::poboTipsOnce(
            kMyGroupEnteredKey, QStringLiteral("啵啵帮您挑选了几个群组，看看合不合您的口味，您也可以到全部群组中逛逛哦~"));
}

void VBMyGroupVC::commonViewBtnPressedAction(int type)
{
    // The type tells which hint was showing: kLoginType opens the login, the 1 of the empty hint
    // leads to the segment with all groups.
    if (type == VBMyGroupCommonView::kLoginType)
        VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBMyGroupVC::LoginSuccessed));
    else
        group_navigation::selectGroupTabSegment(this, 2);
}

void VBMyGroupVC::LoginSuccessed()
{
    // Chooses the view for the new login state first, then starts the reload; pageArrived or
    // pageFailed will judge again when it ends.
    loginJudgement();
    if (BNPullTableView* list = tableView())
        list->refreshAnimated(false);
}
