/*
 * Keeps each annotation in two places at once: a hash that answers membership and position, and a
 * vector that area look-ups search by x. Inserting may leave the vector out of order and only
 * clears the sorted flag; sortIfNeeded restores the order before a look-up reads it.
 */
#include "platform/media/AnnotationIndex.h"

#include <algorithm>

namespace platform {

void AnnotationIndex::insert(Annotation* annotation, const MapPoint& point)
{
    // Inserting a known annotation moves it. Without the removal the hash would hold one position
    // and the vector two entries.
    if (m_points.contains(annotation))
        remove(annotation);
    m_points.insert(annotation, point);
    // Added in a batch, the entries are sorted once, at the next look-up.
    if (m_sorted && !m_entries.empty() && m_entries.back().point.x > point.x)
        m_sorted = false;
    m_entries.push_back({point, annotation});
}

void AnnotationIndex::remove(Annotation* annotation)
{
    if (!m_points.remove(annotation))
        return;
    std::erase_if(m_entries, [annotation](const Entry& e) { return e.annotation == annotation; });
}

void AnnotationIndex::removeAll(const QHash<Annotation*, bool>& annotations)
{
    qsizetype removed = 0;
    for (auto it = annotations.begin(); it != annotations.end(); ++it)
        removed += m_points.remove(it.key()) ? 1 : 0;
    // Erasing keeps the remaining entries in order, so the sorted flag can stay as it is.
    if (removed)
        std::erase_if(m_entries, [&](const Entry& e) { return annotations.contains(e.annotation); });
}

void AnnotationIndex::sortIfNeeded() const
{
    if (m_sorted)
        return;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.point.x < b.point.x; });
    m_sorted = true;
}

} // namespace platform
