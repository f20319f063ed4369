/*
 * Shows the rule of the task numbered m_type, assembled from two details. Amount and cap come from
 * the session's detail, while the score may come from the one passed in. The type and that detail
 * must be set before the view loads, since the rule is built there and handed to the view a single
 * time.
 */
#include "coins/pages/GoldDetailVC.h"

#include "coins/pages/CoinPageVC.h"
#include "coins/pages/CoinTasks.h"
#include "core/session/VovePortal.h"

using namespace platform;

GoldDetailVC::GoldDetailVC(QObject* parent) : MainBaseViewController(parent) {}

void GoldDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("奖励规则"));
    m_scrollView = new ScrollView(view()->bounds());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setContentSize(QSizeF(320, view()->height()));
    view()->addSubview(m_scrollView);
    m_detailView = GoldDetailView::create();
    m_detailView->setY(64);
    m_scrollView->addSubview(m_detailView);
    CoinPageVC::setRuleButtonPictures(this);
    m_detailView->configWithDictionary(coinDetailDic());
    addContentPanToPop();
}

GoldDetailView::Rule GoldDetailVC::coinDetailDic() const
{
    GoldDetailView::Rule rule;
    const coin_tasks::Task* task = coin_tasks::task(m_type);
    // The initial type of 0 is no task, so it gives an empty rule with a score of 0.
    if (!task)
        return rule;
    const auto mine = VovePortal::share().currentCoinDetail();
    const coin_tasks::Row row = coin_tasks::rowFrom(m_type, mine.get());
    rule.title = QString::fromUtf16(task->ruleTitle);
    rule.type = row.kind;
    rule.tips = coin_tasks::ruleText(m_type, row.once, row.limit);
    // The choice rests on whether a detail was passed in, not on its contents. With 6 there and 10
    // in the session the page shows 6, and a passed detail without the item shows 0.
    rule.score = currentTypeScore(coin_tasks::scoreIn(m_type, m_coinDetail.get()), coin_tasks::scoreIn(m_type, mine.get()));
    return rule;
}

void GoldDetailVC::rightButtonTapAction() { CoinPageVC::openRuleWebPage(this); }
