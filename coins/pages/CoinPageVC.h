#pragma once
#include <QPointer>

#include "coins/pages/CoinTasks.h"
#include "coins/pages/MyGoldHeadView.h"
#include "core/shell/BaseScreens.h"
#include "platform/screens/TableView.h"

// What the two coin pages share: the table of the head row and the eleven
// task rows, the rule page of a tapped row, and the right button that opens
// the coin rule web page.
class CoinPageVC : public MainBaseViewController, public platform::TableViewDataSource,
                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kHeadReuseIdentifier = "goldHeadCell";

    explicit CoinPageVC(QObject* parent = nullptr);
    ~CoinPageVC() override;

    platform::TableView* tableView() const { return m_tableView; }
    MyGoldHeadView* headView() const { return m_headView; }
    const QList<coin_tasks::Row>& coinArray() const { return m_coinArray; }

    void rightButtonTapAction() override;

    int numberOfRowsInSection(platform::TableView*, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

    // The right button's pictures on every coin page.
    static void setRuleButtonPictures(VBNavigationVC* page);
    // Pushes the coin rule web page on the page's stack.
    static void openRuleWebPage(platform::ViewController* page);

protected:
    void viewDidLoad() override;
    // Row 0's head view, configured each time the row shows.
    virtual void configHead(MyGoldHeadView* head) = 0;
    // The detail whose scores the rule page shows; null for the session's.
    virtual std::shared_ptr<VBHisCoinDetail> ruleDetail() const { return nullptr; }
    // Rebuilds coinArray from `detail`.
    void refreshCoinArrayFrom(const VBHisCoinDetail* detail) { m_coinArray = coin_tasks::rowsFrom(detail); }
    void clearCoinArray() { m_coinArray.clear(); }
    virtual void willCountRows() {}

private:
    QList<coin_tasks::Row> m_coinArray;
    QPointer<platform::TableView> m_tableView;
    QPointer<MyGoldHeadView> m_headView;
};
