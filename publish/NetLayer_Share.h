#pragma once
#include "platform/foundation/Http.h"
#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Sharing through the service to the outside networks the member has bound
// (Sina Weibo, QQ Zone and Tencent Weibo through one Tencent account,
// Douban): which accounts are bound, the page that binds one, and the share
// requests. The two reads run in the caller's slot (each page keeps its
// own); every share is a request of its own that nothing cancels, so a share
// the member was told is under way always reaches the service. A cancelled
// request calls neither block. Shows nothing itself. Main thread only.
class NetLayer_Share {
public:
    using Callback = std::function<void()>;

    // "thirdType": 0 Sina Weibo, 1 Douban, 2 Tencent.
    enum ThirdType { SinaWeibo = 0, Douban = 1, Tencent = 2 };
    // "shareType" of "share/shareSth".
    enum ShareOccasion { SignUp = 0, OwnWallItem = 1, OthersWallItem = 2, OwnPost = 3, OthersPost = 4 };

    // "pobo/shareList": no record when nothing is bound.
    static void usableSharePathsFetchComplete(platform::HttpOperationPtr& slot,
                                              std::function<void(std::shared_ptr<VBShareBoundRecord>)> complete,
                                              Callback failure);
    // The record read from a "pobo/shareList" reply's "thirdAccounts".
    static std::shared_ptr<VBShareBoundRecord> boundRecordFromThirdAccounts(const QVariantList& accounts);
    // "user/thirdPartyBind": the address of the page that binds an account.
    static void bindUrlFetchViaType(platform::HttpOperationPtr& slot, int thirdType,
                                    std::function<void(const QString& bindUrl)> complete, Callback failure);
    // "share/shareSth" of a wall item (or the sign-up announcement, id "0").
    // "byWoId" goes only with occasion 2.
    static void picVideoShareWithContentID(const QVariant& contentId, const QString& text, int shareOpportunity,
                                           const QVariant& byWoID,
                                           std::shared_ptr<const VBUserSelectedSharePaths> selectedPaths,
                                           std::shared_ptr<const VBShareBoundRecord> boundRecord, Callback complete,
                                           Callback failure);
    // "share/shareSth" of a post: occasion 3 for the member's own, else 4
    // with the writer's id.
    static void postShareWithPostID(const QVariant& postId, const QVariant& postCreaterID, const QString& text,
                                    std::shared_ptr<const VBUserSelectedSharePaths> selectedPaths,
                                    std::shared_ptr<const VBShareBoundRecord> boundRecord, Callback complete,
                                    Callback failure);

private:
    NetLayer_Share() = delete;
    static void share(QVariantMap params, const VBUserSelectedSharePaths* selectedPaths,
                      const VBShareBoundRecord* boundRecord, Callback complete, Callback failure);
};
