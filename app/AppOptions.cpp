/*
 * Turns the argument list into an AppOptions value, checking the base URL, tile template, screen
 * height and screenshot delay as it goes. The first problem fills the error field and returns at
 * once, so fields handled later keep their defaults and a caller must look at the error before
 * using the rest. Nothing is printed and the process is not ended here. The arguments meant for
 * the application object are rebuilt into a list of their own.
 */
#include "app/AppOptions.h"

#include <QCommandLineParser>
#include <QUrl>

#include "platform/media/MapTiles.h"

namespace app {

AppOptions AppOptions::parse(const QStringList& arguments)
{
    AppOptions o;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("啵啵窝, the pet owners' community, in a phone-sized window."));
    parser.addHelpOption();
    const QCommandLineOption baseUrl(QStringLiteral("base-url"), QStringLiteral("Service base URL."), QStringLiteral("url"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Application sandbox folder."), QStringLiteral("dir"));
    const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen height in points: 568 or 480."), QStringLiteral("height"), QStringLiteral("568"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the window as PNG and quit."), QStringLiteral("file"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Milliseconds before the screenshot."), QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption location(QStringLiteral("location"), QStringLiteral("Simulated position as LAT,LNG."), QStringLiteral("lat,lng"));
    const QCommandLineOption mapTiles(QStringLiteral("map-tiles"), QStringLiteral("Map tile address template with {z}, {x} and {y}."), QStringLiteral("template"));
    const QCommandLineOption mapAttribution(QStringLiteral("map-attribution"), QStringLiteral("The attribution line of those tiles."), QStringLiteral("text"));
    // Read by the application object: a push payload and an address to open.
    const QCommandLineOption push(QStringLiteral("push"), QStringLiteral("Hand a push payload (JSON) to the client."), QStringLiteral("json"));
    const QCommandLineOption firstFrame(QStringLiteral("quit-after-first-frame"), QStringLiteral("Quit once the home screen has been painted."));
    parser.addOptions({baseUrl, dataDir, screen, screenshot, after, location, mapTiles, mapAttribution, push, firstFrame});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("An address handed back to the client."), QStringLiteral("[url]"));
    // Unlike process(), parse() neither prints nor exits on a bad option, so the message travels
    // back in the result.
    if (!parser.parse(arguments)) {
        o.error = parser.errorText();
        return o;
    }
    // Since parse() merely records the help option, its text is returned through the error field
    // too, and a non-empty error can also mean that help was requested.
    if (parser.isSet(QStringLiteral("help"))) {
        o.error = parser.helpText();
        return o;
    }
    if (parser.isSet(baseUrl)) {
        const QUrl url(parser.value(baseUrl));
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty()) {
            o.error = QStringLiteral("--base-url needs an http or https URL");
            return o;
        }
        o.baseUrl = parser.value(baseUrl);
        while (o.baseUrl.endsWith('/'))
            o.baseUrl.chop(1);
    }
    o.applicationArguments = arguments.mid(0, 1);
    if (parser.isSet(push))
        o.applicationArguments << QStringLiteral("--push") << parser.value(push);
    o.applicationArguments << parser.positionalArguments();
    o.dataDir = parser.value(dataDir);
    o.location = parser.value(location);
    if (parser.isSet(mapTiles)) {
        o.mapTiles = parser.value(mapTiles);
        if (!platform::MapTileSource::fromTemplate(o.mapTiles)) {
            o.error = QStringLiteral("--map-tiles needs an http or https template with {z}, {x} and {y}");
            return o;
        }
        // Read only along with a template, so an attribution given alone is ignored.
        o.mapAttribution = parser.value(mapAttribution);
    }
    o.quitAfterFirstFrame = parser.isSet(firstFrame);
    bool ok = false;
    // An absent option yields the declared default "568", which passes the check below; text that
    // is no number clears ok.
    o.screenHeight = parser.value(screen).toInt(&ok);
    if (!ok || (o.screenHeight != 568 && o.screenHeight != 480)) {
        o.error = QStringLiteral("--screen takes 568 or 480");
        return o;
    }
    o.screenshotFile = parser.value(screenshot);
    // toInt() sets ok afresh, so the earlier result cannot leak in. "--after=-5" converts but is
    // refused as negative, while 0 is accepted.
    o.screenshotAfterMs = parser.value(after).toInt(&ok);
    if (!ok || o.screenshotAfterMs < 0) {
        o.error = QStringLiteral("--after takes a number of milliseconds");
        return o;
    }
    return o;
}

} // namespace app
