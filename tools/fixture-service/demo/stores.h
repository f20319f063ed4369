#pragma once
#include <QList>
#include <QString>

namespace fixture {
class FixtureService;

// The pet stores of two cities: whether the store service is open in a city
// ("area/isOpen", by "cityName") and one page of stores ("store/search": by
// "cityId", or around "geolat"/"geolong" within "distance"; by "tag",
// "price", "keyword", ordered by "order", paged by "start" and "num", with
// "totalNum" and each store's "distance"). Positions travel in BD-09, made
// by this file's own conversion from the WGS-84 points below.
void installStoresDemo(FixtureService& service);

namespace stores_demo {

constexpr int kBeijingAreaId = 2;
constexpr int kShanghaiAreaId = 3;

struct DemoStore {
    qint64 id = 0;
    QString name;
    int areaId = 0;
    // The WGS-84 point the store's position was made from; no position when
    // `hasPosition` is false (some of those are sent as 0, 0).
    bool hasPosition = true;
    bool sentAsZero = false;
    double latitude = 0;
    double longitude = 0;
    QString tags;
    int praiseRate = 0;
    // 0: none; `priceMissing`: the key is left out.
    int price = 0;
    bool priceMissing = false;
    bool isAuth = false;
    QString address;
};

// Every store, by id.
const QList<DemoStore>& demoStores();
const DemoStore* storeById(qint64 id);
// The stores of a city, by area id.
QList<DemoStore> storesOfCity(int areaId);

// WGS-84 to GCJ-02 to BD-09, written apart from the client's conversions so
// that a fault on one side shows on the other. Latitude first.
void baiduFromEarth(double latitude, double longitude, double* baiduLatitude, double* baiduLongitude);

} // namespace stores_demo

} // namespace fixture
