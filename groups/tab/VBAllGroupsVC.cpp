/*
 * Runs the all-groups page: a pull table with a banner row, a blank row under a floating category
 * bar, and then the groups of the chosen category. Every category keeps its own list and the time
 * of its last first-page load, by which a switch either redraws the list or refreshes it. The
 * segmented control decides which category is requested and drawn, while m_dataSourceCategory
 * remembers the list handed to the table and is used for row taps. Join taps and banner taps come
 * back here from the cells.
 */
#include "groups/tab/VBAllGroupsVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBSideBarVC.h"
#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/VBGroupDetailVC.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "publish/PublishNotes.h"

#include <limits>

using namespace platform;

namespace {

const QString kBannerCellID = QString::fromLatin1(VBGroupBannerCell::kReuseIdentifier);
const QString kBarRowID = QStringLiteral("SectionOneHeaderViewRelationshipCell");
const QString kGroupCellID = QString::fromLatin1(VBAllGroupsTableCell::kReuseIdentifier);
// Halved so that now minus this cannot overflow: the difference is about 2^62 milliseconds, which
// still fits in 64 bits and is older than any real reuse time. A category never loaded is thus
// refreshed at its first showing.
constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min() / 2;

} // namespace

VBAllGroupsVC::VBAllGroupsVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
    m_lastRefreshDateArray.fill(kDistantPast);
    // Listens from construction to destruction, so a login while the page is hidden also refreshes
    // it. Before the view has loaded just the banners are fetched, as the list request stops
    // without a table.
    NotificationCenter::defaultCenter().addObserver(this, kNoteLoginSuccess, [this](const Notification&) { refresh(); });
}

// The table, the segmented control and the cells hold this page as their delegate and may outlive
// this body, so each link is cut before the page goes.
VBAllGroupsVC::~VBAllGroupsVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_table)
        m_table->setDelegate(nullptr);
    if (m_ssc)
        m_ssc->setDelegate(nullptr);
    for (const auto& cell : std::as_const(m_bannerCells))
        if (cell)
            cell->setDelegate(nullptr);
    for (const auto& cell : std::as_const(m_allGroupsCells))
        if (cell)
            cell->setDelegate(nullptr);
}

QStringList VBAllGroupsVC::titles()
{
    return {QStringLiteral("地区    "), QStringLiteral("狗狗    "), QStringLiteral("猫咪    "), QStringLiteral("小宠    ")};
}

// Index 0 stands in until the bar is built, which matches the list viewDidLoad hands to the table.
unsigned VBAllGroupsVC::selectedCategory() const { return m_ssc ? m_ssc->selectedIndex() : 0; }

// --- Building ----------------------------------------------------------------------------------

void VBAllGroupsVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    m_table = new BNPullTableView(view()->bounds(), view());
    m_table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_table->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    m_table->tableView()->setSeparatorColor(QColor(183, 183, 183));
    m_table->setDelegate(this);
    // The table needs its list before the first refresh below.
    showCategoryList(0);
    m_table->setCountPerPage(kCountPerPage);
    m_table->setCountPerRow(1);

    new SwipeGestureRecognizer(m_table, SwipeDirectionLeft, [this](GestureRecognizer*) { swipLeftOnTableAction(); });
    new SwipeGestureRecognizer(m_table, SwipeDirectionRight, [this](GestureRecognizer*) { swipRightOnTableAction(); });

    // The first load runs before the bar exists and so is for category 0. The bar comes last, as
    // it is inserted above the table, which must already be in the view.
    bannerRefresh();
    refreshPullTableAnimated(false);
    buildCategoryBar();
}

// The bar is a sibling of the table, not a row, so that it can stay at the top while rows scroll
// under it. Its first position is the one scrollViewDidScroll computes for an offset of
// -kTopInset.
void VBAllGroupsVC::buildCategoryBar()
{
    auto* bar = new View(QRectF(0, kBannerRowHeight + BNPullTableView::kTopInset, 320, kBarRowHeight));
    bar->setBackgroundColor(Color::white(1.0, 0.6));
    m_ssc = new ScrollSegmentedControl(QRectF(0, 0, 320, 42), titles());
    m_ssc->setDelegate(this);
    bar->addSubview(m_ssc);
    // Directly below the control: 0 + 42 puts the line from 42 to 44.
    auto* line = new View(QRectF(0, m_ssc->y() + m_ssc->height(), 320, 2));
    line->setBackgroundColor(colorWithHex(0xF96B61));
    bar->addSubview(line);
    m_sectionOneHeaderView = bar;
    view()->insertSubviewAbove(bar, m_table);
}

void VBAllGroupsVC::viewDidAppear(bool animated)
{
    MainBaseViewController::viewDidAppear(animated);
    // Paired with the removal in viewWillDisappear, so a finished publish refreshes the page only
    // between the two calls, and repeated showings do not pile up observers.
    NotificationCenter::defaultCenter().addObserver(this, kNotePublishComplete, [this](const Notification&) { refresh(); });
}

void VBAllGroupsVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this, kNotePublishComplete);
}

// --- Loading -----------------------------------------------------------------------------------

void VBAllGroupsVC::refresh()
{
    // The banner answer does not redraw anything by itself; the banners wait for a reload of the
    // rows.
    bannerRefresh();
    requestActionWithRefreshFlag(true);
}

void VBAllGroupsVC::refreshAnimated(bool animated)
{
    if (m_table)
        m_table->refreshAnimated(animated);
}

// A list younger than kReuseMs is just redrawn from memory; one exactly that old is refreshed. The
// age is per category, so a fresh list in one does not hold back another.
void VBAllGroupsVC::refreshPullTableAnimated(bool animated)
{
    if (!m_table)
        return;
    const unsigned category = selectedCategory();
    if (category < kCategoryCount && Clock::nowMs() - m_lastRefreshDateArray.at(category) < kReuseMs)
        m_table->reloadData();
    else
        m_table->refreshAnimated(animated);
}

void VBAllGroupsVC::bannerRefresh()
{
    // The answer may come after the page is destroyed, so the callback tests a guarded pointer
    // before it touches a member.
    QPointer<VBAllGroupsVC> self(this);
    m_netLayer->groupBannerRequestComplete(
        [self](const std::shared_ptr<VBGroupBanner>& left, const std::shared_ptr<VBGroupBanner>& right) {
            if (!self)
                return;
            // Shown when the rows next reload.
            self->m_leftBannerModel = left;
            self->m_rightBannerModel = right;
        },
        {});
}

void VBAllGroupsVC::requestActionWithRefreshFlag(bool firstPage)
{
    const unsigned category = selectedCategory();
    if (category >= kCategoryCount || !m_table)
        return;
    // The type, like the category below, is fixed now and captured by value, so a later switch
    // cannot redirect this request or its time stamp.
    const quint32 gtype = kGroupTypes.at(category);
    // The list asked for is filled even if another category shows by then.
    group_paging::loadPage(
        this, m_table, m_motherArray[category], firstPage ? 1 : 2,
        [this, gtype](int start, auto complete, auto failure) {
            m_netLayer->groupsWithGroupType(gtype, QString(), start, m_table->countPerPage(), complete, failure);
        },
        [this, category, firstPage] {
            // A next page leaves the time alone: the age is that of the first page, which a
            // refresh would replace.
            if (firstPage)
                m_lastRefreshDateArray[category] = Clock::nowMs();
        });
}

// --- Categories and swipes ---------------------------------------------------------------------

void VBAllGroupsVC::showCategoryList(unsigned index)
{
    // Set together with the table's list, so that a tapped row is looked up in the list the table
    // was given.
    m_dataSourceCategory = index;
    // The table gets the address of the list, not a copy, so m_motherArray must stay in place
    // while the table uses it.
    m_table->setDataSourceArray(&m_motherArray[index]);
}

// A remainder means the last page came short and nothing is left to load. With pages of 20, 35
// groups leave 15, so all are there; 40 leave 0, so another page may follow. The page size must
// not be 0; viewDidLoad sets it before the bar can report a choice.
void VBAllGroupsVC::scrollSegmentedControlDidSelectIndex(unsigned index)
{
    if (!m_table || index >= kCategoryCount)
        return;
    // An empty list counts as a multiple: it may still load a next page.
    m_table->setAllDataGotten(m_motherArray.at(index).size() % m_table->countPerPage() != 0);
    showCategoryList(index);
    refreshPullTableAnimated(false);
}

void VBAllGroupsVC::swipLeftOnTableAction()
{
    if (!m_ssc)
        return;
    // Stops at the last category and does not wrap round to the first.
    const unsigned next = m_ssc->selectedIndex() + 1;
    if (next >= m_ssc->segmentCount())
        return;
    m_ssc->setSelectedIndex(next);
    refreshPullTableAnimated(false);
}

void VBAllGroupsVC::swipRightOnTableAction()
{
    if (!m_ssc)
        return;
    const unsigned index = m_ssc->selectedIndex();
    // On the first category a right swipe opens the side bar. Returning here also keeps the
    // unsigned index from wrapping below 0.
    if (index == 0) {
        if (auto* bar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
            bar->showSideBarAnimated(true);
        return;
    }
    m_ssc->setSelectedIndex(index - 1);
    refreshPullTableAnimated(false);
}

// The bar follows the blank row until it reaches kBarTopY and then stays there. Offset 0 puts it
// at kBannerRowHeight; from an offset of kBannerRowHeight - kBarTopY on, the maximum holds it.
// Other scroll views are ignored.
void VBAllGroupsVC::scrollViewDidScroll(ScrollView* scrollView)
{
    if (!m_table || scrollView != m_table->tableView() || !m_sectionOneHeaderView)
        return;
    m_sectionOneHeaderView->setOriginY(qMax(kBannerRowHeight - scrollView->contentOffset().y(), kBarTopY));
}

// --- Rows --------------------------------------------------------------------------------------

int VBAllGroupsVC::numberOfRowsInSection(TableView*, int)
{
    const unsigned category = selectedCategory();
    // The 2 are the banner row and the blank row, present even for an empty list: 5 groups make 7
    // rows.
    return (category < kCategoryCount ? int(m_motherArray.at(category).size()) : 0) + 2;
}

qreal VBAllGroupsVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row == 0)
        return kBannerRowHeight;
    return indexPath.row == 1 ? kBarRowHeight : kGroupRowHeight;
}

TableViewCell* VBAllGroupsVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<VBGroupBannerCell*>(table->dequeueReusableCellWithIdentifier(kBannerCellID));
        if (!cell) {
            cell = VBGroupBannerCell::create();
            cell->setDelegate(this);
            // Remembered on creation only, so a reused cell is not listed twice; the destructor
            // uses the list to clear delegates.
            m_bannerCells << cell;
        }
        cell->configWithLeftBannerModel(m_leftBannerModel, m_rightBannerModel);
        return cell;
    }
    if (indexPath.row == 1) {
        // The blank row only keeps space for the floating bar; it is clear and cannot be
        // highlighted.
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kBarRowID);
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, kBarRowID);
            cell->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        return cell;
    }
    auto* cell = qobject_cast<VBAllGroupsTableCell*>(table->dequeueReusableCellWithIdentifier(kGroupCellID));
    if (!cell) {
        cell = VBAllGroupsTableCell::create();
        cell->setDelegate(this);
        // Besides the destructor, the join outcome goes through this list to find the rows that
        // show a group.
        m_allGroupsCells << cell;
    }
    const unsigned category = selectedCategory();
    // Groups start at row 2, so row 2 shows group 0.
    const int i = indexPath.row - 2;
    if (category < kCategoryCount && i < m_motherArray.at(category).size())
        cell->configWithGroupEntity(m_motherArray.at(category).at(i));
    return cell;
}

void VBAllGroupsVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const auto& shown = m_motherArray.at(m_dataSourceCategory);
    const int i = indexPath.row - 2;
    // Taps on the banner row and the blank row give -2 and -1 and end here.
    if (i < 0 || i >= shown.size())
        return;
    group_navigation::openGroupPage(this, shown.at(i)->ID);
}

// --- Banners -----------------------------------------------------------------------------------

void VBAllGroupsVC::leftBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner)
{
    bannerPressedWithBannerModel(banner);
}

void VBAllGroupsVC::rightBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner)
{
    bannerPressedWithBannerModel(banner);
}

// Acts on banners of type 4 alone: dataType 4 opens the group page and 5 the post thread, both
// with the click id. Any other value does nothing.
void VBAllGroupsVC::bannerPressedWithBannerModel(const std::shared_ptr<VBGroupBanner>& banner)
{
    // Only a whole decimal id opens anything, as on the wall's carousel.
    const std::optional<qint64> id = banner ? banner->clickID() : std::nullopt;
    if (!banner || banner->bannertype != 4 || !id)
        return;
    if (banner->dataType == 4)
        group_navigation::openGroupPage(this, *id);
    else if (banner->dataType == 5)
        group_navigation::openPostThread(this, *id);
}

// --- Joining -----------------------------------------------------------------------------------

void VBAllGroupsVC::groupJoinButtonPressedWithGroupID(Button* button, const QVariant& groupID,
                                                      VBAllGroupsTableCell* cell)
{
    // Joining needs a login; without one the tap ends in the tips view and is not repeated
    // afterwards.
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    if (!button)
        return;
    // Tag 0 means not joined, so the tap asks to join; any other tag asks to leave. The wish is
    // captured now, since the button may serve another group when the outcome arrives.
    const bool join = button->tag() == 0;
    // The outcome goes to the group it was sent for, and to whichever row
    // shows that group by then (the tapped row may show another).
    QPointer<VBAllGroupsVC> self(this);
    m_netLayer->setJoined(groupID, cell ? cell->group() : nullptr, join,
                          [self, join](const std::shared_ptr<VBUserGroup>& group) {
                              if (!self)
                                  return;
                              // Rows are matched by the group object itself, not by its id. A
                              // match gets both the new look and the new hadJoined.
                              for (const auto& row : std::as_const(self->m_allGroupsCells))
                                  if (row && row->group() == group)
                                      row->switchJoinButtonStatusWithJoinedFlag(join);
                          });
}

void VBAllGroupsVC::commonPoboTipsView() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

// Starts the login, with LoginSuccessed as its callback. The page's reload hangs on
// kNoteLoginSuccess, observed since the constructor.
void VBAllGroupsVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBAllGroupsVC::LoginSuccessed));
}
