#include "accounts/settings/MemberCity.h"

#include "core/location/LocationController.h"
#include "core/net/NetLayer.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

namespace MemberCity {

QString cityOrLocate(LocationDelegate* delegate)
{
    const auto user = VovePortal::share().user();
    if (user && !user->city().isEmpty())
        return user->city();
    LocationController::sharedInstance()->beginLocationWithDelegate(delegate);
    return QString();
}

bool takeLocatedCity(LocationController* controller, const QVariantMap& place)
{
    if (controller)
        controller->stopLocation();
    const QString title = platform::textFor(place, QStringLiteral("title"));
    const auto user = VovePortal::share().user();
    if (title.isEmpty() || !user)
        return false;
    // The located city is the member's for this run; the account row keeps
    // only a city the member chose.
    user->setCity(title);
    NetLayer::setUserCityWithCityName(title, nullptr, nullptr);
    return true;
}

} // namespace MemberCity
