#pragma once
#include <QObject>
#include <QVariant>
#include <functional>

// The one rule of every follow button (member rows, item heads, timeline
// headers, nearby pins and callouts). A screen calls, on a tap:
//
//     FollowToggle::toggle(this, memberId, !followedNow, [this, memberId](bool followed) {
//         // set `followed` on every loaded entry of memberId in this
//         // screen's models, then redraw (reload) the rows
//     });
//
// - `context`: the screen (or any object living as long as its models).
//   Nothing is called once it is gone.
// - `memberId`: the other member's id, a number or its text.
// - `follow`: the state asked for: true sends "friend/addFrnd", false
//   "friend/delFrnd" (NetLayer::followFriendWithTaId).
// - `show(followed)`: the screen's own step, called on the main thread:
//     * with `follow` when the request goes out: at once, inside this call,
//       while a member is logged in; logged out, once the member has logged
//       in from the login tips (nothing at all when the tips are closed);
//     * with `follow` again when the service accepts;
//     * with `!follow` when the service refuses it or the request fails
//       (the rows go back);
//     * never for a call cancelled by a newer tap for the same member, on
//       this screen or another: the newer tap shows its own state.
//   It must be idempotent and must not call toggle() again.
//
// The prompts ("关注成功", "关注取消成功", the coin prompt) and the follow
// award are NetLayer's; so is the nearby member of that id
// (DataCenter::poboUserWithID), which follows the same states. A screen that
// asks the member to log in itself (its own login view) checks
// VovePortal::isLogin() before calling. Main thread only.
namespace FollowToggle {

void toggle(QObject* context, const QVariant& memberId, bool follow, std::function<void(bool followed)> show);

} // namespace FollowToggle
