#pragma once
#include <QString>
#include <functional>

namespace fixture {
class FixtureService;

// Installs the demo community: generated pictures under "/files/demo/" and the
// handlers that make the demo feel alive. Needs a QGuiApplication.
void installDemoData(FixtureService& service);
// The folder the generated demo files are written to.
QString demoFilesDirectory();
// Makes the demo file at `path` unless it is there: `write` fills a file of
// its own name, which then takes `path` whole. Services in parallel processes
// share the folder, and none may read a half-written picture.
bool writeDemoFileOnce(const QString& path, const std::function<bool(const QString& file)>& write);
} // namespace fixture
