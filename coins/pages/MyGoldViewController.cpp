/*
 * Runs the logged-in member's coin page on top of the shared table page, with the session's coin
 * detail as the one source for its rows. A fetch stores its reply in the session and reloads the
 * table, and counting the rows rebuilds the task array from there. While the page is shown, a
 * user-info notification starts such a fetch; a change of member only reloads. Taps in the head
 * row arrive here as delegate calls and open other pages.
 */
#include "coins/pages/MyGoldViewController.h"

#include "coins/pages/CoinStoreViewController.h"
#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/NotificationCenter.h"

using namespace platform;

MyGoldViewController::MyGoldViewController(QObject* parent) : CoinPageVC(parent)
{
    // The head and the rows follow the member now logged in (or nobody) at
    // once, not the former member's figures.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        if (tableView())
            tableView()->reloadData();
    });
}

MyGoldViewController::~MyGoldViewController()
{
    NetOperation::cancelSlot(m_detailRequest);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void MyGoldViewController::viewDidLoad()
{
    CoinPageVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("我的啵啵币"));
    // The page is passed twice: as the QObject whose lifetime is watched, and as the interface
    // that is called.
    headView()->setDelegate(this, this);
    tieshiJudgement();
}

void MyGoldViewController::viewWillAppear(bool animated)
{
    CoinPageVC::viewWillAppear(animated);
    // The session's detail may have changed while the page was away.
    if (tableView())
        tableView()->reloadData();
    // Removing first keeps a single observer even if the page appears twice without disappearing
    // between; two would start two fetches for each notification.
    NotificationCenter::defaultCenter().removeObserver(this, kNoteUserInfoRefreshed);
    NotificationCenter::defaultCenter().addObserver(this, kNoteUserInfoRefreshed,
                                                    [this](const Notification&) { refresh(); });
}

void MyGoldViewController::viewWillDisappear(bool animated)
{
    NotificationCenter::defaultCenter().removeObserver(this, kNoteUserInfoRefreshed);
    CoinPageVC::viewWillDisappear(animated);
}

void MyGoldViewController::refresh()
{
    auto user = VovePortal::share().user();
    QPointer<MyGoldViewController> self(this);
    // Its own slot: the session's start-up and login fetches keep theirs.
    NetLayer_Coin::getUserCoinDetailViaUserID(
        m_detailRequest, user ? user->woid() : QVariant(),
        [self](std::shared_ptr<VBMyCoinDetail> detail) {
            // A reply that outlives the page is dropped whole, so the session's detail stays as it
            // was.
            if (!self)
                return;
            // The session must have the new detail before the reload, because the rows are rebuilt
            // from it.
            VovePortal::share().setCurrentCoinDetail(std::move(detail));
            if (self->tableView())
                self->tableView()->reloadData();
        },
        {});
}

// The temporary shared pointer keeps the detail alive until the call returns; the argument is null
// while the session has none.
void MyGoldViewController::refreshCoinArray() { refreshCoinArrayFrom(VovePortal::share().currentCoinDetail().get()); }

// With no entity the head takes the session's member, or the login prompt if there is none.
void MyGoldViewController::configHead(MyGoldHeadView* head) { head->configWithEntity(nullptr); }

void MyGoldViewController::tieshiJudgement()
{
    // Login is tested first, so a logged-out visit doesn't use up the tip's only showing.
    if (VovePortal::share().isLogin())
        VBPoboTipsView::poboTipsOnce(
            kEnteredKey, QStringLiteral("每日任务积分上线达到205喽，记录纪念日、疫苗、生病、吃药都能获得啵啵币啦~"));
}

void MyGoldViewController::againHeadInfo()
{
    if (tableView())
        tableView()->reloadData();
}

void MyGoldViewController::storePage()
{
    if (NavigationController* navi = navigationController()) {
        navi->pushViewController(new CoinStoreViewController, true);
    }
}

void MyGoldViewController::headImagePressed()
{
    if (NavigationController* navi = navigationController()) {
        // The page is made by its registered name, and nothing is pushed if the registry gives
        // none.
        if (ViewController* mine = ScreenRegistry::create(QStringLiteral("MyTimeMachineVC")))
            navi->pushViewController(mine, true);
    }
}
