#pragma once
#include <QStringList>

// The nearby filter's choice, kept in DataCenter for the process: the race
// and family records the searches send, the wheels' rows and the advanced
// filter's button titles. Every change goes through here, so that the
// titles and rows always name what is sent.
namespace nearby_filter {

// Rows of the wheels: "全部" (-1) in front of each list.
QStringList raceTitles();
QStringList familyTitles(int raceRow);
int raceId(int raceRow);
int familyId(int raceRow, int familyRow);

// A new nearby screen: all races and families, male pets, any place.
void reset();
// A quick filter: a race id, a family id (-1 for any) and nothing else.
void quick(int raceId, int familyId);
// A wheel turned to `row`: the records and rows follow at once; a new race
// starts with all of its families.
void turnRace(int row);
void turnFamily(int row);
// The wheel's row confirmed: the titles follow the records.
void confirmRace();
void confirmFamily();
// The rows and titles of what the records hold (after a cancelled wheel).
void showRecords();

} // namespace nearby_filter
