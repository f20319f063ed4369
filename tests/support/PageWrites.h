#pragma once
// A write that outlives its page: sent from the page, the page closed at
// once, and still received by the service.
#include "platform/screens/NavigationController.h"
#include "tests/support/TestSupport.h"
#include "tools/fixture-service/FixtureService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

namespace testing_support {

// `act` sends the write on `page`; the page is then popped off `navi` and
// destroyed while the service still holds its answer back, and the service
// receives the write once.
template <class Page, class Act>
void expectWriteOutlivesPage(fixture::FixtureService& service, platform::NavigationController* navi, Page* page,
                             const QString& path, Act act)
{
    ASSERT_TRUE(page);
    QPointer<Page> guard(page);
    const int before = service.requestCount(path);
    service.enqueue(path, fixture::Reply::code(0).withDelay(200));
    act(page);
    navi->popViewController(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard);
    EXPECT_TRUE(waitFor([&] { return service.requestCount(path) == before + 1; }));
    spin(300);
}

} // namespace testing_support
