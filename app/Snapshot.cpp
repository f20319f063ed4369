#include "app/Snapshot.h"

#include <QWidget>

namespace app {

QImage snapshot(QWidget* widget, qreal devicePixelRatio)
{
    QImage image((QSizeF(widget->size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

} // namespace app
