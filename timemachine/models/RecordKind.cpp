/*
 * Maps six ecodes to their picture name, title and date words. Any other code gives an empty
 * optional, so callers must test the result before reading it.
 */
#include "timemachine/models/RecordKind.h"

#include "timemachine/models/VBTimelinePoint.h"

std::optional<RecordKind> RecordKind::byEcode(int ecode)
{
    // The codes come from VBTimelinePointEntity, so a new kind needs its constant there and a case
    // here.
    switch (ecode) {
    case VBTimelinePointEntity::Disease:
        return RecordKind{QStringLiteral("myTMDisease"), QStringLiteral("疾病"), QStringLiteral("生病时间")};
    case VBTimelinePointEntity::Medicine:
        return RecordKind{QStringLiteral("myTMYongYao"), QStringLiteral("用药"), QStringLiteral("用药时间")};
    case VBTimelinePointEntity::Vaccine:
        return RecordKind{QStringLiteral("myTMYiMiao"), QStringLiteral("疫苗"), QStringLiteral("注射时间")};
    case VBTimelinePointEntity::MemorialDay:
        return RecordKind{QStringLiteral("myTMMemorialDay"), QStringLiteral("纪念日"), QStringLiteral("时间")};
    case VBTimelinePointEntity::Birthday:
        return RecordKind{QStringLiteral("myTMBirthdy"), QStringLiteral("生日"), QStringLiteral("时间")};
    case VBTimelinePointEntity::DogLicence:
        return RecordKind{QStringLiteral("myTMDogRegistration"), QStringLiteral("养犬登记证"), QStringLiteral("办理时间")};
    default:
        // An empty optional, unlike a record with blank strings, cannot be mistaken for a kind.
        return std::nullopt;
    }
}
