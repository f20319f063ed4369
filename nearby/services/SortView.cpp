/*
 * Runs a list that rises from the bottom edge of its view: a mask covers the whole view, and a
 * clipped panel above it holds a table fed from m_filterRadio. The rows have to be set before the
 * view is shown, because showInView derives the panel's height and the preselected row from them.
 * Row taps and mask taps both tell the delegate first and then lower the panel. When the lowering
 * ends, m_isShow decides whether the view is removed and deleted or stays because it was shown
 * again.
 */
#include "nearby/services/SortView.h"

#include "core/shell/ShellOverlay.h"
#include "platform/interaction/Animation.h"
#include "platform/ui/Font.h"

using namespace platform;

namespace {

const QString kCellId = QStringLiteral("HSortTableViewListTCID");
const qreal kMaskAlpha = 0.6;

} // namespace

// A row's meaning depends on the flag: row 1 is "按距离" with a position but "按评分" without one.
// Whoever reads a chosen index has to use the same flag that built the list.
QStringList SortView::sortTitles(bool withPosition)
{
    QStringList titles{QStringLiteral("推荐"), QStringLiteral("按距离"), QStringLiteral("按评分"),
                       QStringLiteral("按价格 △"), QStringLiteral("按价格 ▽")};
    if (!withPosition)
        titles.removeAt(1);
    return titles;
}

qreal SortView::panelWidth(bool withPosition) { return withPosition ? 106 : 160; }

// m_sortFrame carries only the panel's x and width. Its y and height stay 0, since both are worked
// out afresh at each showing.
SortView::SortView(qreal sortViewX, qreal width, qreal tabBarHeight, QWidget* parent)
    : View(QRectF(QPointF(0, 0), ShellOverlay::screenSize() - QSizeF(0, tabBarHeight)), parent),
      m_sortFrame(sortViewX, 0, width, 0),
      m_tabBarHeight(tabBarHeight)
{
    setupViewRootSubs(this);
}

SortView::~SortView() = default;

void SortView::setupViewRootSubs(View* root)
{
    // The mask is added before the panel, so the panel lies above it and taps on the rows do not
    // reach the mask.
    m_controlMask = new Control(root->bounds());
    m_controlMask->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    QPointer<SortView> self(this);
    m_controlMask->addAction(ControlEventTouchUpInside, [self](Control*) {
        if (self)
            self->dismissWithMask();
    });
    root->addSubview(m_controlMask);
    // The panel waits with its top at the view's bottom edge; clipping is what hides it there.
    root->setClipsToBounds(true);

    m_viewContent = new View(QRectF(m_sortFrame.x(), root->height(), m_sortFrame.width(), 0));
    m_viewContent->setBackgroundColor(Color::colorWithHex(kPanelColor, 0.9));
    m_viewContent->setClipsToBounds(true);
    root->addSubview(m_viewContent);
    setupviewContentSubs(m_viewContent);
}

void SortView::setupviewContentSubs(View* content)
{
    // The table is made once. Later calls only refit it to the panel, whose height is still 0 when
    // the constructor comes through here.
    if (!m_tableViewList) {
        m_tableViewList = new TableView(QRectF());
        m_tableViewList->setBackgroundColor(Color::clearColor());
        m_tableViewList->setBackgroundView(nullptr);
        m_tableViewList->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        m_tableViewList->setRowHeight(kRowHeight);
        m_tableViewList->setDataSource(this);
        m_tableViewList->setDelegate(this);
        content->addSubview(m_tableViewList);
    }
    m_tableViewList->setFrame(QRectF(0, 0, m_sortFrame.width(), content->height()));
}

void SortView::setFilterRadio(const FilterRadio& filterRadio)
{
    m_filterRadio = filterRadio.mutableCopy();
    // This refreshes the rows but not the panel's height, which is measured in showInView.
    if (m_tableViewList)
        m_tableViewList->reloadData();
}

void SortView::showInView(View* host)
{
    // A view that already has a parent stays in it, and the host passed in is then ignored.
    if (!superview() && host)
        host->addSubview(this);
    // Set before the running animations are removed, so that the end of an interrupted dismissal
    // finds the view wanted and does not delete it.
    m_isShow = true;
    // Over the host down to its filter bar, whatever size the host has.
    if (View* over = superview())
        setFrame(QRectF(0, 0, over->width(), qMax<qreal>(0, over->height() - m_tabBarHeight)));

    // Five rows need 5 * 40 = 200. In a view 150 high the panel is cut to 150 and the table
    // scrolls; in one 400 high it keeps 200 and scrolling is off.
    qreal h = kRowHeight * qreal(m_filterRadio.filterContent.size());
    const bool scrolls = h > height();
    if (scrolls)
        h = height();
    m_tableViewList->setScrollEnabled(scrolls);
    Animations::removeAllAnimations(m_viewContent);
    m_viewContent->setFrame(QRectF(m_sortFrame.x(), height(), m_sortFrame.width(), h));
    // The panel has just got its new height, so the table inside is refitted to it.
    setupviewContentSubs(m_viewContent);
    m_tableViewList->reloadData();
    // A missing or out-of-range choice, such as one left from a longer list, selects no row.
    if (const auto selected = m_filterRadio.filterRadio;
        selected && *selected >= 0 && *selected < m_filterRadio.filterContent.size())
        m_tableViewList->selectRowAtIndexPath(IndexPath::forRow(*selected, 0), false, TableViewScrollPosition::None);
    m_controlMask->setAlpha(0);

    QPointer<SortView> self(this);
    // The panel's lower edge ends on the view's bottom: 400 high with a panel of 200 gives a top
    // of 200.
    const qreal top = height() - h;
    animate(kDuration, 0, AnimationCurve::EaseOut, [self, top] {
        if (!self)
            return;
        self->m_controlMask->setAlpha(kMaskAlpha);
        self->m_viewContent->setY(top);
    });
}

void SortView::dismiss()
{
    m_isShow = false;
    // The fade starts from the full mask even if the raising had not finished.
    m_controlMask->setAlpha(kMaskAlpha);
    QPointer<SortView> self(this);
    const qreal bottom = height();
    animate(
        kDuration, 0, AnimationCurve::EaseOut,
        [self, bottom] {
            if (!self)
                return;
            self->m_viewContent->setY(bottom);
            self->m_controlMask->setAlpha(0);
        },
        [self](bool) {
            // Shown again while it was going down: it stays.
            if (self && !self->m_isShow) {
                // deleteLater rather than delete, because this still runs inside the view's own
                // animation callback.
                self->removeFromSuperview();
                self->deleteLater();
            }
        });
}

void SortView::dismissWithMask()
{
    // The delegate may delete this view while handling the call, so the guard is checked before
    // any member is touched again.
    QPointer<SortView> self(this);
    if (auto* d = m_delegate.get())
        d->sortViewDidSelectRowAtIndexPath(this, std::nullopt);
    if (self)
        dismiss();
}

int SortView::numberOfRowsInSection(TableView*, int) { return int(m_filterRadio.filterContent.size()); }

TableViewCell* SortView::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, kCellId);
        cell->setBackgroundColor(Color::clearColor());
        auto* selected = new View(QRectF(0, 0, table->width(), kRowHeight));
        selected->setBackgroundColor(Color::colorWithHex(kSelectedColor));
        cell->setSelectedBackgroundView(selected);
        Label* text = cell->textLabel();
        text->setTextColor(Color::colorWithHex(kTextColor));
        text->setTextAlignment(TextAlignment::Center);
        text->setFont(Font::systemFont(16));
    }
    // Set on each pass, outside the creation branch, since a reused cell still carries the title
    // of its former row.
    cell->textLabel()->setText(FilterRadio::textOfOption(m_filterRadio.filterContent.value(indexPath.row)));
    return cell;
}

qreal SortView::heightForRowAtIndexPath(TableView*, const IndexPath&) { return kRowHeight; }

void SortView::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Same order as for the mask: report, check that the view survived, then close. The row is an
    // index into filterContent.
    QPointer<SortView> self(this);
    if (auto* d = m_delegate.get())
        d->sortViewDidSelectRowAtIndexPath(this, indexPath);
    if (self)
        dismiss();
}
