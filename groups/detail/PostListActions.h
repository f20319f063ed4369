#pragma once
// What every list of posts does with a row's follow, share and delete taps:
// the group page, the joined-groups feed and the pages built on them.
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "groups/data/NetLayer_Group.h"
#include "groups/models/VBPost.h"
#include "platform/interaction/Alerts.h"
#include "platform/screens/ViewController.h"
#include "platform/ui/Image.h"

namespace post_list {

using Posts = QList<std::shared_ptr<VBPost>>;

// Follows or unfollows the post's author. Every loaded post by that author
// (in `*posts`, which lives as long as `context`) takes the state at once and
// goes back on a refusal or failure; `reload` redraws the rows.
void followAuthor(QObject* context, const std::shared_ptr<VBPost>& post, Posts* posts, std::function<void()> reload);
// Deletes the post with that id: its rows leave `*posts` (which lives as
// long as `context`) at once and `reload` redraws them; `layer` sends the
// delete, which outlives the list. A refusal or failure puts the rows back
// with a prompt (optimistic_delete). False, sending nothing, when no row
// holds the post.
bool deletePost(QObject* context, Posts* posts, const QVariant& postId, NetLayer_Group* layer,
                std::function<void()> reload);
// WeChat reported the share of post `topicId` sent: its share count rises;
// false when no loaded post has that id.
bool countWeChatShare(Posts& posts, const QVariant& topicId);
// For as long as `context` lives, each share WeChat reports sent counts on
// the posts `shown` answers then; `redraw` runs when one of them rose.
void countWeChatShares(QObject* context, std::function<Posts()> shown, std::function<void()> redraw = {});
// The share sheet's choice `index` for `post`: the outside networks' share
// page (pushed on the home stack from `from`, with the post's group tag as
// its "postTag" when `withTag`), or WeChat's timeline or chat, whose scene
// goes to `*scene`. The cancel button does nothing.
void shareSheetChosen(platform::ViewController* from, platform::ActionSheet* sheet, int index,
                      const std::shared_ptr<VBPost>& post, const platform::Image& image, int* scene,
                      bool withTag = false);

// A list's share of one post: the sheet, and what it shares once a choice is made.
struct PostShare {
    std::shared_ptr<VBPost> post;
    platform::Image image;
    int scene = 0;
    QPointer<platform::ActionSheet> sheet;
    // The share page learns the post's group tag (and so an expert's help
    // text) only from the group page and the pages built on it.
    bool withTag = false;

    // Opens the share sheet in `host` for `post` (none for a null post);
    // `delegate` hears the choice and hands it to `chosen`.
    void open(platform::ActionSheetDelegate* delegate, platform::View* host, const std::shared_ptr<VBPost>& post,
              const platform::Image& image);
    void chosen(platform::ViewController* from, platform::ActionSheet* sheet, int index);
};

} // namespace post_list
