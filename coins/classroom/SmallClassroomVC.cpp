/*
 * Connects a pull-to-refresh table to a paged article request. The table's refresh callback sets
 * the request index to 0 and its next-page callback sets it one page beyond the current index;
 * both then go through requestAction. m_pages holds the received items and both indexes, and the
 * cells read their rows from it. The request index has to be set before requestAction runs,
 * because that method sends whatever index is stored.
 */
#include "coins/classroom/SmallClassroomVC.h"

#include "coins/classroom/SmallClassDetailVC.h"
#include "wall/detail/ItemActions.h"
#include "platform/ui/Color.h"
#include "platform/foundation/Values.h"

using namespace platform;

SmallClassroomVC::SmallClassroomVC(QObject* parent)
    : MainBaseViewController(parent),
      m_pages(
          [](const ServiceReply& reply) -> std::optional<QVariantList> {
              // A missing "items" key gives an invalid QVariant, which fails the type test just as
              // a wrong type does. An empty list passes, so an empty page differs from a refused
              // one.
              const QVariant items = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("items"));
              if (items.typeId() != QMetaType::QVariantList)
                  return std::nullopt;
              return items.toList();
          },
          [](const QVariantMap& item) { return textFor(item, QStringLiteral("pic")); })
{
}

SmallClassroomVC::~SmallClassroomVC()
{
    // The cells and the table were given this object as their delegate, so those links are cut
    // before it goes. The QPointers have turned null for views already deleted.
    for (const QPointer<SmallClassCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void SmallClassroomVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵小课堂"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    view()->setBackgroundColor(Color::clearColor());

    m_tableView = m_pages.makeList(view(), this, kCountPerPage, 1);
    // Rows keep their own tags, and the early next-page start never fires:
    // a next page loads only when the member scrolls past the end.
    m_tableView->setUsedForPoboFriends(true);

    if (Button* right = rightNaviButton()) {
        right->setImage(Image::named(QStringLiteral("commonNavigationRefresh.png")), ControlStateNormal);
        right->setImage(Image::named(QStringLiteral("commonNavigationRefreshselect.png")), ControlStateHighlighted);
    }
    m_tableView->refreshAnimated(false);
}

void SmallClassroomVC::rightButtonTapAction()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

void SmallClassroomVC::tableRefreshAction()
{
    m_pages.setRequestIndex(0);
    requestAction();
}

// With the current index at 5 and five rows a page, the next request starts at 10.
void SmallClassroomVC::tableNextPageLoadingAction()
{
    // From the last page received: a failed page is asked again.
    m_pages.setRequestIndex(m_pages.currentIndex() + (m_tableView ? m_tableView->countPerPage() : kCountPerPage));
    requestAction();
}

void SmallClassroomVC::requestAction()
{
    const int num = m_tableView ? m_tableView->countPerPage() : kCountPerPage;
    m_pages.load(QStringLiteral("article/getList"),
                 QVariantMap{{QStringLiteral("start"), m_pages.requestIndex()}, {QStringLiteral("num"), num}});
}

TableViewCell* SmallClassroomVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // The cast gives null both when no cell is free and when the cell is of another class; either
    // way a new one is made. The delegate is set just once, at creation, and stays with the cell
    // through reuse.
    auto* cell = qobject_cast<SmallClassCell*>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(SmallClassCell::kReuseIdentifier)));
    if (!cell) {
        cell = SmallClassCell::create();
        cell->setDelegate(this);
        m_cells << cell;
    }
    if (indexPath.row >= 0 && indexPath.row < m_pages.items().size())
        cell->setClassDic(m_pages.items().at(indexPath.row).toMap());
    return cell;
}

// A tap on the row only clears the selection; the detail page opens from the picture callback
// below.
void SmallClassroomVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
}

void SmallClassroomVC::smallClassCellImageViewPressedWithContentID(qint64 contentID, const QString&)
{
    auto* detail = new SmallClassDetailVC;
    detail->setClassId(contentID);
    wall::pushScreen(this, detail);
}
