#include "fuzz/FuzzSupport.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QPainter>
#include <QTemporaryDir>

namespace fuzz {

namespace {

// The first text of a script loads its fallback font, which takes seconds
// under the sanitizers: done once here, so that the 1-second limit of an
// input measures the input's own work.
void warmFonts()
{
    // One text of each script the fonts cover, emoji included.
    const QString sample = QStringLiteral("Aa0中文漢字かなカナ한글ΩЖж€©→✓עבעربيไทยहिन्दी😀🐶❤");
    for (const qreal size : {15.0}) {
        for (const platform::Font& font : {platform::Font::fontWithName(QStringLiteral("Helvetica-light"), size),
                                           platform::Font::fontWithName(QStringLiteral("Helvetica"), size),
                                           platform::Font::boldSystemFont(size), platform::Font::systemFont(size)}) {
            (void)QFontMetricsF(font).horizontalAdvance(sample);
            QImage canvas(400, 40, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&canvas);
            painter.setFont(font);
            painter.drawText(QPointF(0, 20), sample);
        }
    }
}

std::function<void()>& targetSetUp()
{
    static std::function<void()> setUp;
    return setUp;
}

void startApplication()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static int argc = 1;
    static char name[] = "bobowo-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QCoreApplication::setOrganizationName(QStringLiteral("bobowo-fuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("bobowo-fuzz"));
    static QTemporaryDir* sandbox = new QTemporaryDir;
    platform::Sandbox::setRoot(sandbox->path());
    // Every address goes through a proxy on a port nobody listens on: a
    // picture a row asks for fails at once, without a name lookup.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    // Qt prints a warning for many malformed inputs; the fuzzer's output is
    // what matters.
    warmFonts();
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "qFatal: %s\n", qPrintable(text));
            abort();
        }
    });
}

void warmUp(int (*testOneInput)(const uint8_t* data, size_t size))
{
    const QString dir = qEnvironmentVariable("FUZZ_WARM_DIR");
    if (dir.isEmpty())
        return;
    const QDir seeds(dir);
    for (const QString& name : seeds.entryList(QDir::Files, QDir::Name)) {
        QFile f(seeds.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = f.readAll();
        testOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    }
}

} // namespace

bool onStart(std::function<void()> setUp)
{
    targetSetUp() = std::move(setUp);
    return true;
}

QVariantMap replyObject(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return {};
    // The replies' own conversion: numbers as integers where they fit.
    return platform::readJson(json).toMap();
}

QVariant anyJson(const QByteArray& json)
{
    return platform::readJson(json);
}

void showOffscreen(platform::View* view, qreal width, qreal height)
{
    if (!view)
        return;
    // Laid out at its measured height; drawn as far as a screen shows it.
    const qreal h = qBound<qreal>(1, height, 20000);
    view->setFrame(QRectF(0, 0, width, h));
    view->layoutIfNeeded();
    const int shown = int(qMin<qreal>(h, 568));
    QImage canvas(int(width), shown, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    view->render(&painter, QPoint(), QRegion(0, 0, int(width), shown));
    painter.end();
    drain();
}

void drain()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    if (fuzz::targetSetUp())
        fuzz::targetSetUp()();
    fuzz::warmUp(LLVMFuzzerTestOneInput);
    return 0;
}
