/*
 * Turns records kept by the publishing demo into points for a member's timeline. addedPoints gives
 * each record a time later than kNewestTime and different from the others, pointFields builds the
 * JSON from it, and appendTimelinePoints adds the results to the caller's array.
 */
#include "tools/fixture-service/demo/records_added.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/timemachine.h"

#include <QJsonObject>
#include <QList>

namespace fixture {

namespace {

struct AddedPoint {
    publish_demo::NewRecord record;
    qint64 added = 0; // its point's time: newer than every demo point, in the order of adding
};

qint64 millisecondsOf(const QJsonValue& v)
{
    // Accepts a number or a numeric string; text that does not parse gives 0, which pointFields
    // treats as no time.
    return v.isString() ? qint64(v.toString().toDouble()) : qint64(v.toDouble());
}

// The owner's added records (any owner's for 0) still standing, newest first.
QList<AddedPoint> addedPoints(const FixtureService& service, qint64 owner)
{
    const QList<publish_demo::NewRecord> records = publish_demo::newRecords(service, owner);
    QList<AddedPoint> points;
    // One millisecond short of an hour past kNewestTime, so the first point lands on the full hour
    // or later.
    qint64 last = timemachine_demo::kNewestTime + 3600 * 1000LL - 1;
    // Runs from oldest to newest so that times can only rise; prepend restores the newest-first
    // order. Two records taken at the same millisecond T, past that hour, get T and T + 1.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        last = qMax(it->at, last + 1);
        points.prepend({*it, last});
    }
    return points;
}

QJsonObject pointFields(const AddedPoint& point, const QString& files)
{
    const publish_demo::NewRecord& r = point.record;
    const qint64 realtime = millisecondsOf(r.sent.value("realtime"));
    QJsonObject fields{{"id", r.id},
                       {"ecode", r.sent.value("ecode")},
                       {"cateid", r.sent.value("cateId")},
                       {"title", r.sent.value("title").toString()},
                       {"content", r.sent.value("info").toString()},
                       {"ctime", point.added},
                       {"rtime", realtime > 0 ? realtime : point.added}};
    if (r.picture)
        fields.insert("smallpath", files + QStringLiteral("pet%1.jpg").arg(r.id % 6 + 1));
    return fields;
}

} // namespace

int records_added_demo::appendTimelinePoints(const FixtureService& service, qint64 owner, const QString& files,
                                             QJsonArray& points)
{
    const QList<AddedPoint> mine = addedPoints(service, owner);
    for (const AddedPoint& point : mine)
        points.append(QJsonObject{{"type", "entity"}, {"entity", pointFields(point, files)}});
    return int(mine.size());
}

} // namespace fixture
