/*
 * Feeds the logged-in member's posts into a list and sends row taps on to reply, share, delete,
 * follow and navigation. Rows come from m_array, which requestActionWithType() and refresh() fill
 * through readFeed(). After a load loginJudgement() decides whether the list or a hint shows, with
 * m_isReuestComplete telling "not loaded yet" from "loaded and empty". A reply stores its row in
 * m_requestMinCount, which refresh() uses once the publish notification arrives. A change of
 * session member resets all three.
 */
#include "groups/feed/VBMyGroupDynamicVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "groups/common/GroupNavigation.h"
#include "groups/common/HomeTabBar.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/PostListActions.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Color.h"
#include "publish/PublishNotes.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

const QString kCellID = QStringLiteral("VBMyGroupDynamicCell");

// An invalid QVariant when nobody is logged in.
QVariant sessionMemberId()
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

// The feed of the member logged in now; rows read for another member than
// the one logged in by the answer never show.
template <class Complete, class Failure>
void readFeed(NetLayer_Group* layer, int start, int count, Complete complete, Failure failure)
{
    // Taken before the request goes out, so the answer is checked against the member who asked and
    // not whoever is logged in by then.
    const QVariant asked = sessionMemberId();
    layer->groupDynamicWithUserID(
        asked, start, count,
        [asked, complete, failure](const QList<std::shared_ptr<VBPost>>& posts) {
            // Dropped rows still end in failure(), so the load gets an outcome instead of staying
            // open.
            VovePortal::share().isSessionMember(asked) ? complete(posts) : failure();
        },
        failure);
}

} // namespace

VBMyGroupDynamicVC::VBMyGroupDynamicVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
    // The former member's feed goes with him, before the page shows again.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        m_array.clear();
        // Left true, the emptied array would read as a feed without posts and bring up that hint
        // for the next member.
        m_isReuestComplete = false;
        m_requestMinCount = 0;
        reload();
        // loginJudgement() adds a subview to view(), so before the view is loaded it is left to
        // viewDidAppear().
        if (isViewLoaded())
            loginJudgement();
    });
    // The share count rises only once WeChat has sent the share.
    post_list::countWeChatShares(this, [this] { return m_array; }, [this] { reload(); });
}

VBMyGroupDynamicVC::~VBMyGroupDynamicVC()
{
    // The publish observer captures this, so left registered it would call refresh() on a
    // destroyed page.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // Rows, hint and emoji view may outlive the page, so none may keep it as a delegate.
    for (VBMyGroupDynamicCell* cell : dynamicCells())
        cell->setDelegate(nullptr);
    if (m_hintView)
        m_hintView->setDelegate(nullptr);
    if (m_replyBar && m_replyBar->emojiView())
        m_replyBar->emojiView()->setDelegate(nullptr);
    // The measuring row is never put into the table or a view here, so the page deletes it itself.
    // It is null when the view never loaded.
    delete m_dynmicCell;
}

// The list holds QPointers, so a row destroyed elsewhere leaves a null there and not a dangling
// pointer.
QList<VBMyGroupDynamicCell*> VBMyGroupDynamicVC::dynamicCells() const { return group_paging::alive(m_dynamicCells); }

void VBMyGroupDynamicVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // The list gets the address of m_array, the same object that the loads, deletes and follows
    // below work on.
    m_tableView = group_paging::makeList(view(), this, &m_array, kCountPerPage);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());
    // Until this row exists heightForRowAtIndexPath() answers 0.
    m_dynmicCell = VBMyGroupDynamicCell::create();
    // The bar gets the address of m_entity, which replyBtnPressedAction() fills with the post
    // being answered.
    m_replyBar = new TabBarReplyBar(this, &m_entity, this);
}

// Keyboard and publish listening start here and end in viewWillDisappear(), so repeated visits
// don't pile up observers. The hint is judged again on each visit, as the login may have changed
// meanwhile.
void VBMyGroupDynamicVC::viewDidAppear(bool animated)
{
    MainBaseViewController::viewDidAppear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    if (m_replyBar)
        m_replyBar->listenToKeyboard(true);
    loginJudgement();
    centre.addObserver(this, kNotePublishComplete, [this](const Notification&) { refresh(); });
}

void VBMyGroupDynamicVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    if (m_replyBar)
        m_replyBar->listenToKeyboard(false);
    centre.removeObserver(this, kNotePublishComplete);
    // Keyboard listening is already off at this point, so the bar is closed by a direct call.
    closeReplyBar();
}

// With the bar closed this does nothing, so leaving the page doesn't touch the home tab bar
// needlessly.
void VBMyGroupDynamicVC::closeReplyBar()
{
    if (m_replyBar && m_replyBar->isOpen())
        m_replyBar->hideEmojiBoardSystem();
}

// The list is null until viewDidLoad(), and a member change or a counted share can come before
// that.
void VBMyGroupDynamicVC::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// --- Hints -------------------------------------------------------------------------------------

void VBMyGroupDynamicVC::loginJudgement()
{
    // Each call replaces the hint. A call can start from the old hint's own button through the
    // login, so deleteLater() keeps that view alive until control is back in the event loop.
    if (m_hintView) {
        m_hintView->setDelegate(nullptr);
        m_hintView->removeFromSuperview();
        m_hintView->deleteLater();
    }
    m_hintView = VBMyGroupCommonView::create();
    m_hintView->setDelegate(this);
    m_hintView->setY(VBMyGroupCommonView::kListHintY);
    view()->addSubview(m_hintView);

    const bool loggedIn = VovePortal::share().isLogin();
    // Logged out wins even when rows are loaded. Logged in with no rows, the hint needs a
    // completed load; before that the empty list stays visible so that the first load can show in
    // it.
    if (!loggedIn) {
        m_hintView->setLoginHint();
    } else if (m_array.isEmpty() && m_isReuestComplete) {
        m_hintView->setHint(QStringLiteral("哎呦？您加入的群还没有动态"), QStringLiteral("快去发帖当No.1吧~"),
                            QStringLiteral("我的群组"), 3);
    } else {
        if (m_tableView)
            m_tableView->setHidden(false);
        // m_hintView keeps pointing at the removed hint, and the next call disposes of it.
        m_hintView->removeFromSuperview();
        m_hintView->setHidden(true);
        return;
    }
    if (m_tableView)
        m_tableView->setHidden(true);
}

void VBMyGroupDynamicVC::commonViewBtnPressedAction(int type)
{
    if (type == VBMyGroupCommonView::kLoginType)
        VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBMyGroupDynamicVC::loginSuccess));
    else
        group_navigation::selectGroupTabSegment(this, 1);
}

// The judgement comes first so that the login hint makes way before the load starts; the outcome
// of the load then judges again.
void VBMyGroupDynamicVC::loginSuccess()
{
    loginJudgement();
    refreshAnimated(false);
}

// --- Requests ----------------------------------------------------------------------------------

void VBMyGroupDynamicVC::refreshAnimated(bool animated)
{
    if (m_tableView)
        m_tableView->refreshAnimated(animated);
}

// Success sets the flag before judging, because an empty first page must bring up the hint. A
// failure leaves the flag as it was, so a failed first load isn't taken for a feed without posts.
void VBMyGroupDynamicVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    group_paging::loadPage(
        this, m_tableView, m_array, type,
        [this](int start, auto complete, auto failure) {
            readFeed(m_netLayer, start, m_tableView->countPerPage(), complete, failure);
        },
        [this] {
            m_isReuestComplete = true;
            loginJudgement();
        },
        [this] { loginJudgement(); });
}

// Reads again from row 0 in a single request, with a count chosen by refreshKeeping() so that the
// replied post stays loaded.
void VBMyGroupDynamicVC::refresh()
{
    group_paging::refreshKeeping<VBPost>(
        this, m_tableView, m_array, &m_requestMinCount,
        [this](int count, auto complete, auto failure) { readFeed(m_netLayer, 0, count, complete, failure); },
        [this] {
            m_isReuestComplete = true;
            loginJudgement();
        });
}

// --- Rows --------------------------------------------------------------------------------------

TableViewCell* VBMyGroupDynamicVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<VBMyGroupDynamicCell*>(table->dequeueReusableCellWithIdentifier(kCellID));
    // The delegate is set once, when the row is made; reused rows keep it. The row is also noted
    // so that the destructor can clear that delegate.
    if (!cell) {
        cell = VBMyGroupDynamicCell::create(kCellID);
        cell->setDelegate(this);
        m_dynamicCells << cell;
    }
    // A row past the end still returns a cell, left unconfigured.
    if (p.row >= 0 && p.row < m_array.size())
        cell->configWithVBPostEntity(m_array.at(p.row));
    return cell;
}

qreal VBMyGroupDynamicVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    if (!m_dynmicCell || p.row < 0 || p.row >= m_array.size())
        return 0;
    return m_dynmicCell->heightWithEntity(*m_array.at(p.row));
}

void VBMyGroupDynamicVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    if (p.row >= 0 && p.row < m_array.size())
        group_navigation::openPostThread(this, m_array.at(p.row)->ID);
}

// Asks the table where the cell stands now, as reused rows move between posts. Returns null for a
// cell outside the table or the array, and writes row only on success.
std::shared_ptr<VBPost> VBMyGroupDynamicVC::postOf(VBMyGroupDynamicCell* cell, int* row) const
{
    if (!cell || !m_tableView)
        return nullptr;
    const auto path = m_tableView->tableView()->indexPathForCell(cell);
    if (!path || path->row < 0 || path->row >= m_array.size())
        return nullptr;
    if (row)
        *row = path->row;
    return m_array.at(path->row);
}

void VBMyGroupDynamicVC::headImagePressedAction(VBMyGroupDynamicCell* cell)
{
    // The author's own record gives the ID when the post carries one, otherwise the post's
    // createrID does.
    if (auto post = postOf(cell))
        group_navigation::pushOnHome(this, member_timeline::screenFor(post->postCreater ? post->postCreater->ID
                                                                                  : post->createrID));
}

void VBMyGroupDynamicVC::groupDetailBtnPressedWithID(const QVariant& groupId)
{
    group_navigation::openGroupPage(this, groupId);
}

void VBMyGroupDynamicVC::replyBtnPressedAction(VBMyGroupDynamicCell* cell)
{
    int row = 0;
    auto post = postOf(cell, &row);
    if (!post)
        return;
    // A count, not an index: replying on row 8 stores 9, so the refresh has to reach nine posts,
    // beyond the first page of six.
    m_requestMinCount = row + 1;
    m_entity->setPostID(post->ID);
    m_entity->setCreaterID(post->createrID);
    publishInfoInputTextView();
}

void VBMyGroupDynamicVC::shareBtnPressedActionWithPost(const std::shared_ptr<VBPost>& post, const Image& image)
{
    m_share.open(this, view(), post, image);
}

void VBMyGroupDynamicVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    m_share.chosen(this, sheet, index);
}

void VBMyGroupDynamicVC::deleteBtnPressedAction(VBMyGroupDynamicCell* cell)
{
    // The post the row showed when delete was tapped, wherever it now stands.
    auto post = cell ? cell->deletingPost() : nullptr;
    if (!post)
        return;
    // The ID goes along and not a row number, which a refresh between the tap and the confirmation
    // could have shifted.
    post_list::deletePost(this, &m_array, post->ID, m_netLayer, [this] { reload(); });
}

// One author can have several posts in the feed, so the whole array is passed and the whole list
// is reloaded, not just the tapped row.
void VBMyGroupDynamicVC::smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post)
{
    post_list::followAuthor(this, post, &m_array, [this] { reload(); });
}

// --- Reply bar ---------------------------------------------------------------------------------

void VBMyGroupDynamicVC::publishInfoInputTextView()
{
    // Returning here also leaves the home tab bar alone; hiding it with no reply bar to close
    // would leave nothing to bring it back.
    if (!m_replyBar)
        return;
    m_replyBar->publishInfoInputTextView();
    hideHomeTabbar();
}

void VBMyGroupDynamicVC::hideEmojiBoardSystem()
{
    if (m_replyBar)
        m_replyBar->hideEmojiBoardSystem();
}

// This changes the home tab bar and not a view of this page, so a hide without a matching show
// would outlast the page.
void VBMyGroupDynamicVC::hideHomeTabbar() { home_tab_bar::setHidden(true); }

void VBMyGroupDynamicVC::showHomeTabbar() { home_tab_bar::setHidden(false); }
