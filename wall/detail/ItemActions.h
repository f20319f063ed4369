#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "platform/ui/Image.h"

class VBContentPraise;
class VBUser;
class VBWallItem;
namespace platform {
class ActionSheet;
class ActionSheetDelegate;
class View;
class ViewController;
} // namespace platform

// What the wall's item pages (the detail page, the pet TV and their lists) do
// alike with an item: open pages, share it, praise it.
namespace wall {

// Pushes `screen` on the navigation of `from`; without one the screen goes.
void pushScreen(platform::ViewController* from, platform::ViewController* screen);

// A video under review (status 4 or 5) is not opened: says so and answers true.
bool promptIfUnderReview(int reviewStatus);
// A grid thumbnail's tap: the item's detail page, showing the thumbnail while
// the item loads; a video still under review (status 4 or 5) only says so.
void openItemDetail(platform::ViewController* from, qint64 contentID, const platform::Image& thumbnail,
                    int reviewStatus);

// The share sheet of an item, shown in `in`: the outside networks, the WeChat
// timeline and a WeChat friend, all but the first view in the house grey.
platform::ActionSheet* showShareSheet(platform::ActionSheetDelegate* delegate, platform::View* in);
// The outside networks' share page of item `id` of member `owner`, pushed on `from`.
void openShareScreen(platform::ViewController* from, const VBWallItem& item, const QVariant& owner,
                     const QVariant& id);
// What goes to WeChat: a wall item (picId) or a post (topicId), with the
// text, the name of the invitation text, the owner (for the share award) and
// the page shown.
struct WeChatShare {
    QString text;
    QString name;
    QVariant owner;
    QVariant picId;
    QVariant topicId;
    platform::Image picture;
    QString wapId; // empty: the service's home page
};
// Sends it to WeChat (scene 1 the timeline, 0 a chat) and notes it for the
// share count; nothing is noted when nothing went.
void shareToWeChat(int scene, const WeChatShare& share);
// Item `id` of the wall.
void shareToWeChat(int scene, const VBWallItem& item, const QVariant& owner, const QVariant& id,
                   const platform::Image& picture, const QString& wapId);

// The acting member's id under `idKey` and its token pair; nothing without a member.
void addMember(QVariantMap& params, const VBUser* user, const QString& idKey);

enum class PraiseKind { Meng, Shuai, Xihuan };
// What a praise of item `picId` of member `owner` sends ("share/praise").
QVariantMap praiseParams(const VBUser* user, const QVariant& owner, const QVariant& picId, PraiseKind kind);
// Shows the member's praise on the item at once: a new praiser entry first,
// the kind's counter one up and, when the item has its praise log, the kind
// marked given. Gives the new entry.
std::shared_ptr<VBContentPraise> applyPraise(VBWallItem& item, const VBUser* user, PraiseKind kind);

} // namespace wall
