#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;

// The threads of the demo community over the groups demo: "topic/getOne"
// (by "topicId", or by "commtId" alone with that floor as "topcomment"),
// "topic/getComments" by "order" ("default" in floor order, "latest" newest
// first, "owner" the post's author only) and "topic/delComment" (the acting
// member's own floor only, with the member's token; a floor deleted so is no
// longer listed). It answers for its own threads and hands the groups demo's
// posts on to it; "commtId" alone finds a groups demo floor's post too.
// Install after the groups demo.
void installPostsDemo(FixtureService& service);

namespace posts_demo {
// A post of kThreadFloorCount floors in the main group, by kThreadAuthor.
constexpr qint64 kThreadPost = 3901;
constexpr qint64 kThreadAuthor = 1002;
constexpr int kThreadFloorCount = 30;
// A help question in the doctor's group, answered on kQuestionFloorCount floors.
constexpr qint64 kQuestionPost = 3902;
constexpr int kQuestionFloorCount = 6;
// The playable clip of the video cloud and a file id it does not know.
inline const QString kMissingVideo = QStringLiteral("iqiyi:nosuchvideo");

struct Floor {
    qint64 id = 0;
    int floor = 0;         // the service's number (with gaps)
    qint64 author = 0;
    QString content;
    bool deleted = false;  // listed as deleted
    int quotes = -1;       // the index of the floor it answers
    bool picture = false;
    bool video = false;
    int status = 0;
    QString itemurl;
    int width = 0;
    int height = 0;
    QString path; // a picture sent with a reply, under the service
};
// The floors of each thread, in floor order. The thread's floors hold, by
// index: deleted ones (4, 15), quotes (every 4th from 1), pictures (every
// 6th from 2, 640 x 480), a video under review (7, status 4, 560 x 400), a
// playable video (11, 320 x 1280) and one whose address cannot be found (13).
QList<Floor> threadFloors();
// "topic/addComment" on one of these threads: the last floor, answering the
// floor `quotes` when set. Answers the floor's id, 0 when the floor answered
// is gone or of another post, -1 when the post or floor is none of these.
qint64 addFloor(FixtureService& service, qint64 post, qint64 quotes, qint64 author, const QString& content,
                const QString& path = QString());
QList<Floor> questionFloors();
constexpr int kDeletedFloorA = 4;
constexpr int kDeletedFloorB = 15;
constexpr int kReviewVideoFloor = 7;
constexpr int kPlayableVideoFloor = 11;
constexpr int kMissingVideoFloor = 13;
} // namespace posts_demo

} // namespace fixture
