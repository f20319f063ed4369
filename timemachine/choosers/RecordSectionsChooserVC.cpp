/*
 * Shows categories as table sections that unfold into sub-categories, and opens the composer for
 * the one tapped. The request fills m_array, from which the table's section and row counts are
 * taken. m_isOpen and m_selectIndex together say which section is unfolded; the row count depends
 * on them, so they must change in step with the rows inserted or deleted. The two subclasses at
 * the end differ in the row cell they supply.
 */
#include "timemachine/choosers/RecordSectionsChooserVC.h"

#include "platform/ui/Color.h"
#include "widgets/BNPullTableView.h"

using namespace platform;

namespace {
const QString kHeadId = QStringLiteral("VBExtendHeadCell");

// The class name from the meta-object serves as the reuse id, so each row class has its own pool.
// An empty pool, or a cell of another class, leads to a new one.
template <class Cell>
RecordSubCategoryCell* reusedOrNew(TableView* table)
{
    const QString id = QString::fromLatin1(Cell::staticMetaObject.className());
    if (auto* cell = qobject_cast<Cell*>(table->dequeueReusableCellWithIdentifier(id)))
        return cell;
    return BNNibCell::create<Cell>(id);
}
} // namespace

RecordSectionsChooserVC::RecordSectionsChooserVC(const RecordChooserMember& member, QObject* parent)
    : RecordChooserVC(member, parent)
{
}

RecordSectionsChooserVC::~RecordSectionsChooserVC()
{
    // The table calls back into this object through both pointers, so they are cleared before the
    // members it would read are destroyed. The table may already be gone with its view.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

void RecordSectionsChooserVC::buildList()
{
    m_tableView = new TableView(view()->bounds(), TableViewStyle::Plain, view());
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setContentInset(EdgeInsets{kTopInset, 0, 0, 0});
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    BNPullTableView::setExtraCellLineHidden(m_tableView);
    m_isOpen = false;
}

void RecordSectionsChooserVC::requestAction()
{
    m_type = member().ecode;
    // The answer can arrive after the screen is closed; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<RecordSectionsChooserVC> self(this);
    requestCategories(QVariant(), [self](const QList<std::shared_ptr<VBCategory>>& list) {
        if (!self)
            return;
        // The answer is added to what is there, so a second request would append its categories
        // after the first ones.
        self->m_array += list;
        if (self->m_tableView)
            self->m_tableView->reloadData();
    }, nullptr);
}

bool RecordSectionsChooserVC::isOpenSection(int section) const
{
    // Both parts are needed: while a section is being closed m_selectIndex is still set, but
    // m_isOpen is already false.
    return m_isOpen && m_selectIndex && m_selectIndex->section == section;
}

int RecordSectionsChooserVC::numberOfRowsInSection(TableView*, int section)
{
    if (section < 0 || section >= m_array.size())
        return 0;
    // The head counts as one row, so an open section with 3 sub-categories has 4 rows and a closed
    // one has 1.
    return isOpenSection(section) ? 1 + int(m_array.at(section)->subCateArray.size()) : 1;
}

TableViewCell* RecordSectionsChooserVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    // An out-of-range section gives a null category, which the cells show as an empty title.
    const auto cate = p.section >= 0 && p.section < m_array.size() ? m_array.at(p.section) : nullptr;
    if (p.row == 0) {
        auto* head = qobject_cast<VBExtendHeadCell*>(table->dequeueReusableCellWithIdentifier(kHeadId));
        if (!head)
            head = BNNibCell::create<VBExtendHeadCell>(kHeadId);
        head->configWithEntity(cate, p.section);
        // A reused head may come from a section in the other state, so its colour is set each
        // time.
        head->changeTitleColorWithChoose(isOpenSection(p.section));
        return head;
    }
    RecordSubCategoryCell* cell = subCategoryCell(table);
    // Row 0 is the head, so row 1 shows sub-category 0.
    const int k = p.row - 1;
    cell->configWithEntity(cate && k < cate->subCateArray.size() ? cate->subCateArray.at(k) : nullptr, k);
    return cell;
}

void RecordSectionsChooserVC::didSelectCellRowFirstDo(bool firstDoInsert, bool nextDoInsert)
{
    // Set before the table is touched: during the update it asks numberOfRowsInSection again, and
    // the answer must already match the rows inserted or deleted.
    m_isOpen = firstDoInsert;
    if (!m_tableView || !m_selectIndex)
        return;
    const int section = m_selectIndex->section;
    // The head is recoloured in place, since the update below does not reload its row; there may
    // be no cell if it is off screen.
    if (auto* head = qobject_cast<VBExtendHeadCell*>(m_tableView->cellForRowAtIndexPath(*m_selectIndex)))
        head->changeTitleColorWithChoose(firstDoInsert);
    const int m = section < m_array.size() ? int(m_array.at(section)->subCateArray.size()) : 0;
    // A category without sub-categories still changes state and colour but needs no row update.
    if (m > 0) {
        QList<IndexPath> rows;
        for (int k = 1; k <= m; ++k)
            rows << IndexPath::forRow(k, section);
        m_tableView->beginUpdates();
        if (firstDoInsert)
            m_tableView->insertRowsAtIndexPaths(rows, TableViewRowAnimation::Top);
        else
            m_tableView->deleteRowsAtIndexPaths(rows, TableViewRowAnimation::Top);
        m_tableView->endUpdates();
    }
    // Scrolls after the update, when the new rows already count towards the table's height.
    if (nextDoInsert)
        m_tableView->scrollToRowAtIndexPath(*m_selectIndex, TableViewScrollPosition::Top, true);
}

void RecordSectionsChooserVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.section < 0 || p.section >= m_array.size()) {
        table->deselectRowAtIndexPath(p, true);
        return;
    }
    if (p.row == 0) {
        // A tap on the open head closes it. The index is reset only afterwards, because closing
        // reads it to find the rows.
        if (m_selectIndex && *m_selectIndex == p && m_isOpen) {
            didSelectCellRowFirstDo(false, false);
            m_selectIndex.reset();
        } else if (!m_isOpen || !m_selectIndex) {
            m_selectIndex = p;
            didSelectCellRowFirstDo(true, true);
        } else {
            // Another head while a section is open: that one closes first.
            didSelectCellRowFirstDo(false, false);
            m_isOpen = true;
            m_selectIndex = p;
            didSelectCellRowFirstDo(true, true);
        }
    } else {
        const auto& subs = m_array.at(p.section)->subCateArray;
        // Checked again against the open state and the list before the row is read, so a row that
        // no longer matches does nothing.
        if (isOpenSection(p.section) && p.row - 1 < subs.size())
            openComposer(subs.at(p.row - 1)->ID, subs.at(p.row - 1)->title);
    }
    table->deselectRowAtIndexPath(p, true);
}

RecordSubCategoryCell* VBDrugSelectionVC::subCategoryCell(TableView* table)
{
    return reusedOrNew<VBDrugExtendTableViewCell>(table);
}

RecordSubCategoryCell* VBDiseaseSelectionVC::subCategoryCell(TableView* table)
{
    return reusedOrNew<VBDiseaseSelectionTableViewCell>(table);
}
