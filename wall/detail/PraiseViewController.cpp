/*
 * Loads the list of members who praised a picture and shows it in a table. viewDidLoad builds the
 * table and starts the request; the accepted reply fills m_praiseArray, one map per row, and
 * m_isFriends, the follow states handed to each configured row. Rows find their data by index in
 * the array, while the follow button works through the shared map, so the two must be filled
 * together before a reload. Tapping a row opens that member's timeline.
 */
#include "wall/detail/PraiseViewController.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {
// Used both to ask for a reusable row and to make a new one; if the two differed, no row would be
// found for reuse.
const QString kPraiseCellID = QStringLiteral("PraiseViewCell");
}

PraiseViewController::PraiseViewController(QObject* parent) : MainBaseViewController(parent) {}

PraiseViewController::~PraiseViewController()
{
    // The table is detached first, so that it cannot call back into a page being destroyed. The
    // rows then lose their pointers to the page and the table, as a row may still be alive after
    // this.
    if (m_praisetableView) {
        m_praisetableView->setDelegate(nullptr);
        m_praisetableView->setDataSource(nullptr);
    }
    for (const auto& cell : m_cells) {
        if (cell) {
            cell->setDelegate(nullptr);
            cell->setTableView(nullptr);
        }
    }
    if (m_getPraiseListRequest)
        m_getPraiseListRequest->cancel();
}

void PraiseViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("表扬的啵啵"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // The table starts at the top edge, 20 taller than the app size: 548 gives 568. The inset
    // below moves the first row down by 64 without moving the table.
    m_praisetableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Plain);
    m_praisetableView->setDelegate(this);
    m_praisetableView->setDataSource(this);
    m_praisetableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_praisetableView->setBackgroundColor(Color::clearColor());
    m_praisetableView->setSeparatorColor(Qt::transparent);
    // The table draws no lines because each PraiseViewCell brings its own separator.
    m_praisetableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    view()->addSubview(m_praisetableView);
    getPraiseListInfo();
    PromptManager::showLoadingPromptView();
}

void PraiseViewController::getPraiseListInfo()
{
    QVariantMap params;
    // The whole list is asked for in one go, up to 10000 entries from m_currentIndex. woId goes
    // along only when there is a user.
    params.insert(QStringLiteral("start"), QString::number(m_currentIndex));
    params.insert(QStringLiteral("num"), QStringLiteral("10000"));
    setObject2(params, QStringLiteral("picId"), m_picId);
    if (auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    // The reply may come after the page has gone; the guarded pointer is tested before anything
    // else. The comparison in the callback also needs the member to be assigned already, so a
    // reply delivered from within the start call would be dropped.
    QPointer<PraiseViewController> self(this);
    m_getPraiseListRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pic/praiseList"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Only the accepted answer to the page's last request counts.
            if (self && self->m_getPraiseListRequest.get() == &op && code == 0)
                self->listArrived(reply);
        },
        {});
}

void PraiseViewController::listArrived(const ServiceReply& reply)
{
    const QVariant items = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("items"));
    // Checked before the clearing below, so a reply without a list leaves the rows held so far in
    // place.
    if (items.typeId() != QMetaType::QVariantList)
        return;
    // "start" 0 asks for the whole list: it replaces what is held.
    if (m_currentIndex == 0)
        m_praiseArray.clear();
    // Entries that are not maps are dropped, so row numbers count within m_praiseArray, not the
    // reply: three entries with one of them bad make two rows.
    for (const QVariant& entry : items.toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            m_praiseArray << entry.toMap();
    // Where a member occurs twice, the later entry's state wins. An entry lacking the id or the
    // state changes nothing, and a state held from before stays. The value is stored as it came,
    // unlike the 1 or 0 a tap writes; PraiseViewCell reads both as followed when non-zero.
    for (const QVariantMap& entry : std::as_const(m_praiseArray)) {
        const QVariant isMyFriend = valueFor(entry, QStringLiteral("isMyFriend"));
        const QVariant pwoid = valueFor(entry, QStringLiteral("pwoid"));
        if (!isNil(isMyFriend) && !isNil(pwoid))
            m_isFriends->insert(VBUtility::stringFromNumber(pwoid), isMyFriend);
    }
    if (m_praisetableView)
        m_praisetableView->reloadData();
}

TableViewCell* PraiseViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PraiseViewCell*>(table->dequeueReusableCellWithIdentifier(kPraiseCellID));
    if (!cell) {
        // Only a new row is connected and added to m_cells, so each is listed once and the
        // destructor can disconnect it.
        cell = BNNibCell::create<PraiseViewCell>(kPraiseCellID);
        cell->setDelegate(this);
        cell->setTableView(table);
        m_cells << cell;
    }
    // A row number outside the array gives back the row unconfigured instead of reading past the
    // end.
    if (indexPath.row >= 0 && indexPath.row < m_praiseArray.size())
        cell->configCellWithPraiseDic(m_praiseArray.at(indexPath.row), m_isFriends);
    return cell;
}

void PraiseViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // The highlight is already taken off at this point, so a row number outside the array ends
    // here with no other effect.
    if (indexPath.row < 0 || indexPath.row >= m_praiseArray.size())
        return;
    const QVariant pwoid = valueFor(m_praiseArray.at(indexPath.row), QStringLiteral("pwoid"));
    member_timeline::open(this, pwoid);
}

void PraiseViewController::praiseViewCellPoboButton()
{
    // A reload is enough to show a follow change, because rows take their state from m_isFriends
    // whenever they are configured.
    if (m_praisetableView)
        m_praisetableView->reloadData();
}
