/*
 * Turns the service's loosely typed store map into a StoreDetailRecord and holds the small
 * conversions the store screens share: distance text, telephone numbers, map position and service
 * pictures. Unusable input gives an empty or null result instead of an error, so callers test the
 * result before they act on it.
 */
#include "nearby/services/StoreDetailRecord.h"

#include "core/location/GeoConvert.h"
#include "nearby/services/ServiceKinds.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"

#include <cmath>

using namespace platform;

StoreDetailRecord StoreDetailRecord::fromMap(const QVariantMap& data)
{
    StoreDetailRecord r;
    r.state = intFor(data, QStringLiteral("state"));
    r.storeId = textFor(data, QStringLiteral("storeId"));
    r.storeName = textFor(data, QStringLiteral("storeName"));
    r.storeBanner = textFor(data, QStringLiteral("storeBanner"));
    r.isAuth = integerFor(data, QStringLiteral("isAuth")) == 1;
    // An absent count leaves imageNumText null, which keeps it apart from a count that was sent as
    // 0; imageNum is 0 in both cases.
    const QVariant imageNum = valueFor(data, QStringLiteral("imageNum"));
    if (!isNil(imageNum)) {
        r.imageNumText = toText(imageNum);
        r.imageNum = toInt(imageNum);
    }
    // The raw value is kept whatever it is; only the text depends on the amount being at least 1.
    r.price = valueFor(data, QStringLiteral("price"));
    if (toInteger(r.price) >= 1)
        r.priceText = toText(r.price);
    // "a, b,,c" gives the tags a, b and c.
    for (const QString& tag : textFor(data, QStringLiteral("tags")).split(u',', Qt::SkipEmptyParts))
        r.tags << tag.trimmed();
    r.likeNum = intFor(data, QStringLiteral("likeNum"));
    for (const QVariant& entry : listFor(data, QStringLiteral("likeUsers"))) {
        // An entry that is not a map converts to an empty one and is skipped.
        const QVariantMap liker = entry.toMap();
        if (liker.isEmpty())
            continue;
        r.likeUsers << StoreLiker{textFor(liker, QStringLiteral("icon")), integerFor(liker, QStringLiteral("woId"))};
    }
    r.address = textFor(data, QStringLiteral("address"));
    r.geolat = doubleFor(data, QStringLiteral("geolat"));
    r.geolong = doubleFor(data, QStringLiteral("geolong"));
    // One unusable coordinate clears both, so hasPosition() cannot see half a position.
    if (!std::isfinite(r.geolat) || !std::isfinite(r.geolong))
        r.geolat = r.geolong = 0;
    r.tel = textFor(data, QStringLiteral("tel"));
    r.praiseRate = doubleFor(data, QStringLiteral("praiseRate"));
    r.commentNum = valueFor(data, QStringLiteral("commentNum"));
    r.commentNumText = toText(r.commentNum);
    r.comment = textFor(mapFor(data, QStringLiteral("comment")), QStringLiteral("content"));
    r.openTime = textFor(data, QStringLiteral("openTime"));
    r.description = textFor(data, QStringLiteral("description"));
    return r;
}

namespace store_detail {

QString distanceText(const QVariant& distance)
{
    const QString text = store_record::distanceText(distance);
    return text.isEmpty() ? text : QStringLiteral("距您") + text;
}

// One foreign character rejects the whole part: " 12-34 " gives "12-34", while "12 ext 3" gives
// nothing. "+-" passes the character test but is refused for having no digit.
QString telephoneNumber(const QString& part)
{
    const QString number = part.trimmed();
    bool digit = false;
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'+' && c != u'-' && c != u' ' && c != u'(' && c != u')')
            return QString();
    }
    return digit ? number : QString();
}

// "none,12-34,56" yields "12-34": parts that are no number are passed over. An empty text yields
// an empty result.
QString firstTelephoneNumber(const QString& tel)
{
    for (const QString& part : tel.split(u','))
        if (const QString number = telephoneNumber(part); !number.isEmpty())
            return number;
    return QString();
}

QUrl telephoneUrl(const QString& number)
{
    if (telephoneNumber(number).isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // "(12) 34" becomes the path "(12)34".
    url.setPath(telephoneNumber(number).remove(u' '));
    return url;
}

bool onGlobe(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude > -90 && latitude < 90
        && longitude > -180 && longitude < 180;
}

std::optional<Coordinate2D> mapCoordinate(double geolat, double geolong)
{
    // The service keeps a store without a position at 0.
    if (geolat == 0 || geolong == 0 || !onGlobe(geolat, geolong))
        return std::nullopt;
    // BD-09 is a further shift on top of GCJ-02, the "Mars" system, so that outer shift has to be
    // undone first and the step to WGS-84 comes second.
    const Location baidu(geolat, geolong);
    const Coordinate2D c = GeoConvert::locationEarthFromMars(GeoConvert::locationMarsFromBaidu(baidu)).coordinate;
    // A position near the limits can be shifted past them, hence the second check.
    if (!onGlobe(c.latitude, c.longitude))
        return std::nullopt;
    return c;
}

QStringList serviceImages(const QStringList& titles)
{
    QStringList out;
    for (const QString& title : titles) {
        // The search starts at 1, so kind 0 never gets a picture. File numbers run one ahead of
        // the index: kind 1 uses turnplate_btn2.png.
        for (int i = 1; i < service_kinds::kCount; ++i) {
            if (service_kinds::title(i) == title) {
                out << QStringLiteral("turnplate_btn%1.png").arg(i + 1);
                break;
            }
        }
    }
    return out;
}

} // namespace store_detail
