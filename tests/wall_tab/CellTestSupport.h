#pragma once
// What the wall's row tests share: pictures of a chosen size served by the
// fixture service (optionally late), a shown window for the rows, and taps.
#include "core/shell/ImageCache.h"
#include "platform/screens/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace wall_cells {

// Serves "/pics/<w>x<h>-<delay ms>-<tag>.png": a w x h pixel picture at scale 1,
// answered after the delay; "/pics/broken-<tag>.png" answers 404.
inline void servePictures(fixture::FixtureService& service)
{
    service.setRawHandler(QStringLiteral("/pics/"), [](const fixture::HttpRequest& request) {
        static const QRegularExpression shape(QStringLiteral("^/pics/(\\d+)x(\\d+)-(\\d+)-\\w+\\.png$"));
        const auto m = shape.match(request.path);
        if (!m.hasMatch())
            return fixture::Reply::httpStatus(404, "no picture");
        QImage image(m.captured(1).toInt(), m.captured(2).toInt(), QImage::Format_ARGB32);
        image.fill(QColor(0x40, 0x90, 0xD0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return fixture::Reply::raw(png, "image/png").withDelay(m.captured(3).toInt());
    });
}

inline QString picture(const QString& baseUrl, int w, int h, const QString& tag, int delayMs = 0)
{
    return QStringLiteral("%1/pics/%2x%3-%4-%5.png").arg(baseUrl).arg(w).arg(h).arg(delayMs).arg(tag);
}

// A tap on the middle of the view, delivered through its window as a finger's.
inline void tap(QWidget* view)
{
    QWidget* window = view->window();
    const QPoint at = view->mapTo(window, QPoint(view->width() / 2, view->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    testing_support::spin(400);
}

// A shown phone window holding the one row under test, its pictures served
// by the fixture service at scale 2 and its taps told to a recorder.
template <class Cell, class Recorder>
class CellWindowTest : public testing_support::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        platform::Image::setPreferredScale(2);
        servePictures(service());
        m_window = std::make_unique<platform::Window>(QRectF(0, 0, 320, 568));
        m_window->makeKeyAndVisible();
    }
    // The row at the window's full width and the given height, below the
    // status bar (which takes the touches over it).
    void show(Cell* cell, qreal height)
    {
        m_cell = cell;
        cell->setFrame(QRectF(0, 64, 320, height));
        m_window->addSubview(cell);
        cell->setDelegate(&m_recorder);
    }
    void TearDown() override
    {
        delete m_cell;
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServiceTest::TearDown();
    }

    std::unique_ptr<platform::Window> m_window;
    QPointer<Cell> m_cell;
    Recorder m_recorder;
};

} // namespace wall_cells
