// The web page screen with a recommended application's page, scrolled
// through in 50-point steps offscreen at 320 x 568 points: each frame is the
// page's area of the window drawn into a picture once the engine has drawn
// the page at the new place. With the loading prompt over the page, the views above it
// are drawn again over the page each frame; the same page with nothing over
// it is the baseline, measured frame by frame in the same run.
#include "bench/support/ScreenFrames.h"
#include <QElapsedTimer>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <vector>

#include "core/session/DataCenter.h"
#include "core/shell/PromptManager.h"
#include "core/shell/PromptView.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/HostedLayer.h"
#include "platform/screens/NavigationController.h"

using namespace platform;

namespace {

using namespace window_frames;

// Counts the paints of the engine's widget: a new picture of the page.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            ++paints;
        return false;
    }
};

struct Bench {
    fixture::FixtureService service;
    std::unique_ptr<Window> window;
    VBWebViewVC* page = nullptr;
    PaintCounter counter;

    Bench()
    {
        startService(service);
        Animations::setCompletesImmediately(true);
        window = phoneWindow();
        DataCenter::setAppWindow(window.get());
        PromptManager::installAsCorePrompts();
        page = new VBWebViewVC;
        page->setType(1);
        page->setUrlString(service.baseUrl() + QStringLiteral("/web/apps/camera.html"));
        window->setRootViewController(new NavigationController(page));
        spinUntil([&] { return page->webView() && page->webView()->url().isValid() && !page->webView()->isLoading(); },
                  30000);
        if (QWidget* engine = page->webView()->pageWidget())
            for (QWidget* w : engine->findChildren<QWidget*>())
                w->installEventFilter(&counter);
        spin(500);
    }

    qreal pageHeight()
    {
        return page->webView()->stringByEvaluatingJavaScript(QStringLiteral("String(document.body.scrollHeight)")).toDouble();
    }

    // Moves the page and waits (at most 300 ms) for the engine's next picture.
    void scrollTo(qreal y)
    {
        const int before = counter.paints;
        page->webView()->evaluateJavaScript(QStringLiteral("window.scrollTo(0, %1)").arg(y), {});
        spinUntil([&] { return counter.paints > before; }, 300);
    }

    // One frame: the page's area of the window drawn into a picture at
    // twice the points, through the view tree, the engine's picture of the
    // page and the views drawn again over it.
    double frame()
    {
        const QRect area = page->webView()->geometry().translated(page->webView()->mapTo(window.get(), QPoint(0, 0))
                                                                  - page->webView()->pos());
        if (picture.size() != area.size() * 2) {
            picture = QImage(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(2);
        }
        HostedLayer::syncAll(); // once per change of the tree, not per frame
        QElapsedTimer t;
        t.start();
        window->render(&picture, QPoint(), QRegion(area));
        return double(t.nsecsElapsed()) / 1e6;
    }

    QImage picture;
};

void BM_WebPageScrollFrameWithPromptOver(benchmark::State& state)
{
    Bench& b = sharedFixture<Bench>();
    PromptView* prompt = PromptView::loadingPromptView();
    prompt->show();
    std::vector<double> over, plain;
    for (auto _ : state) {
        over.clear();
        plain.clear();
        const qreal end = b.pageHeight() - 568;
        for (qreal y = 0; y <= end; y += 50) {
            b.scrollTo(y);
            prompt->setHidden(false);
            QCoreApplication::processEvents();
            over.push_back(b.frame());
            if (y == 0 && !qEnvironmentVariableIsEmpty("BOBOWO_SHOTS")) // to look at what a frame draws
                b.picture.save(qEnvironmentVariable("BOBOWO_SHOTS") + QStringLiteral("/web-bench-frame.png"));
            prompt->setHidden(true);
            QCoreApplication::processEvents();
            plain.push_back(b.frame());
        }
    }
    prompt->hide();
    reportAgainst(state, stats(over), stats(plain), "plain", int(over.size()));
}
BENCHMARK(BM_WebPageScrollFrameWithPromptOver)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return window_frames::benchmarkMain(argc, argv); }
