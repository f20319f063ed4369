/*
 * Fills a grouped table from pages of groups fetched for the member that the subclass names. Pull,
 * next-page and publish events end in requestActionWithType, which hands m_array to
 * group_paging::loadPage; the table callbacks then read that same array. A section index is a
 * group's place in m_array and a row index a post's place in that group's userGroupPostArray. The
 * section count callback also decides whether the list or the empty label shows, so a change of
 * state needs a reloadData to become visible.
 */
#include "groups/mine/MemberGroupsListVC.h"

#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "publish/PublishNotes.h"

using namespace platform;

namespace {

const QString kHeadViewID = QStringLiteral("VBMyGroupTableHeadView");

} // namespace

MemberGroupsListVC::MemberGroupsListVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
}

// Unhooks whatever could still call back into the page: the notification centre, the pull table
// and the section headers.
MemberGroupsListVC::~MemberGroupsListVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    for (VBMyGroupTableHeadView* head : headViewCells())
        head->setDelegate(nullptr);
}

// The stored QPointers turn null when a header is destroyed, so they go through alive before a
// caller gets raw pointers.
QList<VBMyGroupTableHeadView*> MemberGroupsListVC::headViewCells() const { return group_paging::alive(m_headViewCells); }

void MemberGroupsListVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();

    // makeList receives the address of m_array, not a copy, so the array has to outlive the list's
    // use of it.
    m_tableView = group_paging::makeList(view(), this, &m_array, kCountPerPage, 1, TableViewStyle::Grouped);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());

    m_nothingView = NoneView::create();
    m_nothingView->setText(emptyText());
    m_nothingView->setCenter(QPointF(view()->width() / 2, view()->height() / 2));
    // Both vertical margins flex, which keeps the label at mid-height when the page's height
    // changes.
    m_nothingView->setAutoresizingMask(FlexibleTopMargin | FlexibleBottomMargin);
    m_nothingView->setHidden(true);
    view()->addSubview(m_nothingView);
}

void MemberGroupsListVC::viewDidAppear(bool animated)
{
    MainBaseViewController::viewDidAppear(animated);
    // Paired with the removal in viewWillDisappear, so repeated appearances do not stack up
    // observers.
    NotificationCenter::defaultCenter().addObserver(this, kNotePublishComplete,
                                                    [this](const Notification&) { refresh(); });
}

void MemberGroupsListVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this, kNotePublishComplete);
}

void MemberGroupsListVC::requestActionWithType(int type)
{
    // The list is made in viewDidLoad; a request before that is dropped.
    if (!m_tableView)
        return;
    group_paging::loadPage(
        this, m_tableView, m_array, type,
        [this](int start, auto complete, auto failure) {
            // The member is noted as the request goes out and checked again when the reply comes.
            // If answersFor then refuses him, the page is reported as failed and its groups are
            // not handed on as rows.
            const QVariant asked = memberID();
            m_netLayer->groupSearchWithWoID(
                asked, start, m_tableView->countPerPage(),
                [this, asked, complete, failure](const QList<std::shared_ptr<VBUserGroup>>& page) {
                    answersFor(asked) ? complete(page) : failure();
                },
                failure);
        },
        [this] {
            // Set before the reload, because the reload asks showsEmptyState, which reads it: a
            // first page without groups would otherwise leave the label hidden. pageArrived comes
            // last, so an override sees both the new rows and the flag.
            m_isRequestComplete = true;
            // The empty state may have changed with no rows to reload.
            if (m_tableView)
                m_tableView->reloadData();
            pageArrived();
        },
        [this] { pageFailed(); });
}

// The flag is cleared along with the rows, since an empty array with the flag still set counts as
// "no groups" and would show the empty label before a new page has come.
void MemberGroupsListVC::dropRows()
{
    m_array.clear();
    m_isRequestComplete = false;
    if (m_tableView)
        m_tableView->reloadData();
}

// Runs on a reload, which makes it the place where list and label swap. Their hidden states are
// opposites: with no groups after a finished request the list hides and the label shows.
int MemberGroupsListVC::numberOfSectionsInTableView(TableView*)
{
    const bool empty = showsEmptyState();
    if (m_tableView)
        m_tableView->setHidden(empty);
    if (m_nothingView)
        m_nothingView->setHidden(!empty);
    return int(m_array.size());
}

int MemberGroupsListVC::numberOfRowsInSection(TableView*, int section)
{
    if (section < 0 || section >= m_array.size())
        return 0;
    return int(m_array.at(section)->userGroupPostArray.size());
}

// Gives null for a path outside the present rows, so callers can pass a path without checking it
// first. With two groups, section 2 gives null whatever the row.
std::shared_ptr<VBPost> MemberGroupsListVC::postAt(const IndexPath& p) const
{
    if (p.section < 0 || p.section >= m_array.size())
        return nullptr;
    const auto& posts = m_array.at(p.section)->userGroupPostArray;
    return p.row >= 0 && p.row < posts.size() ? posts.at(p.row) : nullptr;
}

TableViewCell* MemberGroupsListVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<VBMyGroupsTableCell*>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(VBMyGroupsTableCell::kReuseIdentifier)));
    if (!cell)
        cell = VBMyGroupsTableCell::create();
    // postAt has already checked the section, so the second lookup in m_array is within range.
    if (auto post = postAt(p))
        cell->configWithDictionary(post, int(m_array.at(p.section)->userGroupPostArray.size()), p.row);
    return cell;
}

// Only a newly made header gets a VBMyGroupTableHeadView, which is tagged, hooked to this page and
// recorded; a dequeued one finds its own again by the tag. The contents are set on both paths, as
// a recycled header still shows the group it had before.
View* MemberGroupsListVC::viewForHeaderInSection(TableView* table, int section)
{
    TableViewHeaderFooterView* header = table->dequeueReusableHeaderFooterViewWithIdentifier(kHeadViewID);
    if (!header) {
        header = new TableViewHeaderFooterView(kHeadViewID);
        auto* head = VBMyGroupTableHeadView::create();
        head->setTag(kHeadViewTag);
        head->setDelegate(this);
        m_headViewCells << head;
        header->contentView()->addSubview(head);
    }
    // The grouped table's header background does not show.
    header->setBackgroundColor(Color::clearColor());
    header->contentView()->setBackgroundColor(Color::clearColor());
    auto* head = qobject_cast<VBMyGroupTableHeadView*>(header->contentView()->viewWithTag(kHeadViewTag));
    if (head && section >= 0 && section < m_array.size())
        head->configWithDictionary(m_array.at(section), section);
    return header;
}

void MemberGroupsListVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    if (auto post = postAt(p))
        group_navigation::openPostThread(this, post->ID);
}

void MemberGroupsListVC::groupDetailBtnPressed(int section)
{
    // The header reports the section it was last configured with, and m_array may have been
    // emptied or shortened since, so the index is checked again here.
    if (section < 0 || section >= m_array.size())
        return;
    group_navigation::openGroupPage(this, m_array.at(section)->ID);
}
