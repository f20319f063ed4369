/*
 * Loads pages of items over one request at a time and keeps the list's loading state in step. load
 * sends the request with a serial number and a copy of its position; the callbacks compare that
 * serial with the current one and drop out if a newer load, a cancel or the destructor has moved
 * it on. An accepted reply changes the items first, then the position, then calls the page hook,
 * and last ends the list's load through endLoad. A failure goes straight to endLoad.
 */
#include "wall/plaza/PagedItems.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/RemoteImage.h"

#include <QUrl>
#include <utility>

using namespace platform;

PagedItems::PagedItems(ItemsOf itemsOf, PictureOf pictureOf, QObject* parent)
    : QObject(parent), m_itemsOf(std::move(itemsOf)), m_pictureOf(std::move(pictureOf))
{
}

PagedItems::~PagedItems()
{
    // The cancelled request's callback finds itself superseded.
    ++m_serial;
    NetOperation::cancelSlot(m_request);
}

BNPullTableView* PagedItems::makeList(View* host, BNPullTableViewDelegate* delegate, int countPerPage,
                                      int countPerRow)
{
    // Without a positive app height 548 is used, which makes the list 568 tall.
    const qreal height = DataCenter::appSize().height() > 0 ? DataCenter::appSize().height() : 548;
    auto* list = new BNPullTableView(QRectF(0, 0, 320, height + 20), host);
    list->setDelegate(delegate);
    list->setDataSourceArray(&m_items);
    list->setCountPerPage(countPerPage);
    list->setCountPerRow(countPerRow);
    m_list = list;
    return list;
}

void PagedItems::load(const QString& path, const QVariantMap& params)
{
    // Raised before the old request is cancelled, so its callback is already stale even if the
    // cancel were to run it.
    ++m_serial;
    // A load still running is superseded: its callback changes nothing, and
    // this load's end ends it too (a next page that a refresh cancels stops
    // its dog with the refresh, whatever the refresh's outcome).
    if (m_request) {
        // m_sentIndex still holds the old request's position here, so this must precede its update
        // below. A next page at 20 replaced by a refresh sets m_supersededNextPage.
        if (m_sentIndex == 0)
            m_supersededRefresh = true;
        else
            m_supersededNextPage = true;
    }
    NetOperation::cancelSlot(m_request);
    const quint64 serial = m_serial;
    // Copied because setRequestIndex may change the member while the request runs.
    const int sentIndex = m_requestIndex;
    m_sentIndex = sentIndex;
    QPointer<PagedItems> self(this);
    m_request = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self, serial, sentIndex](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_serial)
                return;
            // Reset before the hook and endLoad, so a load started from either finds none running
            // and marks nothing as superseded.
            self->m_request.reset();
            const std::optional<QVariantList> items = code == 0 ? self->m_itemsOf(reply) : std::nullopt;
            if (!items) {
                self->endLoad(sentIndex, false, 0);
                return;
            }
            for (const QVariant& item : *items) {
                const QString url = self->m_pictureOf(item.toMap());
                if (!url.isEmpty())
                    RemoteImage::setImageForPrefetchWithURL(RemoteImage::prefetchIV(), QUrl(url));
            }
            // Position 0 replaces the items and any other position appends. The old rows stay
            // until the refresh is accepted.
            if (sentIndex == 0)
                self->m_items.clear();
            self->m_items += *items;
            self->m_currentIndex = sentIndex;
            if (self->m_pageApplied) {
                // The hook may destroy this object, hence the second look at self.
                self->m_pageApplied(reply, sentIndex, items->size());
                if (!self)
                    return;
            }
            self->endLoad(sentIndex, true, items->size());
        },
        [self, serial, sentIndex](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_serial)
                return;
            self->m_request.reset();
            self->endLoad(sentIndex, false, 0);
        });
}

void PagedItems::cancel()
{
    if (!m_request)
        return;
    ++m_serial;
    NetOperation::cancelSlot(m_request);
    m_request.reset();
    endLoad(m_sentIndex, false, 0);
}

void PagedItems::endLoad(int sentIndex, bool finished, qint64 count)
{
    // Both flags are taken and cleared before the list is checked, so they cannot carry over into
    // a later load.
    const bool refreshSuperseded = std::exchange(m_supersededRefresh, false);
    const bool nextPageSuperseded = std::exchange(m_supersededNextPage, false);
    if (!m_list)
        return;
    if (sentIndex == 0) {
        m_list->didEndRefreshmentWithRequestFinished(finished, count);
        if (nextPageSuperseded)
            m_list->nextPageDogHidden();
    } else {
        // A refresh this page replaced ends unfinished: the header settles, the rows stay.
        if (refreshSuperseded)
            m_list->didEndRefreshmentWithRequestFinished(false, 0);
        m_list->didEndNextPageLoadingWithRequestFinished(finished, count);
    }
}
