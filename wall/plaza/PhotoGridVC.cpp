/*
 * Runs a three-column grid of a member's photos on top of PagedItems. The subclass calls showGrid,
 * which builds the list and starts the first refresh; list events then set a position and go
 * through requestAction, where pagePath supplies the path and the member's parameters. Replies
 * change the items in m_pages, from which the rows are cut. When the session member changes, a
 * grid that belongs to that member is emptied, while other grids keep their rows.
 */
#include "wall/plaza/PhotoGridVC.h"

#include "core/session/VovePortal.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"
#include "widgets/NoneView.h"

using namespace platform;

PhotoGridVC::PhotoGridVC(QObject* parent)
    : MainBaseViewController(parent),
      m_pages(
          [](const ServiceReply& reply) -> std::optional<QVariantList> {
              const QVariant photos = reply.value(QStringLiteral("photos"));
              // A reply without a "photos" list counts as failed, while an empty list is an
              // accepted page.
              if (photos.typeId() != QMetaType::QVariantList)
                  return std::nullopt;
              return photos.toList();
          },
          [](const QVariantMap& item) { return item.value(QStringLiteral("smallPath")).toString(); })
{
    // With this as the context object, Qt drops the connection when the page is destroyed.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        if (!isSessionMembersGrid())
            return;
        // A page on its way was asked for the former member: it changes nothing.
        m_pages.cancel();
        m_pages.items().clear();
        if (m_tableView)
            m_tableView->reloadData();
    });
}

PhotoGridVC::~PhotoGridVC()
{
    // Cells and list may outlive the page, so they forget it here. m_pages is destroyed after this
    // body and cancels its own running request.
    for (const QPointer<AlbumPhotosCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void PhotoGridVC::showGrid(const QString& emptyText)
{
    view()->setBackgroundColor(Color::clearColor());
    m_tableView = new BNPullTableView(view()->bounds(), view());
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setDelegate(this);
    m_tableView->setDataSourceArray(&m_pages.items());
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(kColNum);
    NoneView* none = NoneView::create();
    none->setText(emptyText);
    m_tableView->setNothingView(none);
    // Has to precede the first refresh: without a list endLoad returns early, and the list would
    // not be told that its load ended.
    m_pages.setList(m_tableView);
    m_tableView->refreshAnimated(false);
}

void PhotoGridVC::tableRefreshAction()
{
    m_pages.setRequestIndex(0);
    requestAction();
}

void PhotoGridVC::tableNextPageLoadingAction()
{
    // From position 18, with 18 a page, the next position is 36.
    m_pages.setRequestIndex(m_pages.currentIndex() + (m_tableView ? m_tableView->countPerPage() : kCountPerPage));
    requestAction();
}

void PhotoGridVC::requestAction()
{
    QVariantMap params{{QStringLiteral("index"), QString::number(m_pages.requestIndex())},
                       {QStringLiteral("num"), QString::number(kCountPerPage)}};
    // "index" and "num" are already in place, so pagePath only adds to them. The second page sends
    // both as "18".
    const QString path = pagePath(params);
    m_pages.load(path, params);
}

int PhotoGridVC::numberOfRowsInSection(TableView*, int)
{
    return AlbumPhotosCell::rowsFor(m_pages.items().size(), kColNum);
}

TableViewCell* PhotoGridVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    AlbumPhotosCell* cell = AlbumPhotosCell::dequeueFrom(table, this, m_cells);
    const int first = indexPath.row * kColNum;
    // The last row may be short: with 7 items, row 2 starts at item 6 and gets that one alone.
    if (indexPath.row >= 0 && first < m_pages.items().size())
        cell->configWithContent(m_pages.items().mid(first, kColNum), kColNum);
    return cell;
}

QList<AlbumPhotosCell*> PhotoGridVC::cells() const
{
    QList<AlbumPhotosCell*> out;
    for (const QPointer<AlbumPhotosCell>& cell : m_cells)
        if (cell)
            out << cell;
    return out;
}

void PhotoGridVC::albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int, const Image& image,
                                                               int reviewStatus)
{
    wall::openItemDetail(this, contentID, image, reviewStatus);
}
