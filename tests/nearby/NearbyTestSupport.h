#pragma once
// A shown window with the client's screens registered, a position source
// driven by hand under the shared location service, and what the tab and
// chooser tests read.
#include "app/AppScreens.h"
#include "core/location/LocationController.h"
#include "core/shell/ScreenRegistry.h"
#include "nearby/location/CityVC.h"
#include "nearby/services/ServiceVC.h"
#include "platform/foundation/Clock.h"
#include "platform/interaction/Alerts.h"
#include "platform/media/LocationManager.h"
#include "platform/ui/TextInput.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "tests/support/WallWindowTest.h"

#include <QPointer>

namespace nearby_test {

// The shared service's manager makes its source once per process.
inline QPointer<platform::FakePositionSource>& source()
{
    static QPointer<platform::FakePositionSource> s;
    return s;
}

inline platform::Location fix(double latitude, double longitude)
{
    platform::Location l(latitude, longitude);
    l.horizontalAccuracy = 30.0;
    l.timestamp = platform::Clock::now();
    return l;
}

// Types (or pastes) at the end of the view's text.
inline void typeAtEnd(platform::TextView* textView, const QString& text)
{
    textView->setSelectedRange(platform::TextRange{int(textView->text().size()), 0});
    textView->insertText(text);
    QCoreApplication::processEvents();
}

class NearbyWindowTest : public testing_support::WallWindowTest {
protected:
    void SetUp() override
    {
        WallWindowTest::SetUp();
        platform::LocationServices::reset();
        platform::LocationServices::setAuthorizationStatus(platform::AuthorizationStatus::Authorized);
        platform::LocationServices::setSourceFactory([](QObject* parent) {
            auto* s = new platform::FakePositionSource(parent);
            source() = s;
            return s;
        });
        registerAppScreens();
    }
    void TearDown() override
    {
        LocationController::sharedInstance()->stopLocation();
        WallWindowTest::TearDown();
        platform::LocationServices::reset();
    }

    ServiceVC* pushTab()
    {
        auto* tab = qobject_cast<ServiceVC*>(ScreenRegistry::create(QStringLiteral("ServiceVC")));
        m_navi->pushViewController(tab, false);
        QCoreApplication::processEvents();
        return tab;
    }
    // The source runs (someone is locating) once the manager made it.
    static bool locating() { return source() && source()->isActive(); }
    static void deliver(double latitude, double longitude) { source()->deliver(fix(latitude, longitude)); }

    // The store lists the tab pushed, each keeping what it was given.
    QList<platform::ViewController*> storeLists() const
    {
        QList<platform::ViewController*> out;
        for (platform::ViewController* vc : m_navi->viewControllers())
            if (ScreenRegistry::isExactly(vc, "StoreListVC"))
                out << vc;
        return out;
    }
    QObject* lastStoreList() const { return storeLists().isEmpty() ? nullptr : storeLists().last(); }
    QVariantMap lastStoreListCity() const
    {
        return lastStoreList() ? lastStoreList()->property("dicChooseCity").toMap() : QVariantMap();
    }
    CityVC* chooser(ServiceVC* tab) const
    {
        // Only once it has slid in: a tap during the slide lands elsewhere.
        auto* stack = qobject_cast<platform::NavigationController*>(m_navi->presentedViewController());
        if (!stack || stack->view()->frame().topLeft() != QPointF())
            return nullptr;
        return qobject_cast<CityVC*>(stack->viewControllers().value(0));
    }
    // Kept when BOBOWO_SHOTS_DIR is set.
    void shot(const QString& name) { testing_support::keptShot(m_window.get(), name, int(screenHeight())); }
    platform::AlertView* shownAlert() const
    {
        const auto alerts = testing_support::subviewsOfType<platform::AlertView>(m_window.get());
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
};

// A screen test run on both phones, 568 and 480 points high.
template <class Test>
class OnBothScreens : public Test, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return this->GetParam(); }
};

} // namespace nearby_test
