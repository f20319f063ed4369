#pragma once

// Registers the plaza hub, its grid pages and the favourites under their
// class names.
void registerPlazaScreens();
