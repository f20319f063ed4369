#pragma once
// The nearby members screen on a shown window: the application's location
// manager (as the application makes it), the searches the screen sent and
// replies of a chosen number of members.
#include "core/location/LocationController.h"
#include "core/session/DataCenter.h"
#include "nearby/members/NearbyFriendCell.h"
#include "nearby/members/NearbyViewController.h"
#include "nearby/members/PoboPin.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/nearby/NearbyTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

namespace nearby_test {

class NearbyMembersTest : public NearbyWindowTest {
protected:
    void SetUp() override
    {
        NearbyWindowTest::SetUp();
        m_manager = new platform::LocationManager(m_window.get());
        LocationController::setAppLocationManager(m_manager);
        DataCenter::singleton().nearbyUsers().clear();
        DataCenter::singleton().setCurrentRace(0);
        DataCenter::singleton().setCurrentFamily(0);
        platform::UserDefaults::standard().setBool(NearbyViewController::kPrivacyHintShown, true);
    }
    void TearDown() override
    {
        DataCenter::singleton().nearbyUsers().clear();
        NearbyWindowTest::TearDown();
    }

    NearbyViewController* openNearby()
    {
        auto* page = qobject_cast<NearbyViewController*>(ScreenRegistry::create(QStringLiteral("NearbyViewController")));
        m_navi->pushViewController(page, false);
        QCoreApplication::processEvents();
        return page;
    }
    platform::FakePositionSource* fakeSource() const
    {
        return qobject_cast<platform::FakePositionSource*>(m_manager->source());
    }
    // A fix for the screen's manager; the screen stops locating on it.
    void deliverFix(double latitude, double longitude)
    {
        ASSERT_TRUE(testing_support::waitFor([this] { return fakeSource() && fakeSource()->isActive(); }));
        fakeSource()->deliver(fix(latitude, longitude));
    }
    // The fix the application takes at start, before any screen asks.
    void locateAtStart(double latitude, double longitude)
    {
        m_manager->startUpdatingLocation();
        deliverFix(latitude, longitude);
        m_manager->stopUpdatingLocation();
    }
    // Open, located in Beijing, first page shown and the map settled.
    NearbyViewController* openLocated()
    {
        locateAtStart(39.9042, 116.4074);
        NearbyViewController* page = openNearby();
        EXPECT_TRUE(testing_support::waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 20; }));
        EXPECT_TRUE(testing_support::waitFor([page] { return page->canRefreshMap() && !page->isSearching(); }));
        // The pins of the reply come with the rebuild at the end of the second.
        EXPECT_TRUE(testing_support::waitFor([page] { return page->pins().size() == 20; }));
        return page;
    }

    QList<QJsonObject> searches()
    {
        QList<QJsonObject> out;
        for (const auto& r : service().requests(QStringLiteral("nearby/search")))
            out << r.business;
        return out;
    }
    QJsonObject lastSearch() { return searches().isEmpty() ? QJsonObject() : searches().last(); }
    QList<int> starts()
    {
        QList<int> out;
        for (const QJsonObject& s : searches())
            out << s.value("start").toInt();
        return out;
    }
    int searchCount() { return service().requestCount(QStringLiteral("nearby/search")); }
    // The next search sent after `before` of them.
    QJsonObject searchAfter(int before)
    {
        EXPECT_TRUE(testing_support::waitFor([this, before] { return searchCount() > before; }));
        const auto all = searches();
        return before < all.size() ? all.at(before) : QJsonObject();
    }

    // An accepted reply of `count` members (ids 5001 ...), all 300 m away.
    static fixture::Reply membersReply(int count)
    {
        QJsonArray users;
        for (int i = 0; i < count; ++i)
            users.append(QJsonObject{{"id", QString::number(5001 + i)}, {"name", QStringLiteral("啵%1").arg(i)},
                                     {"sex", 1}, {"agemonth", 12}, {"familyname", QStringLiteral("泰迪")},
                                     {"distance", 300}, {"geolat", 39.905 + i * 0.0005}, {"geolong", 116.407},
                                     {"isfriend", 0}});
        return fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"users", users}}}});
    }

    platform::LocationManager* m_manager = nullptr;
};

} // namespace nearby_test
