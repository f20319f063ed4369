#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "platform/media/Location.h"

// One member who liked a store, as the store's page shows them.
struct StoreLiker {
    QString icon;
    qint64 woId = 0;
};

// The store detail record of "store/getOne" ("data"), read once and
// tolerant of absent or wrongly typed fields. The dictionary itself goes on
// to the store map, which reads its own fields.
struct StoreDetailRecord {
    int state = 0;
    QString storeId;
    QString storeName;
    QString storeBanner;
    bool isAuth = false;
    // Null when the record has no "imageNum" (no count label).
    QString imageNumText;
    int imageNum = 0;
    QVariant price;        // as it came: handed to the reviews
    QString priceText;     // empty when there is no fee
    QStringList tags;
    int likeNum = 0;
    QList<StoreLiker> likeUsers;
    QString address;       // empty: none
    double geolat = 0;
    double geolong = 0;
    QString tel;           // the whole text, numbers joined by ","
    double praiseRate = 0; // 0 to 50, ten per star
    QVariant commentNum;
    QString commentNumText;
    QString comment;       // the review shown on the page; empty: none
    QString openTime;
    QString description;

    static StoreDetailRecord fromMap(const QVariantMap& data);

    // The service keeps a store without a position at 0, 0.
    bool hasPosition() const { return geolat != 0 && geolong != 0; }
};

namespace store_detail {

// "距您" and the store row's distance text: "距您999米", "距您1.23千米", ...;
// empty where the row shows none.
QString distanceText(const QVariant& distance);

// The number a part of a store's "tel" offers: trimmed, holding a digit and
// only digits, "+", "-", spaces and parentheses; empty otherwise.
QString telephoneNumber(const QString& part);
// The first part of the "tel" text (numbers joined by ",") that is a number.
QString firstTelephoneNumber(const QString& tel);
// The "tel" address of such a number, spaces left out; invalid for others.
QUrl telephoneUrl(const QString& number);

// Whether the degrees name a place on the globe (the poles and the date
// line left out).
bool onGlobe(double latitude, double longitude);
// The store's position on the map (WGS-84) from the record's BD-09 one;
// nothing when the record has none (zero), it is off the globe or it
// converts out of range. The store lists read their positions with it too.
std::optional<platform::Coordinate2D> mapCoordinate(double geolat, double geolong);

// The pictures of the service kinds among the titles, in order; titles of
// no kind are skipped.
QStringList serviceImages(const QStringList& titles);

} // namespace store_detail
