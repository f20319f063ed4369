#pragma once
// Screenshots of a shown window (tests that include this link app_lib).
#include "app/Snapshot.h"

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

} // namespace testing_support
