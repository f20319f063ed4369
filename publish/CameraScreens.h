#pragma once

// Registers the media menu, the photo filter editor and the crop screen
// under their class names (the side bar makes them by name).
void registerPublishCameraScreens();
