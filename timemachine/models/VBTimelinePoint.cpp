/*
 * Turns the service's list of timeline points into typed objects. pointsFromJsonArray picks a
 * maker by the entry's "type"; the maker calls that class's objectFromDic, which lets readPoint
 * fetch the id and the time texts and then reads its own keys from the same nested object. Records
 * also pass through clientEcode, which settles their kind. Nothing is kept between calls, and the
 * points hold finished texts instead of times, so a different date format means changing setTimes.
 */
#include "timemachine/models/VBTimelinePoint.h"

#include "core/session/VBUtilityText.h"
#include "groups/models/GroupReading.h"
#include "platform/foundation/Clock.h"

using namespace group_read;

namespace {

const QString kMyBirthday = QStringLiteral("我的生日");
const QString kDogLicence = QStringLiteral("办养犬登记证");

// Gives the makers one common signature returning the base pointer; the objectFromDic methods
// return different shared_ptr types and could not share one table of function pointers.
template <class T>
std::shared_ptr<VBTimelinePoint> makePoint(const QVariantMap& point)
{
    return T::objectFromDic(point);
}

} // namespace

// The body stands in this source file, so only code here can instantiate it. `fields` is
// overwritten with the nested object, which spares the caller a second lookup.
template <class T>
std::shared_ptr<T> VBTimelinePoint::readPoint(const QVariantMap& point, const char* key, QVariantMap& fields)
{
    fields = object(point, key);
    auto p = std::make_shared<T>();
    p->ID = kept(fields, "id");
    p->setTimes(platform::integerFor(fields, QStringLiteral("ctime")),
                platform::integerFor(fields, QStringLiteral("rtime")));
    return p;
}

void VBTimelinePoint::setTimes(qint64 created, qint64 real)
{
    createdDay = VBUtility::mdHanStringFromMillisecondTime(created);
    createdHour = VBUtility::hmStringFromMillisecondTime(created);
    realTime = VBUtility::ymdStringFromMillisecondTime(real);
}

// Both times come from one reading of the clock, so the day text and the full date cannot fall on
// different sides of midnight.
std::shared_ptr<VBTimelineFakePoint> VBTimelineFakePoint::pointDatedNow()
{
    auto p = std::make_shared<VBTimelineFakePoint>();
    const qint64 now = platform::Clock::nowMs();
    p->setTimes(now, now);
    return p;
}

std::shared_ptr<VBTimelinePointPic> VBTimelinePointPic::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointPic>(point, "pic", f);
    const QString type = text(f, "itemtype");
    // The match is exact; a missing or unknown item type ends up as Picture.
    p->itemtype = type == QLatin1String("video") ? Video : type == QLatin1String("gif") ? Gif : Picture;
    p->status = integer(f, "status");
    p->picWidth = platform::doubleFor(f, QStringLiteral("width"));
    p->picHeight = platform::doubleFor(f, QStringLiteral("height"));
    p->title = text(f, "title");
    p->content = text(f, "info");
    p->timelineID = kept(f, "timelineid");
    p->itemUrlString = text(f, "itemurl");
    p->picPath = text(f, "path");
    // The event sits one level deeper and has an "id" of its own, kept apart from the picture's id
    // that readPoint stored.
    const QVariantMap event = object(f, "event");
    p->eventID = kept(event, "id");
    p->eventTag = text(event, "tag");
    p->eventIconUrlString = text(event, "icon");
    return p;
}

std::shared_ptr<VBTimelinePointTopic> VBTimelinePointTopic::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointTopic>(point, "topic", f);
    p->title = text(f, "title");
    p->content = text(f, "content");
    p->groupID = kept(f, "groupid");
    p->smallPath = text(f, "smallpath");
    return p;
}

std::shared_ptr<VBTimelinePointMember> VBTimelinePointMember::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointMember>(point, "group", f);
    p->logo = text(f, "logo");
    p->title = text(f, "title");
    return p;
}

std::shared_ptr<VBTimelinePointFriend> VBTimelinePointFriend::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointFriend>(point, "user", f);
    p->icon = text(f, "icon");
    p->name = text(f, "name");
    p->isMale = flag(f, "sex");
    p->woname = text(f, "woname");
    p->familyname = text(f, "familyname");
    return p;
}

// Only wire kind 4 is split; every other number passes unchanged, unknown ones included. For
// example, kind 4 with category 12 and the title "我的生日" gives Birthday (6), while the same title
// with category 0 gives MemorialDay (5).
int VBTimelinePointEntity::clientEcode(int wireEcode, const QVariant& cateId, const QString& title)
{
    if (wireEcode != 4)
        return wireEcode;
    // A custom memorial (no category) is a plain memorial day whatever its title.
    if (platform::toInteger(cateId) < 1)
        return MemorialDay;
    if (title == kMyBirthday)
        return Birthday;
    if (title == kDogLicence)
        return DogLicence;
    return MemorialDay;
}

std::shared_ptr<VBTimelinePointEntity> VBTimelinePointEntity::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointEntity>(point, "entity", f);
    p->cateID = kept(f, "cateid");
    p->title = text(f, "title");
    p->content = text(f, "content");
    p->smallpath = text(f, "smallpath");
    // Comes after cateID and title because clientEcode decides by both.
    p->ecode = clientEcode(integer(f, "ecode"), p->cateID, p->title);
    return p;
}

// The times are read from the "user" object like the other fields; the id alone is taken one level
// up.
std::shared_ptr<VBTimelinePointResidencePermit>
VBTimelinePointResidencePermit::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = readPoint<VBTimelinePointResidencePermit>(point, "user", f);
    p->ID = kept(point, "id"); // the point's own id, not the member's
    p->birthday = VBUtility::ymdHanStringFromMillisecondTime(platform::integerFor(f, QStringLiteral("birthday")));
    p->nickname = text(f, "name");
    p->familyName = text(f, "familyname");
    p->raceName = text(f, "racename");
    p->iconPath = text(f, "icon");
    return p;
}

VBTimelinePoints VBTimelinePoint::pointsFromJsonArray(const QVariantList& points)
{
    struct Kind {
        const char* type;
        std::shared_ptr<VBTimelinePoint> (*make)(const QVariantMap&);
    };
    // Compared in this order, exactly.
    static const Kind kinds[] = {
        {"topic", &makePoint<VBTimelinePointTopic>},   {"pic", &makePoint<VBTimelinePointPic>},
        {"member", &makePoint<VBTimelinePointMember>}, {"friend", &makePoint<VBTimelinePointFriend>},
        {"entity", &makePoint<VBTimelinePointEntity>}, {"idcard", &makePoint<VBTimelinePointResidencePermit>},
    };
    VBTimelinePoints out;
    for (const QVariant& entry : points) {
        // A malformed entry is skipped by itself, so the rest of the list still loads.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap d = entry.toMap();
        const QVariant type = platform::valueFor(d, QStringLiteral("type"));
        if (type.typeId() != QMetaType::QString)
            continue;
        for (const Kind& k : kinds) {
            if (type.toString() == QLatin1String(k.type)) {
                out.append(k.make(d));
                break;
            }
        }
    }
    return out;
}
