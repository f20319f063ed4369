/*
 * Builds the parameter maps for sending a comment, sending a reply and deleting a comment, and
 * fills the local row that stands for a comment just sent. The builders touch no shared state;
 * sending the map is left to the caller.
 */
#include "wall/detail/CommentInput.h"

#include "core/session/VBUser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"
#include "wall/detail/ItemActions.h"
#include "wall/detail/VBContentComment.h"

using platform::setObject2;

namespace wall {

QVariantMap commentParams(const VBUser& user, const QVariant& owner, const QVariant& picId, const QString& text)
{
    QVariantMap params;
    // The writer goes under cWoId here because woId names the item's owner; the reply and delete
    // maps carry no owner and put the member under woId.
    addMember(params, &user, QStringLiteral("cWoId"));
    setObject2(params, QStringLiteral("woId"), owner);
    setObject2(params, QStringLiteral("picId"), picId);
    params.insert(QStringLiteral("content"), text);
    return params;
}

QVariantMap replyParams(const VBUser& user, const QVariant& cmId, const QString& text)
{
    QVariantMap params;
    addMember(params, &user, QStringLiteral("woId"));
    setObject2(params, QStringLiteral("cmId"), cmId);
    params.insert(QStringLiteral("content"), text);
    return params;
}

QVariantMap deleteCommentParams(const VBUser* user, const QVariant& cmId)
{
    QVariantMap params;
    addMember(params, user, QStringLiteral("woId"));
    setObject2(params, QStringLiteral("cmId"), cmId);
    return params;
}

void fillSentComment(VBContentComment& row, const VBUser& user, const QString& text, const VBContentComment* repliedTo)
{
    row.woIconUrl = user.icon();
    row.cwoid = user.woid();
    // Serves as a reply flag, 1 or 0, not as the id of the comment answered.
    row.pcmid = repliedTo ? 1 : 0;
    row.createtime = double(platform::Clock::now().toMSecsSinceEpoch());
    row.content = text;
    row.nickName = user.nickname();
    row.ownNickName = user.nickname();
    if (repliedTo)
        row.oriNickName = repliedTo->nickName;
}

} // namespace wall
