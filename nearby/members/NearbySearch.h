#pragma once
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "core/session/PoboUser.h"
#include "core/session/ServiceReply.h"
#include "platform/media/Location.h"

// The nearby search ("nearby/search") as the nearby screen and its filter
// send it and read its reply.
namespace nearby_search {

inline constexpr int kPageSize = 20;

// "start", "num", the centre as "%f" texts, "order", and the member's
// "token" and "tId" when logged in ("tId" as its text when asked).
QVariantMap parameters(const platform::Coordinate2D& centre, int start, bool tIdAsText = false);
// "raceId", "familyId", "sex" and "distance" from the filter records.
void addFilterRecords(QVariantMap& params);
// The members of an accepted reply: code 0 with a "data"/"users" list.
std::optional<QList<std::shared_ptr<PoboUser>>> acceptedMembers(const ServiceReply& reply, qint64 code);

} // namespace nearby_search
