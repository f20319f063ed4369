/*
 * Fills an expert record from one reply object. Every field is overwritten, so a second call
 * leaves nothing of the first.
 */
#include "groups/models/VBExpert.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

void VBExpert::initWithDic(const QVariantMap& d)
{
    ID = kept(d, "id");
    groupID = kept(d, "groupid");
    icon = text(d, "icon");
    ageMonth = integer(d, "agemonth");
    birthdayMS = milliseconds(d, "birthday");
    name = text(d, "name");
    cityName = text(d, "cityname");
    familyName = text(d, "familyname");
    provinceName = text(d, "provname");
    raceName = text(d, "racename");
    regionName = text(d, "regionname");
    role = integer(d, "role");
    isMyFriend = flag(d, "isMyFriend");
    // A new job record is made even when "jobinfo" is absent, since object() then gives an empty
    // map; jobInfo stays non-null.
    jobInfo = std::make_shared<VBJobInfo>();
    jobInfo->initWithDic(object(d, "jobinfo"));
    canExpand = false;
    isExpanding = false;
}
