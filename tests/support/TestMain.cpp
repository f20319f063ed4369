// Shared main of every test binary: the application object on the offscreen
// platform, then the tests inside it.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/media/HeadlessWebEngine.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareHeadlessWebEngine();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("bobowo-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("bobowo-tests"));
    return RUN_ALL_TESTS();
}
