/*
 * Builds the table of a coin page and answers its questions about rows. Row 0 hosts the single
 * head view, and the rows after it show m_coinArray at row - 1. Subclasses fill that array,
 * configure the head and may supply the detail handed on to the rule page. The table and the head
 * exist only once viewDidLoad has run, so later code tests them for null.
 */
#include "coins/pages/CoinPageVC.h"

#include "coins/pages/GoldDetailVC.h"
#include "coins/pages/MyGoldCell.h"
#include "core/session/DataCenter.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/ui/Color.h"

using namespace platform;

CoinPageVC::CoinPageVC(QObject* parent) : MainBaseViewController(parent) {}

CoinPageVC::~CoinPageVC()
{
    // The table holds this object as delegate and data source, so both are cleared before it goes.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    // Not yet placed in its row: nothing else owns it.
    if (m_headView && !m_headView->superview())
        delete m_headView.data();
}

void CoinPageVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    m_tableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Plain);
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    view()->addSubview(m_tableView);
    m_headView = MyGoldHeadView::create();
    setRuleButtonPictures(this);
}

void CoinPageVC::setRuleButtonPictures(VBNavigationVC* page)
{
    if (Button* b = page->rightNaviButton()) {
        b->setImage(Image::named(QStringLiteral("pbGoldBtnNormal@2x.png")), ControlStateNormal);
        b->setImage(Image::named(QStringLiteral("pbGoldBtnHighlighted@2x.png")), ControlStateHighlighted);
    }
}

void CoinPageVC::openRuleWebPage(ViewController* page)
{
    // Tested before the web page is created, so nothing is allocated when there is no stack to
    // push it on.
    NavigationController* navi = page->navigationController();
    if (!navi)
        return;
    auto* web = new VBWebViewVC;
    web->setUrlString(coin_tasks::ruleWebAddress());
    web->setType(0);
    navi->pushViewController(web, true);
}

void CoinPageVC::rightButtonTapAction() { openRuleWebPage(this); }

int CoinPageVC::numberOfRowsInSection(TableView*, int)
{
    // The hook runs before the size is read, so a subclass can rebuild the array here and still
    // get a matching count. Eleven entries give 12 rows; an empty array leaves just the head row.
    willCountRows();
    return int(m_coinArray.size()) + 1;
}

TableViewCell* CoinPageVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        const QString id = QString::fromLatin1(kHeadReuseIdentifier);
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(id);
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, id);
            cell->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        // There is one head view but the table may hand out a different cell for row 0, so the
        // view moves to the cell in use. When it already sits there, it is not added again.
        if (m_headView && m_headView->superview() != cell->contentView())
            cell->contentView()->addSubview(m_headView);
        if (m_headView)
            configHead(m_headView);
        return cell;
    }
    auto* cell = qobject_cast<MyGoldCell*>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(MyGoldCell::kReuseIdentifier)));
    if (!cell)
        cell = MyGoldCell::create();
    // Row 1 shows entry 0 and row 11 shows entry 10.
    const int index = indexPath.row - 1;
    if (index >= 0 && index < m_coinArray.size())
        cell->configWithDictionary(m_coinArray.at(index));
    return cell;
}

qreal CoinPageVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    return indexPath.row == 0 ? MyGoldHeadView::kHeight : MyGoldCell::kRowHeight;
}

void CoinPageVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // The head row and rows past the last task open nothing. The row number doubles as the task
    // number, so row 3 opens the rule of task 3.
    if (indexPath.row < 1 || indexPath.row > coin_tasks::kCount)
        return;
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    auto* rule = new GoldDetailVC;
    // Both values are set before the push, because the rule page reads them once, while its view
    // loads.
    rule->setType(indexPath.row);
    rule->setCoinDetail(ruleDetail());
    navi->pushViewController(rule, true);
}
