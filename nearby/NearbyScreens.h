#pragma once

// Registers the nearby and pet-services screens by class name.
void registerNearbyScreens();
