#pragma once
#include "platform/ui/View.h"

#include <QList>

// The "审核中" strip over the bottom 25 points of a picture or video still
// whose item is under review. Rows differ only in where the mark stands,
// the corner radius and which review statuses they mark.
class ReviewStrip : public platform::View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 25;

    // Lays itself, hidden, along the bottom edge of `picture` as it is now
    // and as wide; the mark at `markX`, the words from the mark's right edge.
    ReviewStrip(platform::View* picture, qreal markX, qreal cornerRadius = 6);

    // Whether a row marks an item: a video whose status is one of `statuses`.
    static bool marks(bool video, int status, const QList<int>& statuses);
    void showFor(bool video, int status, const QList<int>& statuses) { setHidden(!marks(video, status, statuses)); }

    // Back on the bottom edge after the picture took another height.
    void keepAtBottomOf(qreal pictureHeight) { setY(pictureHeight - kHeight); }
};
