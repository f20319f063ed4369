/*
 * Registers the camera screens and the camera menu by name, each with a factory that makes a new
 * object on every call.
 */
#include "publish/CameraScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "publish/PhotoFilterViewController.h"
#include "publish/PhotoTailorViewController.h"
#include "publish/VBCameraMenu.h"

void registerPublishCameraScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("PhotoFilterViewController"), [] { return new PhotoFilterViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("PhotoTailorViewController"), [] { return new PhotoTailorViewController; });
    // Registered as a view, apart from the two screens above.
    ScreenRegistry::registerView(QStringLiteral("VBCameraMenu"), [] { return new VBCameraMenu; });
}
