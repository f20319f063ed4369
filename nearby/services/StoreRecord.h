#pragma once
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "core/session/ServiceReply.h"
#include "platform/media/Location.h"

// The store records of "store/search" as the list holds them: dictionaries
// read once from the reply, their positions turned from the service's BD-09
// into the map's WGS-84 before anything else reads them.
namespace store_record {

// The stores of an accepted page: "data" a dictionary holding the list
// "stores"; nothing when either is missing or of another kind. Entries that
// are no dictionary are left out.
std::optional<QVariantList> storesOf(const ServiceReply& reply);
// "data"/"totalNum"; nothing when absent.
std::optional<qint64> totalNumOf(const ServiceReply& reply);

// The record with "geolat" and "geolong" converted to WGS-84. A received
// position that is missing, zero or off the globe is taken out, so that the
// store gets no pin (a zero converted would land off West Africa).
QVariantMap withMapPosition(QVariantMap record);
// The position a converted record keeps, if any.
std::optional<platform::Coordinate2D> position(const QVariantMap& record);

// The first of "tags" (the store's main service), empty without tags.
QString firstTag(const QVariantMap& record);
// "distance" as the store pages show it: "" for none, a negative value or
// a text that is no number, "850米" below a kilometre (the value as it
// came), "1.50千米" from there on.
QString distanceText(const QVariant& distance);
// Whether "distance" is one to show.
bool hasDistance(const QVariant& distance);

// A search centre as the service takes it (BD-09) from a map position (WGS-84).
platform::Location searchCentre(const platform::Coordinate2D& onMap);

} // namespace store_record
