/*
 * Runs a paged list of friends' items grouped by day and switches between that list, a login
 * invitation and a no-data view. Refresh and next-page pulls both go through requestAction,
 * applyFeedReply turns the reply into day sections, and endListLoad tells the list that its load
 * is over. m_currentIndex is the item offset to ask for next, and m_feedSerial ties a reply to the
 * latest request, so a late one changes nothing. The login state is checked again on appearing and
 * on refresh, and a finished login restarts the list. Row taps open other screens or send a praise
 * that is marked locally without waiting.
 */
#include "wall/feed/PoBoPartnerVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/feed/VBFollowHeadView.h"

#include <QUrl>

using namespace platform;

namespace {

const QString kPartnerCellID = QStringLiteral("TableSampleIdentifier");
const QString kHeaderIdentifier = QStringLiteral("VBFollowHeadView");

// Result codes of "share/friendNew" besides 0.
constexpr qint64 kLoginWanted = 113;
constexpr qint64 kNoFriends = 209;
constexpr qint64 kNoNews = 210;
constexpr qint64 kNoMore = 211;

} // namespace

PoBoPartnerVC::PoBoPartnerVC(QObject* parent) : MainBaseViewController(parent) {}

// While this body runs, a callback's QPointer still points here, since Qt clears it only in
// QObject's own destructor. Raising the serial first makes a feed callback that runs during the
// cancel return without touching the page.
PoBoPartnerVC::~PoBoPartnerVC()
{
    ++m_feedSerial;
    // The cells hold this page as their delegate and may outlast it. Those already destroyed have
    // turned null in the list.
    for (const QPointer<MyFriendCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    // Only the read goes with the page: a praise the member has seen
    // take effect still lands.
    NetOperation::cancelSlot(m_friendDynamicRequest);
    // The list belongs to the view, so it must not be left calling a delegate that is being
    // destroyed.
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void PoBoPartnerVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵伙伴"));
    view()->setBackgroundColor(Color::clearColor());
    if (View* mask = maskView())
        mask->removeFromSuperview();

    m_tableView = new BNPullTableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), view());
    m_tableView->setDelegate(this);
    m_tableView->setUsedForPoboFriends(true);
    // The address of the member is handed over, not a snapshot. The code below clears and appends
    // to this same QList and never sets another one on the list.
    m_tableView->setDataSourceArray(&m_tableArray);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());
}

void PoBoPartnerVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    if (VovePortal::share().isLogin()) {
        // The page may be gone when the delay is over, and the QPointer then makes the call do
        // nothing. The login state is read again at that time, so a logout within the quarter
        // second ends at the invitation.
        QPointer<PoBoPartnerVC> self(this);
        performAfterDelay(this, 0.25, [self] {
            if (self)
                self->refresh();
        });
    } else {
        showNoLoginView();
    }
    rightButtonShowHideJudgement();
}

// --- Login state ---------------------------------------------------------------------

void PoBoPartnerVC::refresh()
{
    view(); // the list is built with the view
    rightButtonShowHideJudgement();
    pageRefreshAction();
}

// Chooses between the list and the invitation by the login state of this moment. The logged-out
// path stops the feed request, closes the list's load, clears the rows and hides the list before
// it shows the invitation; the logged-in path is the one that a finished login takes too.
void PoBoPartnerVC::pageRefreshAction()
{
    if (!VovePortal::share().isLogin()) {
        // Nothing of the member who was logged in stays or arrives late.
        ++m_feedSerial;
        NetOperation::cancelSlot(m_friendDynamicRequest);
        // The serial has moved on, so the stopped request can no longer end the list's loading
        // state through its callback. It is ended here instead, with m_loadingRefresh telling
        // whether a refresh or a next page was under way.
        if (m_tableView && m_tableView->isLoading())
            endListLoad(m_loadingRefresh, false, 0);
        dropRowsOfAnotherMember();
        if (m_tableView)
            m_tableView->setHidden(true);
        showNoLoginView();
        return;
    }
    LoginSuccessed();
}

// Runs after a login and also on a refresh while logged in. Paging goes back to offset 0, but rows
// of the same member stay visible until the new first page replaces them.
void PoBoPartnerVC::LoginSuccessed()
{
    rightButtonShowHideJudgement();
    m_currentIndex = 0;
    if (m_noLoginView)
        m_noLoginView->setHidden(true);
    // Comes before the list is shown again, or the rows of the previous member would be visible
    // until the new reply arrives.
    dropRowsOfAnotherMember();
    if (m_tableView) {
        m_tableView->setHidden(false);
        m_tableView->refreshAnimated(true);
    }
}

// Compares the id stored with the rows against the id logged in now, both as integers, and clears
// the rows only when they differ. With no user, the current id is an empty QVariant. An empty
// array returns early, which spares a needless reload.
void PoBoPartnerVC::dropRowsOfAnotherMember()
{
    const auto user = VovePortal::share().user();
    const QVariant member = user ? user->woid() : QVariant();
    if (m_tableArray.isEmpty() || toInteger(m_rowsMember) == toInteger(member))
        return;
    m_tableArray.clear();
    m_friendsInfoArray.clear();
    if (m_tableView) {
        // The count and the reload follow the clearing directly, so the list does not go on
        // working with sections that no longer exist.
        m_tableView->setPoboFriendsDataCount(0);
        m_tableView->reloadData();
    }
}

// Brings the right button and the invitation in line with the login state. A button without images
// would still take taps, so logged out its interaction is turned off as well, and the next call
// while logged in turns it on again.
void PoBoPartnerVC::rightButtonShowHideJudgement()
{
    Button* right = rightNaviButton();
    if (VovePortal::share().isLogin()) {
        if (right)
            right->setUserInteractionEnabled(true);
        if (m_noLoginView)
            m_noLoginView->setHidden(true);
        return;
    }
    if (right) {
        right->setImage(Image(), ControlStateNormal);
        right->setImage(Image(), ControlStateHighlighted);
        right->setUserInteractionEnabled(false);
    }
    showNoLoginView();
}

// Builds the invitation on the first call and later only unhides it; should the view have been
// destroyed, the QPointer is null and it is built again. It is raised to the front because the
// list and the no-data view are siblings that may lie above it.
void PoBoPartnerVC::showNoLoginView()
{
    if (!m_noLoginView) {
        auto* invite = new View(QRectF(0, 64, 430, ShellOverlay::isTallScreen() ? 454 : 366), view());
        invite->setBackgroundColor(Color::clearColor());
        auto* picture = new ImageView(QRectF(83, 44, 154, 178), invite);
        picture->setImage(Image::named(QStringLiteral("poboNologinImage@2x.png")));
        const auto line = [invite](const QString& text, qreal y) {
            auto* label = new Label(QRectF(10, y, 300, 21), invite);
            label->setText(text);
            label->setFont(Font::helveticaLight(18));
            label->setTextColor(Color::colorWithHex(0x9F9F9F));
            label->setTextAlignment(TextAlignment::Center);
            label->setBackgroundColor(Color::clearColor());
        };
        line(QStringLiteral("登录后可以看到"), 246);
        line(QStringLiteral("伙伴们的最新动态哦"), 271);
        auto* button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame(QRectF(60, 312, 200, 40));
        button->setBackgroundImage(Image::named(QStringLiteral("poboNologinBut@2x.png")), ControlStateNormal);
        button->setTitle(QStringLiteral("马上登录"));
        button->titleLabel()->setFont(Font::helveticaLight(20));
        button->addTarget(this, [this](Control*) { btnPressed(); }, ControlEventTouchUpInside);
        invite->addSubview(button);
        m_noLoginView = invite;
        m_noLoginButton = button;
    }
    m_noLoginView->setHidden(false);
    if (m_poBoFriendsNodataView)
        m_poBoFriendsNodataView->setHidden(true);
    view()->bringSubviewToFront(m_noLoginView);
}

// LoginSuccessed is the callback, so a finished login leads straight to the list's refresh,
// without the page having to appear again.
void PoBoPartnerVC::btnPressed()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &PoBoPartnerVC::LoginSuccessed));
}

// Gives the login tip, which requestAction raises with this page as its delegate, the same way to
// the login as the invitation's button.
void PoBoPartnerVC::confirmButtonAction()
{
    btnPressed();
}

// --- The feed ------------------------------------------------------------------------

void PoBoPartnerVC::tableRefreshAction()
{
    // Has to be reset before requestAction, which takes an offset of 0 as the sign of a refresh.
    m_currentIndex = 0;
    requestAction();
}

void PoBoPartnerVC::tableNextPageLoadingAction()
{
    // Needs no arithmetic: applyFeedReply has already moved m_currentIndex past the items
    // received.
    requestAction();
}

// Sends one feed request in place of any still running. The offset and the serial are captured by
// value, because m_currentIndex may have been reset by the time the reply comes. Each path that
// passes the serial check ends the list's load exactly once; a new result code must do so too, or
// the list stays in its loading state.
void PoBoPartnerVC::requestAction()
{
    // Raised before the cancel, so that a callback run by the cancel itself already counts as
    // outdated.
    ++m_feedSerial;
    NetOperation::cancelSlot(m_friendDynamicRequest);
    const int sentIndex = m_currentIndex;
    m_loadingRefresh = sentIndex == 0;
    // The index counts items, not pages: after two full pages of 6 the third request asks for
    // index 12 and num 6.
    QVariantMap params{{QStringLiteral("index"), QString::number(sentIndex)},
                       {QStringLiteral("num"), QString::number(kCountPerPage)}};
    if (const auto user = VovePortal::share().user()) {
        setObject2(params, QStringLiteral("woId"), user->woid());
        setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    const quint64 serial = m_feedSerial;
    QPointer<PoBoPartnerVC> self(this);
    m_friendDynamicRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/friendNew"), params,
        [self, serial, sentIndex](HttpOperation&, const ServiceReply& reply, qint64 code) {
            // The order of the tests matters, since the serial is read through self.
            if (!self || serial != self->m_feedSerial)
                return;
            // The serial matched, so the handle held here is this request's own and not that of a
            // newer one.
            self->m_friendDynamicRequest.reset();
            const bool refresh = sentIndex == 0;
            // The second argument of endListLoad separates the outcomes: 113, 209, 210 and 211
            // count as a finished request with 0 items, while a reply without its days or with
            // another code counts as unfinished. Of all the codes, only 0 changes the rows or the
            // offset.
            switch (code) {
            case 0: {
                const QVariant days = reply.value(QStringLiteral("dateFriendNews"));
                // A reply without its days is not one: what is shown stays.
                if (days.typeId() != QMetaType::QVariantList) {
                    self->endListLoad(refresh, false, 0);
                    return;
                }
                self->applyFeedReply(sentIndex, days.toList());
                return;
            }
            case kLoginWanted:
                VBPoboOperateTipsView::loginTipsWithDelegate(self.data());
                self->endListLoad(refresh, true, 0);
                return;
            case kNoFriends:
            case kNoNews:
                self->endListLoad(refresh, true, 0);
                // The text comes from the service's own bstatus. Code 209 takes the 220-point
                // label of layout 0, and 210 the 266-point label of layout 1.
                self->nodataView(textFor(reply.mapFor(QStringLiteral("bstatus")), QStringLiteral("desc")),
                                 code == kNoFriends ? 0 : 1);
                return;
            case kNoMore:
                self->endListLoad(refresh, true, 0);
                return;
            default:
                // Any other refusal keeps the days and leaves the list ready for another pull.
                self->endListLoad(refresh, false, 0);
                return;
            }
        },
        [self, serial, sentIndex](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_feedSerial)
                return;
            // A failed request leaves the rows and m_currentIndex as they were, so the next pull
            // for a further page asks for the same offset again.
            self->m_friendDynamicRequest.reset();
            self->endListLoad(sentIndex == 0, false, 0);
        });
}

// Offset 0 replaces the sections, and a later offset appends to them. m_friendsInfoArray holds
// just the raw days of the latest reply, while m_tableArray gathers the pages. For example, a
// reply for offset 6 with days of 3 and 1 items adds two sections, makes received 4 and moves
// m_currentIndex to 10.
void PoBoPartnerVC::applyFeedReply(int sentIndex, const QVariantList& days)
{
    if (sentIndex == 0)
        m_tableArray.clear();
    m_friendsInfoArray = days;
    // The thumbnails start loading before the rows are built.
    for (const QVariant& day : days) {
        for (const QVariant& item : listFor(day.toMap(), QStringLiteral("friendNews"))) {
            const QString small = textFor(item.toMap(), QStringLiteral("smallPath"));
            if (!small.isEmpty())
                RemoteImage::setImageForPrefetchWithURL(RemoteImage::prefetchIV(), QUrl(small));
        }
    }
    int received = 0;
    for (const QVariant& day : days) {
        if (day.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap dayMap = day.toMap();
        // A day whose item list is empty still becomes a section, with a header and no rows.
        auto news = std::make_shared<LRDateFriendNews>();
        news->date = textFor(dayMap, QStringLiteral("date"));
        for (const QVariant& item : listFor(dayMap, QStringLiteral("friendNews"))) {
            // An entry that is not a map is left out of both the section and the count, so
            // received equals the number of rows added.
            if (item.typeId() != QMetaType::QVariantMap)
                continue;
            news->friendNews << LRMyfriend::myFriendFromDictionary(item.toMap());
            ++received;
        }
        // A day repeating the last one's date is a section of its own.
        m_tableArray << news;
    }
    const auto user = VovePortal::share().user();
    // Stamps the rows with the member logged in now; dropRowsOfAnotherMember compares against this
    // value later.
    m_rowsMember = user ? user->woid() : QVariant();
    if (m_tableView) {
        // An earlier nodataView call may have hidden the list.
        m_tableView->setHidden(false);
        // The list gets two different counts: here the total over all sections, and through
        // endListLoad only what this reply brought. With 6 items held and 4 received they are 10
        // and 4.
        m_tableView->setPoboFriendsDataCount(itemCount());
    }
    endListLoad(sentIndex == 0, true, received);
    m_currentIndex = sentIndex + received;
}

// The list ends a refresh and a next-page load through separate calls, so the caller must pass the
// kind that was started. Callers use the captured offset for this, or m_loadingRefresh where no
// reply is at hand.
void PoBoPartnerVC::endListLoad(bool refresh, bool finished, qint64 count)
{
    if (!m_tableView)
        return;
    if (refresh)
        m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
    else
        m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
}

int PoBoPartnerVC::itemCount() const
{
    int count = 0;
    for (const auto& day : m_tableArray)
        count += int(day->friendNews.size());
    return count;
}

// Hides the list and builds a new view each time, since the text and the label's frame depend on
// the arguments. It stays until numberOfSectionsInTableView finds rows again, the invitation
// covers it, or another call replaces it.
void PoBoPartnerVC::nodataView(const QString& desc, int type)
{
    if (m_tableView)
        m_tableView->setHidden(true);
    // The old view leaves the screen at once but is destroyed later from the event loop, so a
    // handler of its button that is still running keeps a valid object.
    if (m_poBoFriendsNodataView)
        m_poBoFriendsNodataView->removeFromSuperview(), m_poBoFriendsNodataView->deleteLater();
    auto* nodata = new View(QRectF(0, 64, 320, 568));
    nodata->setBackgroundColor(Color::clearColor());
    auto* picture = new ImageView(QRectF(80, 70, 160, 180), nodata);
    picture->setImage(Image::named(QStringLiteral("commonNoDataBig@2x.png")));
    auto* label = new Label(type == 0 ? QRectF(50, 260, 220, 30) : QRectF(26, 260, 266, 30), nodata);
    label->setText(desc);
    label->setFont(Font::fontWithName(QStringLiteral("Arial"), 14));
    label->setTextColor(QColor(247, 99, 109));
    label->setBackgroundColor(Color::clearColor());
    auto* button = Button::buttonWithType(ButtonType::Custom);
    button->setFrame(QRectF(15, 290, 280, 35));
    button->setTitle(QStringLiteral("添加啵友"));
    button->setTitleColor(Qt::white);
    button->setBackgroundImage(Image::named(QStringLiteral("commonButbgView@2x.png")).stretchableImage(30, 30),
                               ControlStateNormal);
    button->addTarget(this, [this](Control*) { addFriendPressed(); }, ControlEventTouchUpInside);
    nodata->addSubview(button);
    view()->addSubview(nodata);
    m_poBoFriendsNodataView = nodata;
}

// --- Sections and rows ---------------------------------------------------------------

int PoBoPartnerVC::numberOfSectionsInTableView(TableView*)
{
    // Counting the sections also swaps the views: once there are rows, the no-data view goes and
    // the list comes back. The login test keeps a reload while logged out from uncovering the
    // list.
    if (!m_tableArray.isEmpty() && VovePortal::share().isLogin()) {
        if (m_poBoFriendsNodataView)
            m_poBoFriendsNodataView->setHidden(true);
        if (m_tableView)
            m_tableView->setHidden(false);
    }
    return int(m_tableArray.size());
}

int PoBoPartnerVC::numberOfRowsInSection(TableView*, int section)
{
    // The list may still ask for a section it knew before the array was cleared; such a section
    // has no rows.
    if (section < 0 || section >= m_tableArray.size())
        return 0;
    return int(m_tableArray.at(section)->friendNews.size());
}

TableViewCell* PoBoPartnerVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell = qobject_cast<MyFriendCell*>(table->dequeueReusableCellWithIdentifier(kPartnerCellID));
    if (!cell) {
        cell = new MyFriendCell(kPartnerCellID);
        // Set only on creation, since a reused cell keeps its delegate. m_cells remembers the cell
        // so that the destructor can detach it.
        cell->setDelegate(this);
        m_cells << cell;
    }
    // The running item index over all days: the list pages by it.
    int tag = p.row;
    // With days of 3, 2 and 4 items, row 1 of section 2 gets the tag 1 + 3 + 2 = 6.
    for (int s = 0; s < p.section && s < m_tableArray.size(); ++s)
        tag += int(m_tableArray.at(s)->friendNews.size());
    cell->setTag(tag);
    // An index path beyond the array still gets a cell back, as the table needs one for each row
    // it asks for, but the cell is not configured.
    if (p.section >= 0 && p.section < m_tableArray.size()) {
        const auto& news = m_tableArray.at(p.section)->friendNews;
        if (p.row >= 0 && p.row < news.size())
            cell->configWithMyFriends(news.at(p.row), p);
    }
    return cell;
}

View* PoBoPartnerVC::viewForHeaderInSection(TableView* table, int section)
{
    TableViewHeaderFooterView* header = table->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier);
    if (!header) {
        header = new TableViewHeaderFooterView(kHeaderIdentifier);
        auto* head = BNNibView::create<VBFollowHeadView>();
        // The tag is how a reused header finds its head view again below; the subview is added
        // only when the header is made.
        head->setTag(kHeadViewTag);
        header->contentView()->addSubview(head);
    }
    // No plate behind the day: the rows' ground shows through.
    header->setBackgroundColor(Color::clearColor());
    header->contentView()->setBackgroundColor(Color::clearColor());
    auto* head = qobject_cast<VBFollowHeadView*>(header->contentView()->viewWithTag(kHeadViewTag));
    if (head && section >= 0 && section < m_tableArray.size())
        head->configHeadViewWithNews(*m_tableArray.at(section));
    return header;
}

// --- Row taps and praise -------------------------------------------------------------

void PoBoPartnerVC::myFriendCellTapActionWithType(int type, const std::shared_ptr<LRMyfriend>& friendNews,
                                                  const Image& image, const IndexPath& indexPath)
{
    // Stored before anything else, because praiseRequest finds the row to mark through this path
    // and not through the ids it is given.
    m_selIndexPath = indexPath;
    if (!friendNews)
        return;
    // Tap types are not praise types: taps 2, 3 and 4 send praise 1, 0 and 2. Tap 0 opens the
    // member's timeline and tap 1 the item itself.
    switch (type) {
    case 0:
        if (ViewController* timeline = member_timeline::screenFor(friendNews->friendId))
            pushOnHome(timeline);
        return;
    case 1:
        // Status 4 stops at a prompt saying that the video is still being checked, and no detail
        // page opens.
        if (friendNews->status == 4) {
            VBUtility::promptJustText(QStringLiteral("视频正在审核中\n请稍后刷新"));
            return;
        }
        if (ViewController* detail = ScreenRegistry::create(QStringLiteral("ContentDetailVC"))) {
            // The detail screen is made and filled by name, so these strings have to match the
            // names it registers; the compiler does not check them.
            ScreenRegistry::set(detail, "contentID", friendNews->picId);
            ScreenRegistry::set(detail, "smallImage", image.uprightPixels());
            pushOnHome(detail);
        }
        return;
    case 2:
        praiseRequest(1, friendNews->friendId, friendNews->picId);
        return;
    case 3:
        praiseRequest(0, friendNews->friendId, friendNews->picId);
        return;
    case 4:
        praiseRequest(2, friendNews->friendId, friendNews->picId);
        return;
    default:
        return;
    }
}

// Here woId is the owner of the praised item and pWoId the member logged in, whereas in the feed
// request woId is the member logged in. The ids go to the service, and the local mark depends on
// m_selIndexPath alone.
void PoBoPartnerVC::praiseRequest(int praiseType, qint64 taid, qint64 picId)
{
    QVariantMap params{{QStringLiteral("woId"), taid},
                       {QStringLiteral("picId"), picId},
                       {QStringLiteral("praiseType"), praiseType}};
    if (const auto user = VovePortal::share().user()) {
        setObject2(params, QStringLiteral("pWoId"), user->woid());
        setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    // The reply is not read: the flag is the member's at once.
    m_praiseRequest = NetOperation::operationStartImmediatelyWithPath(QStringLiteral("share/praise"), params, {}, {});

    // The request is already on its way here, so a path that no longer fits the rows only skips
    // the local mark.
    const IndexPath p = m_selIndexPath;
    if (p.section < 0 || p.section >= m_tableArray.size())
        return;
    const auto& news = m_tableArray.at(p.section)->friendNews;
    if (p.row < 0 || p.row >= news.size())
        return;
    // The reference reaches the object that the section shares, so the flag set here is what the
    // reload below hands to the cell.
    LRMyfriend& item = *news.at(p.row);
    switch (praiseType) {
    case 0:
        item.alreadyDashing = 1;
        break;
    case 1:
        item.alreadyMeng = 1;
        break;
    case 2:
        item.alreadyLove = 1;
        break;
    default:
        break;
    }
    if (m_tableView)
        m_tableView->reloadData();
}

// --- Other pages ---------------------------------------------------------------------

void PoBoPartnerVC::rightButtonTapAction()
{
    addFriendPressed();
}

void PoBoPartnerVC::addFriendPressed()
{
    if (ViewController* addFriends = ScreenRegistry::create(QStringLiteral("AddFreindsVC")))
        pushOnHome(addFriends);
}

// Takes over the screen: it goes to the home navigation controller, or else to this page's own,
// and is deleted when there is neither. Callers must not use the pointer afterwards.
void PoBoPartnerVC::pushOnHome(ViewController* screen)
{
    auto* navi = qobject_cast<NavigationController*>(BNPointers::singleton().homeNavi());
    if (!navi)
        navi = navigationController();
    if (navi)
        navi->pushViewController(screen, true);
    else
        delete screen;
}
