#pragma once
#include <QString>
#include <QVariantMap>

class LocationController;
class LocationDelegate;

// The one rule of the places that show the member's city (the settings page,
// the own timeline's card): the session member's city, or, while there is
// none, a one-shot location whose place becomes the member's city for this
// run and is sent to the service.
namespace MemberCity {

// What a city line reads after a failed location.
inline QString failedTitle() { return QStringLiteral("设置城市"); }

// The member's city; empty when there is none, and then locating has begun
// with `delegate` as the one that hears it.
QString cityOrLocate(LocationDelegate* delegate);

// A place located for `cityOrLocate`: stops locating and takes its "title"
// as the member's city, sent to the service without waiting for its answer.
// False when there is no title or nobody is logged in (the line then reads
// failedTitle()); true when the caller shows the city anew.
bool takeLocatedCity(LocationController* controller, const QVariantMap& place);

} // namespace MemberCity
