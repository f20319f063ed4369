/*
 * Carries out the follow, delete and share taps of a post list by changing the shared post models
 * in place and then asking the screen to redraw. Follow and delete hand the list to helpers that
 * act at once and undo on failure, so the raw list pointer must outlive the request. For sharing,
 * PostShare::open stores the post and picture and shows the sheet, and chosen later passes them to
 * shareSheetChosen. A share that WeChat reports as sent comes back separately, as a notification
 * that raises the count.
 */
#include "groups/detail/PostListActions.h"

#include "core/net/FollowToggle.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/OptimisticDelete.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "groups/common/GroupNavigation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace post_list {

void followAuthor(QObject* context, const std::shared_ptr<VBPost>& post, Posts* posts, std::function<void()> reload)
{
    if (!post || !post->postCreater || !posts)
        return;
    // The id is copied out so the block below can find the author's posts by number, whichever
    // models the list holds by then.
    const qint64 author = toInteger(post->createrID);
    FollowToggle::toggle(context, VBUtility::stringFromNumber(post->createrID), !post->postCreater->isMyFriend,
                         [posts, author, reload](bool followed) {
                             // The whole list is walked because one author may have several rows.
                             // The same block sets the state and takes it back, depending on
                             // followed.
                             for (const auto& p : std::as_const(*posts))
                                 if (p->postCreater && toInteger(p->postCreater->ID) == author)
                                     p->postCreater->isMyFriend = followed;
                             if (reload)
                                 reload();
                         });
}

bool deletePost(QObject* context, Posts* posts, const QVariant& postId, NetLayer_Group* layer,
                std::function<void()> reload)
{
    if (!posts || !layer)
        return false;
    const QString id = toText(postId);
    auto user = VovePortal::share().user();
    const QVariant woid = user ? user->woid() : QVariant();
    // The match captures id by reference and so is valid only until deletePost returns.
    return optimistic_delete::remove(
        context, posts, [&id](const std::shared_ptr<VBPost>& p) { return toText(p->ID) == id; },
        [layer, postId, woid](std::function<void()> failed) {
            // No success block is needed, as the rows have already left the list. The woid is
            // passed along but postDeleteWithPostID does not use it.
            layer->postDeleteWithPostID(postId, woid, {}, std::move(failed));
        },
        std::move(reload));
}

bool countWeChatShare(Posts& posts, const QVariant& topicId)
{
    // Nil ids are shut out on both sides before the numeric comparison, so a missing id cannot
    // count as a match.
    if (isNil(topicId))
        return false;
    bool changed = false;
    for (const auto& post : std::as_const(posts)) {
        if (!isNil(post->ID) && toInteger(post->ID) == toInteger(topicId)) {
            ++post->shareNum;
            changed = true;
        }
    }
    return changed;
}

void countWeChatShares(QObject* context, std::function<Posts()> shown, std::function<void()> redraw)
{
    NotificationCenter::defaultCenter().addObserver(
        context, kNoteWXShareSent, [shown = std::move(shown), redraw = std::move(redraw)](const Notification& note) {
            // This copies the list but not the posts: the shared pointers lead to the models on
            // screen, so the raised count shows there. Asking shown each time includes posts
            // loaded since the observer was added.
            Posts posts = shown();
            if (countWeChatShare(posts, note.userInfo.value(QStringLiteral("topicId"))) && redraw)
                redraw();
        });
}

void shareSheetChosen(ViewController* from, ActionSheet* sheet, int index, const std::shared_ptr<VBPost>& post,
                      const Image& image, int* scene, bool withTag)
{
    if (!sheet || index == sheet->cancelButtonIndex() || !post)
        return;
    // Counts from the first button that is not cancel: if that has index 1, a tap on index 2 gives
    // choice 1.
    const int choice = index - sheet->firstOtherButtonIndex();
    if (choice == 0) {
        ViewController* share = ScreenRegistry::create(QStringLiteral("VBPostShareVC"));
        if (!share)
            return;
        ScreenRegistry::set(share, "postTitle", post->title);
        ScreenRegistry::set(share, "postCreaterName", post->postCreater ? post->postCreater->name : QString());
        ScreenRegistry::set(share, "postID", post->ID);
        ScreenRegistry::set(share, "postCreaterID", post->postCreater ? post->postCreater->ID : QVariant());
        ScreenRegistry::set(share, "thumbnail", QVariant::fromValue(image.pixels()));
        if (withTag)
            ScreenRegistry::set(share, "postTag", post->groupTag ? post->groupTag->name : QString());
        group_navigation::pushOnHome(from, share);
    } else if (choice == 1 || choice == 2) {
        // The numbers run against the button order: choice 1 gives scene 1 and choice 2 gives
        // scene 0.
        const int target = choice == 1 ? 1 : 0;
        if (scene)
            *scene = target;
        wall::shareToWeChat(target, wall::WeChatShare{post->title, QString(), post->createrID, QVariant(), post->ID,
                                                      image, QString()});
    }
}

void PostShare::open(ActionSheetDelegate* delegate, View* host, const std::shared_ptr<VBPost>& shared,
                     const Image& picture)
{
    // A null post leaves the previous post, picture and sheet as they were.
    if (!shared)
        return;
    post = shared;
    image = picture;
    sheet = wall::showShareSheet(delegate, host);
}

void PostShare::chosen(ViewController* from, ActionSheet* choice, int index)
{
    // Before any open, post is null and shareSheetChosen returns without doing anything.
    shareSheetChosen(from, choice, index, post, image, &scene, withTag);
}

} // namespace post_list
