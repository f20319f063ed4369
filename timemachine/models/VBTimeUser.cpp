/*
 * Copies the member card of a timeline reply, key by key, into a fresh VBTimeUser by way of the
 * group_read readers.
 */
#include "timemachine/models/VBTimeUser.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBTimeUser> VBTimeUser::userFromDictionary(const QVariantMap& d)
{
    auto u = std::make_shared<VBTimeUser>();
    u->agemonth = integer(d, "agemonth");
    // Second 0 would be a valid date, 1 January 1970, so a null value must skip the conversion to
    // leave the date invalid.
    if (!kept(d, "birthday").isNull())
        u->birthday = QDateTime::fromSecsSinceEpoch(seconds(d, "birthday"));
    u->cityName = text(d, "cityname");
    u->familyID = kept(d, "familyid");
    u->familyName = text(d, "familyname");
    u->iconPath = text(d, "icon");
    u->bigIconPath = text(d, "bigicon");
    u->isFriend = flag(d, "isfriend");
    u->nickname = text(d, "name");
    u->raceID = kept(d, "raceid");
    u->racename = text(d, "racename");
    u->score = integer(d, "score");
    u->isMale = flag(d, "sex");
    return u;
}
