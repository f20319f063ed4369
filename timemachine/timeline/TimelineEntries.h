#pragma once
#include "timemachine/models/VBTimelinePoint.h"

#include <QList>
#include <memory>

using VBTimelineEntries = QList<std::shared_ptr<VBTimelinePointDay>>;

// The entries both timelines show below their header: the points newest
// first, each day closed by a separator carrying its day. A refresh's
// points replace the entries, a next page's are appended, and the
// separators are rebuilt after each arrival.
class TimelineEntries {
public:
    const VBTimelineEntries& entries() const { return m_entries; }
    VBTimelineEntries& entries() { return m_entries; }

    // A refresh. With `placeholderForLonePoint`, a reply of exactly one point
    // gets the placeholder dated now above it.
    void replaceWithPoints(const VBTimelinePoints& points, bool placeholderForLonePoint);
    // A next page.
    void appendPoints(const VBTimelinePoints& points);
    // Where the next page starts: the entries that are not separators (the
    // placeholder counts).
    int nextStart() const;

    // Removes every separator and closes each day anew: a separator with the
    // upper entry's day between two entries whose day texts differ (a missing
    // day differs from every day), and one after the last entry; an empty
    // list gets one separator without a day.
    static void checkDateEntity(VBTimelineEntries& entries);

private:
    VBTimelineEntries m_entries;
};
