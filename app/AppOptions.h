#pragma once
#include <QString>
#include <QStringList>

namespace app {

// The command line of bobowo.
struct AppOptions {
    QString baseUrl;        // --base-url: overrides the configured release/test choice
    QString dataDir;        // --data-dir: the application sandbox
    int screenHeight = 568; // --screen 480 gives the 3.5-inch layout
    QString screenshotFile; // --screenshot FILE ...
    int screenshotAfterMs = 1000; // ... --after MS
    bool quitAfterFirstFrame = false; // --quit-after-first-frame (start-up benchmark)
    QString location;       // --location LAT,LNG: the simulated position
    QString mapTiles;       // --map-tiles TEMPLATE: the map tiles' address, over "outside.mapTiles"
    QString mapAttribution; // --map-attribution TEXT: the line those tiles require
    QString error;          // non-empty when the command line is wrong
    // The program name, --push and its payload, and the address: what the
    // application object reads (never the values of the options above).
    QStringList applicationArguments;

    static AppOptions parse(const QStringList& arguments);
};

} // namespace app
