#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;

// Records a member added through "entity/addEntity" (kept by the publishing
// demo) as the own timeline lists them: newest first, until they are deleted.
namespace records_added_demo {
// Appends the owner's added records that still stand as timeline points
// ("entity"), newest first; returns how many. `files` is the base address of
// the demo pictures.
int appendTimelinePoints(const FixtureService& service, qint64 owner, const QString& files, QJsonArray& points);
} // namespace records_added_demo

} // namespace fixture
