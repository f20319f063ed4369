#pragma once
// The item detail page on a window against the fixture service with the demo
// data: opening an item, reading its rows, tapping its buttons.
#include "core/shell/ImageCache.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "platform/vendors/OutsideConfig.h"
#include "tests/support/WallWindowTest.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/detail/ContentDetailVC.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace wall_detail_test {

using namespace fixture::wall_demo;

class DetailTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        ContentDetailVC::setQuietReloadFlag(0);
        WallWindowTest::SetUp();
    }

    void logIn(qint64 id) { VovePortal::share().setUser(testing_support::demoMember(id)); }

    // Pushes a page for the item; `loaded`: waits for the item to arrive.
    ContentDetailVC* open(qint64 id, const platform::Image& thumbnail = platform::Image(), bool loaded = true)
    {
        auto* page = new ContentDetailVC;
        page->setContentID(id);
        page->setSmallImage(thumbnail);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        if (!loaded) {
            page->detailTable()->layoutVisibleRows();
            return page;
        }
        EXPECT_TRUE(testing_support::waitFor([page] { return page->contetDetail() != nullptr; })) << id;
        settle(page);
        return page;
    }
    // Lets the deferred row configuration run and lays the rows out.
    void settle(ContentDetailVC* page)
    {
        testing_support::spin(30);
        page->detailTable()->layoutVisibleRows();
        testing_support::spin(30);
    }
    ContentDetailCell* head(ContentDetailVC* page)
    {
        return qobject_cast<ContentDetailCell*>(page->detailTable()->cellForRowAtIndexPath(platform::IndexPath{0, 0}));
    }
};

} // namespace wall_detail_test
