/*
 * Lists the stored accounts, with one extra row at the end for adding another. The rows come from
 * the database each time the page appears. A tap hands the chosen account to the stored-account
 * class and waits for its answer before the marks change. Deleting takes two steps: the swipe
 * stores the index path and asks, and the confirmation checks the account again before it removes
 * anything. Row numbers equal to the size of m_accounts mean the add row throughout.
 */
#include "accounts/login/VBAccountManageVC.h"

#include "accounts/login/VBAccountCell.h"
#include "core/session/BNDB.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/Values.h"

using namespace platform;

VBAccountManageVC::VBAccountManageVC(QObject* parent) : MainBaseViewController(parent) {}

VBAccountManageVC::~VBAccountManageVC()
{
    // The table holds this page as source and delegate and may outlive it.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

void VBAccountManageVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("账号管理"));
    navigationItem()->setTitle(title());
    View* v = view();
    QRectF frame = v->bounds();
    // Moves only the top edge, so the height shrinks by 64 and the bottom stays where it was.
    frame.setTop(64);
    auto* table = new TableView(frame, TableViewStyle::Plain);
    table->setObjectName(QStringLiteral("table"));
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    table->setBackgroundColor(Color::clearColor());
    table->setSeparatorInset(EdgeInsets{0, 5, 0, 5});
    table->setDataSource(this);
    table->setDelegate(this);
    v->addSubview(table);
    m_table = table;
    hideExtraRowLines(table);
}

void VBAccountManageVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // Read here and not in viewDidLoad, so an account added on another page shows up on return.
    reloadAccounts();
}

void VBAccountManageVC::reloadAccounts()
{
    const auto rows = BNDB::selectWhereAs(VBUserStoreEntity());
    // A query without a result object is treated as an empty list, which leaves just the add row.
    m_accounts = rows ? *rows : QList<std::shared_ptr<VBUserStoreEntity>>();
    if (m_table)
        m_table->reloadData();
}

qreal VBAccountManageVC::heightForRowAtIndexPath(TableView*, const IndexPath& path)
{
    return path.row < m_accounts.size() ? 69 : 100;
}

TableViewCell* VBAccountManageVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    // With three accounts, rows 0 to 2 show them and row 3 is the add row. This test must come
    // before m_accounts is indexed.
    if (path.row >= m_accounts.size()) {
        auto* add = qobject_cast<VBAccountAddCell*>(
            table->dequeueReusableCellWithIdentifier(QStringLiteral("VBAccountAddCell")));
        if (!add)
            add = BNNibCell::create<VBAccountAddCell>(QStringLiteral("VBAccountAddCell"));
        return add;
    }
    auto* cell = qobject_cast<VBAccountCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("VBAccountCell")));
    if (!cell) {
        cell = BNNibCell::create<VBAccountCell>(QStringLiteral("VBAccountCell"));
        m_accountCells << cell;
    }
    cell->setTag(path.row);
    // A reused cell is filled in the same way as a new one, so nothing of its last account
    // remains.
    cell->configWithEntity(*m_accounts.at(path.row));
    return cell;
}

void VBAccountManageVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    table->deselectRowAtIndexPath(path, true);
    if (path.row >= m_accounts.size()) {
        if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
            sideBar->loginAction();
        return;
    }
    switchTo(path.row);
}

void VBAccountManageVC::switchTo(int index)
{
    // The shared pointer keeps the account alive until the answer comes, even if the list is read
    // again meanwhile.
    const std::shared_ptr<VBUserStoreEntity> chosen = m_accounts.at(index);
    QPointer<VBAccountManageVC> self(this);
    // The check, the codes and their texts are the stored accounts' own; the
    // page only shows the outcome.
    VBUserStoreEntity::databaseSwitchUserTo(chosen, [self, chosen](bool switched) {
        // On a refusal the page stays open with its marks unchanged.
        if (!switched || !self)
            return;
        // Setting every row, not just the chosen one, takes the mark off the former account.
        for (const auto& row : self->m_accounts)
            row->setIsCurrentUser(row == chosen ? 1 : 0);
        if (self->m_table)
            self->m_table->reloadData();
        if (NavigationController* navi = self->navigationController())
            navi->popToRootViewController(false);
    });
}

bool VBAccountManageVC::canEditRowAtIndexPath(TableView*, const IndexPath& path)
{
    // The size test comes first, which keeps the add row from being looked up in the list.
    return path.row < m_accounts.size() && !platform::toBool(m_accounts.at(path.row)->isCurrentUser());
}

TableViewCellEditingStyle VBAccountManageVC::editingStyleForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    return canEditRowAtIndexPath(table, path) ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
}

void VBAccountManageVC::commitEditingStyle(TableView* table, TableViewCellEditingStyle style, const IndexPath& path)
{
    // The row is tested again, since it may have become the current account after the swipe began.
    if (style != TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, path))
        return;
    // Kept until the question is answered, because confirmButtonAction gets no arguments.
    m_deletingIndexPath = path;
    VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("确定要删除吗?"), QStringLiteral("取消"),
                                              QStringLiteral("确定"), this);
}

void VBAccountManageVC::confirmButtonAction()
{
    // The list may have become shorter while the question was open. Without a pending path there
    // is nothing to confirm.
    if (!m_deletingIndexPath || m_deletingIndexPath->row >= m_accounts.size())
        return;
    // Copied before the reset, so a second confirmation finds no pending path and does nothing.
    const IndexPath path = *m_deletingIndexPath;
    m_deletingIndexPath.reset();
    // A switch may have landed on this row since it was swiped: the session's
    // own account is never deleted here.
    const QVariant woID = m_accounts.at(path.row)->woID();
    // An entity with only the id set serves as the filter. The current mark is thus read from the
    // database, not from the copy in m_accounts, which may be older.
    VBUserStoreEntity byId;
    byId.setWoID(woID);
    const auto stored = BNDB::selectWhereAs(byId);
    const bool current = stored && !stored->isEmpty() && platform::toBool(stored->first()->isCurrentUser());
    const auto user = VovePortal::share().user();
    // Either sign is enough to stop: the stored mark or the id of the session's user. The list is
    // then read again to show the present state.
    if (current || (user && platform::toInteger(user->woid()) == platform::toInteger(woID))) {
        reloadAccounts();
        return;
    }
    VBUserStoreEntity::deleteStoredAccount(woID);
    // The list must shrink before the table is told, because the table's row count is the list
    // size plus one. Deleting one of three accounts takes it from 4 rows to 3.
    m_accounts.removeAt(path.row);
    if (m_table)
        m_table->deleteRowsAtIndexPaths({path}, TableViewRowAnimation::Automatic);
}
