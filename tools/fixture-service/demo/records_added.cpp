#include "tools/fixture-service/demo/records_added.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/timemachine.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>

namespace fixture {

namespace {

struct AddedRecord {
    qint64 id = 0;
    qint64 owner = 0;
    QJsonValue ecode;
    QJsonValue cateId;
    QString title;
    QString content;
    qint64 realtime = 0;
    qint64 added = 0;
    bool picture = false;
};

QMutex g_mutex;
// Per running service, in the order they were added.
QHash<const FixtureService*, QList<AddedRecord>> g_records;

qint64 millisecondsOf(const QJsonValue& v)
{
    return v.isString() ? qint64(v.toString().toDouble()) : qint64(v.toDouble());
}

QJsonObject pointFields(const AddedRecord& record, const QString& files)
{
    QJsonObject fields{{"id", record.id},
                       {"ecode", record.ecode},
                       {"cateid", record.cateId},
                       {"title", record.title},
                       {"content", record.content},
                       {"ctime", record.added},
                       {"rtime", record.realtime > 0 ? record.realtime : record.added}};
    if (record.picture)
        fields.insert("smallpath", files + QStringLiteral("pet%1.jpg").arg(record.id % 6 + 1));
    return fields;
}

} // namespace

void installAddedRecordsDemo(FixtureService& service)
{
    // A service made where an earlier one lay starts with none.
    QMutexLocker lock(&g_mutex);
    g_records.insert(&service, {});
}

void records_added_demo::remember(FixtureService& service, qint64 id, qint64 owner, const DecodedRequest& r)
{
    AddedRecord record;
    record.id = id;
    record.owner = owner;
    record.ecode = r.business.value("ecode");
    record.cateId = r.business.value("cateId");
    record.title = r.business.value("title").toString();
    record.content = r.business.value("info").toString();
    record.realtime = millisecondsOf(r.business.value("realtime"));
    // Newer than every point of the demo timelines, in the order of adding.
    record.added = qMax(QDateTime::currentMSecsSinceEpoch(), timemachine_demo::kNewestTime + 3600 * 1000LL);
    record.picture = r.hasPicture;
    QMutexLocker lock(&g_mutex);
    // Kept only where the timelines read them.
    const auto it = g_records.find(&service);
    if (it == g_records.end())
        return;
    QList<AddedRecord>& list = *it;
    if (!list.isEmpty())
        record.added = qMax(record.added, list.last().added + 1);
    list.append(record);
}

int records_added_demo::appendTimelinePoints(const FixtureService& service, qint64 owner, const QString& files,
                                             QJsonArray& points)
{
    QList<AddedRecord> mine;
    {
        QMutexLocker lock(&g_mutex);
        for (const AddedRecord& record : g_records.value(&service))
            if (record.owner == owner)
                mine.prepend(record);
    }
    int count = 0;
    for (const AddedRecord& record : std::as_const(mine)) {
        if (publish_demo::removed(service, false, record.id))
            continue;
        points.append(QJsonObject{{"type", "entity"}, {"entity", pointFields(record, files)}});
        ++count;
    }
    return count;
}

QJsonObject records_added_demo::addedRecord(const FixtureService& service, qint64 id, const QString& files)
{
    if (publish_demo::removed(service, false, id))
        return {};
    QMutexLocker lock(&g_mutex);
    for (const AddedRecord& record : g_records.value(&service)) {
        if (record.id != id)
            continue;
        QJsonObject fields = pointFields(record, files);
        fields.insert("woid", record.owner);
        return fields;
    }
    return {};
}

} // namespace fixture
