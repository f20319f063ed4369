#include "wall/plaza/CollectionVC.h"

#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "wall/detail/ContentDetailVC.h"
#include "widgets/NoneView.h"

#include <QUrl>

using namespace platform;

namespace {
const QString kOwnTitle = QStringLiteral("我的收藏");
} // namespace

CollectionVC::CollectionVC(QObject* parent) : MainBaseViewController(parent) {}

CollectionVC::~CollectionVC()
{
    ++m_requestSerial;
    NetOperation::cancelSlot(m_myCollectionRequest);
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
    m_tableView->setDataSourceArray(&m_photoInfos);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(kColNum);
    NoneView* none = NoneView::create();
    none->setText(m_collectTitle == kOwnTitle ? QStringLiteral("还没有收藏任何内容哦~")
                                              : QStringLiteral("TA还没有收藏任何内容哦~"));
    m_tableView->setNothingView(none);
    m_tableView->refreshAnimated(false);
}

void CollectionVC::tableRefreshAction()
{
    m_requestIndex = 0;
    requestAction();
}

void CollectionVC::tableNextPageLoadingAction()
{
    m_requestIndex = m_currentIndex + (m_tableView ? m_tableView->countPerPage() : kCountPerPage);
    requestAction();
}

void CollectionVC::requestAction()
{
    ++m_requestSerial;
    NetOperation::cancelSlot(m_myCollectionRequest);
    const quint64 serial = m_requestSerial;
    const int sentIndex = m_requestIndex;
    QVariantMap params{{QStringLiteral("index"), QString::number(sentIndex)}, {QStringLiteral("num"), QStringLiteral("18")}};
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
    QPointer<CollectionVC> self(this);
    m_myCollectionRequest = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self, serial, sentIndex](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_myCollectionRequest.reset();
            const QVariant photos = reply.value(QStringLiteral("photos"));
            if (code != 0 || photos.typeId() != QMetaType::QVariantList) {
                self->endLoad(sentIndex, false, 0);
                return;
            }
            const QVariantList items = photos.toList();
            for (const QVariant& item : items) {
                const QString url = item.toMap().value(QStringLiteral("smallPath")).toString();
                if (!url.isEmpty())
                    RemoteImage::setImageForPrefetchWithURL(RemoteImage::prefetchIV(), QUrl(url));
            }
            if (sentIndex == 0)
                self->m_photoInfos.clear();
            self->m_photoInfos += items;
            self->m_currentIndex = sentIndex;
            self->endLoad(sentIndex, true, items.size());
        },
        [self, serial, sentIndex](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_myCollectionRequest.reset();
            self->endLoad(sentIndex, false, 0);
        });
}

void CollectionVC::endLoad(int sentIndex, bool finished, qint64 count)
{
    if (!m_tableView)
        return;
    if (sentIndex == 0)
        m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
    else
        m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
}

int CollectionVC::numberOfRowsInSection(TableView*, int)
{
    return int((m_photoInfos.size() + kColNum - 1) / kColNum);
}

TableViewCell* CollectionVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(AlbumPhotosCell::kReuseIdentifier);
    auto* cell = qobject_cast<AlbumPhotosCell*>(table->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new AlbumPhotosCell(TableViewCellStyle::Default, identifier);
        cell->setDelegate(this);
        m_cells << cell;
    }
    const int first = indexPath.row * kColNum;
    if (indexPath.row >= 0 && first < m_photoInfos.size())
        cell->configWithContent(m_photoInfos.mid(first, kColNum), kColNum);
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

void CollectionVC::albumPhotosCellImageViewPressedWithContentID(qint64 contentID, const Image& image,
                                                                int reviewStatus)
{
    if (reviewStatus == 4 || reviewStatus == 5) {
        VBUtility::promptJustText(QStringLiteral("视频正在审核中\n请稍后刷新"));
        return;
    }
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    auto* detail = new ContentDetailVC;
    detail->setContentID(contentID);
    detail->setSmallImage(image);
    navi->pushViewController(detail, true);
}
