#include "wall/plaza/DereDadAdadER_SUPER.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "wall/detail/ContentDetailVC.h"

#include <QUrl>

using namespace platform;

DereDadAdadER_SUPER::DereDadAdadER_SUPER(QObject* parent) : MainBaseViewController(parent) {}

DereDadAdadER_SUPER::~DereDadAdadER_SUPER()
{
    ++m_requestSerial;
    NetOperation::cancelSlot(m_tableRequest);
    for (const QPointer<MengPetShowCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void DereDadAdadER_SUPER::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵萌宠秀父类"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    view()->setBackgroundColor(Color::clearColor());

    const qreal height = DataCenter::appSize().height() > 0 ? DataCenter::appSize().height() : 548;
    m_tableView = new BNPullTableView(QRectF(0, 0, 320, height + 20), view());
    m_tableView->setDelegate(this);
    m_tableView->setDataSourceArray(&m_tableArray);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(kColNum);

    if (Button* right = rightNaviButton()) {
        right->setImage(Image::named(QStringLiteral("commonNavigationRefresh.png")), ControlStateNormal);
        right->setImage(Image::named(QStringLiteral("commonNavigationRefreshselect.png")), ControlStateHighlighted);
    }
    refresh();
}

void DereDadAdadER_SUPER::refresh()
{
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

void DereDadAdadER_SUPER::rightButtonTapAction()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

void DereDadAdadER_SUPER::tableRefreshAction()
{
    m_requestIndex = 0;
    requestAction();
}

void DereDadAdadER_SUPER::tableNextPageLoadingAction()
{
    m_requestIndex = nextPageIndex();
    requestAction();
}

QString DereDadAdadER_SUPER::requestPath() const { return QStringLiteral("pic/getGjList"); }

QVariantMap DereDadAdadER_SUPER::requestParams(int index) const
{
    return {{QStringLiteral("start"), QString::number(index)},
            {QStringLiteral("num"), kCountPerPage},
            {QStringLiteral("itemtype"), QStringLiteral("pic,gif")}};
}

std::optional<QVariantList> DereDadAdadER_SUPER::itemsFromReply(const ServiceReply& reply) const
{
    const QVariant images = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("images"));
    if (images.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return images.toList();
}

QString DereDadAdadER_SUPER::prefetchKey() const { return QStringLiteral("smallpicpath"); }

void DereDadAdadER_SUPER::requestAction()
{
    ++m_requestSerial;
    NetOperation::cancelSlot(m_tableRequest);
    const quint64 serial = m_requestSerial;
    const int sentIndex = m_requestIndex;
    QPointer<DereDadAdadER_SUPER> self(this);
    m_tableRequest = NetOperation::operationStartImmediatelyWithPath(
        requestPath(), requestParams(sentIndex),
        [self, serial, sentIndex](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_tableRequest.reset();
            const std::optional<QVariantList> items = code == 0 ? self->itemsFromReply(reply) : std::nullopt;
            if (!items) {
                self->endLoad(sentIndex, false, 0);
                return;
            }
            const QString key = self->prefetchKey();
            for (const QVariant& item : *items) {
                // Lists that name no separate prefetch picture have the thumbnail.
                const QVariantMap map = item.toMap();
                const QString url = map.value(key, map.value(QStringLiteral("smallpath"))).toString();
                if (!url.isEmpty())
                    RemoteImage::setImageForPrefetchWithURL(RemoteImage::prefetchIV(), QUrl(url));
            }
            if (sentIndex == 0)
                self->m_tableArray.clear();
            self->m_tableArray += *items;
            self->m_currentIndex = sentIndex;
            self->endLoad(sentIndex, true, items->size());
        },
        [self, serial, sentIndex](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_tableRequest.reset();
            self->endLoad(sentIndex, false, 0);
        });
}

void DereDadAdadER_SUPER::endLoad(int sentIndex, bool finished, qint64 count)
{
    if (!m_tableView)
        return;
    if (sentIndex == 0)
        m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
    else
        m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
}

int DereDadAdadER_SUPER::numberOfRowsInSection(TableView*, int)
{
    return int((m_tableArray.size() + kColNum - 1) / kColNum);
}

TableViewCell* DereDadAdadER_SUPER::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    auto* cell = qobject_cast<MengPetShowCell*>(table->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new MengPetShowCell(TableViewCellStyle::Default, identifier);
        cell->setDelegate(this);
        m_cells << cell;
    } else if (!cell->contents().isEmpty()) {
        // Until its fill, a reused row shows nothing of the row it was.
        cell->configWithContents({}, kColNum);
    }
    // Filled on the next pass, from the items held then.
    QPointer<DereDadAdadER_SUPER> self(this);
    QPointer<MengPetShowCell> guard(cell);
    asyncMain([self, guard, indexPath] {
        if (self && guard)
            self->cellLoad(guard, indexPath);
    });
    return cell;
}

void DereDadAdadER_SUPER::cellLoad(MengPetShowCell* cell, const IndexPath& indexPath)
{
    const int first = indexPath.row * kColNum;
    if (!cell || indexPath.row < 0 || first >= m_tableArray.size())
        return;
    cell->configWithContents(m_tableArray.mid(first, kColNum), kColNum);
}

void DereDadAdadER_SUPER::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
}

QList<MengPetShowCell*> DereDadAdadER_SUPER::cells() const
{
    QList<MengPetShowCell*> out;
    for (const QPointer<MengPetShowCell>& cell : m_cells)
        if (cell)
            out << cell;
    return out;
}

void DereDadAdadER_SUPER::MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const Image& image,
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

bool DereDadAdadER_SUPER::showFirstUseTip(const QString& keyPrefix, const QString& marker, const QString& text)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QVariant stored = defaults.objectForKey(QStringLiteral("promptCount"));
    // Before any tip the key ends in "(null)", as the first client wrote it.
    const QString key = keyPrefix + (stored.isValid() && !stored.isNull() ? stored.toString() : QStringLiteral("(null)"));
    if (defaults.boolForKey(key))
        return false;
    VBPoboTipsView::poboTipsWithText(text);
    defaults.setBool(key, true);
    defaults.setObject2(QStringLiteral("promptCount"), marker);
    defaults.synchronize();
    return true;
}
