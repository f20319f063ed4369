#pragma once
#include <QString>
#include <QVariant>

#include "platform/ui/ImageView.h"

// What the wall's grid and feed rows share about their thumbnails and badges.
namespace GridBadges {

// "9999" below ten thousand, else whole ten-thousands as "N万".
QString viewCountText(const QVariant& viewnum);

// Loads a thumbnail; an empty address shows the placeholder (and drops any
// load still running for an earlier row).
void loadThumbnail(platform::ImageView* view, const QString& url, const platform::Image& placeholder);

// The event mark of a thumbnail. It stays hidden and empty until its own
// picture arrives; then it takes the picture's pixels at screen scale, its
// left edge on the thumbnail's and its bottom `bottomGap` points above
// `bottom`. An empty address hides it and cancels what it was loading, so a
// reused row never shows an earlier row's mark; a failed load keeps it hidden.
void loadEventMark(platform::ImageView* mark, const QString& url, qreal bottom, qreal bottomGap);

// A picture's size in points on this screen: one pixel to one pixel.
QSizeF pixelExactSize(const platform::Image& image);

} // namespace GridBadges
