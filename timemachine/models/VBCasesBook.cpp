/*
 * Builds a new case book from one decoded map, field by field.
 */
#include "timemachine/models/VBCasesBook.h"

#include "groups/models/GroupReading.h"

using namespace group_read;

std::shared_ptr<VBCasesBook> VBCasesBook::entityFromDictionary(const QVariantMap& d)
{
    auto b = std::make_shared<VBCasesBook>();
    // The id stays a QVariant, so no number or string type is imposed on it here.
    b->woID = kept(d, "woid");
    b->woName = text(d, "woname");
    b->name = text(d, "name");
    b->sex = integer(d, "sex");
    b->birthday = seconds(d, "birthday");
    b->createTime = seconds(d, "ctime");
    b->raceName = text(d, "racename");
    b->familyName = text(d, "familyname");
    b->agemonth = integer(d, "agemonth");
    // The wire keys of the three counts end in "num", not "number".
    b->jibingNumber = integer(d, "jibingnum");
    b->yongyaoNumber = integer(d, "yongyaonum");
    b->yimiaoNumber = integer(d, "yimiaonum");
    return b;
}
