#pragma once
#include "core/session/DataCenter.h"
#include "core/shell/ImageCategory.h"
#include "platform/foundation/Clock.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/screens/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

// A shown 320 x 568 window to put controls in.
class ControlsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
        DataCenter::setAppWindow(m_window.get());
        DataCenter::setScreenSize(QSizeF(320, 568));
        BrindleAdd::setScreenScale(2);
    }
    void TearDown() override
    {
        platform::Animations::setManualClock(false);
        DataCenter::setAppWindow(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void tap(platform::View* view, const QPointF& at)
    {
        platform::TouchSynthesizer fingers(view);
        fingers.tap(at, view);
    }
    // Writes a picture of the view for a look by eye; returns the file.
    static QString saveShot(platform::View* view, const QString& name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/bobowo-widget-shots");
        QDir().mkpath(dir);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        view->renderImage(2.0).save(file);
        return file;
    }
    std::unique_ptr<platform::Window> m_window;
};

// The animation clock and the run loop's clock moved together by hand, in
// frame-sized steps, as they move together on a device.
class BothClocks {
public:
    BothClocks() { platform::Animations::setManualClock(true); }
    ~BothClocks() { platform::Animations::setManualClock(false); }
    void advance(double seconds)
    {
        const double step = 1.0 / 60.0;
        double left = seconds;
        while (left > 1e-9) {
            const double s = std::min(step, left);
            m_clock.advanceUs(qint64(s * 1e6 + 0.5));
            platform::Animations::advance(s);
            left -= s;
        }
        platform::Animations::flushCompletions();
    }
    platform::ManualClock& clock() { return m_clock; }

private:
    platform::ManualClock m_clock;
};
