#pragma once

// Registers the wall's screens under their class names.
void registerWallScreens();
