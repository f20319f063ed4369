/*
 * Shows a post's thread: the title, the post itself, an optional top comment and then the floors,
 * page by page. A refresh reads the post and the top comment first and asks for the first page
 * only after that, because the top comment is taken out of the page. m_comments holds the floors
 * shown as rows, m_receivedIds the ids counted towards the next page's start, and m_heights the
 * heights measured so far. A delete takes the floor off the screen at once and puts back what it
 * took if the service refuses.
 */
#include "posts/thread/VBPostDetailVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/OptimisticDelete.h"
#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/PostListActions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "posts/cells/VBPostDeleteCell.h"
#include "posts/cells/VBPostTitleCell.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishProgressManager.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

const QString kTitleCellID = QStringLiteral("VBPostTitleCell");
const QString kFirstFloorCellID = QStringLiteral("VBPost1stFloorCell");
const QString kFloorCellID = QStringLiteral("VBPostNot1stFloorCell");
const QString kDeleteCellID = QStringLiteral("VBPostDeleteCell");

// The menu's entries: title and order sent.
struct Order {
    const char* title;
    const char* itemType;
};
// The position is the choice handed to chooseOrder, and buildMenu lists the titles in the same
// order, so entries can't be moved here alone.
const Order kOrders[] = {{"全部", "default"}, {"最新发表", "latest"}, {"只看楼主", "owner"}};

// Gives the same key for ids of the same integer value, whatever type the variant holds.
// m_receivedIds and m_heights are both keyed this way.
QString idText(const QVariant& id) { return QString::number(toInteger(id)); }

} // namespace

VBPostDetailVC::VBPostDetailVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
    // The share count rises once WeChat has sent the share.
    post_list::countWeChatShares(this, [this] { return m_post ? post_list::Posts{m_post} : post_list::Posts{}; });
}

VBPostDetailVC::~VBPostDetailVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The floors fall silent with their thread.
    for (FloorCell* cell : floorCells()) {
        cell->stopVideo();
        // Each kind of floor takes its own type of delegate, hence the casts. A help question's
        // floor is caught by the first one, as it is kept as a VBPost1stFloorCell.
        if (auto* first = qobject_cast<VBPost1stFloorCell*>(cell))
            first->setDelegate(nullptr);
        else if (auto* floor = qobject_cast<VBPostNot1stFloorCell*>(cell))
            floor->setDelegate(nullptr);
    }
    if (m_floatView)
        m_floatView->setDelegate(nullptr);
    if (m_menu)
        m_menu->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    if (m_replyBar && m_replyBar->emojiView())
        m_replyBar->emojiView()->setDelegate(nullptr);
    // The measuring cells are never handed to the table, so they are freed here.
    delete m_titleSimulateCell;
    delete m_post1SimulateCell;
    delete m_not1stcell;
}

QList<FloorCell*> VBPostDetailVC::floorCells() const { return group_paging::alive(m_floorCells); }

// --- Building ----------------------------------------------------------------------------------

void VBPostDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    m_tableView = group_paging::makeList(view(), this, &m_comments, kCountPerPage);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());
    buildTitleButton();
    buildMenu();

    m_floatView = VBReplyFloatView::create();
    m_floatView->setDelegate(this);
    // The bar sits at the foot: in a view 480 high, a bar of 44 starts at 436. The flexible top
    // margin keeps it there when the view's height changes.
    m_floatView->setFrame(QRectF(0, view()->height() - m_floatView->height(), 320, m_floatView->height()));
    m_floatView->setAutoresizingMask(FlexibleTopMargin);
    if (Button* reply = m_floatView->replyButton())
        reply->setTitle(QStringLiteral("回复是一种鼓励"));
    view()->addSubview(m_floatView);
    // The last floor scrolls clear of the bar, or its buttons could not be tapped.
    EdgeInsets inset = m_tableView->tableView()->contentInset();
    inset.bottom += m_floatView->height();
    m_tableView->tableView()->setContentInset(inset);

    m_replyBar = new PostReplyBar(this, &m_entity, this);
    // Comes last, since the page request returns at once when there is no table.
    refresh();
}

void VBPostDetailVC::buildTitleButton()
{
    // The triangle sits further in while the title is the short "全部".
    ImageView* triangle = nullptr;
    m_titleButton = VBGroupDetailMenu::titleButton(QString::fromUtf8(kOrders[0].title), 20, &triangle, this,
                                                   [this] { titleButtonPressed(); });
    m_triangle = triangle;
    navigationItem()->setTitleView(m_titleButton);
}

void VBPostDetailVC::buildMenu()
{
    m_menu = VBGroupDetailMenu::create();
    m_menu->setDelegate(this);
    m_menu->setTitles({QString::fromUtf8(kOrders[0].title), QString::fromUtf8(kOrders[1].title),
                       QString::fromUtf8(kOrders[2].title)});
    // The menu's full height is kept, because showMenu folds the menu to 0 and needs to know how
    // far to open it again.
    m_menuHeight = m_menu->placeHidden(view(), 160, kMenuY);
}

void VBPostDetailVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // viewWillDisappear removes this observer, so appearing again does not add a second one and
    // one publish causes one refresh.
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    // A reply published while the thread shows brings its floor in.
    centre.addObserver(this, kNotePublishComplete, [this](const Notification&) { refresh(); });
    if (m_replyBar)
        m_replyBar->listenToKeyboard(true);
    // The progress view is a single one owned by the manager, so the thread claims it again at
    // each appearance.
    view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());
}

void VBPostDetailVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.removeObserver(this, kNotePublishComplete);
    if (m_replyBar)
        m_replyBar->listenToKeyboard(false);
}

// --- Loading -----------------------------------------------------------------------------------

void VBPostDetailVC::refresh()
{
    QPointer<VBPostDetailVC> self(this);
    // The page waits for the post's answer, so that m_topComment is the new one when pageArrived
    // looks for it among the floors. If the post can't be read, no page is asked for.
    postDetailRequestActionSuccess([self] {
        if (self)
            self->requestActionWithType(1);
    });
}

void VBPostDetailVC::tableRefreshAction() { refresh(); }

void VBPostDetailVC::tableNextPageLoadingAction() { requestActionWithType(2); }

void VBPostDetailVC::postDetailRequestActionSuccess(std::function<void()> then)
{
    QPointer<VBPostDetailVC> self(this);
    m_netLayer->postDetailWithPostID(
        m_postID, m_commentID,
        [self, then](const std::shared_ptr<VBPost>& post, const std::shared_ptr<VBPostComment>& top) {
            if (!self || !post)
                return;
            self->m_post = post;
            self->m_topComment = top;
            if (then)
                then();
        },
        [self] {
            // The refresh ends unfinished; the rows stay.
            if (self)
                self->endListLoad(1, false, 0);
        });
}

void VBPostDetailVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    // Only type 2 goes on from what has been received; any other type starts the list over.
    const int start = type == 2 ? nextPageStart() : 0;
    QPointer<VBPostDetailVC> self(this);
    // The type travels with both callbacks, so an answer is booked as the kind of load that asked
    // for it.
    m_netLayer->postCommentsAndRepliesWithPostID(
        m_postID, m_commentID, m_itemType, start, m_tableView->countPerPage(),
        [self, type](const QList<std::shared_ptr<VBPostComment>>& floors, int total) {
            if (self)
                self->pageArrived(type, floors, total);
        },
        [self, type] {
            if (self)
                self->endListLoad(type, false, 0);
        });
}

void VBPostDetailVC::pageArrived(int type, const QList<std::shared_ptr<VBPostComment>>& floors, int total)
{
    m_totalNum = total;
    // A first page replaces everything: the ids have to go with the rows, or the next page would
    // start too far on, and the heights are measured anew for the floors as they now are.
    if (type != 2) {
        m_comments.clear();
        m_receivedIds.clear();
        m_heights.clear();
    }
    for (const auto& floor : floors) {
        // A page asked for while a delete was on its way lists one floor
        // already shown; the set then counts it once, so the next page
        // still starts where the service's list goes on.
        const QString id = idText(floor->ID);
        if (type == 2 && m_receivedIds.contains(id))
            continue;
        // Counted before the top comment is taken out below, since the service's list includes it.
        // If the first page brings five floors and one is the top comment, four become rows but
        // five ids count.
        m_receivedIds.insert(id);
        m_comments << floor;
    }
    // The top comment shows in its own row: not again among the first page.
    if (m_topComment) {
        const qint64 top = toInteger(m_topComment->ID);
        // After a removal the next floor slides into the same place, so i moves on only when
        // nothing was removed.
        for (qsizetype i = 0; i < m_comments.size() && i < m_tableView->countPerPage();) {
            if (toInteger(m_comments.at(i)->ID) == top)
                m_comments.removeAt(i);
            else
                ++i;
        }
    }
    // The count is what the service sent, not what was left after repeated floors and the top
    // comment were dropped.
    endListLoad(type, true, floors.size());
}

void VBPostDetailVC::endListLoad(int type, bool finished, qint64 count)
{
    group_paging::endLoad(m_tableView, type, finished, count);
}

// --- Rows --------------------------------------------------------------------------------------

std::shared_ptr<VBPostComment> VBPostDetailVC::floorAtRow(int row) const
{
    // In a help thread, with one row before the floors and a top comment, row 3 gives 3 - 1 = 2,
    // then 1 after the top comment's row, so m_comments[1]. Rows before the floors and rows past
    // the end give null.
    int index = row - rowsBeforeFloors();
    if (index < 0)
        return nullptr;
    if (m_topComment) {
        if (index == 0)
            return m_topComment;
        --index;
    }
    return m_comments.value(index);
}

int VBPostDetailVC::numberOfRowsInSection(TableView*, int)
{
    // Has to add up the same parts as floorAtRow, or the last rows would have no floor or a floor
    // would have no row.
    return rowsBeforeFloors() + (m_topComment ? 1 : 0) + int(m_comments.size());
}

TableViewCell* VBPostDetailVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row == 0) {
        auto* cell = qobject_cast<VBPostTitleCell*>(table->dequeueReusableCellWithIdentifier(kTitleCellID));
        if (!cell)
            cell = VBPostTitleCell::create();
        // Tags from 0 up are places in m_comments; -1 marks a row that is not one of them.
        cell->setTag(-1);
        cell->configWithEntity(m_post);
        return cell;
    }
    if (p.row == 1) {
        auto* cell = qobject_cast<VBPost1stFloorCell*>(table->dequeueReusableCellWithIdentifier(kFirstFloorCellID));
        if (!cell) {
            cell = VBPost1stFloorCell::create();
            keepFirstFloorCell(cell);
        }
        cell->setTag(-1);
        firstFloorShown(cell);
        return cell;
    }
    return floorCell(table, p);
}

void VBPostDetailVC::keepFirstFloorCell(VBPost1stFloorCell* cell)
{
    // Called once for each new cell, also by a thread with a cell of its own kind. The destructor
    // goes through the kept cells to stop their videos and clear their delegates.
    cell->setDelegate(this);
    m_floorCells << cell;
}

void VBPostDetailVC::firstFloorShown(VBPost1stFloorCell* cell)
{
    // Remembered because the share bar takes its picture from the cell showing the post.
    m_post1Cell = cell;
    cell->configWithEntity(m_post);
}

TableViewCell* VBPostDetailVC::floorCell(TableView* table, const IndexPath& p)
{
    const std::shared_ptr<VBPostComment> floor = floorAtRow(p.row);
    // The list's paging reads the entry index from the tag.
    const int entry = int(p.row - rowsBeforeFloors() - (m_topComment ? 1 : 0));
    // A deleted floor keeps its row but gets a cell of another kind. floorHeight makes the same
    // choice, so both have to change together.
    if (floor && floor->isDelete) {
        auto* cell = qobject_cast<VBPostDeleteCell*>(table->dequeueReusableCellWithIdentifier(kDeleteCellID));
        if (!cell)
            cell = VBPostDeleteCell::create();
        // With two rows before the floors and a top comment, row 2 is tagged -1 and row 3, the
        // first of m_comments, 0. Without a top comment row 2 is tagged 0.
        cell->setTag(entry);
        cell->configWithPostComment(floor);
        return cell;
    }
    auto* cell = qobject_cast<VBPostNot1stFloorCell*>(table->dequeueReusableCellWithIdentifier(kFloorCellID));
    if (!cell) {
        cell = VBPostNot1stFloorCell::create();
        cell->setDelegate(this);
        m_floorCells << cell;
    }
    cell->setTag(entry);
    // A row without a floor still needs a cell to return; floorHeight gives such a row no height.
    if (floor) {
        cell->configWithPostComment(floor, p);
        cell->setFloorNum(floor->commentFloor);
    }
    return cell;
}

qreal VBPostDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    if (p.row == 0) {
        // The measuring cells are made at the first request and kept, apart from the cells the
        // table shows.
        if (!m_titleSimulateCell)
            m_titleSimulateCell = VBPostTitleCell::create();
        return m_titleSimulateCell->heightWithEntity(m_post);
    }
    if (p.row == 1) {
        if (!m_post1SimulateCell)
            m_post1SimulateCell = VBPost1stFloorCell::create();
        return m_post1SimulateCell->heightWithEntity(m_post);
    }
    return floorHeight(p.row);
}

qreal VBPostDetailVC::floorHeight(int row)
{
    const std::shared_ptr<VBPostComment> floor = floorAtRow(row);
    if (!floor)
        return 0;
    // Asked before the stored heights, so a floor since marked deleted does not get the height of
    // its former text.
    if (floor->isDelete)
        return VBPostDeleteCell::kHeight;
    // Heights are stored by the floor's id and not by row, so they still hold when a delete moves
    // the rows. pageArrived empties them with each first page.
    const QString key = idText(floor->ID);
    const auto known = m_heights.constFind(key);
    if (known != m_heights.cend())
        return *known;
    if (!m_not1stcell)
        m_not1stcell = VBPostNot1stFloorCell::create();
    const qreal height = m_not1stcell->heightWithPostComment(floor);
    m_heights.insert(key, height);
    return height;
}

// --- The order menu ----------------------------------------------------------------------------

void VBPostDetailVC::titleButtonPressed()
{
    if (!m_titleButton)
        return;
    // The button's selected state doubles as the record of whether the menu is open, which is why
    // chooseOrder clears it when it closes the menu.
    m_titleButton->setSelected(!m_titleButton->isSelected());
    showMenu(m_titleButton->isSelected());
}

void VBPostDetailVC::showMenu(bool shown)
{
    if (!m_menu)
        return;
    QPointer<VBGroupDetailMenu> menu = m_menu.data();
    if (shown) {
        // Opening starts from nothing: the menu is made visible at height 0 and brought above the
        // table, and the animation then unfolds it.
        menu->setHidden(false);
        menu->setHeight(0);
        view()->bringSubviewToFront(menu);
    }
    const qreal height = shown ? m_menuHeight : 0;
    // The menu is hidden only when the fold has ended, or closing it would show no movement. Both
    // steps test the pointer, as the menu may be gone by then.
    animate(
        kMenuDuration,
        [menu, height] {
            if (menu)
                menu->setHeight(height);
        },
        [menu, shown](bool) {
            if (menu && !shown)
                menu->setHidden(true);
        });
}

void VBPostDetailVC::chooseOrder(int choice)
{
    const Order& order = kOrders[choice];
    // Set before the refresh at the end, so that the requests it leads to carry the new order.
    m_itemType = QString::fromLatin1(order.itemType);
    if (m_titleButton) {
        m_titleButton->setTitle(QString::fromUtf8(order.title));
        m_titleButton->setSelected(false);
        // With a button 100 wide the triangle stands at 80 for the first entry and at 90 for the
        // longer titles.
        if (m_triangle)
            m_triangle->setX(m_titleButton->width() - (choice == 0 ? 20 : 10));
    }
    showMenu(false);
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

// The menu's calls are named for other entries than those shown here; they simply stand for the
// first, second and third of kOrders.
void VBPostDetailVC::menuNewPublishPressed() { chooseOrder(0); }
void VBPostDetailVC::menuLastReplyPressed() { chooseOrder(1); }
void VBPostDetailVC::menuEssencePressed() { chooseOrder(2); }

// --- Floors ------------------------------------------------------------------------------------

void VBPostDetailVC::pushOnHome(ViewController* screen) { group_navigation::pushOnHome(this, screen); }

void VBPostDetailVC::firstFloorHeaderPressedActionWithUserID(const QVariant& userId)
{
    pushOnHome(member_timeline::screenFor(userId));
}

void VBPostDetailVC::notFirstFloorHeaderPressedActionWithUserID(const QVariant& userId)
{
    pushOnHome(member_timeline::screenFor(userId));
}

void VBPostDetailVC::replyTo(const QVariant& postId, const QVariant& commentId, const QVariant& createrId)
{
    // One target: the post or a floor.
    m_entity->setPostID(postId);
    m_entity->setCommentID(commentId);
    m_entity->setCreaterID(createrId);
    publishInfoInputTextView();
}

void VBPostDetailVC::firstFloorReplyAction(const QVariant& postId, const QVariant& createrId)
{
    replyTo(postId, QVariant(), createrId);
}

void VBPostDetailVC::notFirstFloorReplyAction(const QVariant& commentId, const QVariant& createrId)
{
    replyTo(QVariant(), commentId, createrId);
}

// Takes the floor off the screen first and then asks the service. What is noted before the request
// (the top comment, and whether the id was counted) is what a failure puts back.
void VBPostDetailVC::notFirstFloorDeleteActionWithUserID(const QVariant& commentId, const IndexPath&)
{
    if (isNil(commentId))
        return;
    // Every row showing the floor lets it go, wherever it now stands.
    const qint64 id = toInteger(commentId);
    const QString key = idText(commentId);
    // The top comment's own row goes with it, and comes back with it.
    const std::shared_ptr<VBPostComment> top =
        m_topComment && toInteger(m_topComment->ID) == id ? m_topComment : nullptr;
    const bool listed = std::any_of(m_comments.cbegin(), m_comments.cend(),
                                    [id](const auto& floor) { return toInteger(floor->ID) == id; });
    // A second press on a floor already taken away ends here and sends nothing.
    if (!listed && !top)
        return;
    // Cleared before the table reloads, since the row count and floorAtRow both go by
    // m_topComment.
    m_topComment = top ? nullptr : m_topComment;
    // The service no longer lists it: the next page starts one earlier.
    const bool received = m_receivedIds.remove(key);
    QPointer<VBPostDetailVC> self(this);
    auto reload = [self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    };
    auto user = VovePortal::share().user();
    auto send = [self, layer = m_netLayer, commentId, woid = user ? user->woid() : QVariant(), top, key,
                 received](std::function<void()> failed) {
        layer->commentDeleteWithCommentID(commentId, woid, {}, [self, failed, top, key, received] {
            if (self) {
                // A refresh may have brought a top comment in the meantime, and that one is left
                // in place.
                if (top && !self->m_topComment)
                    self->m_topComment = top;
                if (received)
                    self->m_receivedIds.insert(key);
            }
            // Called after the top comment and the id are back, so a reload it brings about shows
            // the row again.
            failed();
        });
    };
    // Deals with a floor found in m_comments, with the same request and reload handed over. When
    // it returns false, the steps below do the work for the top comment alone.
    if (optimistic_delete::remove(
            this, &m_comments, [id](const auto& floor) { return toInteger(floor->ID) == id; }, send, reload))
        return;
    // Only the top comment's row showed it.
    reload();
    // Without a row in m_comments to restore, a failure only has to draw the top comment again and
    // tell the member.
    send([self, reload] {
        if (!self)
            return;
        reload();
        corePrompts().promptJustText(optimistic_delete::kFailedText);
    });
}

// --- The bar at the foot, the reply bar and the share ------------------------------------------

void VBPostDetailVC::publishInfoInputTextView()
{
    if (m_replyBar)
        m_replyBar->publishInfoInputTextView();
}

void VBPostDetailVC::floatViewReplyAction()
{
    // The null comment id makes the post itself the target. Before the post has arrived there is
    // nothing to answer, and the press does nothing.
    if (m_post)
        replyTo(m_post->ID, QVariant(), m_post->createrID);
}

void VBPostDetailVC::floatViewShareAction()
{
    if (!m_post)
        return;
    // An empty picture goes along when no cell has shown the post yet.
    m_share.open(this, view(), m_post, m_post1Cell ? m_post1Cell->sharePicture() : Image());
}

void VBPostDetailVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    m_share.chosen(this, sheet, index);
}
