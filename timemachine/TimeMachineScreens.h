#pragma once

// The timelines, registered under their class names.
void registerTimeMachineScreens();
