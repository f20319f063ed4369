#pragma once
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;

// The health records of the demo community: "entity/medicalBook" (a pet's
// case book with its record counts), "entity/getMedicalRecords" (its
// records by "start" and "num", newest first, with "totalNum") and
// "entity/getEntity" (one record by "entityId", the timeline's memorial
// records too). They read the publishing demo's records: a record published
// through "entity/addEntity" leads the list, a deleted one is gone.
void installRecordsBookDemo(FixtureService& service);

namespace records_book_demo {
// Every member but kNoRecordsMember has kRecordCount records of its own;
// records 1 to 3 are the timeline's disease, medicine and vaccine.
constexpr qint64 kNoRecordsMember = 10090;
constexpr int kRecordCount = 25;
// Record n: 1 a picture, 2 a video under review (status 4, playable), 3 a
// portrait video whose file the video cloud does not hold until a test
// stores it (kLateVideoFileId), 4 no picture; then pictures and none by turns.
constexpr int kPictureRecord = 1;
constexpr int kReviewVideoRecord = 2;
constexpr int kPortraitVideoRecord = 3;
constexpr int kBareRecord = 4;
constexpr int kPortraitWidth = 480;
constexpr int kPortraitHeight = 1280;
inline const QString kLateVideoFileId = QStringLiteral("casebookclip3");
// The id of a member's record n (1 to kRecordCount).
qint64 caseRecordId(qint64 member, int n);
} // namespace records_book_demo

} // namespace fixture
