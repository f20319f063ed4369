#pragma once
// A thread on a shown window against the fixture service's demo threads:
// opening one, waiting for its requests, reading its rows.
#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "groups/GroupScreens.h"
#include "platform/foundation/Values.h"
#include "posts/cells/VBHelpOnlineFloorCell.h"
#include "posts/cells/VBPostDeleteCell.h"
#include "posts/cells/VBPostTitleCell.h"
#include "posts/thread/VBHelpOnlineDetailVC.h"
#include "posts/thread/VBPostDetailVC.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/groups.h"
#include "tools/fixture-service/demo/posts.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace posts_thread_test {

using namespace fixture::posts_demo;

inline const QString kOne = QStringLiteral("topic/getOne");
inline const QString kFloors = QStringLiteral("topic/getComments");
inline const QString kDelete = QStringLiteral("topic/delComment");

inline QList<qint64> idsOf(const QList<Floor>& floors)
{
    QList<qint64> out;
    for (const Floor& f : floors)
        out << f.id;
    return out;
}

class ThreadTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        registerGroupScreens();
        BNPointers::singleton().setHomeNavi(m_navi);
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        BNPointers::singleton().setHomeNavi(nullptr);
        WallWindowTest::TearDown();
    }

    void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }
    // The member with a session the service takes (its writes are accepted).
    void logInWithSession(qint64 id)
    {
        VovePortal::share().setUser(
            testing_support::demoMember(id, {{"token", fixture::AccountsDemo::of(service()).issueToken(id)}}));
    }
    int count(const QString& path) { return service().requestCount(path); }
    QJsonObject lastSent(const QString& path)
    {
        const auto reqs = service().requests(path);
        return reqs.isEmpty() ? QJsonObject() : reqs.last().business;
    }
    static bool idle(VBPostDetailVC* page)
    {
        return !page->netLayer()->request(NetLayer_Group::PostDetail) &&
               !page->netLayer()->request(NetLayer_Group::PostReply);
    }
    // Waits until `n` floor pages have been asked for and all have answered.
    void waitForFloors(VBPostDetailVC* page, int n)
    {
        EXPECT_TRUE(testing_support::waitFor([this, page, n] { return count(kFloors) >= n && idle(page); })) << n;
        settle(page);
    }
    // Pushes a thread; `loaded`: waits for the post and the first page.
    template <class Page = VBPostDetailVC>
    Page* open(const QVariant& postId, const QVariant& commentId = QVariant(), bool loaded = true)
    {
        const int pages = count(kFloors);
        auto* page = new Page;
        page->setPostID(postId);
        page->setCommentID(commentId);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (loaded)
            waitForFloors(page, pages + 1);
        return page;
    }
    void settle(VBPostDetailVC* page)
    {
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    // The shown cell of row r (scrolled into view).
    platform::TableViewCell* row(VBPostDetailVC* page, int r)
    {
        platform::TableView* table = page->tableView()->tableView();
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        settle(page);
        return table->cellForRowAtIndexPath(platform::IndexPath{0, r});
    }
    template <class Cell>
    Cell* rowAs(VBPostDetailVC* page, int r)
    {
        return qobject_cast<Cell*>(row(page, r));
    }
    static QList<qint64> ids(const VBPostDetailVC* page)
    {
        QList<qint64> out;
        for (const auto& c : page->comments())
            out << platform::toInteger(c->ID);
        return out;
    }
};

} // namespace posts_thread_test
