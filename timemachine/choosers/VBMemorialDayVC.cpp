/*
 * Loads the memorial categories, puts an entry for the member's own naming in front and shows them
 * two to a row. startLoading leads to requestAction, whose reply fills m_array and reloads the
 * table; the table then asks back for row counts and cells, which are worked out from that one
 * list. A choice in a cell returns through memorialDayCellPublishWithCateId, which opens the
 * composer.
 */
#include "timemachine/choosers/VBMemorialDayVC.h"

#include "core/session/DataCenter.h"
#include "platform/ui/Color.h"

using namespace platform;

namespace {
const QString kBlankId = QStringLiteral("headblankCellID");
const QString kPairId = QStringLiteral("VBMemorialDayCell");
} // namespace

VBMemorialDayVC::VBMemorialDayVC(QObject* parent) : RecordChooserVC(RecordChooserMember::memorial(), parent) {}

VBMemorialDayVC::~VBMemorialDayVC()
{
    // This controller is the table's delegate and data source, so both are withdrawn before it
    // goes; the guarded pointer is null if the table went first.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

void VBMemorialDayVC::buildList()
{
    m_tableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setContentInset(EdgeInsets{kTopInset, 0, 0, 0});
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void VBMemorialDayVC::requestAction()
{
    m_type = member().ecode;
    QPointer<VBMemorialDayVC> self(this);
    requestCategories(QVariant(), [self](const QList<std::shared_ptr<VBCategory>>& list) {
        // The reply may come after the controller is gone; the guarded pointer is then null and
        // the list is dropped.
        if (!self)
            return;
        auto custom = std::make_shared<VBCategory>();
        custom->ID = kCustomCateId;
        custom->type = self->member().ecode;
        custom->imagePath = QStringLiteral("publishCustom@2x.png");
        custom->title = QStringLiteral("自定义");
        self->m_array = QList<std::shared_ptr<VBCategory>>{custom} + list;
        if (self->m_tableView)
            self->m_tableView->reloadData();
    }, nullptr);
}

int VBMemorialDayVC::numberOfRowsInSection(TableView*, int)
{
    // One blank row plus the pairs, rounded up: 5 entries give 1 + 6 / 2 = 4 rows, and an empty
    // list leaves the blank row alone.
    return 1 + int((m_array.size() + 1) / 2);
}

TableViewCell* VBMemorialDayVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row == 0) {
        TableViewCell* blank = table->dequeueReusableCellWithIdentifier(kBlankId);
        if (!blank)
            blank = new TableViewCell(TableViewCellStyle::Subtitle, kBlankId);
        blank->setBackgroundColor(Color::clearColor());
        blank->setSelectionStyle(TableViewCellSelectionStyle::None);
        return blank;
    }
    auto* cell = qobject_cast<VBMemorialDayCell*>(table->dequeueReusableCellWithIdentifier(kPairId));
    if (!cell)
        cell = BNNibCell::create<VBMemorialDayCell>(kPairId);
    cell->setDelegate(this);
    // Row 1 takes entries 0 and 1, row 2 takes 2 and 3. With 5 entries, row 3 asks for 4 and 5; 5
    // is past the end, so null is passed for the right half.
    for (int number = 2 * p.row - 2; number <= 2 * p.row - 1; ++number)
        cell->configWithEntity(number < m_array.size() ? m_array.at(number) : nullptr, number);
    return cell;
}

qreal VBMemorialDayVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    return p.row == 0 ? kBlankRowHeight : VBMemorialDayCell::kHeight;
}

void VBMemorialDayVC::didSelectRowAtIndexPath(TableView*, const IndexPath&) {}

void VBMemorialDayVC::memorialDayCellPublishWithCateId(const QVariant& cateId, const QString& title)
{
    const qint64 id = cateId.toLongLong();
    // The custom entry's title is only a label, so no title goes with it; a listed entry passes
    // its own.
    openComposer(id, id == kCustomCateId ? std::nullopt : std::optional<QString>(title));
}
