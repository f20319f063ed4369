/*
 * Reads which outside networks a member has bound, fetches the page address for binding one, and
 * sends wall items and posts out to the networks that were ticked. A reply's account list is
 * turned into a VBShareBoundRecord, and the caller later hands that record back together with the
 * ticked choices. Both share calls build their own parameters and then meet in share(), which adds
 * the tokens and starts the request. The two reads first cancel whatever is pending in the slot
 * they are given.
 */
#include "publish/NetLayer_Share.h"

#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

namespace {

// An invalid QVariant stands for the member id while VovePortal holds no user.
QVariant memberId()
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

} // namespace

// Folds the account entries into one record. Null comes back only for an empty list; a list whose
// entries are all skipped still gives a record, so callers have to handle both. When two entries
// have the same kind, the later one overwrites the earlier token.
std::shared_ptr<VBShareBoundRecord> NetLayer_Share::boundRecordFromThirdAccounts(const QVariantList& accounts)
{
    if (accounts.isEmpty())
        return nullptr;
    auto record = std::make_shared<VBShareBoundRecord>();
    for (const QVariant& entry : accounts) {
        // A broken entry binds nothing (its kind would read as 0).
        const QVariantMap account = entry.toMap();
        if (entry.typeId() != QMetaType::QVariantMap || platform::isNil(platform::valueFor(account, QStringLiteral("thirdType"))))
            continue;
        // The bound flag does not depend on this text. An entry with an empty token still marks
        // its network as bound, and share() then leaves that network out.
        const QString token = platform::textFor(account, QStringLiteral("token"));
        switch (platform::integerFor(account, QStringLiteral("thirdType"))) {
        case SinaWeibo:
            record->setSinaWeiboBound(true);
            record->setToken_sinaWeibo(token);
            break;
        // One account serves two targets: the token goes with Tencent Weibo, the user id with QQ
        // Space.
        case Tencent:
            record->setTencentBound(true);
            record->setToken_tencentWeibo(token);
            record->setUid_QQSpace(platform::textFor(account, QStringLiteral("thirdUId")));
            break;
        case Douban:
            record->setDoubanBound(true);
            record->setToken_douban(token);
            break;
        // An unknown kind is passed over without ending the loop, so the entries after it are
        // still read.
        default:
            break;
        }
    }
    return record;
}

// The blocks are captured by value and the slot is not captured at all, so the reply can arrive
// long after this call has returned.
void NetLayer_Share::usableSharePathsFetchComplete(platform::HttpOperationPtr& slot,
                                                   std::function<void(std::shared_ptr<VBShareBoundRecord>)> complete,
                                                   Callback failure)
{
    NetOperation::cancelSlot(slot);
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("woId"), memberId());
    slot = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/shareList"), params,
        [complete, failure](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (code != 0) {
                if (failure)
                    failure();
                return;
            }
            // An empty account list is a success here: complete then receives a null record.
            if (complete)
                complete(boundRecordFromThirdAccounts(reply.listFor(QStringLiteral("thirdAccounts"))));
        },
        NetOperation::failureUnlessCancelled(failure));
}

void NetLayer_Share::bindUrlFetchViaType(platform::HttpOperationPtr& slot, int thirdType,
                                         std::function<void(const QString&)> complete, Callback failure)
{
    NetOperation::cancelSlot(slot);
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("woId"), memberId());
    params.insert(QStringLiteral("thirdType"), thirdType);
    slot = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("user/thirdPartyBind"), params,
        [complete, failure](platform::HttpOperation&, const ServiceReply& reply, qint64 code) {
            const QVariant url = reply.value(QStringLiteral("bindUrl"));
            // Code 0 alone is not enough. A reply with code 0 whose address is missing, empty or
            // not text ends in failure, so complete always gets a non-empty string.
            if (code == 0 && url.typeId() == QMetaType::QString && !url.toString().isEmpty()) {
                if (complete)
                    complete(url.toString());
            } else if (failure) {
                failure();
            }
        },
        NetOperation::failureUnlessCancelled(failure));
}

// Works on its own copy of the parameters. Without choices or without a record no token is added,
// yet the request still goes out.
void NetLayer_Share::share(QVariantMap params, const VBUserSelectedSharePaths* paths, const VBShareBoundRecord* record,
                           Callback complete, Callback failure)
{
    // A ticked target goes along whenever the record holds its value.
    if (paths && record) {
        auto add = [&params](bool ticked, const QString& key, const QString& value) {
            if (ticked && !value.isEmpty())
                params.insert(key, value);
        };
        // Each tick is judged alone. With Sina ticked and bound but Douban ticked without a token,
        // only sinaWeiboToken is sent and the Douban tick is dropped silently.
        add(paths->isSinaWeiboSelected(), QStringLiteral("sinaWeiboToken"), record->token_sinaWeibo());
        add(paths->isDoubanSelected(), QStringLiteral("doubanToken"), record->token_douban());
        add(paths->isTencentWeiboSelected(), QStringLiteral("qqToken"), record->token_tencentWeibo());
        add(paths->isQQSpaceSelected(), QStringLiteral("qqUid"), record->uid_QQSpace());
    }
    // failure goes into two handlers, so it is copied; moving it into the first could leave the
    // second one empty.
    NetOperation::operationStartImmediatelyWithPath(QStringLiteral("share/shareSth"), params,
                                                    NetOperation::codeZeroOr(std::move(complete), failure),
                                                    NetOperation::failureUnlessCancelled(failure));
}

void NetLayer_Share::picVideoShareWithContentID(const QVariant& contentId, const QString& text, int shareOpportunity,
                                                const QVariant& byWoID,
                                                std::shared_ptr<const VBUserSelectedSharePaths> selectedPaths,
                                                std::shared_ptr<const VBShareBoundRecord> boundRecord,
                                                Callback complete, Callback failure)
{
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("woId"), memberId());
    platform::setObject2(params, QStringLiteral("picId"), contentId);
    platform::setObject2(params, QStringLiteral("text"), text);
    params.insert(QStringLiteral("shareType"), shareOpportunity);
    if (shareOpportunity == OthersWallItem)
        platform::setObject2(params, QStringLiteral("byWoId"), byWoID);
    // Plain pointers are enough, because share() reads both objects before it returns and the
    // shared pointers live until then.
    share(std::move(params), selectedPaths.get(), boundRecord.get(), std::move(complete), std::move(failure));
}

void NetLayer_Share::postShareWithPostID(const QVariant& postId, const QVariant& postCreaterID, const QString& text,
                                         std::shared_ptr<const VBUserSelectedSharePaths> selectedPaths,
                                         std::shared_ptr<const VBShareBoundRecord> boundRecord, Callback complete,
                                         Callback failure)
{
    // A missing post id is reported at once, before this call returns, and nothing is sent.
    if (platform::isNil(postId)) {
        if (failure)
            failure();
        return;
    }
    const QVariant me = memberId();
    // Both ids are compared as integers. Without a member id the post counts as someone else's, so
    // shareType is 4 and the writer's id goes along.
    const bool own = !platform::isNil(me) && platform::toInteger(me) == platform::toInteger(postCreaterID);
    QVariantMap params;
    platform::setObject2(params, QStringLiteral("woId"), me);
    platform::setObject2(params, QStringLiteral("topicId"), postId);
    platform::setObject2(params, QStringLiteral("text"), text);
    params.insert(QStringLiteral("shareType"), own ? OwnPost : OthersPost);
    if (!own)
        platform::setObject2(params, QStringLiteral("byWoId"), postCreaterID);
    share(std::move(params), selectedPaths.get(), boundRecord.get(), std::move(complete), std::move(failure));
}
