/*
 * Gives the platform's touch markers their claw picture, both for markers built through these
 * constructors and, through setShowsAlways, for the shared marker set.
 */
#include "app/TouchMarkerView.h"

::TouchMarkerView::TouchMarkerView(const QPointF& point, qreal hue, QWidget* parent)
    : platform::TouchMarkerView(point, hue, clawImage(), parent)
{
}

::TouchMarkerView::TouchMarkerView(QWidget* parent) : platform::TouchMarkerView(clawImage(), parent) {}

auto ::TouchMarkerView::clawImage() -> platform::Image
{
    return platform::Image::named(QStringLiteral("commonClaw@2x.png"));
}

void ::TouchMarkerView::setShowsAlways(bool on)
{
    platform::TouchMarkers& markers = platform::TouchMarkers::shared();
    // The picture goes in before the markers are switched on; switching them off leaves it set.
    if (on)
        markers.setImage(clawImage());
    markers.setAlwaysShow(on);
}
