#pragma once
// The paged list every list screen uses: a table with a pull-down refresh
// header and next-page loading at its end. The host owns the items and the
// requests; the list decides when a page is wanted, tells the host, shows the
// header and the running dog, and forwards every table call to the host.
//
// The host contract: set `delegate`, `countPerPage`, `countPerRow` and
// `dataSourceArray` (optionally `nothingView`), usually call
// `refreshAnimated(true)` when first shown, answer the two triggers with a
// request, and report each end with `didEndRefreshment...` or
// `didEndNextPageLoading...` (false and 0 on failure). Fewer new items than
// `countPerPage` end the paging.

#include <QPointer>
#include <functional>
#include <limits>
#include <optional>

#include "platform/media/WeakDelegate.h"
#include "platform/screens/TableView.h"
#include "widgets/BNFooterView.h"
#include "widgets/BNHeaderView.h"

// "The rows stay as they are", as a refresh's count.
inline constexpr qint64 NSNotFound = std::numeric_limits<qint32>::max();

// What a host answers. The two triggers are required; every table call has
// the list's own default as its body (they differ from the plain table's:
// rows are editable, with no editing control, and the heights are 44 and 0).
// The table passed in is the list's wrapped table.
class BNPullTableViewDelegate {
public:
    virtual ~BNPullTableViewDelegate();
    virtual void BNPullTableViewDidTriggerRefreshment() = 0;
    virtual void BNPullTableViewDidTriggerNextPageLoading() = 0;

    // Data source.
    virtual int numberOfSectionsInTableView(platform::TableView*) { return 1; }
    // No rows: the list shows its empty state.
    virtual int numberOfRowsInSection(platform::TableView*, int) { return 0; }
    // nullptr: the list shows a stand-in row.
    virtual platform::TableViewCell* cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
    {
        return nullptr;
    }
    virtual QString titleForHeaderInSection(platform::TableView*, int) { return QStringLiteral(""); }
    virtual QString titleForFooterInSection(platform::TableView*, int) { return QStringLiteral(""); }
    virtual bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&) { return true; }
    virtual void commitEditingStyle(platform::TableView*, platform::TableViewCellEditingStyle,
                                    const platform::IndexPath&)
    {
    }
    virtual QStringList sectionIndexTitlesForTableView(platform::TableView*) { return {}; }
    virtual int sectionForSectionIndexTitle(platform::TableView*, const QString&, int) { return 0; }

    // Delegate.
    virtual qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) { return 44; }
    virtual qreal heightForHeaderInSection(platform::TableView*, int) { return 0; }
    virtual qreal heightForFooterInSection(platform::TableView*, int) { return 0; }
    virtual platform::View* viewForHeaderInSection(platform::TableView*, int) { return nullptr; }
    virtual platform::View* viewForFooterInSection(platform::TableView*, int) { return nullptr; }
    virtual void willDisplayCell(platform::TableView*, platform::TableViewCell*, const platform::IndexPath&) {}
    virtual void didEndDisplayingCell(platform::TableView*, platform::TableViewCell*, const platform::IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&) { return true; }
    virtual void didHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual void didUnhighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView*,
                                                                        const platform::IndexPath& p)
    {
        return p;
    }
    virtual void didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual std::optional<platform::IndexPath> willDeselectRowAtIndexPath(platform::TableView*,
                                                                          const platform::IndexPath& p)
    {
        return p;
    }
    virtual void didDeselectRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual platform::TableViewCellEditingStyle editingStyleForRowAtIndexPath(platform::TableView*,
                                                                              const platform::IndexPath&)
    {
        return platform::TableViewCellEditingStyle::None;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView*,
                                                                      const platform::IndexPath&)
    {
        return QStringLiteral("");
    }
    virtual void willBeginEditingRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual void didEndEditingRowAtIndexPath(platform::TableView*, const platform::IndexPath&) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(platform::TableView*, const platform::IndexPath&) {}

    // Scrolling, told after the list's own handling.
    virtual void scrollViewDidScroll(platform::ScrollView*) {}
    virtual void scrollViewWillBeginDragging(platform::ScrollView*) {}
    virtual void scrollViewDidEndDragging(platform::ScrollView*, bool) {}
};

class BNPullTableView : public platform::View,
                        public BNHeaderViewDelegate,
                        public BNFooterViewDelegate,
                        private platform::TableViewDataSource,
                        private platform::TableViewDelegate {
    Q_OBJECT
public:
    // Content insets of the table: under the top bar, and room for the footer.
    static constexpr qreal kTopInset = 64;
    static constexpr qreal kBottomInset = 90;
    static constexpr double kBarDuration = 0.25;
    // Scrolled further down than this since the drag began hides the bottom bar.
    static constexpr qreal kBarHideDistance = 50;

    explicit BNPullTableView(const QRectF& frame, QWidget* parent = nullptr);
    BNPullTableView(const QRectF& frame, platform::TableViewStyle style, QWidget* parent = nullptr);
    ~BNPullTableView() override;

    BNPullTableViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(BNPullTableViewDelegate* delegate) { m_delegate.set(delegate); }
    platform::TableView* tableView() const { return m_tableView; }
    BNHeaderView* refreshHeaderView() const { return m_refreshHeaderView; }
    BNFooterView* nextPageFooterView() const { return m_nextPageFooterView; }

    // Shown centred as the only row while the host has no rows; the list
    // keeps it between showings.
    platform::View* nothingView() const { return m_nothingView; }
    void setNothingView(platform::View* view);
    // Used when there is no empty-state view.
    platform::Image nothingImage() const { return m_nothingImage; }
    void setNothingImage(const platform::Image& image) { m_nothingImage = image; }
    // A bar of the host's that slides out while the member scrolls down.
    platform::View* bottomBar() const { return m_bottomBar; }
    void setBottomBar(platform::View* bar) { m_bottomBar = bar; }

    // The host's item list; the list only reads its count.
    template <class List>
    void setDataSourceArray(const List* array)
    {
        if (array)
            m_dataSourceCount = [array] { return qint64(array->size()); };
        else
            m_dataSourceCount = nullptr;
    }
    void setDataSourceCount(std::function<qint64()> count) { m_dataSourceCount = std::move(count); }
    bool hasDataSourceArray() const { return bool(m_dataSourceCount); }
    qint64 dataSourceCount() const { return m_dataSourceCount ? m_dataSourceCount() : 0; }

    qint32 countPerPage() const { return m_countPerPage; }
    void setCountPerPage(qint32 count) { m_countPerPage = count; }
    qint32 countPerRow() const { return m_countPerRow; }
    void setCountPerRow(qint32 count) { m_countPerRow = count; }
    // Both counts positive: a list without them never asks for a next page.
    bool isPaging() const { return m_countPerPage > 0 && m_countPerRow > 0; }

    // Friend-feed mode: the item count is `poboFriendsDataCount`, and the
    // host's cells keep the tags it gave them.
    bool usedForPoboFriends() const { return m_usedForPoboFriends; }
    void setUsedForPoboFriends(bool on) { m_usedForPoboFriends = on; }
    qint32 poboFriendsDataCount() const { return m_poboFriendsDataCount; }
    void setPoboFriendsDataCount(qint32 count) { m_poboFriendsDataCount = count; }

    bool isAllDataGotten() const { return m_allDataGotten; }
    void setAllDataGotten(bool gotten) { m_allDataGotten = gotten; }
    bool isLoading() const { return m_isLoading; }
    bool noGoods() const { return m_noGoods; }
    // The table's content offset when the last drag began (kept while a bottom bar is set).
    qreal dragStartOffsetY() const { return m_dragStartOffsetY; }

    // Starts a refresh as if the member had pulled; without animation the
    // content goes to its resting offset and the host is asked at once.
    void refreshAnimated(bool animated);
    void didEndRefreshmentWithRequestFinished(bool finished, qint64 newDataCount);
    void didEndNextPageLoadingWithRequestFinished(bool finished, qint64 newDataCount);
    void reloadData();
    void nextPageDogHidden();
    void showToolBarAnimated();
    // Slides a view just below its superview's bottom edge, or back onto it.
    static void hideView(platform::View* view, bool animated);
    static void showView(platform::View* view, bool animated);
    // For the host's own scroll callback: hides or shows the bottom bar by
    // how far the member has scrolled since the drag began.
    void bottomBarHideShowJudgement(platform::ScrollView* scrollView);
    // No separator lines below the last row of a table with separators.
    static void setExtraCellLineHidden(platform::TableView* tableView);

    // The near-the-end and last-row rules for the row tagged `row` of a list
    // of n items: whether displaying it may ask for the next page, and
    // whether it is the last full row of a short last page.
    struct RowRule {
        bool nearEnd = false;
        bool lastRowOfShortPage = false;
        bool operator==(const RowRule&) const = default;
    };
    static RowRule rowRule(bool friendFeedMode, qint64 n, qint32 countPerPage, qint32 countPerRow, qint64 row);

    // Header and footer calls.
    void BNHeaderViewDidTriggerRefreshment() override;
    void BNFooterViewDidTriggerNextPageLoading() override;

protected:
    void didMoveToWindow() override;

private:
    void init(platform::TableViewStyle style);
    bool showsEmptyState() const;
    platform::TableViewCell* emptyStateCell();

    // The wrapped table's data source and delegate.
    int numberOfSectionsInTableView(platform::TableView*) override;
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    QString titleForHeaderInSection(platform::TableView*, int section) override;
    QString titleForFooterInSection(platform::TableView*, int section) override;
    bool canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void commitEditingStyle(platform::TableView*, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& p) override;
    QStringList sectionIndexTitlesForTableView(platform::TableView*) override;
    int sectionForSectionIndexTitle(platform::TableView*, const QString& title, int index) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    qreal heightForHeaderInSection(platform::TableView*, int section) override;
    qreal heightForFooterInSection(platform::TableView*, int section) override;
    platform::View* viewForHeaderInSection(platform::TableView*, int section) override;
    platform::View* viewForFooterInSection(platform::TableView*, int section) override;
    void willDisplayCell(platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath& p) override;
    void didEndDisplayingCell(platform::TableView*, platform::TableViewCell* cell,
                              const platform::IndexPath& p) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didUnhighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView*,
                                                                const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    std::optional<platform::IndexPath> willDeselectRowAtIndexPath(platform::TableView*,
                                                                  const platform::IndexPath& p) override;
    void didDeselectRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    platform::TableViewCellEditingStyle editingStyleForRowAtIndexPath(platform::TableView*,
                                                                      const platform::IndexPath& p) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView*,
                                                              const platform::IndexPath& p) override;
    void willBeginEditingRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didEndEditingRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void accessoryButtonTappedForRowWithIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate) override;

    platform::WeakDelegate<BNPullTableViewDelegate> m_delegate;
    QPointer<platform::TableView> m_tableView;
    QPointer<BNHeaderView> m_refreshHeaderView;
    QPointer<BNFooterView> m_nextPageFooterView;
    QPointer<platform::View> m_nothingView;
    platform::Image m_nothingImage;
    QPointer<platform::View> m_bottomBar;
    std::function<qint64()> m_dataSourceCount;
    qint32 m_countPerPage = 0;
    qint32 m_countPerRow = 1;
    bool m_usedForPoboFriends = false;
    qint32 m_poboFriendsDataCount = 0;
    bool m_allDataGotten = false;
    qreal m_dragStartOffsetY = 0;
    bool m_noGoods = false;
    bool m_isLoading = false;
    bool m_extraCellLinesHidden = false;
};
