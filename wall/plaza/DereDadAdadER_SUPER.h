#pragma once
#include <QPointer>
#include <QVariantList>
#include <optional>

#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "wall/plaza/PagedItems.h"
#include "wall/tab/MengPetShowCell.h"
#include "widgets/BNPullTableView.h"

// The plaza's picture grids: a paged two-column grid of wall items with
// pull-to-refresh, next-page loading, a refresh button in the bar and the item
// detail page on a thumbnail tap. Pages differ in their title and in what they
// ask and read (the hooks below).
//
// One request runs at a time: a new one cancels the running one, whose
// callback then changes nothing. A reply is applied with the paging position
// its request was sent with; only an accepted reply (code 0 with its item
// list) changes the items or the position, so after a refused or failed page
// the next pull asks the same page again and the grid keeps what it shows.
class DereDadAdadER_SUPER : public MainBaseViewController,
                            public BNPullTableViewDelegate,
                            public MengPetShowCellDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 10;
    static constexpr int kColNum = 2;
    static constexpr const char* kCellIdentifier = "DereDadAdadER_SUPER_Cell";

    explicit DereDadAdadER_SUPER(QObject* parent = nullptr);
    ~DereDadAdadER_SUPER() override;

    BNPullTableView* tableView() const { return m_tableView; }
    const QVariantList& tableArray() const { return m_pages.items(); }
    // The paging position of the last page received (0: the first page).
    int currentIndex() const { return m_pages.currentIndex(); }
    // The request running now (null when none).
    platform::HttpOperationPtr tableRequest() const { return m_pages.request(); }
    int colNum() const { return kColNum; }

    // The first page, without the pull animation.
    Q_INVOKABLE void refresh();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    // Asks for the page at the position to load next (see the two actions).
    void requestAction();
    void rightButtonTapAction() override;
    // Fills a grid row with its items as they are now.
    void cellLoad(MengPetShowCell* cell, const platform::IndexPath& indexPath);

    void MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const platform::Image& image,
                                                      int reviewStatus) override;

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override
    {
        return MengPetShowCell::kRowHeight;
    }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

    // The cells made so far (their delegates are cleared when the page goes).
    QList<MengPetShowCell*> cells() const;

protected:
    void viewDidLoad() override;

    // What a page asks: the path and the parameters for a paging position.
    virtual QString requestPath() const;
    virtual QVariantMap requestParams(int index) const;
    // The items of an accepted reply; none when the reply lacks its list.
    virtual std::optional<QVariantList> itemsFromReply(const ServiceReply& reply) const;
    // The item key whose picture is prefetched when a page arrives.
    virtual QString prefetchKey() const;
    // The position of the page after the current one.
    virtual int nextPageIndex() const { return currentIndex() + kCountPerPage; }

    // The first-use tip of a page: shown while the flag `keyPrefix` + the
    // marker last stored under "promptCount" (the text "(null)" before any)
    // is not set; showing it sets that flag and stores `marker`. With two
    // pages sharing the marker each tip shows at most three times.
    static bool showFirstUseTip(const QString& keyPrefix, const QString& marker, const QString& text);

private:
    QPointer<BNPullTableView> m_tableView;
    QList<QPointer<MengPetShowCell>> m_cells;
    PagedItems m_pages;
};
