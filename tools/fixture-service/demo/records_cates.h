#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace fixture {
class FixtureService;

// The record categories of the choosers: "entity/getCates" by "ecode" (3
// vaccines by "raceId", 1 dog and 2 cat; 2 medicines and 1 diseases, each a
// category with its sub-categories; 4 memorial days). Any other kind is
// refused with code 1.
void installRecordCatesDemo(FixtureService& service);

namespace records_cates_demo {
// The categories the service lists for a kind and race, in its order.
QJsonArray categories(const FixtureService& service, int ecode, int raceId = 0);
// An accepted reply carrying `data`, for a test to queue.
QJsonObject reply(const QJsonArray& data);
// Counts the demo lists (memorial days: "我的生日" first, "办养犬登记证" second).
inline constexpr int kDogVaccines = 4;
inline constexpr int kCatVaccines = 2;
inline constexpr int kMedicineGroups = 3;
inline constexpr int kDiseaseGroups = 3;
inline constexpr int kMemorialDays = 5;
} // namespace records_cates_demo

} // namespace fixture
