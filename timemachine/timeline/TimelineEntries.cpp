/*
 * Keeps the points of a timeline in one flat list with day separators between them. Both ways of
 * adding points end in checkDateEntity, which rebuilds all separators, so a day split over two
 * pages is closed only once.
 */
#include "timemachine/timeline/TimelineEntries.h"

namespace {

std::shared_ptr<VBTimelinePointDay> separatorFor(const QString& day)
{
    auto s = std::make_shared<VBTimelinePointDay>();
    s->createdDay = day;
    return s;
}

// Tests isNull, so two points without a day are still kept apart.
bool sameDay(const VBTimelinePointDay& a, const VBTimelinePointDay& b)
{
    return !a.createdDay.isNull() && !b.createdDay.isNull() && a.createdDay == b.createdDay;
}

} // namespace

void TimelineEntries::replaceWithPoints(const VBTimelinePoints& points, bool placeholderForLonePoint)
{
    m_entries.clear();
    if (placeholderForLonePoint && points.size() == 1)
        m_entries.append(VBTimelineFakePoint::pointDatedNow());
    for (const auto& p : points)
        m_entries.append(p);
    checkDateEntity(m_entries);
}

void TimelineEntries::appendPoints(const VBTimelinePoints& points)
{
    for (const auto& p : points)
        m_entries.append(p);
    checkDateEntity(m_entries);
}

int TimelineEntries::nextStart() const
{
    int n = 0;
    for (const auto& e : m_entries)
        if (!e->isSeparator())
            ++n;
    return n;
}

void TimelineEntries::checkDateEntity(VBTimelineEntries& entries)
{
    // The points are copied out first, so their shared pointers survive the clear below.
    VBTimelineEntries points;
    for (const auto& e : std::as_const(entries))
        if (!e->isSeparator())
            points.append(e);
    entries.clear();
    // Points dated A, A, B become A, A, separator A, B, separator B.
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0 && !sameDay(*points[i - 1], *points[i]))
            entries.append(separatorFor(points[i - 1]->createdDay));
        entries.append(points[i]);
    }
    entries.append(separatorFor(points.isEmpty() ? QString() : points.last()->createdDay));
}
