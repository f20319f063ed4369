/*
 * Shows two lists of vaccine categories in one table under a switch row and opens the composer for
 * a chosen one. m_selectedIndex decides which list, refresh time and request apply; taps and
 * swipes change it through switchToTab, which repoints the table, redraws it and refreshes if the
 * kept list is too old. The pull table calls back to start the request, and the reply is stored
 * under the tab that asked. Row 0 is the switch, so a list index is the row minus one.
 */
#include "timemachine/choosers/VBVaccineOptionVC.h"

#include "platform/foundation/Clock.h"
#include "platform/interaction/Gestures.h"

#include <limits>

using namespace platform;

namespace {
// Half the minimum, so that subtracting it from the current time cannot overflow a qint64 while
// the difference stays far above kReuseMs.
constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min() / 2;
const QString kRowId = QStringLiteral("VBVaccineOptionCommonCell");
} // namespace

VBVaccineOptionVC::VBVaccineOptionVC(QObject* parent) : RecordChooserVC(RecordChooserMember::vaccine(), parent)
{
    m_lastRefreshDateArray.fill(kDistantPast);
}

VBVaccineOptionVC::~VBVaccineOptionVC()
{
    if (m_table)
        m_table->setDelegate(nullptr);
    // A switch row the list never showed belongs to no view.
    if (m_titleCell && !m_titleCell->parentWidget())
        delete m_titleCell.data();
}

void VBVaccineOptionVC::buildList()
{
    m_table = new BNPullTableView(view()->bounds(), view());
    m_table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_table->setDelegate(this);
    m_table->setCountPerPage(std::numeric_limits<qint32>::max());
    m_table->setCountPerRow(1);
    // Passes the list's address; the member array keeps its place while its contents are replaced,
    // so the address holds for the controller's life.
    m_table->setDataSourceArray(&m_motherArray[0]);
    new SwipeGestureRecognizer(m_table, SwipeDirectionLeft, [this](GestureRecognizer*) { swipLeftOnTableAction(); });
    new SwipeGestureRecognizer(m_table, SwipeDirectionRight, [this](GestureRecognizer*) { swipRightOnTableAction(); });
    m_titleCell = BNNibCell::create<VBVaccineOptionTitleCell>(QStringLiteral("VBVaccineOptionTitleCell"));
    m_titleCell->setDelegate(this);
    // Never given to the table, so measuring can overwrite its text without touching a visible
    // row.
    m_vaccneOptionCell.reset(BNNibCell::create<VBVaccineOptionCommonCell>(kRowId));
}

void VBVaccineOptionVC::refresh()
{
    if (m_table)
        m_table->refreshAnimated(false);
}

void VBVaccineOptionVC::requestActionWithRefreshFlag(int flag)
{
    // Fixed now because m_selectedIndex may change before the reply, and the list belongs to the
    // tab that asked.
    const int tab = m_selectedIndex;
    QPointer<VBVaccineOptionVC> self(this);
    // A request cancelled by a newer one (a tab switch) never calls back.
    requestCategories(
        tab == 0 ? 1 : 2,
        [self, tab, flag](const QList<std::shared_ptr<VBCategory>>& list) {
            if (!self)
                return;
            QList<std::shared_ptr<VBCategory>>& kept = self->m_motherArray[tab];
            if (flag == 1) {
                kept = list;
                self->m_lastRefreshDateArray[tab] = Clock::nowMs();
                if (self->m_table)
                    self->m_table->didEndRefreshmentWithRequestFinished(true, list.size());
            } else {
                kept += list;
                if (self->m_table)
                    self->m_table->didEndNextPageLoadingWithRequestFinished(true, list.size());
            }
        },
        [self, flag] {
            if (!self || !self->m_table)
                return;
            if (flag == 1)
                self->m_table->didEndRefreshmentWithRequestFinished(false, 0);
            else
                self->m_table->didEndNextPageLoadingWithRequestFinished(false, 0);
        });
}

void VBVaccineOptionVC::refreshPullTableAnimated(bool animated)
{
    if (!m_table)
        return;
    // A list refreshed 45 seconds ago is redrawn; after 75 seconds it is asked for again. A tab
    // never refreshed still holds kDistantPast and so refreshes.
    if (Clock::nowMs() - m_lastRefreshDateArray[m_selectedIndex] < kReuseMs)
        m_table->reloadData();
    else
        m_table->refreshAnimated(animated);
}

void VBVaccineOptionVC::switchToTab(int index, bool animated)
{
    // Comes first because the row callbacks and the refresh below read it.
    m_selectedIndex = index;
    if (m_titleCell)
        m_titleCell->moveTopBGToIndex(index);
    if (!m_table)
        return;
    // The rows count the new tab's list from now on.
    m_table->setDataSourceArray(&m_motherArray[index]);
    // Shows the kept list at once, even if a refresh follows.
    m_table->reloadData();
    refreshPullTableAnimated(animated);
}

void VBVaccineOptionVC::vaccineOptionTitleTappedWithIndex(int index)
{
    if (index == m_selectedIndex || (index != 0 && index != 1))
        return;
    switchToTab(index, true);
    if (m_table) {
        const qint64 count = m_motherArray[index].size();
        // The page size is the largest qint32, so a list with entries leaves a remainder: 12 %
        // 2147483647 = 12. An empty list leaves 0 and is not marked complete.
        if (count % m_table->countPerPage() != 0)
            m_table->setAllDataGotten(true);
    }
}

void VBVaccineOptionVC::swipLeftOnTableAction()
{
    if (m_selectedIndex == 0)
        switchToTab(1, false);
}

void VBVaccineOptionVC::swipRightOnTableAction()
{
    // From the cat tab the swipe returns to the dog tab; there it has no tab left to go to and
    // leaves the screen instead.
    if (m_selectedIndex == 1)
        switchToTab(0, false);
    else
        backButtonTapAction();
}

std::shared_ptr<VBCategory> VBVaccineOptionVC::categoryAtRow(int row) const
{
    const auto& list = m_motherArray[m_selectedIndex];
    // Null for row 0, the switch, and for rows past the list; with 3 entries, rows 1 to 3 map to
    // indexes 0 to 2.
    return row >= 1 && row <= list.size() ? list.at(row - 1) : nullptr;
}

int VBVaccineOptionVC::numberOfRowsInSection(TableView*, int)
{
    return int(m_motherArray[m_selectedIndex].size()) + 1;
}

TableViewCell* VBVaccineOptionVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row == 0 && m_titleCell)
        return m_titleCell;
    auto* cell = qobject_cast<VBVaccineOptionCommonCell*>(table->dequeueReusableCellWithIdentifier(kRowId));
    if (!cell)
        cell = BNNibCell::create<VBVaccineOptionCommonCell>(kRowId);
    if (const auto cate = categoryAtRow(p.row))
        cell->configWithCate(cate);
    return cell;
}

qreal VBVaccineOptionVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    if (p.row == 0)
        return VBVaccineOptionTitleCell::kHeight;
    const auto cate = categoryAtRow(p.row);
    return cate && m_vaccneOptionCell ? m_vaccneOptionCell->heightWithEntity(cate) : 0;
}

void VBVaccineOptionVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    // Row 0 has no category, so selecting the switch row opens nothing.
    if (const auto cate = categoryAtRow(p.row))
        openComposer(cate->ID, cate->title);
}
