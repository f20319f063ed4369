#pragma once
#include <QString>

namespace fixture {
class FixtureService;

// Installs the demo community: generated pictures under "/files/demo/" and the
// handlers that make the demo feel alive. Needs a QGuiApplication.
void installDemoData(FixtureService& service);
// The folder the generated demo files are written to.
QString demoFilesDirectory();
} // namespace fixture
