/*
 * Fills the inherited grid with pairing items by overriding its path, parameters and reply
 * reading, and offers a tip once the grid is set up.
 */
#include "wall/plaza/PairViewController.h"

#include "wall/plaza/PlazaItems.h"

void PairViewController::viewDidLoad()
{
    DereDadAdadER_SUPER::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵配对"));
    showPairViewPrompt();
}

bool PairViewController::showPairViewPrompt()
{
    // With nothing stored the key is "isFirstPairPrompt(null)"; once "psecond" is stored it is
    // "isFirstPairPromptpsecond".
    return showFirstUseTip(QStringLiteral("isFirstPairPrompt"), QStringLiteral("psecond"),
                           QStringLiteral("啵啵们，发布图片或视频时在发布页选择配对标签即可参加啵啵配对哦~"));
}

QString PairViewController::requestPath() const { return QStringLiteral("common/pdPics"); }

QVariantMap PairViewController::requestParams(int index) const { return PlazaItems::offsetParams(index, tableView()); }

std::optional<QVariantList> PairViewController::itemsFromReply(const ServiceReply& reply) const
{
    return PlazaItems::dataItems(reply);
}
