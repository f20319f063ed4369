#pragma once
#include <QString>
#include <QVariantMap>

class VBContentComment;
class VBUser;

namespace wall {

// What a comment on item `picId` of member `owner` sends ("share/comment").
QVariantMap commentParams(const VBUser& user, const QVariant& owner, const QVariant& picId, const QString& text);
// What a reply to comment `cmId` sends ("share/commentReply").
QVariantMap replyParams(const VBUser& user, const QVariant& cmId, const QString& text);
// What the delete of comment `cmId` sends ("share/delComment").
QVariantMap deleteCommentParams(const VBUser* user, const QVariant& cmId);

// The row a sent comment shows at once, before any answer: the member's own,
// dated now; a reply (`repliedTo` set) names whom it answers.
void fillSentComment(VBContentComment& row, const VBUser& user, const QString& text,
                     const VBContentComment* repliedTo = nullptr);

} // namespace wall
