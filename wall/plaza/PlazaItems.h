#pragma once
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "core/session/ServiceReply.h"

class BNPullTableView;

// What the pairing and adoption pages ask and read alike.
namespace PlazaItems {

// "start" = the item offset and "num" = the grid's page size, both numbers.
QVariantMap offsetParams(int index, const BNPullTableView* grid);
// The reply's "data" → "items"; none when it is not there as a list.
std::optional<QVariantList> dataItems(const ServiceReply& reply);

} // namespace PlazaItems
