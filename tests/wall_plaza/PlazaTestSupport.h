/*
 * Gives the plaza tests a running client on canned data and short ways to drive and inspect it.
 * SetUp prepares the service, the animations and the stored tip marks; push then puts a page on
 * the home stack and loads its view, which starts its first request. waitForRequests, sent and
 * lastSent read what reached the service, while tipShown, clearTips and textPrompt deal with what
 * lies over the pages. The home stack is looked up through BNPointers on each call and not kept,
 * since rebuildAt replaces the side bar.
 */
#pragma once
// The client's side bar in a shown window (at either screen height) with the
// demo data on the fixture service, and what the plaza tests look at.
#include "app/Snapshot.h"
#include "core/shell/PromptView.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/screens/NavigationController.h"
#include "tests/core_shell_sidebar/SideBarTestSupport.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/demo/wall.h"

#include <QJsonArray>

class PlazaTest : public SideBarTest {
protected:
    void SetUp() override
    {
        SideBarTest::SetUp();
        fixture::installDemoData(service());
        platform::Animations::setCompletesImmediately(true);
        platform::UserDefaults::standard().removeObject(QStringLiteral("promptCount"));
        // Two key stems with three endings each. A flag left set by an earlier test would hide a
        // tip that the next one expects.
        for (const char* key : {"isFirstPairPrompt(null)", "isFirstPairPromptpsecond", "isFirstPairPromptasecond",
                                "isFirstAdoptPrompt(null)", "isFirstAdoptPromptpsecond", "isFirstAdoptPromptasecond"})
            platform::UserDefaults::standard().removeObject(QString::fromLatin1(key));
    }

    // The side bar built again on a screen of the height.
    void rebuildAt(qreal height)
    {
        // The window lets go of the old side bar before it is deleted, and the new size is set
        // before the next one is built. Pointers taken from the old side bar dangle afterwards.
        m_window->setRootViewController(nullptr);
        delete m_sideBar;
        m_window->setFrame(QRectF(0, 0, 320, height));
        DataCenter::setScreenSize(QSizeF(320, height));
        m_sideBar = new VBSideBarVC;
        m_window->setRootViewController(m_sideBar);
        QCoreApplication::processEvents();
    }

    platform::NavigationController* homeNavi() const
    {
        return BNPointers::singleton().homeNaviAs<platform::NavigationController>();
    }
    platform::ViewController* top() const { return homeNavi()->viewControllers().last(); }
    int depth() const { return int(homeNavi()->viewControllers().size()); }
    template <class T>
    T* push(T* page)
    {
        homeNavi()->pushViewController(page, false);
        page->view();
        QCoreApplication::processEvents();
        return page;
    }

    QJsonObject lastSent(const QString& path) const
    {
        // With no request sent this is an empty object whose values read as undefined, so a
        // comparison fails instead of crashing.
        const auto r = m_service->requests(path);
        return r.isEmpty() ? QJsonObject() : r.last().business;
    }
    QList<QJsonObject> sent(const QString& path) const
    {
        QList<QJsonObject> out;
        for (const fixture::DecodedRequest& r : m_service->requests(path))
            out << r.business;
        return out;
    }
    bool waitForRequests(const QString& path, int count)
    {
        // Counts from the start of the test, so callers pass a total and not the number of new
        // requests.
        return testing_support::waitFor([&] { return m_service->requestCount(path) >= count; });
    }
    QString textPrompt() const
    {
        PromptView* v = PromptManager::sharedInstance()->textPromptView();
        return v ? v->label()->text() : QString();
    }
    bool tipShown() const
    {
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (qobject_cast<VBPoboTipsView*>(v))
                return true;
        return false;
    }
    void clearTips()
    {
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (qobject_cast<VBPoboTipsView*>(v))
                ShellOverlay::removeAndRelease(v);
        QCoreApplication::processEvents();
    }
    // With BOBOWO_SHOT_DIR set, the window is also saved there as <name>.png.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("BOBOWO_SHOT_DIR");
        if (dir.isEmpty())
            return;
        // Reached with the variable set, so ordinary runs do not spend the 1.5 seconds.
        testing_support::spin(1500); // the thumbnails arrive
        app::snapshot(m_window.get()).save(dir + QStringLiteral("/") + name + QStringLiteral(".png"), "PNG");
    }
};

namespace plaza_test {

// `count` generated wall items from `offset`, as a grid list carries them.
inline QJsonArray items(const QString& base, int offset, int count)
{
    // The same offset and count must give the same items, since tests call this again for the ids
    // they expect.
    return fixture::wall_demo::gridItems(base, QString(), offset, count);
}

} // namespace plaza_test
