#include "posts/PostScreens.h"

#include "core/shell/ScreenRegistry.h"

void registerPostScreens()
{
}
