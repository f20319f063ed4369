/*
 * Feeds the base grid from a list counted in pages: after index 1 comes 2, not 1 plus the page
 * size, and the items sit directly under "list" in the reply.
 */
#include "wall/plaza/StarShowVC.h"

void StarShowVC::viewDidLoad()
{
    DereDadAdadER_SUPER::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵达人秀"));
}

QString StarShowVC::requestPath() const { return QStringLiteral("pic/getPicByJingPin"); }

QVariantMap StarShowVC::requestParams(int index) const
{
    return {{QStringLiteral("index"), index}, {QStringLiteral("num"), kCountPerPage}};
}

std::optional<QVariantList> StarShowVC::itemsFromReply(const ServiceReply& reply) const
{
    const QVariant list = reply.value(QStringLiteral("list"));
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return list.toList();
}
