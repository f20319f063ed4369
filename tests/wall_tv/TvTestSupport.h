#pragma once
// The pet TV page on a window against the fixture service with the demo
// data: opening the feed, reading its rows, tapping their buttons.
#include "core/shell/ImageCache.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/tv.h"
#include "wall/tv/PoboTVViewController.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace wall_tv_test {

using namespace fixture::tv_demo;

class TvTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    void TearDown() override
    {
        VovePortal::share().setCurrentCoinDetail(nullptr);
        WallWindowTest::TearDown();
    }

    void logIn(qint64 id, const QVariantMap& extra = {})
    {
        QVariantMap more{{"name", QStringLiteral("会员%1").arg(id)},
                         {"icon", QStringLiteral("%1/files/demo/head2.png").arg(baseUrl())}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            more.insert(it.key(), it.value());
        VovePortal::share().setUser(testing_support::demoMember(id, more));
    }

    // Pushes the page; `loaded`: waits for the first page of the feed.
    PoboTVViewController* open(bool loaded = true)
    {
        auto* page = new PoboTVViewController;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (loaded) {
            EXPECT_TRUE(testing_support::waitFor([page] { return !page->tableArray().isEmpty(); }));
            settle(page);
        }
        return page;
    }
    // Lets the deferred row configuration run and lays the rows out.
    void settle(PoboTVViewController* page)
    {
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    // Waits for the feed request count to reach `n` and its reply to land.
    void waitForFeed(PoboTVViewController* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor([this, n, page] {
            return service().requestCount(QStringLiteral("pic/getGjDetailList")) == n && !page->getTVDetaiRequest();
        })) << n;
        settle(page);
    }
    PoboTVCell* row(PoboTVViewController* page, int r)
    {
        platform::TableView* table = page->tableView()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        settle(page);
        return qobject_cast<PoboTVCell*>(table->cellForRowAtIndexPath(platform::IndexPath{0, r}));
    }
    // Scrolls the list so that the view (inside a row) sits in the window.
    void reveal(PoboTVViewController* page, platform::View* view)
    {
        platform::TableView* table = page->tableView()->tableView();
        const QPointF inTable = view->convertPointToView(view->bounds().center(), table);
        table->setContentOffset(QPointF(0, inTable.y() - screenHeight() / 2));
        settle(page);
    }
    // The comment bar is open: its cover takes the page's taps.
    static bool barOpen(const TVCommentBar* bar)
    {
        return bar && bar->isBuilt() && bar->bgControl()->alpha() > 0;
    }
};

} // namespace wall_tv_test
