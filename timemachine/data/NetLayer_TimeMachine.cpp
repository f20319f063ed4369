/*
 * Turns each timeline or health-record call into one request and parses the reply into model
 * objects. A public method collects its parameters and passes a reader to start(), which takes the
 * path from the kind and puts the request in that kind's slot. The reader checks the shape of the
 * reply, calls the caller's callback with the parsed objects and returns true, or returns false
 * when the expected part is missing, which leads to the failure callback. Both timeline calls
 * share one reader, since their replies are read alike.
 */
#include "timemachine/data/NetLayer_TimeMachine.h"

#include "core/net/NetOperation.h"
#include "platform/foundation/Values.h"

using namespace platform;

namespace {

// Indexed by Kind, so the order must follow the enum. A kind inserted in the middle of the enum
// without its path here would shift the later kinds onto their neighbour's path, and the last slot
// would hold a null pointer.
const char* const kPaths[NetLayer_TimeMachine::KindCount] = {
    "entity/medicalBook", "entity/getEntity", "entity/getCates",  "entity/getMedicalRecords",
    "timeline/getBanners", "timeline/mine",  "timeline/its"};

// The "data" object of a reply, or nothing when the reply has no such object. Readers can thus
// tell a missing object from an empty one.
std::optional<QVariantMap> dataOf(const ServiceReply& reply)
{
    if (!reply.hasDictionary(QStringLiteral("data")))
        return std::nullopt;
    return reply.mapFor(QStringLiteral("data"));
}

// An entry that must be an array to be read at all.
std::optional<QVariantList> arrayOf(const QVariant& value)
{
    // The exact type is tested because toList() gives an empty list for a value it can't convert,
    // which would pass for a valid empty reply. A real empty array gets through and counts as
    // success.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

// The paging entries shared by the list calls: page(20, 10) gives start=20 and num=10. The callers
// add their own keys to the returned map.
QVariantMap page(int start, int count)
{
    return {{QStringLiteral("start"), start}, {QStringLiteral("num"), count}};
}

} // namespace

QString NetLayer_TimeMachine::pathOf(Kind kind) { return QString::fromLatin1(kPaths[kind]); }

// Created on first use and never deleted, so its destructor doesn't run. Callers of this layer
// share its slots: a second request of a kind replaces the first even when they come from
// different screens.
NetLayer_TimeMachine& NetLayer_TimeMachine::sharedInstance()
{
    static NetLayer_TimeMachine* instance = new NetLayer_TimeMachine; // lives as long as the process
    return *instance;
}

NetLayer_TimeMachine::NetLayer_TimeMachine(QObject* parent) : QObject(parent) {}

NetLayer_TimeMachine::~NetLayer_TimeMachine()
{
    // The slots are a member and so still exist while this body runs. Cancelling here keeps
    // callbacks from reaching a screen that is going away with its layer.
    for (int k = 0; k < KindCount; ++k)
        cancel(Kind(k));
}

HttpOperationPtr NetLayer_TimeMachine::request(Kind kind) const { return m_slots.request(kind); }

void NetLayer_TimeMachine::cancel(Kind kind) { m_slots.cancel(kind); }

// The kind picks both the slot and the path, so a request can't land in a slot that belongs to
// another path.
void NetLayer_TimeMachine::start(Kind kind, const QVariantMap& params, Reader read, Callback failure)
{
    m_slots.start(kind, pathOf(kind), params, std::move(read), std::move(failure));
}

void NetLayer_TimeMachine::casesWithUserID(const QVariant& woId,
                                           std::function<void(const std::shared_ptr<VBCasesBook>&)> complete,
                                           Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("woId"), woId);
    start(CasesBook, params, [complete](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        if (!data)
            return false;
        // An empty callback is allowed. The reply still counts as read, so failure doesn't run for
        // it.
        if (complete)
            complete(VBCasesBook::entityFromDictionary(*data));
        return true;
    }, std::move(failure));
}

void NetLayer_TimeMachine::recordDetailWithEntityId(
    const QVariant& entityId, std::function<void(const std::shared_ptr<VBRecordDetail>&)> complete, Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("entityId"), entityId);
    start(RecordDetail, params, [complete](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        if (!data)
            return false;
        if (complete)
            complete(VBRecordDetail::entityFromDictionary(*data));
        return true;
    }, std::move(failure));
}

void NetLayer_TimeMachine::categoriesWithEcode(const QVariant& ecode, const QVariant& raceId,
                                               std::function<void(const QList<std::shared_ptr<VBCategory>>&)> complete,
                                               Callback failure)
{
    QVariantMap params;
    setObject2(params, QStringLiteral("ecode"), ecode);
    setObject2(params, QStringLiteral("raceId"), raceId);
    start(Categories, params, [complete](const ServiceReply& reply) {
        // For this kind "data" is itself the array, so dataOf(), which wants an object, can't be
        // used.
        const auto list = arrayOf(reply.value(QStringLiteral("data")));
        if (!list)
            return false;
        if (complete)
            complete(VBCategory::entitiesFromJsonArray(*list));
        return true;
    }, std::move(failure));
}

void NetLayer_TimeMachine::casesBookDetailWithUserID(
    const QVariant& woId, int startIndex, int count,
    std::function<void(const QList<std::shared_ptr<VBRecordDetail>>&, int)> complete, Callback failure)
{
    QVariantMap params = page(startIndex, count);
    setObject2(params, QStringLiteral("woId"), woId);
    start(CasesBookDetail, params, [complete](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        // The list is looked up only when there is an object to look in. A list therefore implies
        // data, and the dereference for the total below needs no check of its own.
        const auto list = data ? arrayOf(valueFor(*data, QStringLiteral("list"))) : std::nullopt;
        if (!list)
            return false;
        if (complete)
            complete(VBRecordDetail::entitiesFromJsonArray(*list), intFor(*data, QStringLiteral("totalNum")));
        return true;
    }, std::move(failure));
}

void NetLayer_TimeMachine::timelineBannersWithUserWoID(const QVariant& woId,
                                                       std::function<void(const QStringList&)> success,
                                                       Callback failure)
{
    // Asks for start=0 and num=5. The caller may get fewer than five, as entries that aren't
    // strings are dropped after the reply arrives.
    QVariantMap params = page(0, 5);
    setObject2(params, QStringLiteral("woId"), woId);
    start(TimelineBanners, params, [success](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        const auto list = data ? arrayOf(valueFor(*data, QStringLiteral("list"))) : std::nullopt;
        if (!list)
            return false;
        QStringList banners;
        for (const QVariant& entry : *list)
            if (entry.typeId() == QMetaType::QString)
                banners << entry.toString();
        if (success)
            success(banners);
        return true;
    }, std::move(failure));
}

// The reader for both timelines. An empty "timelines" array is a success with no points; only a
// missing or wrongly typed one is a failure. The kind is passed through, so the two timelines keep
// separate slots and don't cancel each other.
void NetLayer_TimeMachine::startTimeline(Kind kind, const QVariantMap& params, TimelineSuccess success,
                                         Callback failure)
{
    start(kind, params, [success](const ServiceReply& reply) {
        const auto data = dataOf(reply);
        const auto points = data ? arrayOf(valueFor(*data, QStringLiteral("timelines"))) : std::nullopt;
        if (!points)
            return false;
        // Points, counters and the moment count come from their own entries, while the member card
        // is read from the whole "data" object.
        if (success)
            success(VBTimelinePoint::pointsFromJsonArray(*points),
                    VBTimelineStatusNum::objectFromDictionary(valueFor(*data, QStringLiteral("statnum"))),
                    intFor(*data, QStringLiteral("timelinenum")), VBTimeUser::userFromDictionary(*data));
        return true;
    }, std::move(failure));
}

void NetLayer_TimeMachine::myTimelineDataWithWoID(const QVariant& woId, const QVariant& taId, const QVariant& token,
                                                  int startIndex, int count, TimelineSuccess success,
                                                  Callback failure)
{
    QVariantMap params = page(startIndex, count);
    setObject2(params, QStringLiteral("woId"), woId);
    setObject2(params, QStringLiteral("tId"), taId);
    setObject2(params, QStringLiteral("token"), token);
    startTimeline(MyTimeline, params, std::move(success), std::move(failure));
}

void NetLayer_TimeMachine::hisTimelineDataWithWoID(const QVariant& woId, int startIndex, int count,
                                                   TimelineSuccess success, Callback failure)
{
    QVariantMap params = page(startIndex, count);
    setObject2(params, QStringLiteral("woId"), woId);
    startTimeline(HisTimeline, params, std::move(success), std::move(failure));
}
