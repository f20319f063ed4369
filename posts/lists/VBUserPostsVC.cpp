/*
 * Lists one member's posts page by page and carries out the actions its rows report. The rows are
 * read from m_array, which loads, refreshes and deletes work on before the table is told to read
 * it again. Whether the list is the session member's own is settled once, in viewDidLoad, from a
 * null id, so another member's id has to be set before the view loads. Each read remembers the id
 * it asked for, and in an own list its answer counts only while that member is still the one
 * logged in.
 */
#include "posts/lists/VBUserPostsVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/PostListActions.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Color.h"
#include "publish/PublishNotes.h"
#include "wall/detail/ItemActions.h"
#include "widgets/NoneView.h"

using namespace platform;

namespace {

const QString kCellID = QStringLiteral("VBMyPostCell");

} // namespace

VBUserPostsVC::VBUserPostsVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
    // The share count rises only once WeChat has sent the share.
    post_list::countWeChatShares(this, [this] { return m_array; }, [this] {
        if (m_tableView)
            m_tableView->reloadData();
    });
    // The own posts belong to the member they were read for: another member
    // (or nobody) finds the list empty, and the next load is his.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        // Another member's list does not depend on who is logged in, so it stays as it is.
        if (!m_own)
            return;
        auto user = VovePortal::share().user();
        m_userID = user ? user->woid() : QVariant();
        m_array.clear();
        // The count came from a replied row of the list just cleared.
        m_requestMinCount = 0;
        if (m_tableView)
            m_tableView->reloadData();
    });
}

VBUserPostsVC::~VBUserPostsVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The cells and the table hold this screen as their delegate and may outlive it, so they let
    // go of it here. An entry is null when its cell has already been destroyed.
    for (const auto& cell : m_cells)
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // This cell only measures and is never handed to the table, so it is freed here. It is still
    // null when no height was ever asked for.
    delete m_postCell;
}

void VBUserPostsVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    m_tableView = group_paging::makeList(view(), this, &m_array, kCountPerPage);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    NoneView* none = NoneView::create();
    // Has to be read before m_userID is filled in below: after that the null that marks an own
    // list is gone.
    const bool own = m_userID.isNull();
    navigationItem()->setTitle(own ? QStringLiteral("我的帖子") : QStringLiteral("TA的帖子"));
    none->setText(own ? QStringLiteral("还没有发布任何帖子哦~") : QStringLiteral("TA还没有发布任何帖子哦~"));
    m_tableView->setNothingView(none);
    if (own) {
        // From here on the flag alone tells an own list. With nobody logged in the id simply stays
        // null.
        m_own = true;
        auto user = VovePortal::share().user();
        m_userID = user ? user->woid() : QVariant();
    }
    m_replyBar = new PostReplyBar(this, &m_entity, this);
    // Comes after the table and the id are set, because the request returns at once without a
    // table and sends the id as it stands.
    requestActionWithType(1);
}

void VBUserPostsVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    if (m_replyBar)
        m_replyBar->listenToKeyboard(true);
    // Once, from the first appearance on: a covered list refreshes too.
    if (!m_observesPublish) {
        m_observesPublish = true;
        // viewWillDisappear leaves this observer in place; the destructor takes it away.
        centre.addObserver(this, kNotePublishComplete, [this](const Notification&) { refresh(); });
    }
}

void VBUserPostsVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    if (m_replyBar)
        m_replyBar->listenToKeyboard(false);
}

// --- Requests ----------------------------------------------------------------------------------

bool VBUserPostsVC::askedIsCurrent(const QVariant& asked) const
{
    // In another member's list every answer is current, whoever is logged in.
    return !m_own || VovePortal::share().isSessionMember(asked);
}

void VBUserPostsVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    group_paging::loadPage(this, m_tableView, m_array, type, [this](int start, auto complete, auto failure) {
        // Copied now, since a change of session member can replace m_userID before the answer
        // comes. The answer is then judged by the id it was asked for.
        const QVariant asked = m_userID;
        // A page of the former member's own posts fills nothing.
        m_netLayer->postsWithUserID(
            asked, start, m_tableView->countPerPage(),
            [this, asked, complete, failure](const QList<std::shared_ptr<VBPost>>& posts) {
                // An outdated answer is passed on as a failure and not just dropped, so the load
                // still hears of its end.
                askedIsCurrent(asked) ? complete(posts) : failure();
            },
            failure);
    });
}

void VBUserPostsVC::refresh()
{
    const QVariant asked = m_userID;
    // The answer may come after the screen is gone. self is then null, and the test in the
    // callback stops before it calls askedIsCurrent.
    QPointer<VBUserPostsVC> self(this);
    group_paging::refreshKeeping<VBPost>(
        this, m_tableView, m_array, &m_requestMinCount, [this, self, asked](int count, auto complete, auto failure) {
            // One request from the first post on, for as many posts as the count says, in place of
            // several pages.
            m_netLayer->postsWithUserID(
                asked, 0, count,
                [self, asked, complete, failure](const QList<std::shared_ptr<VBPost>>& posts) {
                    // Rows read for another member than the one now logged in never show.
                    self && self->askedIsCurrent(asked) ? complete(posts) : failure();
                },
                failure);
        });
}

// --- Rows --------------------------------------------------------------------------------------

int VBUserPostsVC::numberOfRowsInSection(TableView*, int) { return int(m_array.size()); }

TableViewCell* VBUserPostsVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<VBMyPostCell*>(table->dequeueReusableCellWithIdentifier(kCellID));
    if (!cell) {
        cell = VBMyPostCell::create(kCellID);
        cell->setDelegate(this);
        m_cells << cell;
    }
    // A reused cell still has the tag of its former row. It is set on each use because the reply
    // action gets it back as its index.
    cell->setTag(p.row);
    if (p.row >= 0 && p.row < m_array.size())
        cell->configWithVBPost(m_array.at(p.row), p);
    return cell;
}

qreal VBUserPostsVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    // A row the array does not hold takes no height, and the lookup below stays within its bounds.
    if (p.row < 0 || p.row >= m_array.size())
        return 0;
    if (!m_postCell)
        m_postCell = VBMyPostCell::create();
    // One cell outside the table measures every row; it is made at the first request and kept.
    return m_postCell->heightWithEntity(*m_array.at(p.row));
}

void VBUserPostsVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    if (p.row >= 0 && p.row < m_array.size())
        group_navigation::openPostThread(this, m_array.at(p.row)->ID);
}

// --- Row actions -------------------------------------------------------------------------------

void VBUserPostsVC::replyActionWithPostID(const QVariant& postId, const QVariant& createrId, int index)
{
    // The posts up to and including the replied one.
    m_requestMinCount = index + 1;
    // The reply bar was given the address of m_entity, so the target is written before the bar
    // opens. A reply on row 10 sets the count to 11, more than one page of 8, for the refresh
    // after the publish.
    m_entity->setPostID(postId);
    m_entity->setCreaterID(createrId);
    if (m_replyBar)
        m_replyBar->publishInfoInputTextView();
}

void VBUserPostsVC::shareActionWithPostID(const std::shared_ptr<VBPost>& post, const Image& image)
{
    m_share.open(this, view(), post, image);
}

void VBUserPostsVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    m_share.chosen(this, sheet, index);
}

void VBUserPostsVC::deleteActionWithPostID(const QVariant& postId, const IndexPath&)
{
    // The post with that id goes, wherever it now stands.
    post_list::deletePost(this, &m_array, postId, m_netLayer, [this] {
        if (m_tableView)
            m_tableView->reloadData();
    });
}

void VBUserPostsVC::groupDetailBtnPressedWithID(const QVariant& groupId)
{
    group_navigation::openGroupPage(this, groupId);
}
