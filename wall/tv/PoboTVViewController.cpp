/*
 * Runs the paged video feed: it asks the service for pages of items, shows them as rows and
 * carries out what the member does on a row. The refresh and next-page triggers set m_currentIndex
 * and end in requestAction, whose reply changes m_tableArray and then closes the list's loading
 * state. Praise, comments and share counts change the shared item objects in place and reload the
 * rows without a new feed request. The feed serial drops late replies and dates the follow flags.
 * viewDidLoad has to run before rows can be measured or the comment bar opened.
 */
#include "wall/tv/PoboTVViewController.h"

#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Keyboard.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/CommentInput.h"
#include "widgets/CommentBar.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

const QString kTVCellID = QStringLiteral("PoboTVCell");

} // namespace

// The observer below captures a bare `this`, so the destructor has to unregister it.
PoboTVViewController::PoboTVViewController(QObject* parent) : MainBaseViewController(parent)
{
    // The share count rises only once WeChat has sent the share.
    NotificationCenter::defaultCenter().addObserver(this, kNoteWXShareSent, [this](const Notification& note) {
        weixinShareSent(note.userInfo.value(QStringLiteral("picId")));
    });
}

PoboTVViewController::~PoboTVViewController()
{
    // QPointer guards still see the page while this destructor body runs, because QObject clears
    // them later. Raising the serial first makes a feed reply that arrives during the teardown
    // fail its serial test.
    ++m_feedSerial;
    NotificationCenter::defaultCenter().removeObserver(this);
    // Cells reach the page through their delegate and table, so both links are cut in case a cell
    // outlives it. Cells already destroyed read as null and are skipped.
    for (const auto& cell : m_cells) {
        if (cell) {
            cell->setDelegate(nullptr);
            cell->setTableView(nullptr);
        }
    }
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // Only the read goes with the page: a praise or comment the member has
    // seen take effect still lands (its callbacks do not touch the page).
    NetOperation::cancelSlot(m_getTVDetaiRequest);
    // The measuring cell is not in m_cells and is not handed to the table, so it is deleted by
    // hand. If viewDidLoad never ran it is null and the delete does nothing.
    delete m_tempTVCell;
}

QList<PoboTVCell*> PoboTVViewController::cells() const
{
    // The result is a fresh list of living cells, so callers need no null test; m_cells keeps its
    // dead entries.
    QList<PoboTVCell*> out;
    for (const auto& c : m_cells)
        if (c)
            out << c;
    return out;
}

void PoboTVViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵TV"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // A spare cell that is not shown: heightForRowAtIndexPath fills it to learn how tall a row
    // will be.
    m_tempTVCell = BNNibCell::create<PoboTVCell>(kTVCellID);
    if (Button* refresh = rightNaviButton()) {
        refresh->setImage(Image::named(QStringLiteral("commonNavigationRefresh.png")), ControlStateNormal);
        refresh->setImage(Image::named(QStringLiteral("commonNavigationRefreshselect.png")), ControlStateHighlighted);
    }
    const qreal h = DataCenter::appSize().height();
    m_tableView = new BNPullTableView(QRectF(0, 0, 320, h + 20), view());
    m_tableView->setDelegate(this);
    // The view receives the address of the member list. requestAction therefore edits that list in
    // place.
    m_tableView->setDataSourceArray(&m_tableArray);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_commentBar = new TVCommentBar(view(), [this] { commentSend(); }, this);
    // The first load starts last, once the delegate, the data array and the page size are set.
    m_tableView->refreshAnimated(false);
    PromptManager::showLoadingPromptView();
}

void PoboTVViewController::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // The bar follows the keyboard only between appearing and disappearing, so typing on a page
    // pushed over this one does not move it.
    if (m_commentBar)
        m_commentBar->listenToKeyboard(true);
}

void PoboTVViewController::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    if (m_commentBar)
        m_commentBar->listenToKeyboard(false);
}

// --- The feed -------------------------------------------------------------------------------

void PoboTVViewController::tableRefreshAction()
{
    // Offset 0 doubles as the refresh mark: requestAction then replaces the rows instead of adding
    // to them.
    m_currentIndex = 0;
    requestAction();
}

void PoboTVViewController::tableNextPageLoadingAction()
{
    // The offset is the number of items held, not a page number. With 5 rows the request has start
    // 5; if that page brings 3 more, the following one has start 8. A failed page leaves the count
    // as it was, so a retry asks for the same start.
    m_currentIndex = int(m_tableArray.size());
    requestAction();
}

void PoboTVViewController::rightButtonTapAction()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

// Replaces a feed request still in flight with one for m_currentIndex. Success, refusal and
// network error each end in endListLoad, so the list leaves its loading state; a superseded reply
// returns without it, as the newer request will do that.
void PoboTVViewController::requestAction()
{
    QVariantMap params;
    params.insert(QStringLiteral("start"), m_currentIndex);
    params.insert(QStringLiteral("num"), kCountPerPage);
    params.insert(QStringLiteral("itemtype"), QStringLiteral("video"));
    // Without a logged-in user the feed is asked for with no woId.
    if (auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    params.insert(QStringLiteral("cnum"), QStringLiteral("6"));
    params.insert(QStringLiteral("pnum"), QStringLiteral("6"));

    // Only the newest feed request may change the list.
    const quint64 serial = ++m_feedSerial;
    // The shared flags learn the newest serial before the request goes out, so it can be set
    // against the serials given to setFromFeed below.
    m_isFriendDic->feedRequestsSent = serial;
    NetOperation::cancelSlot(m_getTVDetaiRequest);
    // Decided once and captured by both callbacks, so the way the reply is applied agrees with the
    // start that was sent.
    const bool refresh = m_currentIndex == 0;
    QPointer<PoboTVViewController> self(this);
    m_getTVDetaiRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pic/getGjDetailList"), params,
        [self, serial, refresh](HttpOperation&, const ServiceReply& reply, qint64 code) {
            // Say a next page went out as serial 4 and a refresh as serial 5. Reply 4 stops here,
            // so its rows are not added to the refreshed list. It also stops before the reset
            // below, which would drop the handle of request 5.
            if (!self || serial != self->m_feedSerial)
                return;
            self->m_getTVDetaiRequest.reset();
            // A reply without `images` gives an invalid value here and counts as malformed. An
            // empty list is valid, and on a refresh it clears the old rows.
            const QVariant images = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("images"));
            // A refused or malformed reply keeps the rows.
            if (code != 0 || images.typeId() != QMetaType::QVariantList) {
                self->endListLoad(refresh, false, 0);
                return;
            }
            const auto items = VBPoboTV::arrayFromDictionary(reply.toMap());
            // The old rows stay until new items are in hand. m_loadedBy goes with them because its
            // keys are the addresses of those items.
            if (refresh) {
                self->m_tableArray.clear();
                self->m_loadedBy.clear();
            }
            self->m_tableArray << items;
            for (const auto& item : items)
                self->m_loadedBy.insert(item.get(), serial);
            if (VovePortal::share().isLogin()) {
                // The whole list is walked, not just the new page, and each item passes the serial
                // that brought it. After page one under serial 1 and page two under serial 2, the
                // older rows still report 1, so their flags are not taken for fresh ones. Items
                // lacking either field are skipped.
                for (const auto& item : std::as_const(self->m_tableArray))
                    if (!isNil(item->woid) && !isNil(item->isMyFriend))
                        self->m_isFriendDic->setFromFeed(toInteger(item->woid), toInteger(item->isMyFriend) != 0,
                                                         self->m_loadedBy.value(item.get(), 0));
            }
            self->endListLoad(refresh, true, items.size());
        },
        [self, serial, refresh](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_feedSerial)
                return;
            self->m_getTVDetaiRequest.reset();
            self->endListLoad(refresh, false, 0);
        });
}

void PoboTVViewController::endListLoad(bool refresh, bool finished, qint64 count)
{
    // Call this after m_tableArray is up to date. `count` is the number of items the reply
    // brought, not the total, and `refresh` must match the trigger that started the load.
    if (!m_tableView)
        return;
    if (refresh)
        m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
    else
        m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
}

void PoboTVViewController::tvDataReRequest()
{
    // After a login the whole feed is asked again, for the member's flags.
    if (m_tableView)
        m_tableView->refreshAnimated(false);
    else
        tableRefreshAction();
}

void PoboTVViewController::reloadList()
{
    if (m_tableView)
        m_tableView->reloadData();
}

// --- Rows ------------------------------------------------------------------------------------

TableViewCell* PoboTVViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<PoboTVCell*>(table->dequeueReusableCellWithIdentifier(kTVCellID));
    if (!cell) {
        cell = BNNibCell::create<PoboTVCell>(kTVCellID);
        cell->setDelegate(this);
        cell->setTableView(table);
        // Remembered so that the destructor can detach the cell and the back button can stop its
        // player; reused cells are already listed.
        m_cells << cell;
    }
    // Stored before the fill is queued, since the fill compares it with its own `p`. If a cell
    // queued for row 2 is reused for row 6 before the loop turns, the fill for row 2 finds another
    // path and stops, and the one for row 6 goes through.
    cell->setCurIndexPath(p);
    if (p.row >= 0 && p.row < m_tableArray.size()) {
        // Filled on the next turn of the main loop, once the list has given
        // the row its tag.
        QPointer<PoboTVCell> guard(cell);
        QPointer<PoboTVViewController> self(this);
        asyncMain([guard, self, p] {
            if (!guard || !self || guard->curIndexPath() != p)
                return;
            guard->configCellWithTVArray(self->m_tableArray, self->m_isFriendDic, p.row);
        });
    }
    return cell;
}

qreal PoboTVViewController::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    // Gives 0 for a row outside the list or before viewDidLoad has made the measuring cell.
    if (!m_tempTVCell || p.row < 0 || p.row >= m_tableArray.size())
        return 0;
    // The spare cell is filled by the same call and with the same flags as a visible one, so the
    // heights agree. The simulate mark is set around that fill alone. A measured height of 200
    // gives a row of 210.
    m_tempTVCell->setSimulate(true);
    m_tempTVCell->configCellWithTVArray(m_tableArray, m_isFriendDic, p.row);
    m_tempTVCell->setSimulate(false);
    return m_tempTVCell->cellHeight() + 10;
}

void PoboTVViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
}

int PoboTVViewController::rowOfCell(PoboTVCell* cell) const
{
    if (!cell)
        return -1;
    // The table's own answer comes first, as rows may have shifted since the cell was filled. The
    // index kept in the cell serves when the table has no path for it. Callers must still check
    // the range, since the result can be -1.
    if (m_tableView) {
        if (auto path = m_tableView->tableView()->indexPathForCell(cell))
            return path->row;
    }
    return cell->index();
}

// --- Praise ----------------------------------------------------------------------------------

void PoboTVViewController::mengButtonPressed(PoboTVCell* cell) { praise(cell, Kind::Meng); }
void PoboTVViewController::shuaiButtonPressed(PoboTVCell* cell) { praise(cell, Kind::Shuai); }
void PoboTVViewController::xihuanButtonPressed(PoboTVCell* cell) { praise(cell, Kind::Xihuan); }

// Sends the praise and shows it at once, without waiting for the service. The parameters are built
// before applyPraise changes the item, so they describe it as it was when tapped.
void PoboTVViewController::praise(PoboTVCell* cell, Kind kind)
{
    const int row = rowOfCell(cell);
    if (row < 0 || row >= m_tableArray.size())
        return;
    auto item = m_tableArray.at(row);
    m_poboTv = item;
    auto user = VovePortal::share().user();
    // The reply is not read.
    m_tvpraiseRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/praise"), wall::praiseParams(user.get(), item->woid, item->tvid, kind), {}, {});
    // An item can come without a piclog; one is made first so that applyPraise works on an item
    // that has it.
    if (!item->piclog)
        item->piclog = std::make_shared<VBPicLog>();
    item->contentPraise = wall::applyPraise(*item, user.get(), kind);
    reloadList();
}

// --- Comment ---------------------------------------------------------------------------------

void PoboTVViewController::tvCellComment(PoboTVCell* cell)
{
    if (!VovePortal::share().isLogin()) {
        QPointer<PoboTVViewController> self(this);
        // The prompt may be answered after the page has gone, hence the guard.
        corePrompts().showLoginTips([self] {
            if (self)
                VovePortal::share().loginConfigDelegate(LoginCallback(self.data(), &PoboTVViewController::LoginSuccessed));
        });
        return;
    }
    const int row = rowOfCell(cell);
    if (row < 0 || row >= m_tableArray.size())
        return;
    m_commentingCell = cell;
    // The comment goes to the item the member chose, whatever the row shows by then.
    m_poboTv = m_tableArray.at(row);
    if (m_commentBar)
        m_commentBar->publishInfoInputTextView();
}

void PoboTVViewController::commentSend()
{
    const QString text = m_commentBar ? m_commentBar->text() : QString();
    // A blank comment keeps the bar open and sends nothing.
    if (CommentBar::refuseBlankComment(text))
        return;
    m_commentBar->hideEmojiBoardSystem();
    // A local shared pointer keeps the item alive even if a refresh has already dropped it from
    // the list.
    auto item = m_poboTv;
    auto user = VovePortal::share().user();
    if (!item || !user)
        return;
    m_commentRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/comment"), wall::commentParams(*user, item->woid, item->tvid, text),
        [](HttpOperation&, const ServiceReply&, qint64 code) {
            // Coins only for a comment the service took.
            if (code == 0)
                CoinAward::awardAt(CoinAwardPlace::PetTVComment);
        },
        {});

    // The comment is shown at once, built from the user and the text. One object serves as both
    // contentComment and the head of commentList, so a change to it shows in both places.
    auto comment = std::make_shared<VBContentComment>();
    wall::fillSentComment(*comment, *user, text);
    item->contentComment = comment;
    item->commentList.prepend(comment);
    item->commenttimes = countPlus(item->commenttimes, 1);
    reloadList();
}

// --- Lists and members -------------------------------------------------------------------------

void PoboTVViewController::tvPraiseTableCellIndexPath(const IndexPath& indexPath, int type)
{
    // Type 3 opens the praise list and type 4 the comment list; other types are ignored.
    if (indexPath.row < 0 || indexPath.row >= m_tableArray.size() || (type != 3 && type != 4))
        return;
    ViewController* page =
        ScreenRegistry::create(type == 3 ? QStringLiteral("PraiseViewController") : QStringLiteral("CommentViewController"));
    if (!page)
        return;
    // The page takes the item's tvid under the name picId, and gets it before it is pushed.
    ScreenRegistry::set(page, "picId", m_tableArray.at(indexPath.row)->tvid);
    wall::pushScreen(this, page);
}

void PoboTVViewController::tvHeadImagePressed(const IndexPath& indexPath)
{
    if (indexPath.row >= 0 && indexPath.row < m_tableArray.size())
        member_timeline::open(this, toInteger(m_tableArray.at(indexPath.row)->woid));
}

void PoboTVViewController::praiseheadImagePressed(qint64 woId) { member_timeline::open(this, woId); }

// --- Share -----------------------------------------------------------------------------------

void PoboTVViewController::shareButtonPressed(ImageView* poster, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_tableArray.size())
        return;
    // The sheet answers later and knows nothing of the row, so the row and its poster are kept for
    // actionSheetClickedButtonAtIndex and sendmessageWeixin.
    m_curIndexRow = indexPath.row;
    m_imageView = poster;
    m_shareSheet = wall::showShareSheet(this, view());
}

void PoboTVViewController::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    // The range is tested again because the list may have become shorter while the sheet was open.
    if (index == sheet->cancelButtonIndex() || m_curIndexRow < 0 || m_curIndexRow >= m_tableArray.size())
        return;
    // Counting starts at the first ordinary button. If that has index 1, a tap on index 2 is
    // choice 1 and sets m_scene to 1, while index 3 is choice 2 and sets it to 0.
    const int choice = index - sheet->firstOtherButtonIndex();
    auto item = m_tableArray.at(m_curIndexRow);
    if (choice == 0) {
        wall::openShareScreen(this, *item, item->woid, item->tvid);
    } else if (choice == 1 || choice == 2) {
        m_scene = choice == 1 ? 1 : 0;
        sendmessageWeixin();
    }
}

void PoboTVViewController::sendmessageWeixin()
{
    if (m_curIndexRow < 0 || m_curIndexRow >= m_tableArray.size())
        return;
    auto item = m_tableArray.at(m_curIndexRow);
    // The poster belongs to a cell and may be gone by now; an empty image is passed then.
    const Image picture = m_imageView ? m_imageView->image() : Image();
    wall::shareToWeChat(m_scene, *item, item->woid, item->tvid, picture, VBUtility::stringFromNumber(item->tvid));
}

void PoboTVViewController::weixinShareSent(const QVariant& picId)
{
    if (isNil(picId))
        return;
    bool changed = false;
    // The notification carries just an id, so the item is looked up here and the first match alone
    // is counted. as_const keeps the loop from detaching the Qt list. If the item is no longer
    // loaded, nothing is reloaded.
    for (const auto& item : std::as_const(m_tableArray)) {
        if (!isNil(item->tvid) && toInteger(item->tvid) == toInteger(picId)) {
            item->sharetimes = countPlus(item->sharetimes, 1);
            changed = true;
            break;
        }
    }
    if (changed)
        reloadList();
}

// --- Leaving ---------------------------------------------------------------------------------

void PoboTVViewController::backButtonTapAction()
{
    // Goes through the living cells made so far, including those scrolled out of view, so that no
    // row plays on after the page is popped.
    for (PoboTVCell* cell : cells()) {
        if (MoviePlayer* player = cell->moviePlayer()) {
            player->stop();
            player->setContentUrl(QUrl());
        }
    }
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
