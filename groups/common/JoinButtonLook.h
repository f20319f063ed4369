#pragma once
namespace platform { class Button; }

// The join button of the group page's header and of the all-groups rows:
// its tag holds the state shown (1 joined, 0 not); joined reads "已加入" in
// grey on the light pill, not joined "加入" in white on the pink one, alike
// when pressed.
void showJoinButtonLook(platform::Button* button, bool joined);
