#pragma once
// The time machine's views on a shown window against the fixture service:
// a host view to lay them in, a logged-in member and the pictures to compare.
#include "tests/support/WallWindowTest.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace timeline_views_test {

class TimelineViewsTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        VovePortal::share().setUser(nullptr);
        // Guides and the tray lie over the application's window, as at start.
        DataCenter::setAppWindow(m_window.get());
    }
    void TearDown() override
    {
        DataCenter::setAppWindow(nullptr);
        WallWindowTest::TearDown();
    }
    // Lays a view on the window, above everything else; the window owns it.
    template <class V>
    V* shown(V* view)
    {
        m_window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    void logIn(qint64 id, const QVariantMap& extra = {})
    {
        VovePortal::share().setUser(testing_support::demoMember(id, extra));
    }
    int count(const QString& path) { return service().requestCount(path); }
    static bool shows(const platform::ImageView* view, const char* picture)
    {
        return view && !view->image().isNull() && view->image() == platform::Image::named(QString::fromLatin1(picture));
    }
    static bool visible(const platform::View* view) { return view && !view->isHidden(); }
};

} // namespace timeline_views_test
