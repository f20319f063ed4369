#pragma once
// What the wall's row tests share: pictures of a chosen size served by the
// fixture service (optionally late), a shown window for the rows, and taps.
#include "core/shell/ImageCache.h"
#include "platform/screens/Window.h"
#include "platform/ui/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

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

} // namespace wall_cells
