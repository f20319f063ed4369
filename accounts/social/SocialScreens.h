#pragma once

// The member lists, the add-friends page and the message centre, registered
// under their class names.
void registerSocialScreens();
