#pragma once
#include <QList>
#include <QPointer>
#include <QVariantList>

#include "coins/classroom/SmallClassCell.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "wall/plaza/PagedItems.h"
#include "widgets/BNPullTableView.h"

// The small classroom ("啵啵小课堂"): the service's articles, five a page in
// the reply's order, with pull-down refresh, next pages past the end and a
// refresh button. An article's picture opens it.
//
// Only an accepted page (code 0 with its "items") changes the list: a
// refused or failed one keeps the rows, and a failed next page is asked
// again at the same start.
class SmallClassroomVC : public MainBaseViewController, public BNPullTableViewDelegate, public SmallClassCellDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 5;

    explicit SmallClassroomVC(QObject* parent = nullptr);
    ~SmallClassroomVC() override;

    BNPullTableView* tableView() const { return m_tableView; }
    const QVariantList& tableArray() const { return m_pages.items(); }
    int currentIndex() const { return m_pages.currentIndex(); }
    platform::HttpOperationPtr getClassListRequest() const { return m_pages.request(); }

    void requestAction();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    void rightButtonTapAction() override;

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_pages.items().size()); }
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return SmallClassCell::kHeight;
    }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    void smallClassCellImageViewPressedWithContentID(qint64 contentID, const QString& classTitle) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<BNPullTableView> m_tableView;
    QList<QPointer<SmallClassCell>> m_cells;
    PagedItems m_pages;
};
