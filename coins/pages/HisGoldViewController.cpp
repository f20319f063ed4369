/*
 * Loads one member's detail and rebuilds the table from it. The user ID must be set before the
 * view loads, since the request goes out there. The reply is stored, turned into rows and followed
 * by a reload; the head row and the rule page read the same stored detail.
 */
#include "coins/pages/HisGoldViewController.h"

#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"

HisGoldViewController::HisGoldViewController(QObject* parent) : CoinPageVC(parent) {}

HisGoldViewController::~HisGoldViewController() { NetOperation::cancelSlot(m_detailRequest); }

void HisGoldViewController::viewDidLoad()
{
    CoinPageVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("TA的啵啵币"));
    requestAction();
}

void HisGoldViewController::requestAction()
{
    // The reply may come after the page is gone, so the callback holds a guarded pointer. A null
    // detail leaves the page as it was.
    QPointer<HisGoldViewController> self(this);
    NetLayer_Coin::getUserCoinDetailUserID(
        m_detailRequest, m_userID,
        [self](std::shared_ptr<VBHisCoinDetail> detail) {
            if (!self || !detail)
                return;
            self->m_detail = std::move(detail);
            // The rows are rebuilt before the reload, because the table takes its row count from
            // them.
            self->refreshCoinArray();
            if (self->tableView())
                self->tableView()->reloadData();
        },
        {});
}

void HisGoldViewController::refreshCoinArray()
{
    if (m_detail)
        refreshCoinArrayFrom(m_detail.get());
    else
        clearCoinArray();
}

void HisGoldViewController::configHead(MyGoldHeadView* head)
{
    // Never the viewer's own figures or login buttons in another member's row.
    if (m_detail)
        head->configWithEntity(m_detail);
    else
        head->blankView();
}
