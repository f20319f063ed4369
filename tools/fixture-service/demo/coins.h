#pragma once
#include <QString>
#include <QtGlobal>

namespace fixture {
class FixtureService;

// Each member's own coin state: "uscore/current" answers the member named by
// "woId" (the shipped detail's rules and scores to start with, the member's
// own name and head where the demo knows them); "uscore/add" raises only the
// claiming member's (known by its token) score of that kind, up to the cap.
void installCoinsDemo(FixtureService& service);

namespace coins_demo {
// What a task done through the service earns ("picrelease", "topicrelease",
// "helprelease", "topiccomment", "bljnrrelease", "piccomment", "picpraise",
// "picshare", "followuser", "groupfollow"): the member's score of that kind
// rises by its amount, up to the day's cap, as the coin rules say.
void award(const FixtureService& service, qint64 woId, const QString& kind);
} // namespace coins_demo

// The small classroom: "article/getList" pages through the demo articles by
// "start" and "num", newest first; "article/detail" answers one by
// "articleId" (code 1 for an unknown one). A push of message id
// kArticleMessageBase + id announces article id as a "knowledge" message
// (classroomPushNote gives its text; empty for any other message id).
namespace classroom_demo {
inline constexpr int kArticleCount = 12;
inline constexpr qint64 kFirstArticle = 501;
inline constexpr qint64 kArticleMessageBase = 90000;
QString classroomPushNote(qint64 msgId);
} // namespace classroom_demo

} // namespace fixture
