/*
 * Turns a list's requests for data into service calls and the replies into rows. The list asks its
 * delegate for a refresh or a next page, load() sends the request, and a good reply changes
 * `friends` before end() tells the list, which then shows its rows from that same array. The
 * fixture sets up the service, the window and the host in that order, and a test queues its
 * replies before the list asks for them.
 */
#pragma once
// A list screen as the client's own are built: it pages the member's
// followed members ("share/myFriends" with "index" and "num") through
// NetOperation into a BNPullTableView, twelve at a time.
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"
#include "widgets/BNPullTableView.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class FriendsListHost : public QObject, public BNPullTableViewDelegate {
public:
    static inline const QString kPath = QStringLiteral("share/myFriends");
    static constexpr qreal kRowHeight = 65;

    FriendsListHost(platform::View* parent, const QRectF& frame, qint32 perPage = 12)
    {
        list = new BNPullTableView(frame, parent);
        list->setDelegate(this);
        // The list gets the address of `friends`, so load() changes the array in place and never
        // swaps it for another.
        list->setDataSourceArray(&friends);
        list->setCountPerPage(perPage);
        list->setCountPerRow(1);
    }

    BNPullTableView* list = nullptr;
    QList<QVariantMap> friends;
    // "refresh" and "next" as the list asked, in order.
    QStringList asked;
    QList<platform::IndexPath> selected;
    // Holds the latest operation only: a refresh during a next-page load replaces the handle.
    platform::HttpOperationPtr request;

    void BNPullTableViewDidTriggerRefreshment() override
    {
        asked << QStringLiteral("refresh");
        load(true);
    }
    void BNPullTableViewDidTriggerNextPageLoading() override
    {
        asked << QStringLiteral("next");
        load(false);
    }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(friends.size()); }
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override
    {
        static const QString kId = QStringLiteral("FriendCell");
        platform::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kId);
        if (!cell)
            cell = new platform::TableViewCell(platform::TableViewCellStyle::Default, kId);
        // The table can still have rows the array has lost, as when a test clears `friends`
        // without a reload, so the index is checked first.
        if (p.row < friends.size())
            cell->textLabel()->setText(friends.at(p.row).value(QStringLiteral("name")).toString());
        return cell;
    }
    void didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override { selected << p; }
    void scrollViewDidScroll(platform::ScrollView* scrollView) override { list->bottomBarHideShowJudgement(scrollView); }

private:
    void load(bool refresh)
    {
        // The number of rows held gives the next index: after 12 rows a next page asks for index
        // 12, a refresh for 0.
        const QVariantMap params{{QStringLiteral("woId"), 10086},
                                 {QStringLiteral("index"), refresh ? 0 : friends.size()},
                                 {QStringLiteral("num"), list->countPerPage()}};
        // The reply can come after the host is destroyed; the guarded pointer is null then and the
        // callbacks do nothing.
        QPointer<FriendsListHost> self(this);
        request = NetOperation::operationStartImmediatelyWithPath(
            kPath, params,
            [self, refresh](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
                if (!self)
                    return;
                const QVariant entries = reply.value(QStringLiteral("friends"));
                // A refused or malformed reply keeps the rows as they are.
                if (code != 0 || entries.typeId() != QMetaType::QVariantList) {
                    self->end(refresh, false, 0);
                    return;
                }
                QList<QVariantMap> page;
                for (const QVariant& e : entries.toList())
                    page << e.toMap();
                if (refresh)
                    self->friends.clear();
                self->friends += page;
                // Must follow the change to `friends`, as the list reloads from it. The count
                // tells the list whether more may follow: 12 of 12 leaves paging open, 5 of 12
                // ends it.
                self->end(refresh, true, page.size());
            },
            [self, refresh](platform::HttpOperation&, const platform::HttpError&) {
                if (self)
                    self->end(refresh, false, 0);
            });
    }
    // A load has to be closed by the call that matches its start, failures included, or the list
    // stays in its loading state.
    void end(bool refresh, bool finished, qint64 count)
    {
        if (refresh)
            list->didEndRefreshmentWithRequestFinished(finished, count);
        else
            list->didEndNextPageLoadingWithRequestFinished(finished, count);
    }
};

// A page of `count` members numbered from `first`, as the service lists them.
inline fixture::Reply friendsPage(int first, int count)
{
    QJsonArray friends;
    // A `first` of 12 and a `count` of 2 give the ids 20012 and 20013. A count of 0 makes an empty
    // array, which load() takes as a good reply without rows.
    for (int i = 0; i < count; ++i)
        friends.append(QJsonObject{{"id", 20000 + first + i}, {"name", QStringLiteral("啵友%1").arg(first + i)}});
    return fixture::Reply::code(0, QString(), QJsonObject{{"friends", friends}});
}

// A shown 320 x 568 window holding the host's list over the whole screen.
class FriendsListTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The address must be set before the host can send its first request.
        DataCenter::singleton().setBaseUrlString(baseUrl());
        window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
        host = std::make_unique<FriendsListHost>(window.get(), QRectF(0, 0, 320, 568));
    }
    void TearDown() override
    {
        // Lets waiting events run while the host and the window still exist.
        testing_support::spin(50);
        host.reset();
        window.reset();
        ServiceTest::TearDown();
    }
    BNPullTableView* list() const { return host->list; }
    platform::TableView* table() const { return host->list->tableView(); }
    int requests() { return service().requestCount(FriendsListHost::kPath); }
    QJsonObject request(int i) { return service().requests(FriendsListHost::kPath).value(i).business; }
    bool atRest() const
    {
        return !table()->isDragging() && !table()->isDecelerating() && !table()->isTracking()
            && !table()->isAnimatingScroll();
    }
    // The first page, loaded as a screen does when first shown.
    void loadFirstPage(int count)
    {
        service().enqueue(FriendsListHost::kPath, friendsPage(0, count));
        // Without animation the list asks at once, so isLoading() is already true when the wait
        // begins.
        list()->refreshAnimated(false);
        ASSERT_TRUE(testing_support::waitFor([&] { return !list()->isLoading(); }));
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<FriendsListHost> host;
};
