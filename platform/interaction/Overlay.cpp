#include "platform/interaction/Overlay.h"

#include <QApplication>

namespace platform {

namespace {
QPointer<QWidget>& defaultWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void setDefaultOverlayWindow(QWidget* window)
{
    defaultWindow() = window;
}

QWidget* overlayWindow(QWidget* from)
{
    if (from)
        return from->window();
    if (defaultWindow())
        return defaultWindow().data();
    if (QWidget* w = QApplication::activeWindow())
        return w;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->isVisible() && !(w->windowFlags() & Qt::ToolTip) && w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

QRectF windowBounds(QWidget* window)
{
    if (!window)
        return {};
    if (auto* v = qobject_cast<View*>(window))
        return v->bounds();
    return QRectF(QPointF(0, 0), QSizeF(window->size()));
}

void layOver(QWidget* window, View* overlay)
{
    if (!window || !overlay)
        return;
    if (auto* v = qobject_cast<View*>(window)) {
        v->addSubview(overlay);  // on top of the tree it paints
        return;
    }
    // A plain widget window: the overlay paints itself as a child widget.
    if (overlay->superview())
        overlay->removeFromSuperview();
    if (overlay->parentWidget() != window)
        overlay->setParent(window);
    overlay->setFrame(overlay->frame());
    overlay->show();
    overlay->raise();
}

} // namespace platform
