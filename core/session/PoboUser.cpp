/*
 * Turns nearby-search replies into user objects and those into map pins.
 * userArrayFromOriginDictionary unwraps the reply and passes its list to
 * userArrayFromDictionaryArray, which builds one user per entry through userFromDictionary.
 * annotationsFromUsers is a separate step that reads finished users, so pins do not follow later
 * changes to a user.
 */
#include "core/session/PoboUser.h"

#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"

using platform::toText;

std::shared_ptr<PoboUser> PoboUser::userFromDictionary(const QVariantMap& m)
{
    auto u = std::make_shared<PoboUser>();
    // Only present values are converted, in the order of the service keys.
    const auto has = [&](const char* key, QVariant* out) {
        // out is written only on success, so after a miss v still holds the value of an earlier
        // key; each read of v has to stay behind its own has() test.
        const QVariant v = platform::valueFor(m, QString::fromLatin1(key));
        if (platform::isNil(v))
            return false;
        *out = v;
        return true;
    };
    QVariant v;
    if (has("agemonth", &v))
        u->agemonth = platform::toInteger(v);
    if (has("bigicon", &v))
        u->bigiconUrlString = toText(v);
    if (has("birthday", &v))
        u->birthday = QDateTime::fromSecsSinceEpoch(platform::toInteger(v), Qt::UTC);
    if (has("distance", &v))
        u->distance = platform::toInteger(v);
    if (has("familyid", &v))
        u->familyid = toText(v);
    if (has("familyname", &v))
        u->familyname = toText(v);
    if (has("geolat", &v))
        u->geolat = platform::toDouble(v);
    if (has("geolong", &v)) {
        u->geolong = platform::toDouble(v);
        // geolat has to be read before geolong, because the pair is built only here. Latitude 31.2
        // and longitude 121.5 give (31.2, 121.5); with either one absent the point stays (0, 0).
        if (u->geolat.isValid())
            u->coordinate = QPointF(u->geolat.toDouble(), u->geolong.toDouble());
    }
    if (has("hasprofile", &v))
        u->hasprofile = platform::toBool(v);
    if (has("icon", &v))
        u->iconUrlString = toText(v);
    if (has("id", &v))
        u->ID = toText(v);
    if (has("isfriend", &v))
        u->isfriend = platform::toBool(v);
    if (has("name", &v))
        u->name = toText(v);
    if (has("raceid", &v))
        u->raceid = toText(v);
    if (has("racename", &v))
        u->racename = toText(v);
    if (has("sex", &v))
        u->isMale = platform::toBool(v);
    if (has("status", &v))
        u->isStatusOK = platform::toBool(v);
    if (has("woname", &v))
        u->woname = toText(v);
    return u;
}

QList<std::shared_ptr<PoboUser>> PoboUser::userArrayFromDictionaryArray(const QVariantList& members)
{
    QList<std::shared_ptr<PoboUser>> out;
    out.reserve(members.size());
    // An entry that is not a map becomes an empty one and still yields a user with default fields,
    // so the result matches members in length and order.
    for (const QVariant& m : members)
        out.append(userFromDictionary(m.toMap()));
    return out;
}

std::optional<QList<std::shared_ptr<PoboUser>>> PoboUser::userArrayFromOriginDictionary(const QVariantMap& reply)
{
    const QVariant data = platform::valueFor(reply, QStringLiteral("data"));
    // A reply of the wrong shape gives nullopt, while an empty "users" list gives an empty list,
    // so the two cases stay distinguishable.
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant users = platform::valueFor(data.toMap(), QStringLiteral("users"));
    if (users.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return userArrayFromDictionaryArray(users.toList());
}

PoboAnnotation PoboUser::aAnnotationFromUser(const PoboUser& u)
{
    PoboAnnotation a;
    a.coordinate = u.coordinate;
    // The two-argument arg fills both places in one pass, so a "%2" inside a name is not replaced.
    // A user whose "sex" was absent has isMale false and gets the ♀ sign.
    a.aTitle = QStringLiteral("%1 %2").arg(u.name, u.isMale ? QStringLiteral("♂") : QStringLiteral("♀"));
    a.asubtitle = QStringLiteral("%1 | %2").arg(u.familyname, VBUtility::petBirthdarWithAgemonth(platform::toInteger(u.agemonth)));
    a.ID = u.ID;
    a.headUrlString = u.iconUrlString;
    a.isfriend = u.isfriend;
    return a;
}

QList<PoboAnnotation> PoboUser::annotationsFromUsers(const QList<std::shared_ptr<PoboUser>>& users)
{
    QList<PoboAnnotation> out;
    // Null users are skipped, so the pins can be fewer than the users and must not be matched to
    // them by index.
    for (const auto& u : users)
        if (u)
            out.append(aAnnotationFromUser(*u));
    return out;
}

QString PoboUser::description() const
{
    return QStringLiteral("%1 %2 %3").arg(name, familyname, toText(agemonth));
}
