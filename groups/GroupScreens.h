#pragma once

// Registers the group screens by class name.
void registerGroupScreens();
