/*
 * Turns search replies into the records the store list works on, and map positions into the
 * service's system for a search. storesOf passes its dictionaries through withMapPosition, which
 * leaves a record with two WGS-84 values or with no position; position reads them back later
 * without converting. The conversion must run once per record, as a second pass would shift the
 * point again.
 */
#include "nearby/services/StoreRecord.h"

#include "core/location/GeoConvert.h"
#include "nearby/services/StoreDetailRecord.h"
#include "platform/foundation/Values.h"

#include <cmath>

using namespace platform;

namespace store_record {

namespace {

const QString kLat = QStringLiteral("geolat");
const QString kLng = QStringLiteral("geolong");

// A received coordinate: a number, or a text holding one.
std::optional<double> degreesOf(const QVariant& value)
{
    if (isNil(value))
        return std::nullopt;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // An exact 0 counts as no coordinate, and as a position needs both halves, it costs the whole
    // position.
    if (!ok || d == 0)
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QVariantList> storesOf(const ServiceReply& reply)
{
    if (!reply.hasDictionary(QStringLiteral("data")))
        return std::nullopt;
    const QVariant stores = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("stores"));
    if (stores.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    // An empty list gives an empty page, not nothing. A dropped entry moves the later ones up by
    // one index.
    QVariantList out;
    for (const QVariant& store : stores.toList())
        if (store.typeId() == QMetaType::QVariantMap)
            out << withMapPosition(store.toMap());
    return out;
}

std::optional<qint64> totalNumOf(const ServiceReply& reply)
{
    const QVariant total = valueFor(reply.mapFor(QStringLiteral("data")), QStringLiteral("totalNum"));
    if (isNil(total))
        return std::nullopt;
    return toInteger(total);
}

QVariantMap withMapPosition(QVariantMap record)
{
    const std::optional<double> lat = degreesOf(record.value(kLat));
    const std::optional<double> lng = degreesOf(record.value(kLng));
    // Both go before the result is checked, so a failed conversion can't leave raw BD-09 values
    // behind.
    record.remove(kLat);
    record.remove(kLng);
    const auto onMap = lat && lng ? store_detail::mapCoordinate(*lat, *lng) : std::nullopt;
    if (!onMap)
        return record;
    record.insert(kLat, onMap->latitude);
    record.insert(kLng, onMap->longitude);
    return record;
}

std::optional<Coordinate2D> position(const QVariantMap& record)
{
    const QVariant lat = record.value(kLat);
    const QVariant lng = record.value(kLng);
    // No text is parsed here: a value that is no double was not written by withMapPosition.
    if (lat.typeId() != QMetaType::Double || lng.typeId() != QMetaType::Double)
        return std::nullopt;
    const Coordinate2D c{lat.toDouble(), lng.toDouble()};
    if (!store_detail::onGlobe(c.latitude, c.longitude))
        return std::nullopt;
    return c;
}

QString firstTag(const QVariantMap& record) { return textFor(record, QStringLiteral("tags")).section(u',', 0, 0); }

bool hasDistance(const QVariant& distance)
{
    if (isNil(distance))
        return false;
    bool ok = false;
    const double metres = toText(distance).trimmed().toDouble(&ok);
    return ok && std::isfinite(metres) && metres >= 0;
}

QString distanceText(const QVariant& distance)
{
    if (!hasDistance(distance))
        return QString();
    const QString text = toText(distance).trimmed();
    // The whole metres decide the unit; metres keep the value as it came.
    if (toInteger(text) < 1000)
        return QStringLiteral("%1米").arg(text);
    // 1234 gives "1.23千米".
    return QString::asprintf("%.2f", text.toDouble() / 1000) + QStringLiteral("千米");
}

Location searchCentre(const Coordinate2D& onMap)
{
    // BD-09 is an offset on top of GCJ-02 (Mars), so the way from WGS-84 takes two steps in this
    // order.
    return GeoConvert::locationBaiduFromMars(GeoConvert::locationMarsFromEarth(Location(onMap.latitude, onMap.longitude)));
}

} // namespace store_record
