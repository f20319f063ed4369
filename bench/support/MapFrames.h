#pragma once
// The measured pan of a map screen: from a start centre eastwards 16 points a
// frame for 40 frames, each frame the centre moved, a layout and the map
// painted where it stands in its window; one baseline frame after each.
#include "bench/support/ScreenFrames.h"

#include "platform/media/MapView.h"

namespace window_frames {

inline std::vector<double> panFrames(platform::MapView* map, const platform::CoordinateRegion& start,
                                     BaselineFrame& base)
{
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    map->setRegion(start);
    const double step = 16.0 / 320.0 * map->region().span.longitudeDelta;
    for (int i = 0; i < 40; ++i) {
        t.start();
        map->setCenterCoordinate({start.center.latitude, start.center.longitude + i * step});
        map->layoutIfNeeded();
        QPainter p(&out);
        p.translate(-map->frame().topLeft());
        map->renderInSuperview(p);
        p.end();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        base.paint();
    }
    return times;
}

} // namespace window_frames
