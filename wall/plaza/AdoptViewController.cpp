/*
 * Supplies the base list with the adoption page's request path, offset parameters and way of
 * reading items from a reply, and once the base's viewDidLoad has run, sets the title and lets the
 * first-use tip show if it is due.
 */
#include "wall/plaza/AdoptViewController.h"

#include "wall/plaza/PlazaItems.h"

void AdoptViewController::viewDidLoad()
{
    DereDadAdadER_SUPER::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵领养"));
    showAdoptViewPrompt();
}

bool AdoptViewController::showAdoptViewPrompt()
{
    return showFirstUseTip(QStringLiteral("isFirstAdoptPrompt"), QStringLiteral("asecond"),
                           QStringLiteral("啵啵们，发布图片或视频时在发布页选择领养标签即可参加啵啵领养哦~"));
}

QString AdoptViewController::requestPath() const { return QStringLiteral("common/lyPics"); }

QVariantMap AdoptViewController::requestParams(int index) const { return PlazaItems::offsetParams(index, tableView()); }

std::optional<QVariantList> AdoptViewController::itemsFromReply(const ServiceReply& reply) const
{
    return PlazaItems::dataItems(reply);
}
