/*
 * Shows recommended members in two sections, or the results of a name search, in one table with
 * follow toggles. m_currentCellIndex chooses between the two: 0 means recommendations, 1 means
 * search results, and the table's data, height, header and selection methods all read it. Three
 * request slots feed three lists, and requestFinished tells the replies apart by comparing the
 * operation with those slots. A successful search switches to 1, and emptying the search bar
 * switches back to 0 without asking for the recommendations again. Follow changes are written to
 * the shared entries first and then to the visible cells.
 */
#include "accounts/social/AddFreindsVC.h"

#include "accounts/social/StarFriendCell.h"
#include "core/net/FollowToggle.h"
#include "core/net/NetOperation.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Font.h"

#include <QTimer>

using namespace platform;

namespace {

// Set on the text label of the empty-result panel, so that the label can be found by tag.
constexpr int kNoDataLabelTag = 1002;

// The text form of a member's id, used to compare entries across the three lists.
QString idText(const VBPoBo& entry)
{
    return VBUtility::stringFromNumber(entry.woID);
}

} // namespace

AddFreindsVC::AddFreindsVC(QObject* parent) : MainBaseViewController(parent) {}

AddFreindsVC::~AddFreindsVC()
{
    NetOperation::cancelSlot(m_getStarFriendRequest);
    NetOperation::cancelSlot(m_getSuperFriendRequest);
    NetOperation::cancelSlot(m_searchPoBoRequest);
    // The table calls back through the two pointers set in viewDidLoad. They are cleared so that
    // it cannot call into this object while it is being destroyed.
    if (m_addFriendsTableView) {
        m_addFriendsTableView->setDataSource(nullptr);
        m_addFriendsTableView->setDelegate(nullptr);
    }
}

void AddFreindsVC::loadView()
{
    registerPlainTableLayoutClass();
    setView(screenRootFromLayout(QStringLiteral("AddFreindsVC")));
}

void AddFreindsVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("添加啵友"));
    m_addFriendsTableView = layoutTableView(view(), QStringLiteral("addFriendsTableView"));
    m_addFriendsTableView->setFrame(view()->bounds());
    m_addFriendsTableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_addFriendsTableView->setBackgroundColor(Color::clearColor());
    m_addFriendsTableView->setDataSource(this);
    m_addFriendsTableView->setDelegate(this);
    // The table fills the whole view and scrolls behind the search strip, which covers 64 to 108.
    // The inset of 112 starts the content 4 points below the strip, and the matching offset of
    // -112 makes that the initial position.
    m_addFriendsTableView->setContentInset(EdgeInsets{112, 0, 0, 0});
    m_addFriendsTableView->setContentOffset(QPointF(0, -112));

    // The strip and the search bar share one frame. The bar gets a transparent background and is
    // added second, so the strip's colour shows through behind it.
    auto* strip = new View(QRectF(0, 64, 320, 44), view());
    strip->setBackgroundColor(Color::colorWithHex(0xF96B61, 0.9));
    m_searchFriendsBar = new SearchBar(QRectF(0, 64, 320, 44), view());
    m_searchFriendsBar->setBackgroundImage(Image::fromColor(Qt::transparent));
    m_searchFriendsBar->setPlaceholder(QStringLiteral("请输入啵啵名或关键字"));
    m_searchFriendsBar->setDelegate(this);

    m_currentCellIndex = 0;
    getRecomPoboRequest();
    PromptManager::showLoadingPromptView();
    addContentPanToPop();
}

void AddFreindsVC::back()
{
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}

// --- Requests ------------------------------------------------------------------------

void AddFreindsVC::getRecomPoboRequest()
{
    // The first section is requested at once and the second a second later. The timer has this
    // object as its context, so it does not fire once the page is gone.
    getStarFriends();
    QPointer<AddFreindsVC> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->getSuperFriends();
    });
}

// Starts one request for the first ten entries of a kind and returns the operation. The caller
// must keep it in its own slot, because that is how requestFinished knows which list to fill. The
// member's id is added only when the session has a user.
HttpOperationPtr AddFreindsVC::recommendations(const QString& wType)
{
    QVariantMap params{{QStringLiteral("wType"), wType},
                       {QStringLiteral("start"), QStringLiteral("0")},
                       {QStringLiteral("num"), QStringLiteral("10")}};
    if (auto user = VovePortal::share().user())
        params.insert(QStringLiteral("woId"), toText(user->woid()));
    QPointer<AddFreindsVC> self(this);
    return NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/poboList"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(&op, reply, code);
        },
        nullptr);
}

void AddFreindsVC::getStarFriends()
{
    NetOperation::cancelSlot(m_getStarFriendRequest);
    // "2" fills the first section, and "3" in getSuperFriends fills the second.
    m_getStarFriendRequest = recommendations(QStringLiteral("2"));
}

void AddFreindsVC::getSuperFriends()
{
    NetOperation::cancelSlot(m_getSuperFriendRequest);
    m_getSuperFriendRequest = recommendations(QStringLiteral("3"));
}

// Sends the bar's present text and asks for up to 49 results from the start. The list on screen
// and m_currentCellIndex stay as they are until a reply is accepted, so the recommendations remain
// visible while the search runs.
void AddFreindsVC::doSearch()
{
    QVariantMap params{{QStringLiteral("index"), QStringLiteral("0")},
                       {QStringLiteral("num"), QStringLiteral("49")},
                       {QStringLiteral("keyName"), m_searchFriendsBar ? m_searchFriendsBar->text() : QString()}};
    if (auto user = VovePortal::share().user()) {
        params.insert(QStringLiteral("woId"), toText(user->woid()));
        params.insert(QStringLiteral("token"), user->token());
        params.insert(QStringLiteral("tId"), toText(user->tId()));
    }
    // With the older search cancelled, its results cannot replace those of the newer one.
    NetOperation::cancelSlot(m_searchPoBoRequest);
    QPointer<AddFreindsVC> self(this);
    m_searchPoBoRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/poBoSearch"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(&op, reply, code);
        },
        nullptr);
    PromptManager::showLoadingPromptView();
}

void AddFreindsVC::requestFinished(HttpOperation* operation, const ServiceReply& reply, qint64 code)
{
    if (!operation)
        return;
    bool changed = false;
    // The slot is emptied whatever the result. Code 214 shows the empty-result panel, code 0 with
    // a list replaces the results, and anything else leaves the screen unchanged.
    if (m_searchPoBoRequest && operation == m_searchPoBoRequest.get()) {
        m_searchPoBoRequest.reset();
        const QVariant friends = reply.value(QStringLiteral("friends"));
        if (code == 214) {
            searchPoboNodataView();
        } else if (code == 0 && friends.typeId() == QMetaType::QVariantList) {
            m_searchWArray.clear();
            for (const auto& e : VBSearchPobo::objectsFromArray(friends.toList()))
                m_searchWArray << e;
            // The panel of an earlier search without results may still cover the page, with the
            // table hidden beneath it, so both are switched back here.
            if (m_searchNodataView)
                m_searchNodataView->setHidden(true);
            if (m_addFriendsTableView)
                m_addFriendsTableView->setHidden(false);
            m_currentCellIndex = 1;
            changed = true;
        }
    } else if (code == 0) {
        const QVariant list = reply.value(QStringLiteral("poboList"));
        // Stays null for an operation that matches neither slot, and such a reply is then ignored.
        // A recommendation that arrives while search results are shown is still stored; the reload
        // draws the search again, and the new list appears once the bar is emptied.
        QList<std::shared_ptr<VBPoBo>>* target = nullptr;
        if (m_getStarFriendRequest && operation == m_getStarFriendRequest.get()) {
            m_getStarFriendRequest.reset();
            target = &m_starFriendsArray;
        } else if (m_getSuperFriendRequest && operation == m_getSuperFriendRequest.get()) {
            m_getSuperFriendRequest.reset();
            target = &m_superFriendsArray;
        }
        if (target && list.typeId() == QMetaType::QVariantList) {
            *target = VBPoBo::objectsFromArray(list.toList());
            changed = true;
        }
    }
    if (changed && m_addFriendsTableView)
        m_addFriendsTableView->reloadData();
}

void AddFreindsVC::searchPoboNodataView()
{
    if (m_addFriendsTableView)
        m_addFriendsTableView->setHidden(true);
    view()->setBackgroundColor(colorWithPatternImage(Image::named(QStringLiteral("view_bg.png"))));
    // An earlier panel is taken down first, so repeated searches without results do not stack
    // panels.
    if (m_searchNodataView)
        m_searchNodataView->removeFromSuperview();
    // Starts at 108, the lower edge of the search bar (64 + 44). The frames of its children are
    // relative to this panel, so the image at 80 appears at 188 on the page.
    auto* nodata = new View(QRectF(0, 108, 320, 468));
    nodata->setBackgroundColor(Color::clearColor());
    auto* veil = new View(view()->bounds(), nodata);
    veil->setBackgroundColor(Color::white(1.0, 0.7));
    auto* image = new ImageView(QRectF(100, 80, 120, 135), nodata);
    image->setImage(Image::named(QStringLiteral("commonNoDataSmall@2x.png")));
    auto* label = new Label(QRectF(115, 215, 90, 30), nodata);
    label->setText(QStringLiteral("神马都米有~"));
    label->setTextColor(Color::colorWithHex(0xFF7A81));
    label->setBackgroundColor(Color::clearColor());
    label->setFont(Font::fontWithName(QStringLiteral("Arial"), 16));
    label->setTag(kNoDataLabelTag);
    view()->addSubview(nodata);
    // The search bar stays above it.
    if (m_searchFriendsBar)
        view()->bringSubviewToFront(m_searchFriendsBar);
    m_searchNodataView = nodata;
}

// --- Follow toggles ------------------------------------------------------------------

bool AddFreindsVC::shownFollowState(const VBPoBo& entry) const { return entry.ifFriend; }

void AddFreindsVC::followToggled(const std::shared_ptr<VBPoBo>& entry)
{
    if (!entry)
        return;
    // The id is copied as text, so the handler does not depend on the entry or on its row. The
    // entry's flag is not flipped here: the opposite state is requested, and showFollowed writes
    // whichever state is handed back.
    const QString id = idText(*entry);
    FollowToggle::toggle(this, entry->woID, !entry->ifFriend, [this, id](bool followed) { showFollowed(id, followed); });
}

// The member may be listed in more than one list (a recommendation found by
// a search too): every entry of the member shows the state.
void AddFreindsVC::showFollowed(const QString& id, bool followed)
{
    for (const auto* list : {&m_starFriendsArray, &m_superFriendsArray, &m_searchWArray})
        for (const auto& e : *list)
            if (idText(*e) == id)
                e->ifFriend = followed;
    showFollowStates();
}

void AddFreindsVC::showFollowStates()
{
    if (!m_addFriendsTableView)
        return;
    // Updates the visible cells in place, without a reload. Rows off screen need nothing now,
    // because cellForRowAtIndexPath reads the flag from the entry when they scroll in.
    for (TableViewCell* c : m_addFriendsTableView->visibleCells())
        if (auto* cell = qobject_cast<StarFriendCell*>(c); cell && cell->entity())
            cell->setIsfriend(shownFollowState(*cell->entity()));
}

// --- Table ---------------------------------------------------------------------------

const QList<std::shared_ptr<VBPoBo>>* AddFreindsVC::listForSection(int section) const
{
    // Search results form a single section, so the section number matters only for the
    // recommendations.
    if (m_currentCellIndex == 1)
        return &m_searchWArray;
    return section == 0 ? &m_starFriendsArray : &m_superFriendsArray;
}

int AddFreindsVC::numberOfSectionsInTableView(TableView*)
{
    return m_currentCellIndex == 1 ? 1 : 2;
}

int AddFreindsVC::numberOfRowsInSection(TableView*, int section)
{
    return int(listForSection(section)->size());
}

TableViewCell* AddFreindsVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<StarFriendCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("StarFriendCell")));
    if (!cell) {
        cell = StarFriendCell::create();
        cell->setBackgroundColor(Color::clearColor());
        QPointer<AddFreindsVC> self(this);
        // Installed once, when the cell is created, and kept through reuse. That works because the
        // cell passes its entry to the handler, so no row or entry is captured that could go
        // stale.
        cell->setToggleHandler([self](const std::shared_ptr<VBPoBo>& entry) {
            if (self)
                self->followToggled(entry);
        });
    }
    const auto* list = listForSection(p.section);
    if (p.row < list->size()) {
        const auto& entry = list->at(p.row);
        if (m_currentCellIndex == 1)
            cell->configSearchWithEntity(entry);
        else
            cell->configWithEntity(entry);
        // Set after the cell is configured and from the entry itself, so a reused cell does not
        // keep the toggle state of its previous member.
        cell->setIsfriend(shownFollowState(*entry));
    }
    return cell;
}

qreal AddFreindsVC::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return m_currentCellIndex == 1 ? 68 : 69;
}

qreal AddFreindsVC::heightForHeaderInSection(TableView*, int)
{
    return m_currentCellIndex == 1 ? 5 : 40;
}

View* AddFreindsVC::viewForHeaderInSection(TableView*, int section)
{
    // Search results have no heading; heightForHeaderInSection leaves just a 5 point gap there
    // instead of the 40 points used by this view.
    if (m_currentCellIndex == 1)
        return nullptr;
    auto* header = new View(QRectF(0, 0, 320, 40));
    header->setBackgroundColor(Color::clearColor());
    auto* icon = new ImageView(QRectF(18, 7.5, 25, 25), header);
    icon->setImage(Image::named(section == 0 ? QStringLiteral("commonStarPobo@2x.png")
                                             : QStringLiteral("commonSuperPobo@2x.png")));
    auto* title = new Label(QRectF(45, 10, 200, 20), header);
    title->setTextColor(Color(QColor(0x55, 0x55, 0x55)));
    title->setFont(Font::helveticaLight(17));
    title->setBackgroundColor(Color::clearColor());
    title->setText(section == 0 ? QStringLiteral("明星啵啵推荐") : QStringLiteral("超级啵啵推荐"));
    return header;
}

void AddFreindsVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, false);
    auto* cell = qobject_cast<StarFriendCell*>(table->cellForRowAtIndexPath(p));
    if (cell)
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    QVariant taId;
    // For a search result the id comes from the list, after a check that the row still exists. For
    // a recommendation it is read from the cell as text and converted to a number, so without a
    // cell nothing opens.
    if (m_currentCellIndex == 1) {
        if (p.row >= m_searchWArray.size())
            return;
        taId = m_searchWArray.at(p.row)->woID;
    } else {
        if (!cell)
            return;
        taId = cell->ID().toLongLong();
    }
    member_timeline::open(this, taId);
}

void AddFreindsVC::scrollViewWillBeginDragging(ScrollView*)
{
    if (m_searchFriendsBar)
        m_searchFriendsBar->resignFirstResponder();
}

// --- Search bar ----------------------------------------------------------------------

void AddFreindsVC::searchBarTextDidChange(SearchBar* bar, const QString& text)
{
    // Typing alone does not search; that waits for the search button. Only emptying the bar acts
    // here, and it returns the page to the recommendations already loaded.
    if (!text.isEmpty())
        return;
    bar->resignFirstResponder();
    // A search still running would bring its results back over the recommendations.
    NetOperation::cancelSlot(m_searchPoBoRequest);
    if (m_searchNodataView)
        m_searchNodataView->setHidden(true);
    if (m_addFriendsTableView) {
        m_addFriendsTableView->setHidden(false);
        // Must be 0 before reloadData, because the reload asks for sections, rows and heights
        // according to this value. Left at 1, the table would show the old results again.
        m_currentCellIndex = 0;
        m_addFriendsTableView->reloadData();
    }
    // Repeated outside the block so that the mode is also reset when there is no table.
    m_currentCellIndex = 0;
}

void AddFreindsVC::searchBarSearchButtonClicked(SearchBar* bar)
{
    bar->resignFirstResponder();
    doSearch();
}
