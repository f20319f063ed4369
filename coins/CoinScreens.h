#pragma once

// Registers the coin pages, the activity page and the small classroom by
// class name.
void registerCoinScreens();
