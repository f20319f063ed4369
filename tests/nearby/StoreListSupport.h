#pragma once
// The store list on a shown window against the demo stores: opening it as
// the pet-services tab does, the searches it sent, waiting for its answers.
#include "nearby/services/StoreListCell.h"
#include "nearby/services/StoreListVC.h"
#include "nearby/services/StorePins.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"
#include "tests/nearby/NearbyTestSupport.h"
#include "tools/fixture-service/demo/stores.h"

#include <QJsonArray>
#include <QJsonObject>

namespace nearby_test {

inline QVariantMap beijing()
{
    return {{QStringLiteral("title"), QStringLiteral("北京市")},
            {QStringLiteral("areaId"), QStringLiteral("2")},
            {QStringLiteral("status"), QStringLiteral("1")}};
}

// The search centre the location service keeps for a fix (BD-09).
inline platform::Location centreOf(double latitude, double longitude)
{
    return store_record::searchCentre({latitude, longitude});
}

class StoreListTest : public NearbyWindowTest {
protected:
    static inline const QString kSearch = QStringLiteral("store/search");
    static inline const QString kIsOpen = QStringLiteral("area/isOpen");

    StoreListVC* openList(const QString& kind, const QVariantMap& city,
                          const std::optional<platform::Location>& location = std::nullopt)
    {
        auto* list = qobject_cast<StoreListVC*>(ScreenRegistry::create(QStringLiteral("StoreListVC")));
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        ScreenRegistry::set(list, "selectedMenu", kind);
        ScreenRegistry::set(list, "dicChooseCity", city);
        if (location)
            ScreenRegistry::set(list, "location", QVariant::fromValue(*location));
        m_navi->pushViewController(list, false);
        QCoreApplication::processEvents();
        return list;
    }
    // Opened and its first page shown.
    StoreListVC* openShown(const QString& kind, const QVariantMap& city,
                           const std::optional<platform::Location>& location = std::nullopt)
    {
        StoreListVC* list = openList(kind, city, location);
        if (list) {
            EXPECT_TRUE(settled(list, 1));
        }
        return list;
    }
    // At least `searches` searches answered and nothing running.
    bool settled(StoreListVC* list, int searches)
    {
        return testing_support::waitFor([this, list, searches] {
            return searchCount() >= searches && !list->requestSearch() && !list->requestCity()
                && !list->tableView()->isLoading();
        });
    }

    int searchCount() { return service().requestCount(kSearch); }
    QList<QJsonObject> searches()
    {
        QList<QJsonObject> out;
        for (const auto& r : service().requests(kSearch))
            out << r.business;
        return out;
    }
    QJsonObject lastSearch() { return searches().isEmpty() ? QJsonObject() : searches().last(); }
    // The search sent after `before` of them, once answered.
    QJsonObject searchAfter(StoreListVC* list, int before)
    {
        EXPECT_TRUE(settled(list, before + 1));
        const auto all = searches();
        return before < all.size() ? all.at(before) : QJsonObject();
    }

    static qint64 storeIdAt(StoreListVC* list, int index)
    {
        return platform::integerFor(platform::mapAt(list->arrayList(), index), QStringLiteral("storeId"));
    }
    // The row of a record, laid out.
    static StoreListCell* rowAt(StoreListVC* list, int row)
    {
        platform::TableView* table = list->tableView()->tableView();
        table->layoutVisibleRows();
        return qobject_cast<StoreListCell*>(table->cellForRowAtIndexPath(platform::IndexPath::forRow(row, 0)));
    }

    // A tab of the filter bar as it stands once laid out (a layout pass
    // makes the tabs anew).
    static platform::Button* tabOf(StoreListVC* list, int index)
    {
        list->view()->layoutIfNeeded();
        return list->tabBar()->tabButton(index);
    }

    void switchTo(StoreListVC* list, int index)
    {
        tap(list->segment()->itemAtIndex(index)->button());
        const bool toMap = index == 1;
        ASSERT_TRUE(testing_support::waitFor([list, toMap] {
            return list->mapView()->isHidden() != toMap && list->tableView()->isHidden() == toMap;
        }));
    }
    static bool mapSettled(StoreListVC* list) { return !list->mapView()->isAnimating(); }

    // An accepted page of `count` made-up stores, "totalNum" as given.
    static fixture::Reply storesReply(int count, int total, const QString& name = QStringLiteral("别家"))
    {
        QJsonArray stores;
        for (int i = 0; i < count; ++i)
            stores.append(QJsonObject{{"storeId", 9000 + i}, {"storeName", QStringLiteral("%1%2").arg(name).arg(i)},
                                      {"tags", QStringLiteral("美容")}, {"distance", -1}});
        return fixture::Reply::code(0, QString(),
                                    QJsonObject{{"data", QJsonObject{{"stores", stores}, {"totalNum", total}}}});
    }
};

} // namespace nearby_test
