/*
 * Fills a job record in place, overwriting every field; an empty object therefore clears it to
 * empty values.
 */
#include "groups/models/VBJobInfo.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

void VBJobInfo::initWithDic(const QVariantMap& d)
{
    ID = kept(d, "id");
    woID = kept(d, "woid");
    name = text(d, "name");
    title = text(d, "title");
    company = text(d, "company");
    intro = text(d, "intro");
    cTimeMS = milliseconds(d, "ctime");
}
