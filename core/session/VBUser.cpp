/*
 * Keeps a member as an array of QVariants indexed by Field, described by a parallel table that
 * gives each slot its property name, service key, kind and reading rule. Service replies, the
 * header's setters and writes through the property list all go through setValue, which converts
 * flags and integers and keeps the race and family names in step with their ids. jsonDictionary
 * and the property list read the slots back by the same table, but treat unset flags and integers
 * differently. The text getters convert on reading and leave the stored value alone.
 */
#include "core/session/VBUser.h"

#include "core/session/DataCenter.h"
#include "core/session/VBUtilityText.h"
#include "platform/foundation/Values.h"

namespace {

// How a service key is read into its property.
enum class Rule { Unchanged, Truth, IntegerValue, CityRule, NoKey };

// Rows are found by position, so a new property needs its row at the same place as its enumerator
// in VBUser::Field. The array size does not reveal two swapped rows. The storage column is used by
// the property list alone.
struct FieldInfo {
    const char* property;
    const char* serviceKey;
    PropertyKind kind;
    Rule rule;
    PropertyStorage storage = PropertyStorage::Plain;
};

using K = PropertyKind;
using S = PropertyStorage;

// One row per property, in declaration order.
const FieldInfo kFields[VBUser::FieldCount] = {
    {"woid", "id", K::Number, Rule::Unchanged},
    {"tId", "tId", K::Number, Rule::Unchanged},
    {"token", "token", K::Text, Rule::Unchanged, S::Secret},
    {"woName", "woName", K::Text, Rule::Unchanged},
    {"password", "password", K::Text, Rule::Unchanged, S::Never},
    {"email", "email", K::Text, Rule::Unchanged},
    {"phone", "phone", K::Text, Rule::Unchanged},
    {"nickname", "name", K::Text, Rule::Unchanged},
    {"isMale", "sex", K::Integer, Rule::Truth},
    {"birthday", "birthday", K::Text, Rule::Unchanged},
    {"icon", "icon", K::Text, Rule::Unchanged},
    {"bigIcon", "bigIcon", K::Text, Rule::Unchanged},
    {"woCoverPic", "woCoverPic", K::Text, Rule::Unchanged},
    {"raceId", "raceId", K::Object, Rule::Unchanged},
    {"raceName", "", K::Text, Rule::NoKey},
    {"familyId", "familyId", K::Object, Rule::Unchanged},
    {"familyName", "", K::Text, Rule::NoKey},
    {"wtype", "wtype", K::Object, Rule::Unchanged},
    {"woCreateTimeInterval", "woCreateTime", K::Number, Rule::Unchanged},
    {"createTimeInterval", "createTime", K::Number, Rule::Unchanged},
    {"hasProfile", "hasProfile", K::Bool, Rule::Truth},
    {"status", "status", K::Object, Rule::Unchanged},
    {"advise", "advise", K::Object, Rule::Unchanged},
    {"adviseStartTimeInterval", "adviseStartTime", K::Number, Rule::Unchanged},
    {"adviseEndTimeInterval", "adviseEndTime", K::Number, Rule::Unchanged},
    {"banner", "banner", K::Object, Rule::Unchanged},
    {"bannerStartTimeInterval", "bannerStartTime", K::Number, Rule::Unchanged},
    {"bannerEndTimeInterval", "bannerEndTime", K::Number, Rule::Unchanged},
    {"friendPush", "friendPush", K::Bool, Rule::Truth},
    {"commentsPush", "commentsPush", K::Bool, Rule::Truth},
    {"praisePush", "praisePush", K::Bool, Rule::Truth},
    {"sysMsgPush", "sysMsgPush", K::Bool, Rule::Truth},
    {"expiresTimeInterval", "expiresTime", K::Number, Rule::Unchanged},
    {"utype", "utype", K::Object, Rule::Unchanged},
    {"sign", "sign", K::Text, Rule::Unchanged},
    {"score", "score", K::Integer, Rule::IntegerValue},
    {"city", "cityname", K::Text, Rule::CityRule},
};

// Tells a JSON null, stored as a marker with a type of its own, from an invalid QVariant, which
// stands for nil.
bool isNullEntry(const QVariant& v) { return v.typeId() == QMetaType::Nullptr; }

// A null result means "no name": both callers turn it into an invalid QVariant, so an unknown id
// clears an earlier name instead of leaving a stale one.
QString lookUp(const QHash<QString, QString>& table, const QVariant& id)
{
    if (platform::isNil(id))
        return QString();
    return table.value(platform::toText(id)); // null when not in the table
}

} // namespace

// These accessors index the table unchecked, so f must be below FieldCount.
QString VBUser::propertyName(Field f) { return QString::fromLatin1(kFields[f].property); }
QString VBUser::serviceKey(Field f) { return QString::fromLatin1(kFields[f].serviceKey); }
PropertyKind VBUser::kind(Field f) { return kFields[f].kind; }

// The single place where a slot's conversion and side effects happen. Writing m_values directly
// would leave RaceName or FamilyName describing the previous id.
void VBUser::setValue(Field f, const QVariant& v)
{
    switch (kFields[f].kind) {
    case K::Integer:
        m_values[f] = platform::toInteger(v);
        break;
    case K::Bool:
        m_values[f] = platform::toBool(v);
        break;
    // Number, Text and Object values are stored as given, null markers included; conversion to
    // text waits for the getters.
    default:
        m_values[f] = v;
        break;
    }
    // The name is looked up when the id is set and then kept as a copy, so a later change to the
    // table does not reach a member already built.
    if (f == RaceId) {
        const QString name = lookUp(DataCenter::singleton().petRaces(), v);
        m_values[RaceName] = name.isNull() ? QVariant() : QVariant(name);
    } else if (f == FamilyId) {
        const QString name = lookUp(DataCenter::singleton().petFamilies(), v);
        m_values[FamilyName] = name.isNull() ? QVariant() : QVariant(name);
    } else if (f == City && isNullEntry(v)) {
        // City is the one property whose null marker becomes nil, so jsonDictionary leaves
        // "cityname" out after a null reply.
        m_values[City] = QVariant();
    }
}

// Walks the table rather than the reply, so unknown keys in the reply are ignored. An absent key
// leaves its slot invalid, and jsonDictionary then omits it too.
VBUser VBUser::userFromJsonDic(const QVariant& json)
{
    VBUser user;
    if (json.typeId() != QMetaType::QVariantMap)
        return user;
    const QVariantMap dict = json.toMap();
    for (int i = 0; i < FieldCount; ++i) {
        const FieldInfo& info = kFields[i];
        if (info.rule == Rule::NoKey)
            continue;
        const QString key = QString::fromLatin1(info.serviceKey);
        if (!dict.contains(key))
            continue; // absent: nil, 0 or NO
        const QVariant raw = dict.value(key);
        switch (info.rule) {
        // isMale is an integer property under this rule, so a reply can store just 1 or 0 for it,
        // while setIsMale keeps whatever integer it is given. For the Bool properties setValue
        // turns the 1 or 0 back into a flag.
        case Rule::Truth: {
            // A null, list or map has no truth value: read as NO.
            const bool scalar = raw.typeId() != QMetaType::QVariantMap && raw.typeId() != QMetaType::QVariantList;
            user.setValue(Field(i), scalar && platform::toBool(raw) ? 1 : 0);
            break;
        }
        case Rule::IntegerValue: {
            const bool scalar = raw.typeId() != QMetaType::QVariantMap && raw.typeId() != QMetaType::QVariantList;
            user.setValue(Field(i), scalar ? platform::toInteger(raw) : 0);
            break;
        }
        // CityRule also lands here: its null handling sits in setValue so that direct setters and
        // property-list writes get it as well.
        default:
            user.setValue(Field(i), raw);
            break;
        }
    }
    return user;
}

// Slots that were never set are skipped, while a flag explicitly set to false is written. The
// storage column is not consulted, so token and password are in the map whenever they are set.
QVariantMap VBUser::jsonDictionary() const
{
    QVariantMap dict;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldInfo& info = kFields[i];
        if (info.rule == Rule::NoKey)
            continue;
        const QVariant v = m_values[i];
        if (!v.isValid())
            continue;
        const QString key = QString::fromLatin1(info.serviceKey);
        // Flags and integers are converted again so the map carries plain scalars under these
        // keys.
        if (info.kind == K::Bool)
            dict.insert(key, platform::toBool(v));
        else if (info.kind == K::Integer)
            dict.insert(key, platform::toInteger(v));
        else
            platform::setObject2(dict, key, v);
    }
    return dict;
}

// Text getters convert at the moment of reading: a phone that arrived as a number reads as text
// here, while value(Phone) still returns the number.
QString VBUser::token() const { return platform::toText(m_values[Token]); }
QString VBUser::woName() const { return platform::toText(m_values[WoName]); }
QString VBUser::password() const { return platform::toText(m_values[Password]); }
QString VBUser::email() const { return platform::toText(m_values[Email]); }
QString VBUser::phone() const { return platform::toText(m_values[Phone]); }
QString VBUser::nickname() const { return platform::toText(m_values[Nickname]); }
qint64 VBUser::isMale() const { return platform::toInteger(m_values[IsMale]); }
QString VBUser::birthday() const { return platform::toText(m_values[Birthday]); }
QString VBUser::icon() const { return platform::toText(m_values[Icon]); }
QString VBUser::bigIcon() const { return platform::toText(m_values[BigIcon]); }
QString VBUser::woCoverPic() const { return platform::toText(m_values[WoCoverPic]); }
QString VBUser::raceName() const { return platform::toText(m_values[RaceName]); }
QString VBUser::familyName() const { return platform::toText(m_values[FamilyName]); }
bool VBUser::hasProfile() const { return platform::toBool(m_values[HasProfile]); }
bool VBUser::friendPush() const { return platform::toBool(m_values[FriendPush]); }
bool VBUser::commentsPush() const { return platform::toBool(m_values[CommentsPush]); }
bool VBUser::praisePush() const { return platform::toBool(m_values[PraisePush]); }
bool VBUser::sysMsgPush() const { return platform::toBool(m_values[SysMsgPush]); }
QString VBUser::sign() const { return platform::toText(m_values[Sign]); }
qint64 VBUser::score() const { return platform::toInteger(m_values[Score]); }
QString VBUser::city() const { return platform::toText(m_values[City]); }

QDate VBUser::birthdayDate() const
{
    // The type is tested instead of converting, so a numeric birthday or a null marker gives an
    // invalid date. Text naming an impossible day, such as "2019-02-30", gives one too.
    const QVariant v = m_values[Birthday];
    if (v.typeId() != QMetaType::QString)
        return QDate();
    return QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
}

// Writes the same pattern birthdayDate reads, so a valid date survives the round trip. An invalid
// date clears the birthday to nil rather than storing empty text.
void VBUser::setBirthdayWithDate(const QDate& date)
{
    setBirthday(date.isValid() ? QVariant(date.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant());
}

// Worked out from the birthday on each call, so it needs no slot; without a readable birthday the
// helper receives an invalid date.
QString VBUser::age() const { return VBUtility::petBirthBelieveInfoWithDate(birthdayDate()); }

QString VBUser::description() const
{
    return QStringLiteral("woID=%1, score = %2").arg(platform::toText(woid())).arg(score());
}

// Built on the first call and shared afterwards. The properties are appended in Field order, which
// the header promises as the order of the serialised form.
const ClassInfo& VBUser::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.className = QStringLiteral("VBUser");
        c.create = [] { return std::make_unique<VBUser>(); };
        for (int i = 0; i < FieldCount; ++i) {
            const Field f = Field(i);
            // Both accessors capture f by value because they run long after the loop has ended.
            // Reading an unset score here gives 0, whereas jsonDictionary would omit it.
            c.properties.append(makeProperty<VBUser>(
                QString::fromLatin1(kFields[i].property), kFields[i].kind,
                [f](const VBUser& u) -> QVariant {
                    // Plain integers and flags always have a value, as scalars do.
                    if (kFields[f].kind == K::Integer)
                        return platform::toInteger(u.m_values[f]);
                    if (kFields[f].kind == K::Bool)
                        return platform::toBool(u.m_values[f]);
                    // The raw slot is returned so that nil and a null marker stay distinguishable
                    // to the reader.
                    return u.m_values[f];
                },
                [f](VBUser& u, const QVariant& v) { u.setValue(f, v); }, kFields[i].storage));
        }
        // The cast holds because this ClassInfo belongs to VBUser.
        // VBUserStoreEntity::deleteStoredAccount builds its secret key from the same text of the
        // member id; if the two forms differed, a deleted account's token would stay in the secret
        // store.
        c.secretIdentity = [](const Serializable& o) {
            return platform::toText(static_cast<const VBUser&>(o).woid());
        };
        return c;
    }();
    return info;
}

BN_REGISTER_CLASS(VBUser);

QString boolDescriptionString(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

QString PushStatus::description() const
{
    return QStringLiteral("fans = %1,discuss = %2,praise = %3,systemMessage = %4")
        .arg(boolDescriptionString(fans), boolDescriptionString(discuss), boolDescriptionString(praise),
             boolDescriptionString(systemMessage));
}
