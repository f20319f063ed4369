#pragma once
// The wall publish page and its share page, registered under their class names.
void registerWallShareScreens();
