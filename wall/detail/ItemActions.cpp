/*
 * Opens pages for a wall item, hands the item to the share page or to WeChat, and records a praise
 * of it. The page openers work on the navigation controller of the page passed as `from`, which
 * must not be null. A praise has two halves: praiseParams builds the values of the request, and
 * applyPraise changes the item held in memory; neither sends anything. The WeChat functions leave
 * the shared ids in the DataCenter singleton, where they stay after a successful send.
 */
#include "wall/detail/ItemActions.h"

#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Alerts.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/detail/VBWallItem.h"

using namespace platform;

namespace wall {

// Takes over `screen`: a caller must not use it afterwards, since without a navigation controller
// it is queued for deletion.
void pushScreen(ViewController* from, ViewController* screen)
{
    if (NavigationController* navi = from->navigationController())
        navi->pushViewController(screen, true);
    else
        screen->deleteLater();
}

bool promptIfUnderReview(int reviewStatus)
{
    // True tells the caller to stop, as openItemDetail does. Any other status passes without a
    // prompt.
    if (reviewStatus != 4 && reviewStatus != 5)
        return false;
    VBUtility::promptJustText(QStringLiteral("视频正在审核中\n请稍后刷新"));
    return true;
}

void openItemDetail(ViewController* from, qint64 contentID, const Image& thumbnail, int reviewStatus)
{
    if (promptIfUnderReview(reviewStatus))
        return;
    // The navigation is looked up before the page is made, so there is nothing to dispose of when
    // it is absent; pushScreen receives a finished page and has to delete it.
    NavigationController* navi = from->navigationController();
    if (!navi)
        return;
    auto* detail = new ContentDetailVC;
    detail->setContentID(contentID);
    detail->setSmallImage(thumbnail);
    navi->pushViewController(detail, true);
}

ActionSheet* showShareSheet(ActionSheetDelegate* delegate, View* in)
{
    auto* sheet = new ActionSheet(QString(), delegate, QStringLiteral("取消分享"), QString(),
                                  {QStringLiteral("新浪微博/腾讯微博/QQ空间/豆瓣"), QStringLiteral("微信朋友圈"),
                                   QStringLiteral("微信好友")});
    sheet->showInView(in);
    // The views are read after showInView. A sheet without a content view gives an empty list and
    // keeps its own look; index 0 is left out, and the cast passes over views that are not
    // buttons.
    const QList<View*> views = sheet->contentView() ? sheet->contentView()->subviews() : QList<View*>();
    for (int i = 1; i < views.size(); ++i) {
        if (auto* button = qobject_cast<Button*>(views.at(i))) {
            button->setTitleColor(QColor(0x7B, 0x7B, 0x7B));
            button->titleLabel()->setFont(Font::helveticaLight(16));
        }
    }
    return sheet;
}

void openShareScreen(ViewController* from, const VBWallItem& item, const QVariant& owner, const QVariant& id)
{
    ViewController* share = ScreenRegistry::create(QStringLiteral("ContentWallShareVC"));
    if (!share)
        return;
    // The page is made by name, so its fields are set by name too, and the compiler cannot catch a
    // misspelt one. The owner goes in twice, as contentWoID and as bywoId.
    ScreenRegistry::set(share, "contentWoID", owner);
    ScreenRegistry::set(share, "defaultText", item.info);
    ScreenRegistry::set(share, "contentID", id);
    ScreenRegistry::set(share, "sharePhotoPath", item.smallpath);
    ScreenRegistry::set(share, "taName", item.nickName);
    ScreenRegistry::set(share, "bywoId", owner);
    pushScreen(from, share);
}

void shareToWeChat(int scene, const WeChatShare& share)
{
    DataCenter& dc = DataCenter::singleton();
    // The ids are stored ahead of the send and emptied again below if it reports false. Picture
    // and topic id are both written on each call, so neither is left over from an earlier share.
    dc.setContentWoID(share.owner);
    dc.setWXSharePicID(share.picId);
    dc.setWXShareTopicID(share.topicId);
    if (!VBUtility::weixinShareWithScene(scene, share.text, share.picture, share.name, share.wapId)) {
        // Nothing went to WeChat: no share to account for.
        dc.setContentWoID(QVariant());
        dc.setWXSharePicID(QVariant());
        dc.setWXShareTopicID(QVariant());
    }
}

void shareToWeChat(int scene, const VBWallItem& item, const QVariant& owner, const QVariant& id, const Image& picture,
                   const QString& wapId)
{
    // The braces fill WeChatShare by position, so this order must follow the struct's fields. The
    // empty QVariant is topicId, as a wall item is known by its picId.
    shareToWeChat(scene, WeChatShare{item.info, item.nickName, owner, id, QVariant(), picture, wapId});
}

void addMember(QVariantMap& params, const VBUser* user, const QString& idKey)
{
    if (!user)
        return;
    setObject2(params, idKey, user->woid());
    setObject2(params, QStringLiteral("token"), user->token());
    setObject2(params, QStringLiteral("tId"), user->tId());
}

QVariantMap praiseParams(const VBUser* user, const QVariant& owner, const QVariant& picId, PraiseKind kind)
{
    QVariantMap params;
    // The two ids are easy to swap: pWoId is the member who praises, woId the owner of the item.
    // Without a user, pWoId and the token pair are left out.
    addMember(params, user, QStringLiteral("pWoId"));
    setObject2(params, QStringLiteral("woId"), owner);
    setObject2(params, QStringLiteral("picId"), picId);
    params.insert(QStringLiteral("praiseType"), kind == PraiseKind::Meng    ? QStringLiteral("1")
                                                : kind == PraiseKind::Shuai ? QStringLiteral("0")
                                                                            : QStringLiteral("2 "));
    return params;
}

std::shared_ptr<VBContentPraise> applyPraise(VBWallItem& item, const VBUser* user, PraiseKind kind)
{
    // Each praise is a record of its own.
    auto record = std::make_shared<VBContentPraise>();
    // Milliseconds since 1970 as text; %f adds six decimals, so 1700000000000 becomes
    // "1700000000000.000000".
    record->createtime = QString::asprintf("%f", double(Clock::now().toMSecsSinceEpoch()));
    // One of the three fields is 1 and the others 0: a Shuai praise gives 0, 1, 0.
    // PraiseViewCell::configPraiseMarkImage picks its mark from fields of the same names.
    record->menttimes = kind == PraiseKind::Meng ? 1 : 0;
    record->dashingtimes = kind == PraiseKind::Shuai ? 1 : 0;
    record->lovetimes = kind == PraiseKind::Xihuan ? 1 : 0;
    if (user) {
        record->woIconUrl = user->icon();
        record->pwoid = user->woid();
    }
    item.praiseList.prepend(record);

    auto raise = [](QVariant& counter) { counter = countPlus(counter, 1); };
    // Without a log from the service (a visitor's reply) the kind is marked
    // in a new one, so that a reload does not offer it again.
    auto& log = item.piclog;
    // `log` refers to the item's own pointer, so a log made here stays with the item.
    if (!log)
        log = std::make_shared<VBPicLog>();
    // An earlier mark is not looked at, so a second call for the same kind counts a second praise.
    // The caller has to check first, as ItemRowCell::praise does with its tags.
    switch (kind) {
    case PraiseKind::Meng:
        log->meng = 1;
        raise(item.mengtimes);
        break;
    case PraiseKind::Shuai:
        log->shuai = 1;
        raise(item.dashingcount);
        break;
    case PraiseKind::Xihuan:
        log->love = 1;
        raise(item.lovetimes);
        break;
    }
    return record;
}

} // namespace wall
