#pragma once
// Screenshots of a shown window (tests that include this link app_lib).
#include "app/Snapshot.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

namespace testing_support {

// The window drawn at the phone's scale, two pixels a point; kept as
// <BOBOWO_SHOTS_DIR>/<name>-<height>.png when that variable is set, to be
// looked at.
inline QImage keptShot(QWidget* window, const QString& name, int height)
{
    const QImage image = app::snapshot(window, 2.0);
    if (const QString dir = qEnvironmentVariable("BOBOWO_SHOTS_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(QStringLiteral("%1/%2-%3.png").arg(dir, name).arg(height));
    }
    return image;
}

// The colour of a shot drawn at two pixels a point, at a point.
inline QColor shotPixel(const QImage& image, qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); }

// Whether a shot of `window` shows `view`: in the window, neither it nor a
// view it lies in hidden or transparent, and part of it inside the window.
inline bool drawnOnWindow(const platform::View* view, const platform::View* window)
{
    if (!view || !window || !view->isDescendantOfView(window))
        return false;
    for (const platform::View* v = view; v && v != window; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    const QRectF onWindow = view->convertRectToView(view->bounds(), nullptr);
    return !onWindow.isEmpty() && onWindow.intersects(window->bounds());
}

} // namespace testing_support
