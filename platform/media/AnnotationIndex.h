#pragma once
#include <QHash>
#include <algorithm>
#include <vector>

#include "platform/media/MapGeometry.h"

namespace platform {

class Annotation;

// Where the annotations of a map stand, found by area: entries kept sorted
// by x, so a look-up costs a binary search and a walk along the strip of
// the area's width, not a pass over every annotation (a map of thousands
// of pins is panned a frame at a time).
class AnnotationIndex {
public:
    void insert(Annotation* annotation, const MapPoint& point);
    void remove(Annotation* annotation);
    // Takes several out in one pass.
    void removeAll(const QHash<Annotation*, bool>& annotations);
    int size() const { return int(m_points.size()); }
    MapPoint point(Annotation* annotation) const { return m_points.value(annotation); }

    // Calls f(annotation, point) for each annotation inside the rect.
    template <class F>
    void forEachIn(const MapRect& rect, F&& f) const
    {
        sortIfNeeded();
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), rect.minX(),
                                   [](const Entry& e, double x) { return e.point.x < x; });
        for (; it != m_entries.end() && it->point.x < rect.maxX(); ++it) {
            if (it->point.y >= rect.minY() && it->point.y < rect.maxY())
                f(it->annotation, it->point);
        }
    }

private:
    struct Entry {
        MapPoint point;
        Annotation* annotation;
    };
    void sortIfNeeded() const;

    mutable std::vector<Entry> m_entries;
    mutable bool m_sorted = true;
    QHash<Annotation*, MapPoint> m_points;
};

} // namespace platform
