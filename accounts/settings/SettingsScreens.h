#pragma once

// The settings stack's pages, registered under their class names.
void registerSettingsScreens();
