#pragma once
// Places a text view's emoji pictures from its layout: the views of the last
// placement are reused in order (a list cell that lays out again keeps its
// pictures playing), extra ones go, missing ones are made from the shared
// emoji frames and started.

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

namespace platform {
class View;
}
class BNGifView;

namespace BNEmojiPlacement {

void place(platform::View* host, QList<BNGifView*>& views, const QList<QPair<QString, QRectF>>& wanted);

} // namespace BNEmojiPlacement
