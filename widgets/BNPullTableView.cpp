/*
 * Wraps a table for lists that refresh by pulling down and load page by page, standing between the
 * table and the host as the table's data source and delegate. Table calls arrive here, are
 * adjusted for the empty state, cell tags and paging, and go on to the host through m_delegate. A
 * request leaves through one of the two trigger methods, which set m_isLoading, and returns
 * through the matching didEnd method, which clears it and updates m_allDataGotten. m_noGoods, set
 * while rows are counted, switches cells, heights and selection to the empty state. The host must
 * report the end of failed requests too, or m_isLoading stays set and no next page is asked for.
 */
#include "widgets/BNPullTableView.h"

#include "platform/interaction/Animation.h"

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;
using platform::View;

BNPullTableViewDelegate::~BNPullTableViewDelegate() = default;

BNPullTableView::BNPullTableView(const QRectF& frame, QWidget* parent) : View(frame, parent)
{
    init(platform::TableViewStyle::Plain);
}

BNPullTableView::BNPullTableView(const QRectF& frame, platform::TableViewStyle style, QWidget* parent)
    : View(frame, parent)
{
    init(style);
}

// Shared by both constructors. The table becomes a child of this view, and the header and footer
// become subviews of the table, so they scroll with its rows; all three are held in QPointers
// because they can go away on their own.
void BNPullTableView::init(platform::TableViewStyle style)
{
    setBackgroundColor(platform::Color());
    auto* table = new TableView(bounds(), style, this);
    table->setDataSource(static_cast<platform::TableViewDataSource*>(this));
    table->setDelegate(static_cast<platform::TableViewDelegate*>(this));
    table->setBackgroundColor(platform::Color());
    table->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    // The top inset of 64 matches BNHeaderView::kRestOffset: at rest the content offset is -64 and
    // the first row sits just below the bar.
    table->setContentInset(platform::EdgeInsets{kTopInset, 0, kBottomInset, 0});
    table->setAutoresizingMask(platform::FlexibleHeight);
    // Nothing of the list shows until its first refresh has ended.
    table->setAlpha(0);
    m_tableView = table;

    const QSizeF size = table->bounds().size();
    // The header is as tall as the table and starts at minus that height, so its bottom edge
    // touches the first row at y = 0 and it stays out of sight until the content is pulled down.
    auto* header = new BNHeaderView(QRectF(0, -size.height(), size.width(), size.height()));
    header->setDelegate(this);
    table->addSubview(header);
    m_refreshHeaderView = header;

    // One table height down is just a starting place; the contentSizeChanged handler below has the
    // footer reset its frame whenever the rows change the content's size.
    auto* footer = new BNFooterView(QRectF(0, size.height(), size.width(), size.height()));
    footer->setDelegate(this);
    table->addSubview(footer);
    m_nextPageFooterView = footer;

    connect(table, &platform::ScrollView::contentSizeChanged, this, [this] {
        if (m_nextPageFooterView)
            m_nextPageFooterView->footerFrameReset();
    });
}

BNPullTableView::~BNPullTableView()
{
    // The table may still ask for rows while it lets go of us: it reaches no host.
    m_delegate.set(nullptr);
    // The table is a child widget, so it is destroyed after this body and after the members.
    // Cutting the connection and both pointers here keeps it from calling into a list that is
    // already half gone.
    if (m_tableView) {
        disconnect(m_tableView, nullptr, this, nullptr);
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // An empty-state view not shown in a row is the list's own.
    if (m_nothingView && !m_nothingView->superview())
        delete m_nothingView.data();
}

void BNPullTableView::setNothingView(View* view)
{
    if (m_nothingView == view)
        return;
    // A view still shown in a row is left to that row. Otherwise deletion waits for the event
    // loop, so this can be called from one of the old view's own handlers. The new view appears
    // when the empty row is next built, as nothing is reloaded here.
    if (m_nothingView && !m_nothingView->superview())
        m_nothingView->deleteLater();
    m_nothingView = view;
}

void BNPullTableView::didMoveToWindow()
{
    View::didMoveToWindow();
    // Runs once, on first entering a window. init() turns separators off, so this has an effect
    // only if the host has chosen another style by then; after a later change the host has to call
    // setExtraCellLineHidden() itself.
    if (isInWindow() && !m_extraCellLinesHidden && m_tableView) {
        m_extraCellLinesHidden = true;
        setExtraCellLineHidden(m_tableView);
    }
}

void BNPullTableView::setExtraCellLineHidden(TableView* tableView)
{
    if (!tableView || tableView->separatorStyle() == platform::TableViewCellSeparatorStyle::None)
        return;
    auto* empty = new View();
    empty->setBackgroundColor(platform::Color());
    // This replaces any table footer view the host has set.
    tableView->setTableFooterView(empty);
}

// --- Refreshing and paging ---------------------------------------------------------

void BNPullTableView::refreshAnimated(bool animated)
{
    if (!m_tableView)
        return;
    // Without animation the header is not put into its loading state and the top inset stays as it
    // is.
    if (!animated) {
        m_tableView->setContentOffset(QPointF(0, BNHeaderView::kRestOffset));
        BNHeaderViewDidTriggerRefreshment();
        return;
    }
    // The animation can outlive the list, so both callbacks go through a guarded pointer and check
    // the table again.
    QPointer<BNPullTableView> self(this);
    platform::animate(
        BNHeaderView::kInsetDuration,
        [self] {
            if (self && self->m_tableView)
                self->m_tableView->setContentOffset(QPointF(0, BNHeaderView::kTriggerOffset));
        },
        [self](bool) {
            // The completion flag is ignored: a cut-short animation still starts the refresh.
            if (!self || !self->m_tableView)
                return;
            if (self->m_refreshHeaderView)
                self->m_refreshHeaderView->setState(BNHeaderView::Loading);
            // The top inset becomes 140 instead of 64, so the content rests with the header in
            // view while the request runs, rather than springing back to -64.
            BNHeaderView::setTopInset(self->m_tableView, -BNHeaderView::kTriggerOffset);
            self->BNHeaderViewDidTriggerRefreshment();
        });
}

void BNPullTableView::BNHeaderViewDidTriggerRefreshment()
{
    // A next page still loading does not hold a refresh back.
    if (BNPullTableViewDelegate* d = m_delegate.get()) {
        // Set before the host is called, because a host with its answer at hand may report the end
        // inside this call; setting the flag afterwards would leave it on for good. Without a host
        // it stays off, since nobody would clear it.
        m_isLoading = true;
        d->BNPullTableViewDidTriggerRefreshment();
    }
}

void BNPullTableView::BNFooterViewDidTriggerNextPageLoading()
{
    // The bar slides out even when the checks below turn the page request down.
    hideView(m_bottomBar, true);
    // One request at a time, and none once the last page has come. The count checked here is the
    // data source's in friend-feed mode as well, so such a list also needs a positive
    // dataSourceCount() to page.
    if (m_isLoading || m_allDataGotten || !isPaging() || dataSourceCount() <= 0)
        return;
    if (BNPullTableViewDelegate* d = m_delegate.get()) {
        m_isLoading = true;
        d->BNPullTableViewDidTriggerNextPageLoading();
    }
}

void BNPullTableView::didEndRefreshmentWithRequestFinished(bool finished, qint64 newDataCount)
{
    if (!m_tableView)
        return;
    // The table is revealed after a failed first refresh too; otherwise the screen would stay
    // blank.
    if (m_tableView->alpha() == 0)
        m_tableView->setAlpha(1);
    if (finished) {
        if (newDataCount != NSNotFound)
            m_tableView->reloadData();
        // With 20 per page, 20 new items leave paging open and 19 close it. NSNotFound is the
        // largest qint32, which no page size exceeds, so it keeps paging open. A failed refresh
        // leaves the flag as it was.
        m_allDataGotten = m_countPerPage > newDataCount;
        if (m_nextPageFooterView)
            m_nextPageFooterView->stopDogRunning();
    }
    if (m_refreshHeaderView)
        m_refreshHeaderView->fatherScrollViewDidEndRefreshment(m_tableView);
    // Cleared last, so that rows displayed during the reload above cannot ask for a page before
    // m_allDataGotten has its new value.
    m_isLoading = false;
}

void BNPullTableView::didEndNextPageLoadingWithRequestFinished(bool finished, qint64 newDataCount)
{
    // With 20 per page, 20 new items reload and leave paging open, 7 reload and end it, and 0 end
    // it without a reload.
    if (finished && newDataCount >= 1) {
        if (m_tableView)
            m_tableView->reloadData();
        if (m_nextPageFooterView)
            m_nextPageFooterView->fatherScrollViewDidEndNextPageLoading(m_tableView);
    }
    if (finished && m_countPerPage > newDataCount) {
        m_allDataGotten = true;
        if (m_nextPageFooterView)
            m_nextPageFooterView->stopDogRunning();
    } else {
        // A failure also lands here, so scrolling near the end can ask for the same page again.
        m_allDataGotten = false;
    }
    m_isLoading = false;
}

void BNPullTableView::reloadData()
{
    if (m_tableView)
        m_tableView->reloadData();
}

void BNPullTableView::nextPageDogHidden()
{
    // Stops the footer's animation only; m_allDataGotten is untouched, so this does not end
    // paging.
    if (m_nextPageFooterView)
        m_nextPageFooterView->stopDogRunning();
}

// Works in rows, with n / R counting full rows. For n = 45, 20 per page and 2 per row, rows 12 to
// 21 are near the end: (45 - 20) / 2 is 12 and 45 / 2 is 22. Row 21 is also the last full row of a
// short page, as 45 % 20 is 5. Row 22, holding the odd item, matches neither rule. With 5 items
// and 1 per row, friend-feed mode counts rows 0 to 4 as near, ordinary mode none.
BNPullTableView::RowRule BNPullTableView::rowRule(bool friendFeedMode, qint64 n, qint32 countPerPage,
                                                  qint32 countPerRow, qint64 row)
{
    RowRule rule;
    // Without both counts the list does not page, and nothing divides by them.
    if (countPerPage <= 0 || countPerRow <= 0)
        return rule;
    const qint64 P = countPerPage;
    const qint64 R = countPerRow;
    if (friendFeedMode) {
        // The first bound may be negative: then every row below n / R is near.
        rule.nearEnd = row >= (n - P) / R && row < n / R;
    } else {
        // A count below one page leaves no row near the end.
        rule.nearEnd = n >= P && row >= (n - P) / R && row < n / R;
    }
    // With 1 item in rows of 2, n / R - 1 is -1. Outside friend-feed mode this check keeps a cell
    // tagged -1 from matching.
    const bool hasFullRow = friendFeedMode || n / R > 0;
    rule.lastRowOfShortPage = hasFullRow && row == n / R - 1 && n % P != 0;
    return rule;
}

// --- Bottom bar --------------------------------------------------------------------

namespace {

void slide(View* view, bool animated, bool below)
{
    if (!view)
        return;
    QPointer<View> target(view);
    // The place is worked out when the closure runs, from the superview's size at that moment. In
    // a superview 600 high, a bar 50 high is centred at y = 625 when hidden, its top edge on the
    // bottom border, and at 575 when shown. The view is also centred horizontally.
    auto place = [target, below] {
        if (!target)
            return;
        View* sup = target->superview();
        const QSizeF area = sup ? sup->bounds().size() : QSizeF();
        const qreal half = target->bounds().height() / 2;
        target->setCenter(QPointF(area.width() / 2, below ? area.height() + half : area.height() - half));
    };
    if (animated)
        platform::animate(BNPullTableView::kBarDuration, place);
    else
        place();
}

} // namespace

void BNPullTableView::hideView(View* view, bool animated) { slide(view, animated, true); }

void BNPullTableView::showView(View* view, bool animated) { slide(view, animated, false); }

void BNPullTableView::showToolBarAnimated() { showView(m_bottomBar, true); }

void BNPullTableView::bottomBarHideShowJudgement(platform::ScrollView* scrollView)
{
    if (!m_bottomBar || !scrollView)
        return;
    // Negative when the content has moved on towards later rows. For a drag begun at offset 100,
    // offset 160 gives -60 and hides the bar, and offset 98 gives 2 and shows it. From -50 to 1
    // the bar stays as it is, so small movements do not make it flicker.
    const qreal d = m_dragStartOffsetY - scrollView->contentOffset().y();
    if (d < -kBarHideDistance)
        hideView(m_bottomBar, true);
    else if (d > 1)
        showView(m_bottomBar, true);
}

// --- The table's calls ---------------------------------------------------------------

bool BNPullTableView::showsEmptyState() const
{
    // Relies on m_noGoods from numberOfRowsInSection(), so it is right only after the table has
    // counted its rows. The cell and height calls both ask here, which keeps them in agreement
    // about what the row is.
    return m_noGoods && (m_nothingView || !m_nothingImage.isNull());
}

int BNPullTableView::numberOfSectionsInTableView(TableView* t)
{
    BNPullTableViewDelegate* d = m_delegate.get();
    return d ? d->numberOfSectionsInTableView(t) : 1;
}

int BNPullTableView::numberOfRowsInSection(TableView* t, int section)
{
    BNPullTableViewDelegate* d = m_delegate.get();
    const int count = d ? d->numberOfRowsInSection(t, section) : 0;
    if (count > 0) {
        m_noGoods = false;
        return count;
    }
    // A negative count gives no rows and leaves m_noGoods alone, unlike a count of zero.
    if (count < 0)
        return 0;
    // Set even when there is no view or picture to show; the single row is added only when there
    // is one, the same test as in showsEmptyState().
    m_noGoods = true;
    return m_nothingView || !m_nothingImage.isNull() ? 1 : 0;
}

TableViewCell* BNPullTableView::emptyStateCell()
{
    auto* cell = new TableViewCell(platform::TableViewCellStyle::Default, QString());
    cell->setBackgroundColor(platform::Color());
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // Sized as its row now, so that the view is centred in what shows.
    cell->setFrame(QRectF(0, 0, m_tableView->bounds().width(), m_tableView->bounds().height() - kTopInset));
    // The content view must have its final size before the centre is computed from it below.
    cell->layoutIfNeeded();
    View* content = cell->contentView();
    content->setAutoresizesSubviews(true);
    const unsigned margins = platform::FlexibleLeftMargin | platform::FlexibleRightMargin
        | platform::FlexibleTopMargin | platform::FlexibleBottomMargin;
    if (m_nothingView) {
        m_nothingView->setAutoresizingMask(margins);
        // The bottom bar covers part of the row, so the view is centred in what is left above it.
        // If the content view is 536 high and the bar 50, the centre is at y = 243.
        const qreal barHeight = m_bottomBar ? m_bottomBar->bounds().height() : 0;
        const QSizeF area = content->bounds().size();
        content->addSubview(m_nothingView);
        m_nothingView->setCenter(QPointF(area.width() / 2, (area.height() - barHeight) / 2));
    } else {
        auto* picture = new platform::ImageView(QRectF(QPointF(0, 0), m_nothingImage.size()), content);
        picture->setImage(m_nothingImage);
        picture->setBackgroundColor(platform::Color());
        picture->setContentMode(platform::ContentMode::ScaleAspectFit);
        picture->setAutoresizingMask(margins);
    }
    return cell;
}

TableViewCell* BNPullTableView::cellForRowAtIndexPath(TableView* t, const IndexPath& p)
{
    if (showsEmptyState())
        return emptyStateCell();
    BNPullTableViewDelegate* d = m_delegate.get();
    if (TableViewCell* cell = d ? d->cellForRowAtIndexPath(t, p) : nullptr) {
        // The tag carries the row number to willDisplayCell(), which feeds it to rowRule(). In
        // friend-feed mode the host has to set tags that fit that rule itself.
        if (!m_usedForPoboFriends)
            cell->setTag(p.row);
        return cell;
    }
    static const QString kNoCellId = QStringLiteral("no Cell return id");
    TableViewCell* cell = t->dequeueReusableCellWithIdentifier(kNoCellId);
    // The text is set only on creation, as a reused cell still has it. The table thus gets a cell
    // even when the host gives none.
    if (!cell) {
        cell = new TableViewCell(platform::TableViewCellStyle::Default, kNoCellId);
        cell->textLabel()->setText(QStringLiteral("no Cell return"));
    }
    return cell;
}

qreal BNPullTableView::heightForRowAtIndexPath(TableView* t, const IndexPath& p)
{
    // One row fills the table below the top inset, for example 600 - 64 = 536, the same height
    // emptyStateCell() gives its cell.
    if (showsEmptyState())
        return t->bounds().height() - kTopInset;
    BNPullTableViewDelegate* d = m_delegate.get();
    return d ? d->heightForRowAtIndexPath(t, p) : 44;
}

void BNPullTableView::willDisplayCell(TableView* t, TableViewCell* cell, const IndexPath& p)
{
    const qint64 n = m_usedForPoboFriends ? qint64(m_poboFriendsDataCount) : dataSourceCount();
    const RowRule rule = rowRule(m_usedForPoboFriends, n, m_countPerPage, m_countPerRow, cell->tag());
    // At rest the offset is -64, so rows that appear before the member has scrolled past 0 do not
    // ask for a page, even if the whole list fits on the screen. The trigger method repeats the
    // loading checks because the footer calls it as well.
    if (!m_isLoading && !m_allDataGotten && t->contentOffset().y() > 0 && rule.nearEnd)
        BNFooterViewDidTriggerNextPageLoading();
    if (rule.lastRowOfShortPage)
        nextPageDogHidden();
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->willDisplayCell(t, cell, p);
}

void BNPullTableView::didEndDisplayingCell(TableView* t, TableViewCell* cell, const IndexPath& p)
{
    // The empty-state row is not reused: take the view back before it goes.
    if (m_nothingView && m_nothingView->isDescendantOfView(cell))
        m_nothingView->removeFromSuperview();
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->didEndDisplayingCell(t, cell, p);
}

void BNPullTableView::didSelectRowAtIndexPath(TableView* t, const IndexPath& p)
{
    // The empty-state row has no item behind it, so the host is not told of a tap on it.
    if (m_noGoods)
        return;
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->didSelectRowAtIndexPath(t, p);
}

void BNPullTableView::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    if (m_refreshHeaderView)
        m_refreshHeaderView->fatherScrollViewDidScroll(scrollView);
    if (m_nextPageFooterView)
        m_nextPageFooterView->fatherScrollViewDidScroll(scrollView);
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->scrollViewDidScroll(scrollView);
}

void BNPullTableView::scrollViewWillBeginDragging(platform::ScrollView* scrollView)
{
    // Start of the distance that bottomBarHideShowJudgement() measures. A bar set in the middle of
    // a drag is judged against the previously stored value until the next drag begins.
    if (m_bottomBar)
        m_dragStartOffsetY = scrollView->contentOffset().y();
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->scrollViewWillBeginDragging(scrollView);
}

void BNPullTableView::scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate)
{
    if (m_refreshHeaderView)
        m_refreshHeaderView->fatherScrollViewDidEndDragging(scrollView);
    // Once all data has come the footer no longer hears of released drags, while the header still
    // does, so a refresh stays possible.
    if (!m_allDataGotten && m_nextPageFooterView)
        m_nextPageFooterView->fatherScrollViewDidEndDragging(scrollView);
    if (BNPullTableViewDelegate* d = m_delegate.get())
        d->scrollViewDidEndDragging(scrollView, willDecelerate);
}

// Plain forwards: the host's answer, or the list's default without a host.
#define BN_FORWARD(ret, name, fallback, params, args)                                                              \
    ret BNPullTableView::name params                                                                                \
    {                                                                                                               \
        BNPullTableViewDelegate* d = m_delegate.get();                                                             \
        return d ? d->name args : fallback;                                                                         \
    }
// Without a host, these calls do nothing.
#define BN_FORWARD_VOID(name, params, args)                                                                         \
    void BNPullTableView::name params                                                                               \
    {                                                                                                               \
        if (BNPullTableViewDelegate* d = m_delegate.get())                                                         \
            d->name args;                                                                                           \
    }

// Parameters and arguments are passed in parentheses so that their commas do not split the macro's
// arguments. The fallback is pasted into the method body and can name a parameter, as the select
// and deselect forwards do with p. These fallbacks match the default bodies in
// BNPullTableViewDelegate; change both together, or a list without a host will behave differently
// from one whose host overrides nothing.
BN_FORWARD(QString, titleForHeaderInSection, QStringLiteral(""), (TableView * t, int s), (t, s))
BN_FORWARD(QString, titleForFooterInSection, QStringLiteral(""), (TableView * t, int s), (t, s))
BN_FORWARD(bool, canEditRowAtIndexPath, true, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(commitEditingStyle, (TableView * t, platform::TableViewCellEditingStyle e, const IndexPath& p),
                (t, e, p))
BN_FORWARD(QStringList, sectionIndexTitlesForTableView, QStringList(), (TableView * t), (t))
BN_FORWARD(int, sectionForSectionIndexTitle, 0, (TableView * t, const QString& title, int i), (t, title, i))
BN_FORWARD(qreal, heightForHeaderInSection, 0, (TableView * t, int s), (t, s))
BN_FORWARD(qreal, heightForFooterInSection, 0, (TableView * t, int s), (t, s))
BN_FORWARD(View*, viewForHeaderInSection, nullptr, (TableView * t, int s), (t, s))
BN_FORWARD(View*, viewForFooterInSection, nullptr, (TableView * t, int s), (t, s))
BN_FORWARD(bool, shouldHighlightRowAtIndexPath, true, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(didHighlightRowAtIndexPath, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(didUnhighlightRowAtIndexPath, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD(std::optional<IndexPath>, willSelectRowAtIndexPath, p, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD(std::optional<IndexPath>, willDeselectRowAtIndexPath, p, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(didDeselectRowAtIndexPath, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD(platform::TableViewCellEditingStyle, editingStyleForRowAtIndexPath,
           platform::TableViewCellEditingStyle::None, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD(QString, titleForDeleteConfirmationButtonForRowAtIndexPath, QStringLiteral(""),
           (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(willBeginEditingRowAtIndexPath, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(didEndEditingRowAtIndexPath, (TableView * t, const IndexPath& p), (t, p))
BN_FORWARD_VOID(accessoryButtonTappedForRowWithIndexPath, (TableView * t, const IndexPath& p), (t, p))

#undef BN_FORWARD
#undef BN_FORWARD_VOID
