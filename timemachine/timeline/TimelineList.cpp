/*
 * Drives the table of a timeline screen: it requests banners and points, turns them into rows and
 * opens what is tapped. The host names the member, makes the actual points request and supplies
 * the card, while this class keeps the entries, the banners, the count and the load state. Replies
 * are checked against the member they were asked for before they touch that state. Row methods
 * first ask the host whether the demo is shown, because the demo has another row layout. build
 * must run before the rows can appear.
 */
#include "timemachine/timeline/TimelineList.h"

#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "timemachine/cells/VBPublishRecordView.h"
#include "timemachine/cells/VBTMCommonView.h"
#include "timemachine/timeline/TimelineRows.h"
#include "wall/detail/ItemActions.h"

using namespace platform;
using namespace timeline_rows;

namespace {

// Marks the row view inside a cell's content view, so that a reused cell's view can be found again
// without keeping a pointer to it.
constexpr int kViewTag = 99;

// A row with a clear background and no selection look.
TableViewCell* plainCell(const QString& reuseIdentifier)
{
    auto* cell = new TableViewCell(TableViewCellStyle::Default, reuseIdentifier);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::clearColor());
    return cell;
}

// Gives null for a missing cell, for one without a tagged view and for the count row, whose view
// has the same tag but another type. Callers rely on this to skip such rows.
VBTimePointView* pointViewOf(TableViewCell* cell)
{
    return cell ? qobject_cast<VBTimePointView*>(cell->contentView()->viewWithTag(kViewTag)) : nullptr;
}

} // namespace

// The screen becomes the QObject parent of the list and the list that of the network layer, so
// both go when the screen does.
TimelineList::TimelineList(ViewController* screen, TimelineListHost* host, TimelineTraits traits)
    : QObject(screen), m_screen(screen), m_host(host), m_traits(traits), m_netLayer(new NetLayer_TimeMachine(this))
{
}

TimelineList::~TimelineList()
{
    // The table view is a child of the screen's view and can outlive the list, so it must not keep
    // calling a deleted delegate.
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void TimelineList::build(TimeDrawer* drawer, VBWonderCountViewDelegate* countDelegate)
{
    View* view = m_screen->view();
    m_countDelegate = countDelegate;
    m_tableView = new BNPullTableView(view->bounds(), view);
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setDelegate(this);
    // Counts the entries only, separators included. The header rows are left out, so this is less
    // than what numberOfRowsInSection returns.
    m_tableView->setDataSourceCount([this] { return qint64(m_entries.entries().size()); });
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->setBackgroundColor(Color::clearColor());
    TableView* table = m_tableView->tableView();
    table->setBackgroundColor(Color::clearColor());
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_drawer = drawer;
    if (drawer) {
        // In the table's content, so it scrolls with the rows over row 2.
        drawer->setFrame(QRectF(QPointF(0, kDrawerTop), drawer->frame().size()));
        table->addSubview(drawer);
    }
}

void TimelineList::openScreen(ViewController* from, const QString& name, const QVariantMap& properties,
                              bool onHomeStack)
{
    // An unknown name yields no screen and the call ends without effect.
    ViewController* screen = ScreenRegistry::create(name);
    if (!screen)
        return;
    // Properties are set before the push, so the screen already has them when it is shown.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        ScreenRegistry::set(screen, it.key().toLatin1().constData(), it.value());
    if (onHomeStack)
        group_navigation::pushOnHome(from, screen);
    else
        wall::pushScreen(from, screen);
}

// --- Requests ----------------------------------------------------------------------------------

void TimelineList::tableRefreshAction()
{
    // The host goes first because both requests below read the member id from it.
    m_host->timelineWillRefresh();
    bannerPicsRequest();
    timelineRequestWithRequestType(1);
}

void TimelineList::bannerPicsRequest()
{
    // The reply can arrive after the screen has closed. The guarded pointer is then null and the
    // reply is ignored.
    QPointer<TimelineList> self(this);
    const QVariant asked = m_host->timelineMemberId();
    m_netLayer->timelineBannersWithUserWoID(asked, [self, asked](const QStringList& urls) {
        // If the member changed while the request was under way, these banners belong to someone
        // else. A failed request leaves the former banners in place.
        if (!self || !self->m_host->timelineAnswersFor(asked))
            return;
        self->m_banners = urls;
        self->reloadData();
    }, [] {});
}

void TimelineList::endPending()
{
    // 0 means that no load is under way, 1 a refresh and 2 a next page.
    if (m_pendingType == 0)
        return;
    const int type = m_pendingType;
    m_pendingType = 0;
    group_paging::endLoad(m_tableView, type, false, 0);
}

void TimelineList::timelineRequestWithRequestType(int type)
{
    // A next page waits for a refresh under way: it would replace it.
    if (type == 2 && m_pendingType == 1) {
        // Ends only the next page's load. m_pendingType stays 1, so the refresh goes on and its
        // reply is handled as usual.
        group_paging::endLoad(m_tableView, 2, false, 0);
        return;
    }
    // A newer page cancels this screen's earlier one, which never answers:
    // its load ends here, unfinished, with the rows kept.
    endPending();
    // Set before the request goes out, so that a callback that runs at once can clear it without
    // being overwritten here.
    m_pendingType = type;
    // Separators exist only on this side and must not shift the offset: 20 points with 3
    // separators ask for the next page from 20, not 23. A refresh starts at 0.
    const int start = type == 2 ? m_entries.nextStart() : 0;
    QPointer<TimelineList> self(this);
    const QVariant asked = m_host->timelineMemberId();
    m_host->timelineRequest(
        m_netLayer, start, kCountPerPage,
        [self, type, asked](const VBTimelinePoints& points, const std::shared_ptr<VBTimelineStatusNum>& status,
                            int count, const std::shared_ptr<VBTimeUser>& card) {
            if (!self)
                return;
            // Cleared before the member check, so a refused reply does not leave the list waiting
            // and blocking next pages.
            self->m_pendingType = 0;
            // Asked for a member who is no longer the one shown: refused.
            if (!self->m_host->timelineAnswersFor(asked)) {
                // The load still has to be ended, although nothing of the reply is used.
                group_paging::endLoad(self->m_tableView, type, false, 0);
                return;
            }
            if (type == 2) {
                self->m_entries.appendPoints(points);
            } else {
                // Only a refresh updates the count, the status and the card. A next page's reply
                // carries them too, but they are ignored.
                self->m_wonderCount = count;
                self->m_host->timelineRefreshed(status, card);
                self->m_entries.replaceWithPoints(points, self->m_traits.mine);
            }
            // Passes the size of the reply, without separators or placeholder, and runs after the
            // entries have been updated.
            group_paging::endLoad(self->m_tableView, type, true, points.size());
        },
        [self, type] {
            if (!self)
                return;
            self->m_pendingType = 0;
            // The entries are not touched, so a failed load leaves the rows that were there.
            group_paging::endLoad(self->m_tableView, type, false, 0);
        });
}

void TimelineList::dropMemberData()
{
    // Requests under way are not cancelled here. Their replies are turned away later, when
    // timelineAnswersFor no longer accepts the member they were asked for.
    m_entries.entries().clear();
    m_wonderCount = 0;
    // Unset is not the same as an empty list: without an answer slideshowUrls shows no picture at
    // all, while an empty answer lets the big icon fill in.
    m_banners.reset();
    setDelVisible(false);
    reloadData();
}

void TimelineList::reloadData()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// --- Rows --------------------------------------------------------------------------------------

QList<QUrl> TimelineList::slideshowUrls() const
{
    QList<QUrl> urls;
    // The demo needs no reply from the service, so its two fixed pictures come before the test for
    // banners.
    if (m_host->timelineShowsDemo()) {
        for (const char* name : {"switchImage1.jpg", "switchImage2.jpg"})
            urls << QUrl(QString::fromLatin1(name));
        return urls;
    }
    if (!m_banners)
        return urls;
    const QString big = m_host->timelineBigIcon();
    // The service's addresses are remote pictures only: anything but http(s)
    // keeps its place with the placeholder.
    auto remote = [](const QString& text) {
        const QUrl url(text);
        // An empty URL is returned rather than skipped, so the number and order of the slides stay
        // as the service sent them.
        return VBUtility::isWebAddress(url) ? url : QUrl();
    };
    for (const QString& url : *m_banners)
        urls << remote(url);
    // The big icon comes last: two banners and an icon make three slides. With no banners the icon
    // is added twice, so the slideshow has two slides instead of one.
    if (!big.isEmpty()) {
        urls << remote(big);
        if (m_banners->isEmpty())
            urls << remote(big);
    }
    return urls;
}

std::shared_ptr<VBTimelinePointDay> TimelineList::entryAtRow(int row) const
{
    // With 5 demo entries, rows 2 to 6 give entries 0 to 4, and row 7 gives null, which callers
    // take as a row of the demo's own cells.
    if (m_host->timelineShowsDemo()) {
        const VBTimelineEntries* demo = m_host->timelineDemoEntries();
        return demo && row >= 2 && row - 2 < demo->size() ? demo->at(row - 2) : nullptr;
    }
    // The first entry sits at row kHeaderRows. A header row gives a negative index and so null, as
    // does a row past the end, for instance after the entries have shrunk.
    const int index = row - kHeaderRows;
    return index >= 0 && index < m_entries.entries().size() ? m_entries.entries().at(index) : nullptr;
}

int TimelineList::numberOfRowsInSection(TableView*, int)
{
    m_host->timelineRowsCounted();
    // The demo has a fixed number of rows, which has to fit the size of the host's demo entries.
    if (m_host->timelineShowsDemo())
        return kNotLoginRows;
    return int(m_entries.entries().size()) + kHeaderRows;
}

TableViewCell* TimelineList::bannerCell(TableView* table)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("switchImageView"));
    if (!cell)
        cell = plainCell(QStringLiteral("switchImageView"));
    // A new slideshow on every display, with the addresses of now.
    if (m_switchIV) {
        m_switchIV->removeFromSuperview();
        // deleteLater waits for the event loop, so the old slideshow can finish code of its own
        // that may still be running.
        m_switchIV->deleteLater();
    }
    m_switchIV = new VBSwithImageView(QRectF(0, 0, table->width(), kBannerRowHeight));
    m_switchIV->setAutoresizingMask(FlexibleWidth);
    cell->contentView()->addSubview(m_switchIV);
    m_switchIV->setImageURLs(slideshowUrls());
    return cell;
}

TableViewCell* TimelineList::countCell(TableView* table)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("VBWonderCountView"));
    if (!cell) {
        cell = plainCell(QStringLiteral("VBWonderCountView"));
        // The count view is built once per cell. A reused cell skips this block and only gets the
        // new number below.
        m_countView = BNNibView::create<VBWonderCountView>();
        m_countView->setTag(kViewTag);
        // Only the own timeline can record, so on another member's the button is hidden and no
        // delegate is set.
        if (m_traits.mine)
            m_countView->setDelegate(m_countDelegate);
        else if (m_countView->recordButton())
            m_countView->recordButton()->setHidden(true);
        cell->contentView()->addSubview(m_countView);
    }
    // Looks the view up in the cell at hand, since m_countView points to the last one created and
    // this cell may hold another.
    if (auto* count = qobject_cast<VBWonderCountView*>(cell->contentView()->viewWithTag(kViewTag)))
        count->configWithWonderCount(m_wonderCount);
    return cell;
}

TableViewCell* TimelineList::entryCell(TableView* table, const std::shared_ptr<VBTimelinePointDay>& entry,
                                       bool isFirst)
{
    // The identifier depends on the entry, so a reused cell already contains the right kind of
    // view and only needs new content.
    const QString reuse = reuseIdentifierOf(*entry);
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(reuse);
    if (!cell) {
        cell = plainCell(reuse);
        // If no view exists for this kind of entry, the cell stays blank and the configuration
        // below is skipped.
        if (VBTimePointView* view = VBTimePointView::createFor(rowViewOf(*entry))) {
            view->setTag(kViewTag);
            view->setDelegate(this);
            cell->contentView()->addSubview(view);
        }
    }
    // The demo rows have no delete button to show.
    if (VBTimePointView* view = pointViewOf(cell))
        view->configWithPoint(entry, isFirst, m_delVisible && !m_host->timelineShowsDemo(), m_traits.mine);
    return cell;
}

TableViewCell* TimelineList::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    TableViewCell* cell = nullptr;
    if (p.row == 0) {
        cell = bannerCell(table);
    } else if (m_host->timelineShowsDemo()) {
        if (auto entry = entryAtRow(p.row)) {
            const VBTimelineEntries* demo = m_host->timelineDemoEntries();
            cell = entryCell(table, entry, demo && !demo->isEmpty() && demo->first() == entry);
        } else {
            cell = m_host->timelineDemoCell(table, p.row);
        }
    } else if (p.row == 1) {
        cell = m_host->timelineCardCell(table);
    } else if (p.row == 2) {
        // This cell stays empty. It only reserves the height under the drawer, which is a subview
        // of the table itself.
        const QString reuse = m_traits.mine ? QStringLiteral("VBMyTimeDrawerPlaceholderCell")
                                            : QStringLiteral("VBHisTimeDrawerPlaceholderCell");
        cell = table->dequeueReusableCellWithIdentifier(reuse);
        if (!cell)
            cell = plainCell(reuse);
    } else if (p.row == 3) {
        cell = countCell(table);
    } else if (auto entry = entryAtRow(p.row)) {
        cell = entryCell(table, entry, p.row == kHeaderRows);
    }
    // The table always gets a cell, even for a row whose entry is gone.
    if (!cell)
        cell = plainCell(QStringLiteral("empty"));
    return cell;
}

void TimelineList::willDisplayCell(TableView* table, TableViewCell*, const IndexPath&)
{
    // The drawer stays over the rows it lies on.
    if (m_drawer && m_drawer->superview() == table)
        table->bringSubviewToFront(m_drawer);
}

qreal TimelineList::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    if (p.row == 0)
        return kBannerRowHeight;
    if (m_host->timelineShowsDemo()) {
        // These branches must match those of cellForRowAtIndexPath, or a row would get the height
        // of another kind of cell.
        if (auto entry = entryAtRow(p.row))
            return heightOf(*entry);
        return p.row == 1 ? kNotLoginCardRowHeight : kLoginRowHeight;
    }
    switch (p.row) {
    case 1:
        return kCardRowHeight;
    case 2:
        return kDrawerRowHeight;
    case 3:
        return kCountRowHeight;
    default:
        break;
    }
    auto entry = entryAtRow(p.row);
    // A row without an entry collapses to height 0, to go with the empty cell.
    return entry ? heightOf(*entry) : 0;
}

void TimelineList::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    // The demo rows open nothing; the own timeline's points need a member.
    if (m_host->timelineShowsDemo() || p.row < kHeaderRows)
        return;
    if (m_traits.mine && !VovePortal::share().isLogin())
        return;
    // The table may have no cell for the row any more. pointViewOf then gives null, and the entry
    // opens without a picture from the row.
    if (auto entry = entryAtRow(p.row))
        openEntry(entry, pointViewOf(table->cellForRowAtIndexPath(p)));
}

void TimelineList::openEntry(const std::shared_ptr<VBTimelinePointDay>& entry, VBTimePointView* view)
{
    // Separators are plain VBTimelinePointDay objects, so the cast gives null and a tap on them
    // does nothing.
    auto* point = dynamic_cast<VBTimelinePoint*>(entry.get());
    if (!point)
        return;
    switch (tapTargetOf(*entry)) {
    case TapTarget::ItemDetail: {
        // The static_cast relies on tapTargetOf answering ItemDetail for picture points only. A
        // new kind of point with this target would need to derive from VBTimelinePointPic.
        auto* pic = static_cast<VBTimelinePointPic*>(point);
        auto* row = qobject_cast<VBPublishRecordView*>(view);
        // Passes on the picture the row already shows, or an empty image if there is no such row
        // view.
        const Image thumbnail = row && row->thumbnail() ? row->thumbnail()->image() : Image();
        wall::openItemDetail(m_screen, toInteger(point->ID), thumbnail, reviewStatusForTap(*pic));
        break;
    }
    case TapTarget::PostDetail: {
        auto* row = qobject_cast<VBTMCommonView*>(view);
        QVariantMap properties{{QStringLiteral("postID"), point->ID}};
        // Without a row view the property is left out altogether, unlike smallImage below, which
        // is always set.
        if (row && row->headerIV())
            properties.insert(QStringLiteral("postImage"), QVariant::fromValue(row->headerIV()->image().pixels()));
        openScreen(m_screen, QStringLiteral("VBPostDetailVC"), properties);
        break;
    }
    case TapTarget::MemberTimeline:
        // The member's own id opens the own timeline.
        member_timeline::open(m_screen, point->ID);
        break;
    case TapTarget::GroupDetail:
        openScreen(m_screen, QStringLiteral("VBGroupDetailVC"), {{QStringLiteral("groupID"), point->ID}});
        break;
    case TapTarget::RecordDetail: {
        auto* row = qobject_cast<VBTMCommonView*>(view);
        const bool truePic = row && row->isTruePic() && row->headerIV();
        openScreen(m_screen, QStringLiteral("VBRecordDetailVC"),
                   {{QStringLiteral("ecode"), static_cast<VBTimelinePointEntity*>(point)->ecode},
                    {QStringLiteral("smallImage"),
                     truePic ? QVariant::fromValue(row->headerIV()->image().pixels()) : QVariant::fromValue(QImage())},
                    {QStringLiteral("entityId"), point->ID},
                    {QStringLiteral("userID"), m_host->timelineMemberId()}});
        break;
    }
    case TapTarget::Nothing:
        break;
    }
}

// --- Scrolling and swipes ------------------------------------------------------------------------

void TimelineList::scrollViewDidScroll(ScrollView* scrollView) { m_host->timelineScrolled(scrollView); }

void TimelineList::scrollViewWillBeginDragging(ScrollView*)
{
    // The drawer scrolls with the rows, so it is folded as soon as a drag begins.
    if (m_drawer)
        m_drawer->shrinkDrawer();
}

void TimelineList::setDelVisible(bool visible)
{
    // Repeated swipes in the same direction end here. Before build there is no table, and the flag
    // keeps its value.
    if (m_delVisible == visible || !m_tableView)
        return;
    m_delVisible = visible;
    // Every visible entry row, separators too; later rows take the flag when configured.
    for (TableViewCell* cell : m_tableView->tableView()->visibleCells()) {
        if (cell->tag() < kHeaderRows)
            continue;
        // Cells without a point view are passed over.
        if (VBTimePointView* view = pointViewOf(cell))
            visible ? view->showDelButton() : view->hideDelButton();
    }
}

void TimelineList::timePointViewSwippedLeft()
{
    // Nothing of the demo can be deleted.
    if (!m_host->timelineShowsDemo())
        setDelVisible(true);
}

void TimelineList::timePointViewSwippedRight() { setDelVisible(false); }

void TimelineList::timePointViewDeleteButtonPressedWithPoint(const std::shared_ptr<VBTimelinePointDay>& point)
{
    // contains compares pointers, so a press on a row whose point was replaced by a refresh is
    // ignored, even if the new list has a point with the same content.
    if (m_traits.mine && point && !m_host->timelineShowsDemo() && m_entries.entries().contains(point))
        m_host->timelineDeletePressed(point);
}
