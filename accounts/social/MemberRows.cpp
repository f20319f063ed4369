/*
 * Turns a member's plain values into the text and pictures of a row, keeping no state between
 * calls.
 */
#include "accounts/social/MemberRows.h"

#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"

namespace MemberRows {

QString familyAgeCityLine(const QString& family, const QVariant& agemonth, const QString& city,
                          const QString& withCity)
{
    const QString age = VBUtility::petBirthdarWithAgemonth(platform::toInteger(agemonth));
    if (city.isEmpty())
        return QStringLiteral("%1 | %2").arg(family, age);
    // One call fills the three places in a single pass, so a "%2" inside a family name stays as it
    // is.
    return withCity.arg(family, age, city);
}

platform::Image sexImage(int sex)
{
    return platform::Image::named(sex == 1 ? QStringLiteral("userSexMale") : QStringLiteral("userSexFemale"));
}

platform::Image headPlaceholder()
{
    return platform::Image::named(QStringLiteral("commonDefaultBaseImg"));
}

} // namespace MemberRows
