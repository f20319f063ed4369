/*
 * Lists the members of a group page by page and opens a member's timeline on a tap. viewDidLoad()
 * builds the list over m_array and starts the first load, so m_groupID has to be set before then.
 * Rows share their member objects with m_array, which is how a follow made in a row survives a
 * table reload.
 */
#include "groups/members/VBGroupMemberVC.h"

#include "core/shell/MemberTimeline.h"
#include "groups/data/GroupPaging.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

VBGroupMemberVC::VBGroupMemberVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
}

VBGroupMemberVC::~VBGroupMemberVC()
{
    // The list is null if the view never loaded.
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void VBGroupMemberVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("群组成员"));
    m_tableView = group_paging::makeList(view(), this, &m_array, kCountPerPage);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    requestActionWithType(1);
}

void VBGroupMemberVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    // loadPage() turns the type into the start row handed to the request, and its result is kept
    // as the current index.
    m_currentIndex = group_paging::loadPage(this, m_tableView, m_array, type, [this](int start, auto complete, auto failure) {
        m_netLayer->groupMemberWithGroupID(m_groupID, start, m_tableView->countPerPage(), complete, failure);
    });
}

TableViewCell* VBGroupMemberVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<VBGroupMemberTableCell*>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(VBGroupMemberTableCell::kReuseIdentifier)));
    if (!cell)
        cell = VBGroupMemberTableCell::create();
    // Set on reused rows too, since a row reloads this table after a follow.
    cell->setTableView(table);
    if (indexPath.row >= 0 && indexPath.row < m_array.size())
        cell->configWithCreater(m_array.at(indexPath.row));
    return cell;
}

void VBGroupMemberVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // Deselecting comes before the range check, so a row without a member doesn't stay highlighted
    // either.
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_array.size())
        return;
    member_timeline::open(this, m_array.at(indexPath.row)->ID);
}
