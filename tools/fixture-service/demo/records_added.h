#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;
struct DecodedRequest;

// Records a member adds through "entity/addEntity": kept with what was sent
// (kind, category, title, text, date, a picture or not) so that the own
// timeline lists them, newest first, until they are deleted.
void installAddedRecordsDemo(FixtureService& service);

namespace records_added_demo {
// Keeps the record the service accepted under `id`.
void remember(FixtureService& service, qint64 id, qint64 owner, const DecodedRequest& request);
// Appends the owner's added records that still stand as timeline points
// ("entity"), newest first; returns how many. `files` is the base address of
// the demo pictures.
int appendTimelinePoints(const FixtureService& service, qint64 owner, const QString& files, QJsonArray& points);
// The fields of an added record that still stands, as its timeline point
// has them ("id", "ecode", "cateid", "title", "content", "ctime", "rtime",
// "smallpath" when it came with a picture) and its "woid"; empty for any
// other id.
QJsonObject addedRecord(const FixtureService& service, qint64 id, const QString& files);
} // namespace records_added_demo

} // namespace fixture
