#pragma once
// The wall share page, registered under its class name.
void registerWallShareScreens();
