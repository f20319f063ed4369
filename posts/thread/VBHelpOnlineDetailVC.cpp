/*
 * Reworks the post thread for a help question: row 0 is the question's own floor, and the rows
 * after it are built and measured by the base class. The cell and the height method have to split
 * the rows at the same place.
 */
#include "posts/thread/VBHelpOnlineDetailVC.h"

#include "posts/cells/VBHelpOnlineFloorCell.h"

using namespace platform;

namespace {

const QString kHelpFloorCellID = QStringLiteral("VBHelpOnlineFloorCell");

} // namespace

VBHelpOnlineDetailVC::~VBHelpOnlineDetailVC() { delete m_questionSimulateCell; }

void VBHelpOnlineDetailVC::viewDidLoad()
{
    VBPostDetailVC::viewDidLoad();
    if (floatView() && floatView()->replyButton())
        floatView()->replyButton()->setTitle(QStringLiteral("知道的都来帮个忙吧~"));
}

TableViewCell* VBHelpOnlineDetailVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row != 0)
        return floorCell(table, p);
    auto* cell = qobject_cast<VBHelpOnlineFloorCell*>(table->dequeueReusableCellWithIdentifier(kHelpFloorCellID));
    if (!cell) {
        // The base class becomes the new cell's delegate and keeps it for the clearing up in its
        // destructor. A reused cell has been through this already.
        cell = VBHelpOnlineFloorCell::create();
        keepFirstFloorCell(cell);
    }
    cell->setTag(-1);
    firstFloorShown(cell);
    return cell;
}

qreal VBHelpOnlineDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    if (p.row != 0)
        return floorHeight(p.row);
    if (!m_questionSimulateCell)
        m_questionSimulateCell = VBHelpOnlineFloorCell::create();
    return m_questionSimulateCell->heightWithEntity(post());
}
