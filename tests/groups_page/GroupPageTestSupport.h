#pragma once
// The group page on a shown window against the fixture service's demo
// groups: opening a group, waiting for its requests, reading its rows.
#include "core/session/VBMyCoinDetail.h"
#include "core/shell/ScreenRegistry.h"
#include "groups/GroupScreens.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "platform/foundation/Values.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/demo/groups.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace groups_page_test {

using namespace fixture::groups_demo;

inline const QString kGroup = QStringLiteral("group/getOne");
inline const QString kPosts = QStringLiteral("topic/getList");

class GroupPageTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        registerGroupScreens();
        BNPointers::singleton().setHomeNavi(m_navi);
        VovePortal::share().setCurrentCoinDetail(nullptr);
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        VovePortal::share().setCurrentCoinDetail(nullptr);
        BNPointers::singleton().setHomeNavi(nullptr);
        WallWindowTest::TearDown();
    }

    void logIn(qint64 id, const QVariantMap& extra = {})
    {
        VovePortal::share().setUser(testing_support::demoMember(id, extra));
    }
    int count(const QString& path) { return service().requestCount(path); }
    QJsonObject lastSent(const QString& path)
    {
        const auto reqs = service().requests(path);
        return reqs.isEmpty() ? QJsonObject() : reqs.last().business;
    }
    // Waits for the n-th posts request to have answered.
    void waitForPosts(VBGroupDetailVC* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor(
            [this, page, n] { return count(kPosts) >= n && !page->netLayer()->postsRequest(); }))
            << n;
        settle(page);
    }
    // Pushes the page for a group; `loaded`: waits for the group and the first page.
    template <class Page = VBGroupDetailVC>
    Page* open(qint64 group, bool loaded = true, const QString& enterType = QString())
    {
        auto* page = new Page;
        page->setGroupID(group);
        if (!enterType.isNull())
            page->setEnterType(enterType);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (loaded) {
            EXPECT_TRUE(testing_support::waitFor([page] {
                return page->group() && !page->netLayer()->groupDetailRequest() && !page->netLayer()->postsRequest();
            }));
            settle(page);
        }
        return page;
    }
    void settle(VBGroupDetailVC* page)
    {
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    // The header, scrolled back into view.
    VBGroupDetailHeadView* header(VBGroupDetailVC* page)
    {
        page->tableView()->tableView()->setContentOffset(QPointF(0, 0));
        settle(page);
        return page->headView();
    }
    // The shown row r (scrolled into view).
    VBGroupDetailTableCell* row(VBGroupDetailVC* page, int r)
    {
        platform::TableView* table = page->tableView()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        settle(page);
        return qobject_cast<VBGroupDetailTableCell*>(table->cellForRowAtIndexPath(platform::IndexPath{0, r}));
    }
    static QList<qint64> ids(const VBGroupDetailVC* page)
    {
        QList<qint64> out;
        for (const auto& p : page->array())
            out << platform::toInteger(p->ID);
        return out;
    }
};

} // namespace groups_page_test
