/*
 * Keeps one fixed table of the expert kinds and finds an entry by tag, help type or group id. The
 * three lookups share one search from front to back and return a copy, or nullopt when nothing
 * matches, so a caller has to test the result.
 */
#include "posts/share/ExpertKinds.h"

#include <algorithm>

namespace ExpertKinds {

const QList<ExpertKind>& all()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QList<ExpertKind> kinds{
        {6, 10006, QStringLiteral("小医生"), QStringLiteral("啵啵小医生")},
        {7, 10007, QStringLiteral("训练师"), QStringLiteral("啵啵训练师")},
        {8, 10008, QStringLiteral("造型师"), QStringLiteral("啵啵造型师")},
        {9, 10009, QStringLiteral("营养师"), QStringLiteral("啵啵营养师")},
    };
    return kinds;
}

namespace {
template <class Match>
std::optional<ExpertKind> find(Match match)
{
    const auto& kinds = all();
    const auto it = std::find_if(kinds.begin(), kinds.end(), match);
    if (it == kinds.end())
        return std::nullopt;
    return *it;
}
} // namespace

std::optional<ExpertKind> byTag(const QString& tag)
{
    return find([&](const ExpertKind& k) { return k.tag == tag; });
}

std::optional<ExpertKind> byHelpType(int helpType)
{
    return find([&](const ExpertKind& k) { return k.helpType == helpType; });
}

std::optional<ExpertKind> byGroupID(qint64 groupID)
{
    return find([&](const ExpertKind& k) { return k.groupID == groupID; });
}

} // namespace ExpertKinds
