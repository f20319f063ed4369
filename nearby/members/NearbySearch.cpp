/*
 * Builds the parameters of a nearby search and reads its reply. parameters gives the part common
 * to the searches, addFilterRecords adds the choice kept in DataCenter, and acceptedMembers turns
 * the reply into members or nothing. No state is kept here; member and filter are read at the
 * moment of the call.
 */
#include "nearby/members/NearbySearch.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

namespace nearby_search {

QVariantMap parameters(const platform::Coordinate2D& centre, int start, bool tIdAsText)
{
    QVariantMap params{{QStringLiteral("start"), start},
                       {QStringLiteral("num"), kPageSize},
                       {QStringLiteral("geolat"), NetLayer::degreesText(centre.latitude)},
                       {QStringLiteral("geolong"), NetLayer::degreesText(centre.longitude)},
                       {QStringLiteral("order"), QStringLiteral("dist")}};
    if (const auto user = VovePortal::share().user()) {
        if (!user->token().isEmpty())
            params.insert(QStringLiteral("token"), user->token());
        if (platform::toInteger(user->tId()) != 0)
            params.insert(QStringLiteral("tId"), tIdAsText ? QVariant(platform::toText(user->tId()))
                                                           : QVariant(platform::toInteger(user->tId())));
    }
    return params;
}

void addFilterRecords(QVariantMap& params)
{
    const DataCenter& dc = DataCenter::singleton();
    params.insert(QStringLiteral("raceId"), QString::number(dc.raceRecord()));
    params.insert(QStringLiteral("familyId"), QString::number(dc.familyRecord()));
    params.insert(QStringLiteral("sex"), dc.sexRecord());
    // A city record other than -1 sends the fixed range "0,40000"; the record's own value isn't
    // sent.
    params.insert(QStringLiteral("distance"),
                  dc.cityRecord() == -1 ? QVariant(-1) : QVariant(QStringLiteral("0,40000")));
}

std::optional<QList<std::shared_ptr<PoboUser>>> acceptedMembers(const ServiceReply& reply, qint64 code)
{
    // No value means a refused reply, which differs from an accepted empty list: the caller can
    // keep what it shows.
    if (code != 0)
        return std::nullopt;
    return PoboUser::userArrayFromOriginDictionary(reply.toMap());
}

} // namespace nearby_search
