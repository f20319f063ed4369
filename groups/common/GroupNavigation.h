#pragma once
// Where the group screens send the member: screens go on the home stack
// (the screen's own stack when there is none), and a child page of the
// group tab asks the tab to change its segment.
#include <QVariant>

#include "platform/screens/ViewController.h"

namespace group_navigation {

// Pushes `screen` (animated) on the home stack, else on `from`'s; a screen
// that no stack takes is dropped.
void pushOnHome(platform::ViewController* from, platform::ViewController* screen);
// The thread of post `postId`.
void openPostThread(platform::ViewController* from, const QVariant& postId);
// The page of group `groupId`.
void openGroupPage(platform::ViewController* from, const QVariant& groupId);
// Asks the group tab holding `child` to select segment `index`
// (0 the feed, 1 the member's groups, 2 all groups); false when the
// parent screen does not answer.
bool selectGroupTabSegment(platform::ViewController* child, int index);

} // namespace group_navigation
