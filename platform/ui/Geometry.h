#pragma once
#include <QRectF>

namespace platform {

// The main screen's scale: two pixels a point, as on the phones the client
// was made for.
constexpr qreal kMainScreenScale = 2.0;

struct EdgeInsets {
    qreal top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    QRectF inset(const QRectF& r) const
    {
        return QRectF(r.x() + left, r.y() + top, r.width() - left - right, r.height() - top - bottom);
    }
};

} // namespace platform
