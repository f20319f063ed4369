/*
 * Keeps the chosen race and family in DataCenter in three forms at once: the id a search sends,
 * the wheel's row and the button's title. The row functions turn rows into ids from the shipped
 * table, and showRecords goes the other way, from the recorded ids back to rows and titles.
 * Turning a wheel writes ids and rows; confirming it runs the same step and then showRecords, to
 * bring the titles into line.
 */
#include "nearby/members/NearbyFilter.h"

#include "accounts/settings/PetChooserSheet.h"
#include "core/session/DataCenter.h"
#include "platform/foundation/Values.h"

namespace nearby_filter {
namespace {

const QString kAll = QStringLiteral("全部");

const PetFamilyTable& table()
{
    static const PetFamilyTable shipped = PetFamilyTable::shipped();
    return shipped;
}

// The row of `id` in `ids`, 0 ("全部") when it is not there.
int rowOf(int id, const QList<int>& ids)
{
    const qsizetype at = ids.indexOf(id);
    return at < 0 ? 0 : int(at);
}

// The leading -1 makes an id's index in this list equal its wheel row: row 0 is "全部", row 1 the
// first table entry.
QList<int> raceIds()
{
    QList<int> ids{-1};
    for (int row = 1; row <= table().speciesData.size(); ++row)
        ids << raceId(row);
    return ids;
}

QList<int> familyIds(int raceRow)
{
    QList<int> ids{-1};
    for (int row = 1; row < familyTitles(raceRow).size(); ++row)
        ids << familyId(raceRow, row);
    return ids;
}

// The race row whose families hold `id`; 0 when none does.
int raceRowOfFamily(int id)
{
    for (int row = 1; row <= table().familyIdArray.size(); ++row)
        if (familyIds(row).indexOf(id) > 0)
            return row;
    return 0;
}

} // namespace

QStringList raceTitles() { return QStringList{kAll} + table().speciesNames(); }

QStringList familyTitles(int raceRow)
{
    QStringList titles{kAll};
    if (raceRow >= 1 && raceRow <= table().familyArray.size())
        titles += table().familyArray.at(raceRow - 1);
    return titles;
}

int raceId(int raceRow)
{
    if (raceRow < 1 || raceRow > table().speciesData.size())
        return -1;
    return int(platform::toInteger(table().speciesData.at(raceRow - 1).toMap().value(QStringLiteral("id"))));
}

int familyId(int raceRow, int familyRow)
{
    if (familyRow < 1 || raceRow < 1 || raceRow > table().familyIdArray.size())
        return -1;
    const QVariantList& ids = table().familyIdArray.at(raceRow - 1);
    return familyRow <= ids.size() ? int(platform::toInteger(ids.at(familyRow - 1))) : -1;
}

void showRecords()
{
    DataCenter& dc = DataCenter::singleton();
    const int raceRow = rowOf(dc.raceRecord(), raceIds());
    dc.setCurrentRace(unsigned(raceRow));
    dc.setRaceBtnTitle(raceTitles().value(raceRow, kAll));
    // A family searched without its race is named from the race that holds it.
    const int familyRaceRow = raceRow != 0 ? raceRow : raceRowOfFamily(dc.familyRecord());
    const int familyRow = rowOf(dc.familyRecord(), familyIds(familyRaceRow));
    // Without a race the family wheel has just "全部", so its row stays 0 even when the button names
    // a family, as after quick(-1, id).
    dc.setCurrentFamily(raceRow != 0 ? unsigned(familyRow) : 0);
    dc.setFamilyBtnTitle(familyTitles(familyRaceRow).value(familyRow, kAll));
}

void reset()
{
    DataCenter& dc = DataCenter::singleton();
    dc.setRaceRecord(-1);
    dc.setFamilyRecord(-1);
    dc.setSexRecord(1);
    dc.setCityRecord(-1);
    showRecords();
}

void quick(int raceId, int familyId)
{
    DataCenter& dc = DataCenter::singleton();
    dc.setRaceRecord(raceId);
    dc.setFamilyRecord(familyId);
    dc.setSexRecord(-1);
    dc.setCityRecord(-1);
    showRecords();
}

void turnRace(int row)
{
    DataCenter& dc = DataCenter::singleton();
    dc.setCurrentRace(unsigned(row));
    dc.setRaceRecord(raceId(row));
    // Family rows count within one race, so the old family would mean another one, or none, under
    // the new race.
    dc.setFamilyRecord(-1);
    dc.setCurrentFamily(0);
    dc.setFamilyBtnTitle(kAll);
}

void turnFamily(int row)
{
    DataCenter& dc = DataCenter::singleton();
    dc.setCurrentFamily(unsigned(row));
    dc.setFamilyRecord(familyId(int(dc.currentRace()), row));
}

void confirmRace()
{
    // Confirmed as it stands, the wheel's row is what is sent too.
    turnRace(int(DataCenter::singleton().currentRace()));
    showRecords();
}

void confirmFamily()
{
    DataCenter& dc = DataCenter::singleton();
    turnFamily(int(dc.currentFamily()));
    showRecords();
}

} // namespace nearby_filter
