#pragma once

// Registers every screen the client builds by class name: the application's
// own ("VBTestVC", "KnowledgeViewController") and each feature folder's.
// Each feature that lands adds its one line here.
void registerAppScreens();
