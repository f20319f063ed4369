#pragma once
// The measured pan of a map screen, as a member pans it: from a start region
// a finger drags the map westwards 16 points a frame for 40 frames, lifted
// and put down again at the right after each stroke across the map; each
// frame the finger's move (the map following it), a layout and the map
// painted where it stands in its window; one baseline frame after each.
#include "bench/support/ScreenFrames.h"

#include <cmath>

#include "platform/interaction/TouchSynthesizer.h"
#include "platform/media/MapView.h"

namespace window_frames {

inline std::vector<double> panFrames(platform::MapView* map, const platform::CoordinateRegion& start,
                                     BaselineFrame& base)
{
    QImage out = target();
    std::vector<double> times;
    QElapsedTimer t;
    map->setRegion(start);
    map->layoutIfNeeded();
    const double from = map->centerCoordinate().longitude;
    const double step = 16.0 / map->width() * map->region().span.longitudeDelta;
    platform::TouchSynthesizer finger(map);
    const qreal right = map->width() - 20;
    const qreal left = 20;
    const qreal y = map->height() / 2;
    qreal x = right;
    finger.press(0, {x, y}, map);
    for (int i = 0; i < 40; ++i) {
        t.start();
        if (i > 0) {
            if (x - 16 < left) {
                finger.release(0);
                x = right;
                finger.press(0, {x, y}, map);
            }
            x -= 16;
            finger.move(0, {x, y}, map);
        }
        map->layoutIfNeeded();
        QPainter p(&out);
        p.translate(-map->frame().topLeft());
        map->renderInSuperview(p);
        p.end();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        base.paint();
    }
    finger.release(0);
    // A finger that missed the map would measure frames of a still one.
    const double moved = map->centerCoordinate().longitude - from;
    if (std::abs(moved - 39 * step) > step / 2)
        qFatal("the pan moved the map %f degrees east, not %f", moved, 39 * step);
    return times;
}

} // namespace window_frames
