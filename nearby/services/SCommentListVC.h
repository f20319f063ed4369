/*
 * Declares the review list screen, which acts as the delegate of its own table: the table's calls
 * arrive in the overrides, and the two pull events go on to public actions that can also be called
 * directly. Rows are read straight from the paged items, while the expanded flags and the next
 * start are kept beside them and must change with each accepted page. The setters only store their
 * values, so a header already built does not follow a later change of price, rate or count.
 */
#pragma once
#include <QList>
#include <QPointer>
#include <QVariant>

#include "core/shell/BaseScreens.h"
#include "wall/plaza/PagedItems.h"
#include "widgets/BNPullTableView.h"

class SCommentCell;

// "啵友评论": a store's reviews under a header with its score, price and
// review count, twenty a page. Only an accepted page (code 0 with
// "data"/"comments") changes the reviews; a refused, malformed or failed
// one keeps them and ends the load unfinished. A review accepted anywhere
// reloads the list from its first page.
class SCommentListVC : public OtherBaseViewController, public BNPullTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(QVariant price READ price WRITE setPrice)
    Q_PROPERTY(int rate READ rate WRITE setRate)
    Q_PROPERTY(QVariant commentNum READ commentNum WRITE setCommentNum)
public:
    // Given to the table in viewDidLoad(); the size of a requested page is kNum, not this.
    static constexpr int kCountPerPage = 18;
    static constexpr int kCountPerRow = 3;
    static constexpr int kNum = 20;
    static constexpr qreal kHeaderHeight = 65;

    explicit SCommentListVC(QObject* parent = nullptr);
    ~SCommentListVC() override;

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }
    QVariant price() const { return m_price; }
    void setPrice(const QVariant& price) { m_price = price; }
    int rate() const { return m_rate; }
    void setRate(int rate) { m_rate = rate; }
    QVariant commentNum() const { return m_commentNum; }
    void setCommentNum(const QVariant& commentNum) { m_commentNum = commentNum; }

    BNPullTableView* tableView() const { return m_tableView; }
    // Refers to the live list, so a page accepted later changes what the caller sees.
    const QVariantList& arrayComments() const { return m_pages.items(); }
    bool isExpanded(int row) const { return m_arrayIsExpand.value(row, false); }
    bool isMore() const { return m_isMore; }
    int currentIndex() const { return m_currentIndex; }
    platform::HttpOperationPtr requestComment() const { return m_pages.request(); }
    platform::View* headerView() const { return m_headerView; }
    // Null until a header is made with a price of at least 1.
    platform::Label* priceLabel() const { return m_priceLabel; }
    platform::Label* countLabel() const { return m_countLabel; }
    platform::Button* addButton() const { return m_addButton; }

    // Sends m_currentIndex as the start, so the two actions below set it first. Does nothing if
    // that is not 0 and m_isMore is false.
    void requestAction();
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    void commentStart();
    void expandStart(int row);
    void rightButtonTapAction();
    void goBack();

    // The pulled list's calls.
    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_pages.items().size()); }
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override { return kHeaderHeight; }
    platform::View* viewForHeaderInSection(platform::TableView* table, int) override;
    QString titleForHeaderInSection(platform::TableView*, int) override { return QString(); }
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return false; }

protected:
    void viewDidLoad() override;

private:
    // Returns a header without a superview. Until the table takes it in, the destructor is what
    // frees it.
    platform::View* makeHeader(qreal width);
    // The check m_pages runs on a reply: returns the page's reviews, or nullopt to refuse it.
    // Accepting also updates the flags, m_currentIndex and m_isMore.
    std::optional<QVariantList> acceptPage(const ServiceReply& reply);

    QString m_storeId;
    QVariant m_price;
    int m_rate = 0;
    QVariant m_commentNum;
    // Cleared when the reviews held reach m_commentNum, set again by a next-page pull.
    bool m_isMore = true;
    // The start of the next request: the count held after each reply.
    int m_currentIndex = 0;
    // Indexed by row like the items; isExpanded() reads a missing flag as folded.
    QList<bool> m_arrayIsExpand;
    QPointer<BNPullTableView> m_tableView;
    QPointer<platform::View> m_headerView;
    QPointer<platform::Label> m_priceLabel;
    QPointer<platform::Label> m_countLabel;
    QPointer<platform::Button> m_addButton;
    QList<QPointer<SCommentCell>> m_cells;
    // Declared last and so destroyed first, while the flags and index its callback writes still
    // exist.
    PagedItems m_pages;
};
