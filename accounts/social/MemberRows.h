#pragma once
// What every member row shares: the family, age and city line, and the sex
// picture.
#include <QString>
#include <QVariant>

#include "platform/ui/Image.h"

namespace MemberRows {

// "family | age" without a city, else "family | age | city" (or the rows' own
// form of it, %1 the family, %2 the age, %3 the city); the age from a count
// of months (a number or its text).
QString familyAgeCityLine(const QString& family, const QVariant& agemonth, const QString& city,
                          const QString& withCity = QStringLiteral("%1 | %2 | %3"));
// "userSexMale" for 1, "userSexFemale" for any other value.
platform::Image sexImage(int sex);
// The head picture's stand-in while it loads.
platform::Image headPlaceholder();

} // namespace MemberRows
