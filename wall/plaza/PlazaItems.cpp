/*
 * Builds the query for one grid page and pulls the item list out of the answer, adding the
 * "smallpath" key where an entry has only "smallPath"; both functions keep no state.
 */
#include "wall/plaza/PlazaItems.h"

#include "wall/plaza/DereDadAdadER_SUPER.h"
#include "widgets/BNPullTableView.h"

namespace PlazaItems {

QVariantMap offsetParams(int index, const BNPullTableView* grid)
{
    return {{QStringLiteral("start"), index},
            {QStringLiteral("num"), grid ? grid->countPerPage() : DereDadAdadER_SUPER::kCountPerPage}};
}

std::optional<QVariantList> dataItems(const ServiceReply& reply)
{
    const QVariant items = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("items"));
    if (items.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    // The grid cell reads "smallpath"; these lists may name it "smallPath".
    QVariantList out = items.toList();
    for (QVariant& item : out) {
        // The map is a copy, so an entry changes only through the write-back; one that already has
        // "smallpath" is left as it came.
        QVariantMap map = item.toMap();
        if (!map.contains(QStringLiteral("smallpath")) && map.contains(QStringLiteral("smallPath"))) {
            map.insert(QStringLiteral("smallpath"), map.value(QStringLiteral("smallPath")));
            item = map;
        }
    }
    return out;
}

} // namespace PlazaItems
