#include "app/Snapshot.h"

#include "platform/ui/HostedLayer.h"

#include <QWidget>

namespace app {

QImage snapshot(QWidget* widget, qreal devicePixelRatio)
{
    QImage image((QSizeF(widget->size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    // The views over a web page as they stand now, not as at the last turn.
    platform::HostedLayer::syncAll();
    widget->render(&image);
    return image;
}

} // namespace app
