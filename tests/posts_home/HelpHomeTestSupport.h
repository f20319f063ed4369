/*
 * Puts the help home on a shown window with the fixture service behind it and gives the tests
 * their common steps. SetUp ties the test's window and navigation controller to the app's globals
 * and marks the guides seen; TearDown undoes this. open() pushes a page and waits through
 * waitForFeed() and settle(), so the page comes back with its feed request ended and its rows laid
 * out. logIn() has to come before open() where the first request should carry the member.
 */
#pragma once
// The help home on a shown window against the fixture service's demo
// questions: opening it, waiting for its feed, reading its rows.
#include "core/shell/ScreenRegistry.h"
#include "groups/GroupScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "posts/compose/VBPostPublishVC.h"
#include "posts/help/VBHelpOnlineVC.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/demo/groups.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace posts_home_test {

using namespace fixture::groups_demo;

inline const QString kFeed = QStringLiteral("topic/helpNewFeeds");

class HelpHomeTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        registerGroupScreens();
        BNPointers::singleton().setHomeNavi(m_navi);
        DataCenter::setAppWindow(m_window.get());
        // The guides seen (the composer's too): they would take the touches.
        guidesSeen(true);
    }
    void TearDown() override
    {
        testing_support::spin(50); // let cancelled requests end while the service still runs
        // The keys sit in the shared standard defaults, so they are removed here and do not carry
        // over into another test.
        guidesSeen(false);
        DataCenter::setAppWindow(nullptr);
        BNPointers::singleton().setHomeNavi(nullptr);
        WallWindowTest::TearDown();
    }
    static void guidesSeen(bool seen)
    {
        platform::UserDefaults& d = platform::UserDefaults::standard();
        for (const char* key : {VBHelpOnlineVC::kPublishGuideKey, VBHelpOnlineVC::kUseGuideKey, VBPostPublishVC::kGuideKey}) {
            if (seen)
                d.setObject2(QString::fromLatin1(key), true);
            else
                d.removeObject(QString::fromLatin1(key));
        }
    }

    void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }
    int count(const QString& path) { return service().requestCount(path); }
    QJsonObject lastSent(const QString& path)
    {
        const auto reqs = service().requests(path);
        // With no request sent this is an empty object whose values read as 0, so a check for 0 or
        // for a missing key needs a request known to have gone out.
        return reqs.isEmpty() ? QJsonObject() : reqs.last().business;
    }
    // Waits until `n` feed requests have been sent and none is pending.
    void waitForFeed(VBHelpOnlineVC* page, int n)
    {
        // n is the total the service has counted, not the number of further requests, so callers
        // add to a count read beforehand.
        EXPECT_TRUE(testing_support::waitFor([this, page, n] {
            return count(kFeed) >= n && !page->netLayer()->request(NetLayer_Group::HelpGroupsDynamic);
        })) << n;
        settle(page);
    }
    VBHelpOnlineVC* open()
    {
        const int before = count(kFeed);
        auto* page = new VBHelpOnlineVC;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        waitForFeed(page, before + 1);
        return page;
    }
    void settle(VBHelpOnlineVC* page)
    {
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    platform::TableViewCell* row(VBHelpOnlineVC* page, int r)
    {
        platform::TableView* table = page->tableView()->tableView();
        // This moves the list, so rows that were in view before may be gone afterwards.
        table->scrollToRowAtIndexPath(platform::IndexPath{0, r}, platform::TableViewScrollPosition::Top, false);
        settle(page);
        return table->cellForRowAtIndexPath(platform::IndexPath{0, r});
    }
    static QList<qint64> ids(const VBHelpOnlineVC* page)
    {
        QList<qint64> out;
        for (const auto& p : page->array())
            out << platform::toInteger(p->ID);
        return out;
    }
};

} // namespace posts_home_test
