#include "timemachine/models/VBTimelinePoint.h"

#include "core/session/VBUtilityText.h"
#include "groups/models/GroupReading.h"
#include "platform/foundation/Clock.h"

using namespace group_read;

namespace {

const QString kMyBirthday = QStringLiteral("我的生日");
const QString kDogLicence = QStringLiteral("办养犬登记证");

// The object under `key` that holds a kind's fields; the time texts come from it too.
template <class T>
std::shared_ptr<T> withFields(const QVariantMap& point, const char* key, QVariantMap& fields)
{
    fields = object(point, key);
    auto p = std::make_shared<T>();
    p->ID = kept(fields, "id");
    return p;
}

template <class T>
std::shared_ptr<VBTimelinePoint> makePoint(const QVariantMap& point)
{
    return T::objectFromDic(point);
}

} // namespace

void VBTimelinePoint::readTimes(const QVariantMap& fields)
{
    const qint64 created = platform::integerFor(fields, QStringLiteral("ctime"));
    createdDay = VBUtility::mdHanStringFromMillisecondTime(created);
    createdHour = VBUtility::hmStringFromMillisecondTime(created);
    realTime = VBUtility::ymdStringFromMillisecondTime(platform::integerFor(fields, QStringLiteral("rtime")));
}

std::shared_ptr<VBTimelineFakePoint> VBTimelineFakePoint::pointDatedNow()
{
    auto p = std::make_shared<VBTimelineFakePoint>();
    const qint64 now = platform::Clock::nowMs();
    p->createdDay = VBUtility::mdHanStringFromMillisecondTime(now);
    p->createdHour = VBUtility::hmStringFromMillisecondTime(now);
    p->realTime = VBUtility::ymdStringFromMillisecondTime(now);
    return p;
}

std::shared_ptr<VBTimelinePointPic> VBTimelinePointPic::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = withFields<VBTimelinePointPic>(point, "pic", f);
    p->readTimes(f);
    const QString type = text(f, "itemtype");
    p->itemtype = type == QLatin1String("video") ? Video : type == QLatin1String("gif") ? Gif : Picture;
    p->status = integer(f, "status");
    p->picWidth = platform::doubleFor(f, QStringLiteral("width"));
    p->picHeight = platform::doubleFor(f, QStringLiteral("height"));
    p->title = text(f, "title");
    p->content = text(f, "info");
    p->timelineID = kept(f, "timelineid");
    p->itemUrlString = text(f, "itemurl");
    p->picPath = text(f, "path");
    const QVariantMap event = object(f, "event");
    p->eventID = kept(event, "id");
    p->eventTag = text(event, "tag");
    p->eventIconUrlString = text(event, "icon");
    return p;
}

std::shared_ptr<VBTimelinePointTopic> VBTimelinePointTopic::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = withFields<VBTimelinePointTopic>(point, "topic", f);
    p->readTimes(f);
    p->title = text(f, "title");
    p->content = text(f, "content");
    p->groupID = kept(f, "groupid");
    p->smallPath = text(f, "smallpath");
    return p;
}

std::shared_ptr<VBTimelinePointMember> VBTimelinePointMember::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = withFields<VBTimelinePointMember>(point, "group", f);
    p->readTimes(f);
    p->logo = text(f, "logo");
    p->title = text(f, "title");
    return p;
}

std::shared_ptr<VBTimelinePointFriend> VBTimelinePointFriend::objectFromDic(const QVariantMap& point)
{
    QVariantMap f;
    auto p = withFields<VBTimelinePointFriend>(point, "user", f);
    p->readTimes(f);
    p->icon = text(f, "icon");
    p->name = text(f, "name");
    p->isMale = flag(f, "sex");
    p->woname = text(f, "woname");
    p->familyname = text(f, "familyname");
    return p;
}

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
    auto p = withFields<VBTimelinePointEntity>(point, "entity", f);
    p->readTimes(f);
    p->cateID = kept(f, "cateid");
    p->title = text(f, "title");
    p->content = text(f, "content");
    p->smallpath = text(f, "smallpath");
    p->ecode = clientEcode(integer(f, "ecode"), p->cateID, p->title);
    return p;
}

std::shared_ptr<VBTimelinePointResidencePermit>
VBTimelinePointResidencePermit::objectFromDic(const QVariantMap& point)
{
    const QVariantMap f = object(point, "user");
    auto p = std::make_shared<VBTimelinePointResidencePermit>();
    p->ID = kept(point, "id"); // the point's own id, not the member's
    p->readTimes(f);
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
