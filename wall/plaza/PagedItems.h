#pragma once
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

#include "core/session/ServiceReply.h"
#include "platform/foundation/Http.h"
#include "widgets/BNPullTableView.h"

// The paged items of a plaza grid and the one request that loads them. A new
// request cancels the running one, whose callback then changes nothing: the
// newer load's end ends the list's load for both (a next page cancelled by a
// refresh stops its dog when the refresh ends, accepted or not). A reply is
// applied with the position its request was sent with; only an accepted
// reply (code 0 with its item list) changes the items or the position, so
// after a refused or failed page the next pull asks the same page again and
// the grid keeps what it shows. A load cancelled with nothing behind it ends
// unfinished and keeps the rows. Either way the list's load ends.
class PagedItems : public QObject {
    Q_OBJECT
public:
    // The items of an accepted reply; none when the reply lacks its list.
    using ItemsOf = std::function<std::optional<QVariantList>(const ServiceReply&)>;
    // The address of an item's picture, fetched ahead when its page arrives.
    using PictureOf = std::function<QString(const QVariantMap&)>;

    PagedItems(ItemsOf itemsOf, PictureOf pictureOf, QObject* parent = nullptr);
    ~PagedItems() override;

    void setList(BNPullTableView* list) { m_list = list; }
    // The pulled list these items fill, as tall as the app area plus 20,
    // in `host`; `delegate` hears its refreshes and next pages.
    BNPullTableView* makeList(platform::View* host, BNPullTableViewDelegate* delegate, int countPerPage,
                              int countPerRow);
    QVariantList& items() { return m_items; }
    const QVariantList& items() const { return m_items; }
    // The position of the last page received (0: the first page).
    int currentIndex() const { return m_currentIndex; }
    // The position the next load asks for.
    int requestIndex() const { return m_requestIndex; }
    void setRequestIndex(int index) { m_requestIndex = index; }
    // The request running now (null when none).
    platform::HttpOperationPtr request() const { return m_request; }

    // Asks `path` for the page at requestIndex().
    void load(const QString& path, const QVariantMap& params);
    // Cancels the running load, if any, with nothing behind it: the list's
    // load ends unfinished and the items stay.
    void cancel();
    // Told once an accepted page has changed the items, before the list's
    // load ends: the reply, the position it was sent with and its item count.
    using PageApplied = std::function<void(const ServiceReply& reply, int sentIndex, qint64 count)>;
    void setPageApplied(PageApplied hook) { m_pageApplied = std::move(hook); }

private:
    void endLoad(int sentIndex, bool finished, qint64 count);

    ItemsOf m_itemsOf;
    PictureOf m_pictureOf;
    PageApplied m_pageApplied;
    QPointer<BNPullTableView> m_list;
    QVariantList m_items;
    int m_currentIndex = 0;
    int m_requestIndex = 0;
    platform::HttpOperationPtr m_request;
    quint64 m_serial = 0;
    // The position the running request was sent with, and the kinds of load
    // it superseded (ended when it ends).
    int m_sentIndex = 0;
    bool m_supersededRefresh = false;
    bool m_supersededNextPage = false;
};
