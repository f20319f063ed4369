#pragma once
// Looking up what is on screen (tests that include this link platform_ui).
#include "platform/ui/View.h"

#include <QImage>
#include <QList>
#include <QPainter>

namespace testing_support {

// The direct subviews of `parent` that are of class T, back to front.
template <class T>
QList<T*> subviewsOfType(const platform::View* parent)
{
    QList<T*> out;
    if (!parent)
        return out;
    for (platform::View* v : parent->subviews())
        if (auto* t = qobject_cast<T*>(v))
            out << t;
    return out;
}

// `root` as it paints, at `scale` pixels a point, on a transparent picture
// of its size, with the hints the window paints with.
inline QImage renderedAt(platform::View& root, qreal scale)
{
    QImage out((root.bounds().size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    root.renderInSuperview(p);
    return out;
}

} // namespace testing_support
