#pragma once

// Registers the post and question screens by class name.
void registerPostScreens();
