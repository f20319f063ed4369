#include "wall/plaza/CollectionVC.h"

#include "core/session/VovePortal.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"
#include "widgets/NoneView.h"

using namespace platform;

namespace {
const QString kOwnTitle = QStringLiteral("我的收藏");
} // namespace

CollectionVC::CollectionVC(QObject* parent)
    : MainBaseViewController(parent),
      m_pages(
          [](const ServiceReply& reply) -> std::optional<QVariantList> {
              const QVariant photos = reply.value(QStringLiteral("photos"));
              if (photos.typeId() != QMetaType::QVariantList)
                  return std::nullopt;
              return photos.toList();
          },
          [](const QVariantMap& item) { return item.value(QStringLiteral("smallPath")).toString(); })
{
}

CollectionVC::~CollectionVC()
{
    for (const QPointer<AlbumPhotosCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

bool CollectionVC::isOwn() { return navigationItem()->title() == kOwnTitle; }

void CollectionVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::clearColor());
    navigationItem()->setTitle(m_collectTitle);
    m_tableView = new BNPullTableView(view()->bounds(), view());
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setDelegate(this);
    m_tableView->setDataSourceArray(&m_pages.items());
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(kColNum);
    NoneView* none = NoneView::create();
    none->setText(m_collectTitle == kOwnTitle ? QStringLiteral("还没有收藏任何内容哦~")
                                              : QStringLiteral("TA还没有收藏任何内容哦~"));
    m_tableView->setNothingView(none);
    m_pages.setList(m_tableView);
    m_tableView->refreshAnimated(false);
}

void CollectionVC::tableRefreshAction()
{
    m_pages.setRequestIndex(0);
    requestAction();
}

void CollectionVC::tableNextPageLoadingAction()
{
    m_pages.setRequestIndex(m_pages.currentIndex() + (m_tableView ? m_tableView->countPerPage() : kCountPerPage));
    requestAction();
}

void CollectionVC::requestAction()
{
    QVariantMap params{{QStringLiteral("index"), QString::number(m_pages.requestIndex())},
                       {QStringLiteral("num"), QStringLiteral("18")}};
    QString path;
    if (isOwn()) {
        path = QStringLiteral("share/myFavorite");
        if (auto user = VovePortal::share().user()) {
            params.insert(QStringLiteral("woId"), user->woid());
            params.insert(QStringLiteral("token"), user->token());
            params.insert(QStringLiteral("tId"), user->tId());
        }
    } else {
        path = QStringLiteral("share/myFriendFavorite");
        if (!isNil(m_mfriendId))
            params.insert(QStringLiteral("woId"), m_mfriendId);
    }
    m_pages.load(path, params);
}

int CollectionVC::numberOfRowsInSection(TableView*, int)
{
    return AlbumPhotosCell::rowsFor(m_pages.items().size(), kColNum);
}

TableViewCell* CollectionVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    AlbumPhotosCell* cell = AlbumPhotosCell::dequeueFrom(table, this, m_cells);
    const int first = indexPath.row * kColNum;
    if (indexPath.row >= 0 && first < m_pages.items().size())
        cell->configWithContent(m_pages.items().mid(first, kColNum), kColNum);
    return cell;
}

QList<AlbumPhotosCell*> CollectionVC::cells() const
{
    QList<AlbumPhotosCell*> out;
    for (const QPointer<AlbumPhotosCell>& cell : m_cells)
        if (cell)
            out << cell;
    return out;
}

void CollectionVC::albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int, const Image& image,
                                                                int reviewStatus)
{
    wall::openItemDetail(this, contentID, image, reviewStatus);
}
