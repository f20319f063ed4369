/*
 * Runs the nearby screen: a map and a list over the same member list in DataCenter. A search goes
 * out through search(), its reply replaces or extends that list in requestFinished, and a
 * kNearbyUsersChanged notification then redraws pins and rows. Searches start from a location fix,
 * the sift menu, the map's more button, a scroll to the list's end or a change of member. Replies
 * are matched against three request slots, so a superseded one is ignored. The location manager is
 * shared by the app, so the screen claims it while visible and gives it up on leaving.
 */
#include "nearby/members/NearbyViewController.h"

#include "core/location/LocationController.h"
#include "core/net/FollowToggle.h"
#include "core/net/NetLayer.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "nearby/members/BNHeadAnnotationView.h"
#include "nearby/members/MapCalloutAccessoryView.h"
#include "nearby/members/NearbyFilter.h"
#include "nearby/members/NearbyFriendCell.h"
#include "nearby/members/NearbySearch.h"
#include "nearby/members/PoboPin.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/ItemActions.h"
#include "widgets/SegItem.h"

#include <QTimer>
#include <cmath>
#include <utility>

using namespace platform;

namespace {

const QString kNextPageCell = QStringLiteral("nextPageCell");
constexpr double kCoverAlpha = 0.7;
constexpr double kFade = 0.25;
constexpr double kSnapDuration = 0.5;
constexpr double kSnapDamping = 0.3;
constexpr qint64 kRebuildGapUs = 1000000;

// Indexed by the sift menu's button tags, so order and count must match the tags 0 to 4.
const char* const kSiftTitles[] = {"不限", "同城", "种族", "家族", "高级"};

} // namespace

NearbyViewController::NearbyViewController(QObject* parent) : MainBaseViewController(parent)
{
    BNPointers::singleton().setNearbyVC(this);
    nearby_filter::reset();
    m_listMember = sessionWoid();
    // The list of a former member has gone with him (the session drops it):
    // his searches still on their way change nothing, and the map searches
    // again as whoever is logged in now.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        const QVariant former = std::exchange(m_listMember, sessionWoid());
        // The new id is recorded before this return. A login from the logged-out state stops here
        // and keeps the list; a logout or a change from one member to another goes on.
        if (isNil(former))
            return;
        // The next-page request isn't in this list because resetPaging drops it and puts the page
        // count back as well.
        for (HttpOperationPtr* slot : {&m_nearbyUsersRequest, &m_mapRefreshRequest})
            NetOperation::cancelSlot(*slot);
        resetPaging();
        if (!isViewLoaded())
            return;
        m_canShowNopobo = false;
        nearbyUsersChangedAction();
        mapRefresh();
    });
}

// An empty QVariant means nobody is logged in, which the handler in the constructor tests with
// isNil.
QVariant NearbyViewController::sessionWoid()
{
    const auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

NearbyViewController::~NearbyViewController()
{
    giveUpLocationManager();
    // Another nearby screen may have registered itself meanwhile; its pointer must stay.
    if (BNPointers::singleton().nearbyVC() == this)
        BNPointers::singleton().setNearbyVC(nullptr);
    Clock::cancel(m_pendingRebuild);
    // Only the searches go with the screen: the member's position on its way
    // still reaches the service.
    for (HttpOperationPtr* slot : {&m_nearbyUsersRequest, &m_mapRefreshRequest, &m_nearbyUsersNextPageRequest})
        NetOperation::cancelSlot(*slot);
    // Delegates are cleared so that a view that outlives the screen doesn't call into it.
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

LocationManager* NearbyViewController::locationManager() const { return LocationController::appLocationManager(); }

// Counts the three searches; the position upload is left out, as it runs without handlers and so
// nothing empties its slot on a reply.
bool NearbyViewController::isSearching() const
{
    // A slot is emptied once its reply has been handled.
    return m_nearbyUsersRequest || m_mapRefreshRequest || m_nearbyUsersNextPageRequest;
}

QList<std::shared_ptr<PoboPin>> NearbyViewController::pins() const
{
    QList<std::shared_ptr<PoboPin>> out;
    if (m_mapView)
        for (const AnnotationPtr& a : m_mapView->annotations())
            if (auto pin = PoboPin::of(a))
                out << pin;
    return out;
}

// --- Set-up ----------------------------------------------------------------------------

void NearbyViewController::loadView()
{
    registerPlainTableLayoutClass();
    setView(screenRootFromLayout(QStringLiteral("NearbyViewController")));
}

void NearbyViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    View* root = view();
    root->setBackgroundColor(QColor());
    m_mapView = root->findChild<MapView*>(QStringLiteral("mapView"));
    if (!m_mapView) {
        m_mapView = new MapView(root->bounds());
        root->addSubview(m_mapView);
    }
    m_mapView->setFrame(root->bounds());
    // The layout is drawn for the tall screen; the map follows the one it gets.
    m_mapView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_mapView->setRotateEnabled(false);
    m_mapView->setDelegate(this);
    m_tableView = layoutTableView(root, QStringLiteral("tableView"));
    m_tableView->setFrame(root->bounds());
    m_tableView->setBackgroundColor(Color::clearColor());
    // Sixty-four points keep the first row below the bar; at rest the list's offset is therefore
    // -64, the value requestFinished scrolls back to.
    m_tableView->setContentInsetTop(64);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setHidden(true);

    QPointer<NearbyViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, kNearbyUsersChanged, [self](const Notification&) {
        if (self)
            self->nearbyUsersChangedAction();
    });

    m_segment = new SegControl(30);
    m_segment->setSegmentDelgt(this);
    // Index 1 is the map, 0 the list; it agrees with the table being hidden above, so the first
    // changeSegmentValue has nothing to flip.
    m_segment->setSegSelectedIndex(1);
    m_segment->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("nearbyListNormal")),
                                   Image::named(QStringLiteral("nearbyListHighlighted"))));
    m_segment->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("nearbyMapNormal")),
                                   Image::named(QStringLiteral("nearbyMapHighlighted"))));
    navigationItem()->setTitleView(m_segment);

    buildSiftButton();

    // Waits for the event loop, so the map is placed and filled after this set-up is done; with
    // `this` as context the call is dropped if the screen goes first.
    if (LocationManager::locationServicesEnabled())
        QTimer::singleShot(0, this, [this] { firstDisplayUsers(); });

    m_blackCoverView = new View(root->bounds());
    m_blackCoverView->setBackgroundColor(Qt::black);
    m_blackCoverView->setAlpha(0);
    new TapGestureRecognizer(m_blackCoverView, [this](GestureRecognizer*) { tapActionOnBlackCover(); });
    root->addSubview(m_blackCoverView);

    buildSiftMenu();

    NotificationCenter::defaultCenter().addObserver(this, kLocateSuccess, [self](const Notification&) {
        if (self)
            self->locateSuccess();
    });
}

void NearbyViewController::buildSiftButton()
{
    m_siftButton = new Button(ButtonType::Custom);
    m_siftButton->setImage(Image::named(QStringLiteral("siftNormal")), ControlStateNormal);
    m_siftButton->setBounds(QRectF(0, 0, 60, 32));
    m_siftButton->addTarget(this, [this](Control*) { siftButtonPressed(); }, ControlEventTouchUpInside);
    auto* label = new Label(m_siftButton);
    label->setFrame(QRectF(11, 8, 40, 15));
    label->setText(QString::fromUtf8(kSiftTitles[0]));
    label->setFont(Font::systemFont(15));
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Color::clearColor());
    auto* triangle = new ImageView(m_siftButton);
    triangle->setFrame(QRectF(45, 12, 11, 9));
    triangle->setImage(Image::named(QStringLiteral("triangleDownWhite")));
    m_siftButton->setContentEdgeInsets(EdgeInsets{0, 3, 0, -3});
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_siftButton, this));
}

View* NearbyViewController::viewFromLayout(const QString& name)
{
    auto* v = new View;
    applyNibLayout(name, v);
    return v;
}

void NearbyViewController::buildSiftMenu()
{
    m_siftMenu = viewFromLayout(QStringLiteral("SiftMenuView"));
    const qreal h = m_siftMenu->height();
    // Parked just above the top edge: with h = 200 the centre is -100 and the menu spans -200 to
    // 0. snapSiftMenu later moves it by its centre alone.
    m_siftMenu->setCenter(QPointF(160, -h / 2));
    view()->addSubview(m_siftMenu);
    for (View* entry : m_siftMenu->subviews()) {
        entry->setBorderColor(Qt::white);
        entry->setBorderWidth(1);
        entry->setCornerRadius(7);
        if (auto* b = qobject_cast<Button*>(entry)) {
            const int tag = b->tag();
            b->addTarget(this, [this, tag](Control*) { siftMenuPressed(tag); }, ControlEventTouchUpInside);
        }
    }
}

void NearbyViewController::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    m_canRefreshMap = false;
    changeSegmentValue(m_segment);
    // Built at the first appearance, with m_moreButton as the mark that it's done. On a 320 by 568
    // map the buttons stand at x 280, y 368 and y 418.
    if (!m_moreButton) {
        const QSizeF map = m_mapView->bounds().size();
        m_relocationButton = new Button(QRectF(map.width() - 40, map.height() - 200, 40, 40));
        m_relocationButton->setImage(Image::named(QStringLiteral("map_location")), ControlStateNormal);
        m_relocationButton->addTarget(this, [this](Control*) { showLocation(); }, ControlEventTouchUpInside);
        m_moreButton = new Button(QRectF(map.width() - 40, map.height() - 150, 40, 40));
        m_moreButton->setImage(Image::named(QStringLiteral("map_more")), ControlStateNormal);
        m_moreButton->addTarget(this, [this](Control*) { getMapMore(); }, ControlEventTouchUpInside);
        for (Button* b : {m_relocationButton.data(), m_moreButton.data()}) {
            b->setExclusiveTouch(true);
            m_mapView->addSubview(b);
        }
        m_lastCenterCoordinate = m_mapView->centerCoordinate();
    }
    view()->bringSubviewToFront(m_blackCoverView);
    VBPoboTipsView::poboTipsOnce(kPrivacyHintShown, QStringLiteral("为了保护啵啵们的隐私显示位置会有一定误差哦~"));
    const bool enabled = LocationManager::locationServicesEnabled();
    if (enabled)
        startLocating();
    else
        promptForOpenLocationService();
    // Without location services neither the filter nor the switch can be used; both are set anew
    // at every appearance, so turning the services on takes effect on return.
    m_siftButton->setUserInteractionEnabled(enabled);
    m_segment->setUserInteractionEnabled(enabled);
}

void NearbyViewController::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    giveUpLocationManager();
}

void NearbyViewController::giveUpLocationManager()
{
    // The manager serves the whole app: it's stopped only while this screen is its delegate, or
    // another screen's locating would end with it.
    if (LocationManager* manager = locationManager(); manager && manager->delegate() == this) {
        manager->setDelegate(nullptr);
        manager->stopUpdatingLocation();
    }
}

void NearbyViewController::startLocating()
{
    if (LocationManager* manager = locationManager(); manager && LocationManager::locationServicesEnabled()) {
        manager->setDelegate(this);
        manager->startUpdatingLocation();
    }
}

// --- Mode -----------------------------------------------------------------------------

void NearbyViewController::changeSegmentValue(SegControl* control)
{
    if (!control || !m_mapView || !m_tableView)
        return;
    const bool toList = control->curSelectedIndex() == 0;
    View* from = toList ? static_cast<View*>(m_mapView) : m_tableView;
    View* to = toList ? static_cast<View*>(m_tableView) : m_mapView;
    QPointer<NearbyViewController> self(this);
    // Runs at once or after the flip and settles both hidden flags, then refreshes just the half
    // now shown; the other is refreshed when switched to.
    auto finish = [self, toList](bool) {
        if (!self)
            return;
        self->m_mapView->setHidden(toList);
        self->m_tableView->setHidden(!toList);
        if (toList)
            self->m_tableView->reloadData();
        else
            self->displayAnnotations();
        if (!ShellOverlay::isTallScreen())
            if (NavigationController* navi = self->navigationController())
                navi->navigationBar()->setTintColor(Color::colorWithHex(toList ? 0xF96B63 : 0xF96B65));
    };
    // The half to leave is already hidden, as on first appearance or a return to the screen, so no
    // flip is needed.
    if (from->isHidden()) {
        finish(true);
        return;
    }
    // Both stay in the view: a flip with both shown, then the one left is hidden.
    to->setHidden(false);
    transitionWithView(view(), 0.5, toList ? TransitionStyle::FlipFromLeft : TransitionStyle::FlipFromRight,
                       [from] { from->setHidden(true); }, finish);
}

// --- Sift menu ----------------------------------------------------------------------

void NearbyViewController::snapSiftMenu(qreal centreY)
{
    QPointer<View> menu = m_siftMenu;
    animateWithSpring(kSnapDuration, 0, kSnapDamping, 0, [menu, centreY] {
        if (menu)
            menu->setCenter(QPointF(160, centreY));
    });
}

void NearbyViewController::siftButtonPressed()
{
    // Marks the cover as belonging to the menu, so that a tap on it closes the menu through
    // tapActionOnBlackCover.
    m_coverService = 1;
    view()->bringSubviewToFront(m_blackCoverView);
    // Menu after cover: in the other order the cover would lie over the menu's buttons.
    view()->bringSubviewToFront(m_siftMenu);
    const qreal h = m_siftMenu->height();
    QPointer<View> cover = m_blackCoverView;
    const double alpha = m_isSiftMenuHidden ? kCoverAlpha : 0.0;
    animate(kFade, [cover, alpha] {
        if (cover)
            cover->setAlpha(alpha);
    });
    // Open, the menu's top is at 64, under the bar: with h = 200 the centre is 164 and it spans 64
    // to 264. The flag is turned last because both this and the alpha read its old value.
    snapSiftMenu(m_isSiftMenuHidden ? h / 2 + 64 : -h / 2);
    m_isSiftMenuHidden = !m_isSiftMenuHidden;
}

void NearbyViewController::tapActionOnBlackCover()
{
    if (m_coverService == 1)
        siftButtonPressed();
}

void NearbyViewController::siftMenuPressed(int tag)
{
    if (tag < 0 || tag > 4)
        return;
    m_canShowNopobo = true;
    const auto user = VovePortal::share().user();
    const bool loggedIn = VovePortal::share().isLogin() && user;
    if (tag == 4) {
        if (loggedIn) {
            pushAdvancedSift();
        } else {
            // Kept for loginSuccess, which opens the advanced filter once the member is in.
            m_loginType = 4;
            commonPoboTipsView();
        }
    } else {
        QVariantMap params = commonParameters(0, true);
        // Puts the records back to any race and family first; the race and family entries then set
        // their own, so that later map refreshes and next pages, which read the records, keep that
        // race or family.
        nearby_filter::quick(-1, -1);
        // This branch must come first: with nobody logged in, the race and family branches would
        // use a null user.
        if (tag > 0 && !loggedIn) {
            // The filter waits for the login: the search goes out plain.
            m_loginType = tag;
            commonPoboTipsView();
        } else if (tag == 1) {
            params.insert(QStringLiteral("distance"), QStringLiteral("0,40000"));
        } else if (tag == 2) {
            nearby_filter::quick(int(toInteger(user->raceId())), -1);
            setObject2(params, QStringLiteral("raceId"), user->raceId());
        } else if (tag == 3) {
            nearby_filter::quick(-1, int(toInteger(user->familyId())));
            setObject2(params, QStringLiteral("familyId"), user->familyId());
        }
        search(Slot::NearbyUsers, params);
        siftButtonPressed();
    }
    m_siftButton->setTitle(QString::fromUtf8(kSiftTitles[tag]), ControlStateNormal);
}

void NearbyViewController::commonPoboTipsView() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

void NearbyViewController::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &NearbyViewController::loginSuccess));
}

void NearbyViewController::loginSuccess()
{
    // The upload starts first, with the new member's token; the choice that waited for the login
    // then runs again.
    uploadLocation();
    if (m_loginType >= 1 && m_loginType <= 3)
        siftMenuPressed(m_loginType);
    else if (m_loginType == 4)
        pushAdvancedSift();
}

// Call this with the sift menu open: siftButtonPressed toggles the menu and so closes it here.
void NearbyViewController::pushAdvancedSift()
{
    NavigationController* navi = navigationController();
    ViewController* filter = ScreenRegistry::create(QStringLiteral("AdvancedSiftVC"));
    // Without a navigation controller the new screen would have no owner, so it's deleted here;
    // deleting a null one is harmless.
    if (!navi || !filter) {
        delete filter;
        return;
    }
    ScreenRegistry::set(filter, "nearbyMap", QVariant::fromValue<QObject*>(m_mapView.data()));
    siftButtonPressed();
    navi->pushViewController(filter, true);
}

// --- Requests ----------------------------------------------------------------------------

QVariantMap NearbyViewController::commonParameters(int start, bool tIdAsText) const
{
    // Searches around the middle of the map, not the member's position; locationRefreshRequest
    // does the latter.
    return nearby_search::parameters(m_mapView ? m_mapView->centerCoordinate() : Coordinate2D{}, start, tIdAsText);
}

// Returns the slot itself by reference, so that search can fill it and the handlers can empty it.
HttpOperationPtr& NearbyViewController::slotFor(Slot slot)
{
    switch (slot) {
    case Slot::MapRefresh:
        return m_mapRefreshRequest;
    case Slot::NextPage:
        return m_nearbyUsersNextPageRequest;
    case Slot::NearbyUsers:
        break;
    }
    return m_nearbyUsersRequest;
}

void NearbyViewController::search(Slot slot, const QVariantMap& params)
{
    // A first page supersedes the next page of the list it replaces.
    if (slot != Slot::NextPage)
        supersedeNextPage();
    HttpOperationPtr& current = slotFor(slot);
    // The slot holds one request at a time; cancelling the old one and then overwriting the slot
    // makes its late callbacks fail the op comparison in the handlers.
    NetOperation::cancelSlot(current);
    QPointer<NearbyViewController> self(this);
    current = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("nearby/search"), params,
        [self, slot](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(&op, slot, reply, code);
        },
        [self, slot](HttpOperation& op, const HttpError& error) {
            if (self)
                self->requestFailed(&op, slot, error);
        });
}

void NearbyViewController::mapRefresh()
{
    QVariantMap params = commonParameters(0, false);
    nearby_search::addFilterRecords(params);
    m_isMapMoving = true;
    search(Slot::MapRefresh, params);
}

// Searches around the device's last fix rather than the map's middle; without a fix nothing is
// sent and the list stays.
void NearbyViewController::locationRefreshRequest()
{
    LocationManager* manager = locationManager();
    if (!manager || !manager->location())
        return;
    QVariantMap params = nearby_search::parameters(manager->location()->coordinate, 0);
    nearby_search::addFilterRecords(params);
    search(Slot::NearbyUsers, params);
}

void NearbyViewController::mapNextPageRequest()
{
    // Counted up when the page is asked for, not when it arrives; a page that fails, is refused or
    // is superseded is counted back in nextPageEndedUnaccepted.
    ++m_pageNum;
    QVariantMap params = commonParameters(kPageSize * m_pageNum + 1, false);
    nearby_search::addFilterRecords(params);
    search(Slot::NextPage, params);
}

void NearbyViewController::getMapMore() { mapNextPageRequest(); }

void NearbyViewController::uploadLocation()
{
    const auto user = VovePortal::share().user();
    LocationManager* manager = locationManager();
    if (!user || !manager || !manager->location())
        return;
    const Coordinate2D fix = manager->location()->coordinate;
    const std::optional<QVariantMap> params = NetLayer::locationParameters(fix.latitude, fix.longitude, user->token());
    if (!params)
        return;
    // A newer fix replaces an upload still running. The new one has no handlers, as its result
    // changes nothing here.
    NetOperation::cancelSlot(m_upLocationRequest);
    m_upLocationRequest =
        NetOperation::operationStartImmediatelyWithPath(QStringLiteral("nearby/setLocation"), *params, nullptr, nullptr);
}

void NearbyViewController::requestFinished(HttpOperation* op, Slot slot, const ServiceReply& reply, qint64 code)
{
    // A reply whose slot holds a newer request, or none, is dropped; otherwise an old search could
    // overwrite a newer list.
    if (op != slotFor(slot).get())
        return;
    // Emptied before the list changes, so that isSearching no longer counts this request when the
    // notification's observers run.
    slotFor(slot).reset();
    // Only an accepted list changes what is shown.
    const auto users = nearby_search::acceptedMembers(reply, code);
    if (slot == Slot::NextPage) {
        if (!users) {
            nextPageEndedUnaccepted();
            return;
        }
        // Back to the top: the first row just under the bar, not behind it.
        m_tableView->setContentOffset(QPointF(0, -m_tableView->contentInset().top));
        DataCenter::singleton().nearbyUsers().append(*users);
        m_isNextPageLoading = false;
    } else {
        if (!users)
            return;
        DataCenter::singleton().nearbyUsers() = *users;
        // Comes before the notification, whose redraw measures the list against m_pageNum: 20
        // members on page 0 allow a next page, while a stale count of 2 would demand 60.
        resetPaging();
    }
    NotificationCenter::defaultCenter().post(kNearbyUsersChanged);
}

void NearbyViewController::requestFailed(HttpOperation* op, Slot slot, const HttpError&)
{
    // A request cancelled by a newer one is no longer in its slot.
    if (op != slotFor(slot).get())
        return;
    slotFor(slot).reset();
    if (slot == Slot::NextPage)
        nextPageEndedUnaccepted();
}

void NearbyViewController::resetPaging()
{
    // A next page asked for after the first-page search went out would extend a list that has
    // since been replaced, so it's dropped too.
    supersedeNextPage();
    m_pageNum = 0;
}

void NearbyViewController::supersedeNextPage()
{
    // Without this check the page count would go down although no page was being fetched.
    if (!m_nearbyUsersNextPageRequest)
        return;
    NetOperation::cancelSlot(m_nearbyUsersNextPageRequest);
    nextPageEndedUnaccepted();
}

// The same page is asked for again by the next scroll.
void NearbyViewController::nextPageEndedUnaccepted()
{
    m_nearbyUsersNextPageRequest.reset();
    m_isNextPageLoading = false;
    // With pages 0 and 1 loaded and page 2 failing, the count goes from 2 to 1, and the next
    // request asks for page 2 again.
    m_pageNum = std::max(0, m_pageNum - 1);
}

// --- Redraw --------------------------------------------------------------------------

void NearbyViewController::nearbyUsersChangedAction()
{
    displayAnnotations();
    m_tableView->reloadData();
    const auto& users = DataCenter::singleton().nearbyUsers();
    showNoPobo(users.isEmpty() && m_canShowNopobo);
    // A full list for the pages asked so far means there may be more: page 0 needs 20 members,
    // page 1 needs 40. If page 1 brings 5, 25 < 40 ends the paging.
    m_canNextPage = users.size() >= kPageSize + kPageSize * m_pageNum;
    m_moreButton->setHidden(!m_canNextPage);
}

void NearbyViewController::showNoPobo(bool show)
{
    m_segment->setUserInteractionEnabled(!show);
    if (!show) {
        if (m_noPoboView) {
            m_noPoboView->removeFromSuperview();
            m_noPoboView->deleteLater();
        }
        return;
    }
    if (!m_noPoboView) {
        m_noPoboView = viewFromLayout(QStringLiteral("NoPoboForThisClass"));
        view()->addSubview(m_noPoboView);
        // Shifted once, at creation; a notice already up is just brought forward.
        m_noPoboView->setY(m_noPoboView->y() + 20);
    }
    view()->bringSubviewToFront(m_noPoboView);
}

void NearbyViewController::firstDisplayUsers()
{
    LocationManager* manager = locationManager();
    const std::optional<Location> fix = manager ? manager->location() : std::nullopt;
    const Coordinate2D centre{(fix ? fix->coordinate.latitude : 0.0) + 0.0015, fix ? fix->coordinate.longitude : 0.0};
    m_mapView->setRegion(coordinateRegionMakeWithDistance(centre, 1000000, 1000000), true);
    // Narrows the region from 1000000 to 10000 only around a valid fix; without one the wide
    // region stays.
    if (fix && fix->coordinate.isValid())
        m_mapView->setRegion(coordinateRegionMakeWithDistance(centre, 10000, 10000), true);
    displayAnnotations();
}

// Replaces the map's annotations with fresh pins from the member list, at most about once a
// second. A call inside the gap draws nothing itself but leaves one timed call behind, which reads
// the list as it is by then; calls arriving while that one waits add nothing.
void NearbyViewController::displayAnnotations()
{
    if (!m_mapView)
        return;
    const qint64 now = Clock::nowUs();
    if (m_lastUpdateDate) {
        const qint64 last = m_lastUpdateDate->toMSecsSinceEpoch() * 1000;
        if (now - last <= kRebuildGapUs) {
            // One rebuild when the second is over draws what changed meanwhile.
            if (!m_pendingRebuild) {
                QPointer<NearbyViewController> self(this);
                // The gap test uses <=, so the call is set 1000 microseconds past its end: the
                // time since last is then at least 1001000, above 1000000, and the rebuild isn't
                // put off again.
                m_pendingRebuild = Clock::callAt(last + kRebuildGapUs + 1000, [self] {
                    if (!self)
                        return;
                    // This call has fired, so its handle is forgotten before the redraw; were the
                    // redraw put off, a handle still set would keep a new call from being timed.
                    self->m_pendingRebuild = 0;
                    self->displayAnnotations();
                });
            }
            return;
        }
    }
    Clock::cancel(m_pendingRebuild);
    m_pendingRebuild = 0;
    m_lastUpdateDate = QDateTime::fromMSecsSinceEpoch(now / 1000, Qt::UTC);
    m_mapView->removeAnnotations(m_mapView->annotationsInMapRect(mapRectWorld()));
    QList<AnnotationPtr> added;
    for (const PoboAnnotation& record : PoboUser::annotationsFromUsers(DataCenter::singleton().nearbyUsers()))
        added << std::make_shared<PoboPin>(record);
    m_mapView->addAnnotations(added);
}

// --- Location --------------------------------------------------------------------------

void NearbyViewController::locationManagerDidUpdateToLocation(LocationManager* manager, const Location& newLocation,
                                                              const Location&)
{
    // One fix is enough: locating stops here until startLocating is called again.
    manager->stopUpdatingLocation();
    uploadLocation();
    NotificationCenter::defaultCenter().post(kLocateSuccess);
    // Set by showLocation: a fix the member asked for moves the map, one from opening the screen
    // doesn't by itself.
    if (m_isRelocate) {
        m_isRelocate = false;
        m_mapView->setCenterCoordinate(newLocation.coordinate, true);
    }
    if (VovePortal::share().isLogin())
        locationRefreshRequest();
}

void NearbyViewController::showLocation()
{
    m_isRelocate = true;
    startLocating();
}

// Holds at most one location overlay: the former is removed when another, or null, takes its
// place. The caller adds the new view to the screen.
void NearbyViewController::setOverlay(View* overlay)
{
    if (m_noLocationView && m_noLocationView != overlay) {
        m_noLocationView->removeFromSuperview();
        m_noLocationView->deleteLater();
    }
    m_noLocationView = overlay;
}

void NearbyViewController::promptForOpenLocationService()
{
    view()->bringSubviewToFront(m_blackCoverView);
    View* hint = viewFromLayout(QStringLiteral("ClosedLocationServiceHint"));
    setOverlay(hint);
    hint->setAlpha(0);
    view()->addSubview(hint);
    view()->bringSubviewToFront(hint);
    if (auto* info = hint->findChild<Label*>(QStringLiteral("infoForiOS5")))
        info->setText(QStringLiteral("请在“设置”下的“隐私”选项中打开定位"));
    if (auto* open = hint->findChild<Button*>(QStringLiteral("openLocationButton")))
        open->removeFromSuperview();
    hint->setY(hint->y() + 20);
    QPointer<View> h = hint;
    animate(kFade, [h] {
        if (h)
            h->setAlpha(1);
    });
}

void NearbyViewController::locationManagerDidFailWithError(LocationManager*, const LocationError&)
{
    View* failed = viewFromLayout(QStringLiteral("LocateFailed"));
    setOverlay(failed);
    failed->setCenter(QPointF(160, failed->height() / 2));
    failed->setY(0);
    view()->addSubview(failed);
    if (auto* retry = failed->findChild<Button*>(QStringLiteral("relocateButton")))
        retry->addTarget(this, [this](Control*) { relocateAction(); }, ControlEventTouchUpInside);
    QPointer<View> f = failed;
    QPointer<View> cover = m_blackCoverView;
    animate(kFade, [f, cover] {
        // Slid by a transform with the frame unchanged, so relocateAction can slide it back by
        // setting the identity.
        if (f)
            f->setTransform(QTransform::fromTranslate(0, f->height()));
        if (cover)
            cover->setAlpha(kCoverAlpha);
    });
}

void NearbyViewController::relocateAction()
{
    // The panel slides back but stays the current overlay; locateSuccess removes it, and another
    // failure replaces it.
    startLocating();
    QPointer<View> f = m_noLocationView;
    QPointer<View> cover = m_blackCoverView;
    animate(kFade, [f, cover] {
        if (f)
            f->setTransform(QTransform());
        if (cover)
            cover->setAlpha(0);
    });
}

void NearbyViewController::locateSuccess()
{
    if (!m_noLocationView)
        return;
    setOverlay(nullptr);
    if (LocationManager* manager = locationManager(); manager && manager->location())
        m_mapView->setCenterCoordinate(manager->location()->coordinate, true);
}

// --- List --------------------------------------------------------------------------------

int NearbyViewController::numberOfRowsInSection(TableView*, int)
{
    // One extra row for the loading picture while a next page may exist: 20 members give 21 rows,
    // and cellForRowAtIndexPath draws row 20 as that extra one.
    return int(DataCenter::singleton().nearbyUsers().size()) + (m_canNextPage ? 1 : 0);
}

TableViewCell* NearbyViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    const auto& users = DataCenter::singleton().nearbyUsers();
    if (p.row >= users.size()) {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kNextPageCell);
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, kNextPageCell);
            cell->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
            auto* dog = new ImageView(cell->contentView());
            dog->setObjectName(QStringLiteral("loadingDog"));
            dog->setFrame(QRectF(135, 10, 53, 41));
            QList<Image> frames;
            for (int i : {1, 2, 3, 4, 5, 6, 6, 7})
                frames << Image::named(QStringLiteral("dog_moving_%1.png").arg(i));
            dog->setAnimationImages(frames);
            dog->setAnimationDuration(1.0);
            dog->startAnimating();
        }
        return cell;
    }
    auto* cell = qobject_cast<NearbyFriendCell*>(table->dequeueReusableCellWithIdentifier(NearbyFriendCell::kReuseIdentifier));
    if (!cell) {
        cell = NearbyFriendCell::create();
        QPointer<NearbyViewController> self(this);
        // Set once when the cell is made; reuse keeps it, because prepareForReuse doesn't touch
        // the handler, and the cell passes the member shown at the tap.
        cell->setFollowHandler([self](const std::shared_ptr<PoboUser>& user) {
            if (self)
                self->followMember(user);
        });
    }
    QPointer<NearbyFriendCell> target = cell;
    std::weak_ptr<PoboUser> user = users.at(p.row);
    // Filled in a pass later. By then the cell may be destroyed or the list replaced, so both are
    // held weakly and checked.
    QTimer::singleShot(0, this, [this, target, user] {
        if (target)
            cellConfigViaDictionary(target, user.lock());
    });
    return cell;
}

void NearbyViewController::cellConfigViaDictionary(NearbyFriendCell* cell, const std::shared_ptr<PoboUser>& user)
{
    if (cell && user)
        cell->setUser(user);
}

void NearbyViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& p)
{
    const auto& users = DataCenter::singleton().nearbyUsers();
    // The loading row lies past the members, and a tap on it does nothing.
    if (p.row < users.size())
        member_timeline::open(this, toInteger(users.at(p.row)->ID));
}

void NearbyViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    const qreal members = qreal(DataCenter::singleton().nearbyUsers().size());
    // True once the lower edge of the view passes the last member's row, which is where the
    // loading row begins. The flag set below keeps the scroll events that follow from asking for a
    // page again.
    if (m_canNextPage && !m_isNextPageLoading
        && scrollView->contentOffset().y() > members * kRowHeight - scrollView->height()) {
        m_isNextPageLoading = true;
        mapNextPageRequest();
    }
}
