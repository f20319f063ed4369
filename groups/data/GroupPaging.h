#pragma once
// The list every group screen makes, and the paging the group lists share: a first page (type 1) starts at 0 and
// replaces the rows; a next page (type 2) starts at the number of rows held,
// so a page that failed is asked again rather than skipped. An accepted page
// ends the list's load as finished with its count; a failure ends it
// unfinished and keeps the rows. The screen's own layer slot cancels an
// earlier page of the kind, whose callbacks then run no more.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "widgets/BNPullTableView.h"

namespace group_paging {

// The paged list of a group screen: over the whole of `view`, growing with
// it, asking `delegate` for pages of `countPerPage` items of `items`,
// `countPerRow` to a row.
template <class List>
BNPullTableView* makeList(platform::View* view, BNPullTableViewDelegate* delegate, const List* items, int countPerPage,
                          int countPerRow = 1, platform::TableViewStyle style = platform::TableViewStyle::Plain)
{
    auto* list = new BNPullTableView(view->bounds(), style, view);
    list->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    list->setDelegate(delegate);
    list->setDataSourceArray(items);
    list->setCountPerPage(countPerPage);
    list->setCountPerRow(countPerRow);
    return list;
}

// The views a screen made that still live, in the order it made them.
template <class T>
QList<T*> alive(const QList<QPointer<T>>& made)
{
    QList<T*> out;
    for (const auto& view : made)
        if (view)
            out << view.data();
    return out;
}

inline void endLoad(BNPullTableView* list, int type, bool finished, qint64 count)
{
    if (!list)
        return;
    if (type == 2)
        list->didEndNextPageLoadingWithRequestFinished(finished, count);
    else
        list->didEndRefreshmentWithRequestFinished(finished, count);
}

// `request(start, complete, failure)` sends the page through the screen's
// layer; `screen` owns `items` and `list`; `accepted` runs after an accepted
// page has ended the load, `failed` after a refused or failed one. Answers
// the start asked for.
template <class T, class Request>
int loadPage(QObject* screen, BNPullTableView* list, QList<std::shared_ptr<T>>& items, int type, Request request,
             std::function<void()> accepted = {}, std::function<void()> failed = {})
{
    const int start = type == 2 ? int(items.size()) : 0;
    const QPointer<QObject> guard(screen);
    const QPointer<BNPullTableView> table(list);
    QList<std::shared_ptr<T>>* rows = &items;
    request(
        start,
        [guard, table, rows, type, accepted](const QList<std::shared_ptr<T>>& page) {
            if (!guard)
                return;
            if (type != 2)
                rows->clear();
            *rows += page;
            endLoad(table, type, true, page.size());
            if (accepted)
                accepted();
        },
        [guard, table, type, failed] {
            if (!guard)
                return;
            endLoad(table, type, false, 0);
            if (failed)
                failed();
        });
    return start;
}

// The refresh after a publish keeps the post replied to loaded: it asks from
// the start for enough whole pages to hold the first `keep` posts (one page
// when nothing was replied to).
inline int keepingCount(int keep, int countPerPage)
{
    return countPerPage > 0 ? countPerPage * (keep / countPerPage + 1) : 0;
}

// That refresh, as a first page (loadPage): `request(count, complete,
// failure)` sends it; `*keep`, which lives as long as `screen`, is spent
// however the refresh ends, once the list's load has ended.
template <class T, class Request>
void refreshKeeping(QObject* screen, BNPullTableView* list, QList<std::shared_ptr<T>>& items, int* keep,
                    Request request, std::function<void()> accepted = {})
{
    if (!list)
        return;
    const int count = keepingCount(*keep, list->countPerPage());
    loadPage<T>(
        screen, list, items, 1,
        [&request, count](int, auto complete, auto failure) { request(count, std::move(complete), std::move(failure)); },
        [keep, accepted] {
            *keep = 0;
            if (accepted)
                accepted();
        },
        [keep] { *keep = 0; });
}

} // namespace group_paging
