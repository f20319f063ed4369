#pragma once
#include <QJsonArray>
#include <QJsonObject>

namespace fixture {
class FixtureService;

// Comments on wall and pet TV items: "share/comment" comments on any known
// item, "share/commentReply" answers a comment, "share/delComment" deletes
// a comment unless it is known to be another member's (made through the
// service or handed out by a list of the demo's own). The acting member
// ("cWoId" of a comment, "woId" of a reply or a delete) must send its own
// token (the accounts demo's sessions); an accepted comment or reply answers
// the new comment as "obj" with its "id".
void installCommentsDemo(FixtureService& service);

namespace comments_demo {
// Comments made through the service are numbered on from here.
constexpr long long kFirstNewComment = 800001;
// An item object as the detail reply gives it, with the comments made through
// the service first (newest first), the deleted ones left out and
// "commenttimes" following.
// A pet TV item's comment list likewise: the new ones first, the deleted
// ones left out.
void layOverList(const FixtureService& service, qint64 item, QJsonArray& list);
void layOverItem(const FixtureService& service, qint64 item, QJsonObject& obj);
} // namespace comments_demo

} // namespace fixture
