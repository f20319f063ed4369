/*
 * Searches stores of one kind and shows the stores held in m_pages either as a list or on a map.
 * Menu, sort and filter choices change a field and call searchAnew, which has the table refresh
 * itself. The table's refresh and next-page callbacks set the start index and call requestAction,
 * which loads through m_pages; pageApplied then updates the view in front. The first search waits
 * until the chosen city has an area id and is open, which askCityOpen asks the server when it is
 * not known. Switching modes sends no request, it only redraws from the held stores.
 */
#include "nearby/services/StoreListVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "nearby/services/ServiceKinds.h"
#include "nearby/services/StoreListCell.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/ItemActions.h"
#include "widgets/SegItem.h"

using namespace platform;

namespace {

const QString kTitle = QStringLiteral("title");
const QString kAreaId = QStringLiteral("areaId");
const QString kKmWithin = QStringLiteral("KM内");
// The full-width sign, a different character from the one the list's cell prints; removing kYuan
// takes out this one alone.
const QString kYuan = QStringLiteral("￥");
constexpr quint32 kMapBarColour = 0xF96B65;
constexpr quint32 kListBarColour = 0xF96B63;

// The kinds whose stores lie close enough for "within 10 km" to start with.
bool nearKind(const QString& kind)
{
    static const QStringList kinds = {QStringLiteral("不限"), QStringLiteral("美容"), QStringLiteral("寄养"),
                                      QStringLiteral("商店"), QStringLiteral("医院")};
    return kinds.contains(kind);
}

} // namespace

StoreListVC::StoreListVC(QObject* parent)
    : MainBaseViewController(parent),
      m_pages(store_record::storesOf,
              [](const QVariantMap& store) { return textFor(store, QStringLiteral("storeLogo")); })
{
    // Results come back with the start index they were sent with, which is how pageApplied tells a
    // first page from a later one.
    m_pages.setPageApplied([this](const ServiceReply& reply, int sentIndex, qint64 count) {
        pageApplied(reply, sentIndex, count);
    });
}

// The table and the map hang under the root view and may outlive this object, so their delegates
// are cleared before it goes. The menu and the sort panel belong to their superview while shown;
// they are deleted here only when they have none, otherwise they would be deleted twice.
StoreListVC::~StoreListVC()
{
    NetOperation::cancelSlot(m_requestCity);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
    // Made here and kept between showings: owned while out of the view.
    if (m_menuView && !m_menuView->superview())
        delete m_menuView.data();
    if (m_sortView && !m_sortView->superview())
        delete m_sortView.data();
}

// Gives a number, not a text: the 1-based place of the kind in this list, so "美容" is 1 and "托运" is
// 11. An unknown kind gives 0, because indexOf returns -1.
int StoreListVC::getMenuTitle(const QString& title)
{
    static const QStringList order = {QStringLiteral("美容"), QStringLiteral("医院"), QStringLiteral("商店"),
                                      QStringLiteral("训练"), QStringLiteral("摄影"), QStringLiteral("狗证"),
                                      QStringLiteral("娱乐"), QStringLiteral("酒店"), QStringLiteral("寄养"),
                                      QStringLiteral("殡葬"), QStringLiteral("托运")};
    return int(order.indexOf(title)) + 1;
}

// The place of a key is also its row in the sort panel, and both sortType and the panel's callback
// rely on that. Without a position "dist" drops out and the later keys move up: "rate" is row 2
// with a position and row 1 without.
QStringList StoreListVC::orderKeys(bool withPosition)
{
    if (withPosition)
        return {QStringLiteral("certi"), QStringLiteral("dist"), QStringLiteral("rate"), QStringLiteral("pasc"),
                QStringLiteral("pdesc")};
    return {QStringLiteral("certi"), QStringLiteral("rate"), QStringLiteral("pasc"), QStringLiteral("pdesc")};
}

// Titles run parallel to the full key list, so the lookup uses that list whether or not there is a
// position. "certi" and any unknown order both give the first title, the plain word for sorting.
QString StoreListVC::sortTitle(const QString& order)
{
    static const QStringList keys = orderKeys(true);
    static const QStringList titles = {QStringLiteral("排序"), QStringLiteral("距离由近到远"),
                                       QStringLiteral("评分由高到低"), QStringLiteral("价格由低到高"),
                                       QStringLiteral("价格由高到低")};
    return titles.value(std::max<qsizetype>(0, keys.indexOf(order)));
}

// An order that is not offered now, such as "dist" without a position, marks row 0. That is
// "certi", the order searchParameters sends in the same case.
int StoreListVC::sortType() const { return std::max<int>(0, int(orderKeys(hasPosition()).indexOf(m_order))); }

QVariant StoreListVC::locationValue() const
{
    return m_location ? QVariant::fromValue(*m_location) : QVariant();
}

void StoreListVC::setLocationValue(const QVariant& value)
{
    // A value that is not a Location clears the position, and with it go the distance tab, the
    // "dist" order and the search by radius.
    if (value.canConvert<Location>())
        m_location = value.value<Location>();
    else
        m_location.reset();
}

void StoreListVC::setKeywordValue(const QVariant& value)
{
    if (isNil(value))
        m_keyword.reset();
    else
        m_keyword = value.toString();
}

// --- Set-up ----------------------------------------------------------------------------

void StoreListVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // Set before the tab bar is built, as the bar takes its distance title from this field. A
    // radius needs a position; without one the filter stays at kAll.
    m_filterRadio = hasPosition() && nearKind(m_selectedMenu) ? QStringLiteral("10KM内") : kAll;
    reloadTabBar();

    View* root = view();
    buildNavigationBar();
    const QRectF content(0, 0, root->width(), root->height());
    m_tableView = new BNPullTableView(content, root);
    m_tableView->setDelegate(this);
    // The table gets the address of the held stores, so a page added to m_pages is seen by the
    // table without handing the list over again.
    m_tableView->setDataSourceArray(&m_pages.items());
    m_tableView->setCountPerPage(kPageSize);
    m_tableView->setCountPerRow(1);
    m_tableView->setClipsToBounds(false);
    // Made for the tall screen; the view takes the screen's size when shown.
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_pages.setList(m_tableView);
    // Needs the table to exist: the picture is added to it and centred by its bounds.
    buildNoneView();
    buildMap();
    // The bar stays over the list and the map.
    if (m_tabBar)
        root->bringSubviewToFront(m_tabBar);

    // Just one of the two branches starts the first search. With an area id and status 1 the table
    // refreshes now; otherwise cityOpenAnswered does it after a good answer.
    if (textFor(m_dicChooseCity, kAreaId).isEmpty() || integerFor(m_dicChooseCity, QStringLiteral("status")) != 1)
        askCityOpen();
    else
        m_tableView->refreshAnimated(false);
}

void StoreListVC::buildNavigationBar()
{
    m_segment = new SegControl(30);
    m_segment->setSegmentDelgt(this);
    m_segment->setSegSelectedIndex(0);
    m_segment->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("segItem_list.png")),
                                   Image::named(QStringLiteral("segItem_list_press.png"))));
    m_segment->addItem(new SegItem(50, QString(), Image::named(QStringLiteral("segItem_map.png")),
                                   Image::named(QStringLiteral("segItem_map_press.png"))));
    navigationItem()->setTitleView(m_segment);
    buildMenuButton();
}

// Run again for each kind chosen, since the kind's name is written into the title when the button
// is made.
void StoreListVC::buildMenuButton()
{
    // The button of the kind before goes with its bar item.
    QPointer<Button> oldButton = m_menuButton;
    BarButtonItem* oldItem = navigationItem()->rightBarButtonItem();
    m_menuButton = new Button(QRectF(0, 0, 60, 44));
    m_menuButton->setBackgroundImage(Image::named(QStringLiteral("btn_menu_bg.png")), ControlStateNormal);
    m_menuButton->setTitle(QStringLiteral("%1 ▾").arg(m_selectedMenu), ControlStateNormal);
    m_menuButton->setTitleColor(Qt::white, ControlStateNormal);
    m_menuButton->titleLabel()->setFont(Font::helveticaLight(14));
    m_menuButton->addTarget(this, [this](Control*) { menuStart(); }, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_menuButton, this));
    // Only an item with this controller as its parent is deleted. The deletes are deferred, so a
    // call still running on the old button can end, and the QPointer covers a button that went
    // with its item.
    if (oldItem && oldItem->parent() == this)
        oldItem->deleteLater();
    if (oldButton)
        oldButton->deleteLater();
}

void StoreListVC::buildNoneView()
{
    const Image picture = Image::named(QStringLiteral("service_noresult_bg.png"));
    // Lives inside the inner table view and stays hidden until pageApplied finds an empty first
    // page.
    auto* none = new ImageView(picture, m_tableView->tableView());
    none->sizeToFit();
    const QRectF table = m_tableView->bounds();
    none->setCenter(QPointF(table.width() / 2, table.height() / 2));
    auto* label = new Label(QRectF(0, 0, 260, 40), none);
    // The label is a child of the picture while the wanted point, 110 below the picture's centre,
    // is in the table's coordinates; hence the conversion.
    label->setCenter(none->convertPointFromView(QPointF(160, none->centerY() + 110), m_tableView->tableView()));
    label->setNumberOfLines(2);
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(Color::darkGrayColor());
    label->setFont(Font::helveticaLight(14));
    label->setBackgroundColor(Color::clearColor());
    label->setText(QStringLiteral("木有该类型的会所\n啵啵窝工程队正在建设中...."));
    // The label may reach beyond the picture's own bounds and would be cut off with clipping on.
    none->setClipsToBounds(false);
    none->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
    none->setHidden(true);
    m_noneView = none;
}

void StoreListVC::buildMap()
{
    View* root = view();
    m_mapView = new MapView(QRectF(0, 0, root->width(), root->height()), root);
    m_mapView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_mapView->setRotateEnabled(false);
    m_mapView->setDelegate(this);
    // The screen opens in list mode, so the map is built in full but kept out of sight until the
    // first switch.
    m_mapView->setHidden(true);
    connect(m_mapView, &MapView::longPressed, this, [this](const QPointF& point) { handleMapLongPress(point); });

    const QSizeF map = m_mapView->bounds().size();
    // Centred across the map, with its middle at y 74: on a map 320 wide it starts at x 99 and y
    // 63.
    m_hintLabel = new Label(QRectF((map.width() - 122) / 2, 74 - 11, 122, 22), m_mapView);
    m_hintLabel->setBackgroundColor(Color::colorWithHex(0x000000, 0.5));
    m_hintLabel->setCornerRadius(2);
    m_hintLabel->setClipsToBounds(true);
    m_hintLabel->setTextColor(Qt::white);
    m_hintLabel->setFont(Font::helveticaLight(12));
    m_hintLabel->setTextAlignment(TextAlignment::Center);
    m_hintLabel->setText(QStringLiteral("长按可设置目的地"));
    m_hintLabel->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin);

    m_locationButton = new Button(QRectF(map.width() - 40, map.height() - 200, 40, 40), m_mapView);
    m_locationButton->setImage(Image::named(QStringLiteral("map_location.png")), ControlStateNormal);
    m_locationButton->addTarget(this, [this](Control*) { showLocation(); }, ControlEventTouchUpInside);
    m_moreButton = new Button(QRectF(map.width() - 40, map.height() - 150, 40, 40), m_mapView);
    m_moreButton->setImage(Image::named(QStringLiteral("map_more.png")), ControlStateNormal);
    m_moreButton->addTarget(this, [this](Control*) { getMapMore(); }, ControlEventTouchUpInside);
    for (Button* b : {m_locationButton.data(), m_moreButton.data()}) {
        b->setExclusiveTouch(true);
        // Free left and top margins hold both buttons at the right edge and at their distance from
        // the bottom when the map is resized. They sit one above the other with a gap of 10.
        b->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin);
    }
}

void StoreListVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    // The side bar's swipes would take the rows' and the map's.
    if (auto* bar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        bar->disableContentSwipGestures();
}

void StoreListVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    // Undoes what viewWillAppear did, so the side bar's swipes work again on the screen that
    // follows.
    if (auto* bar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        bar->enableContentSwipGestures();
}

// --- Requests ----------------------------------------------------------------------------

void StoreListVC::askCityOpen()
{
    QVariantMap params;
    setObject2(params, QStringLiteral("cityName"), valueFor(m_dicChooseCity, kTitle));
    PromptManager::showLoadingPromptView();
    // At most one city question is kept: an earlier one is cancelled before its handle is
    // replaced.
    NetOperation::cancelSlot(m_requestCity);
    // The answer may come after the screen is gone, so the callbacks hold a QPointer and test it
    // first.
    QPointer<StoreListVC> self(this);
    m_requestCity = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("area/isOpen"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Only the request still kept is acted on.
            if (!self || self->m_requestCity.get() != &op)
                return;
            // The handle is released before the answer is handled, so the slot is already free if
            // handling it leads to a new question.
            self->m_requestCity.reset();
            self->cityOpenAnswered(reply, code);
        },
        [self](HttpOperation& op, const HttpError&) {
            if (self && self->m_requestCity.get() == &op)
                self->m_requestCity.reset();
        });
}

void StoreListVC::cityOpenAnswered(const ServiceReply& reply, qint64 code)
{
    // Any code but 0 is a refusal: the server's own text is shown and no search starts.
    if (code != 0) {
        auto* alert = new AlertView(QString(), toText(valueFor(reply.mapFor(QStringLiteral("bstatus")),
                                                               QStringLiteral("desc"))),
                                    nullptr, QStringLiteral("确定"), {});
        alert->show();
        return;
    }
    QVariantMap city = m_dicChooseCity;
    // The area id from the answer joins the chosen city, because a search without a position sends
    // it as cityId. It must be stored before the refresh below, which may read it at once.
    setObject2(city, kAreaId, valueFor(reply.mapFor(QStringLiteral("data")), kAreaId));
    m_dicChooseCity = city;
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

QVariantMap StoreListVC::searchParameters() const
{
    QVariantMap params;
    // Around the position when there is one, else in the city: in map mode
    // too, never around 0, 0.
    if (m_location) {
        params.insert(QStringLiteral("geolat"), m_location->coordinate.latitude);
        params.insert(QStringLiteral("geolong"), m_location->coordinate.longitude);
        // The radius title turns into metres by swapping its ending for three zeros: "10KM内"
        // becomes "10000" and is sent as "0,10000". No limit has no digits to use, so it is sent
        // as 40000.
        QString metres = QString(m_filterRadio).replace(kKmWithin, QStringLiteral("000"));
        if (metres.contains(kAll))
            metres = QStringLiteral("40000");
        params.insert(QStringLiteral("distance"), QStringLiteral("0,%1").arg(metres));
    } else {
        setObject2(params, QStringLiteral("cityId"), valueFor(m_dicChooseCity, kAreaId));
    }
    // No chosen kind is sent as an empty tag, not by its title.
    params.insert(QStringLiteral("tag"), m_selectedMenu == kAll ? QString() : m_selectedMenu);
    params.insert(QStringLiteral("start"), m_pages.requestIndex());
    params.insert(QStringLiteral("num"), kPageSize);
    // Tests whether a keyword is set, not whether it has text; a cleared one leaves the parameter
    // out.
    if (m_keyword)
        params.insert(QStringLiteral("keyword"), *m_keyword);
    // The filter keeps the pair as the user sees it, with the currency sign. "￥100,￥300" is sent
    // as "100,300", and the open range "0,不限" as "0,0".
    QString price = QString(m_filterCheck).remove(kYuan);
    if (price == QStringLiteral("0,不限"))
        price = QStringLiteral("0,0");
    params.insert(QStringLiteral("price"), price);
    // An order offered only with a position is not sent without one.
    params.insert(QStringLiteral("order"), orderKeys(hasPosition()).contains(m_order) ? m_order : QStringLiteral("certi"));
    return params;
}

void StoreListVC::requestAction()
{
    // A start of 0 always passes. A later page needs m_isMore, which the next-page callback sets
    // just before it calls and pageApplied clears once the whole result is held.
    if (!m_isMore && m_pages.requestIndex() != 0)
        return;
    m_pages.load(QStringLiteral("store/search"), searchParameters());
}

void StoreListVC::pageApplied(const ServiceReply& reply, int sentIndex, qint64)
{
    const qsizetype held = m_pages.items().size();
    // Only a first page decides about the "no result" picture; a later page leaves it as it is.
    if (sentIndex == 0 && m_noneView)
        m_noneView->setHidden(held != 0);
    const std::optional<qint64> total = store_record::totalNumOf(reply);
    // With 45 stores in total, 45 held means all are here and 30 held means more can follow. A
    // reply without a total never counts as complete, so the map's "more" button stays.
    const bool all = total && *total == held;
    if (all)
        m_isMore = false;
    if (m_moreButton)
        m_moreButton->setHidden(all);
    // Type 1 is the list and 0 the map. Only the view in front is updated; the other one catches
    // up in finishModeSwitch.
    if (m_searchType == 1) {
        if (m_tableView)
            m_tableView->reloadData();
    } else {
        setupMapViewSubs(m_mapRefreshType);
    }
}

void StoreListVC::BNPullTableViewDidTriggerRefreshment()
{
    m_pages.setRequestIndex(0);
    requestAction();
}

void StoreListVC::BNPullTableViewDidTriggerNextPageLoading()
{
    // The next page starts at the number of stores held: with 20 held, places 0 to 19 are here and
    // the request starts at 20.
    m_pages.setRequestIndex(int(m_pages.items().size()));
    m_isMore = true;
    requestAction();
}

void StoreListVC::searchAnew()
{
    // Menu, sort and both filters end here, after their field is set, because the request is built
    // from the fields. The table drives the new search in map mode too, although it is hidden
    // then.
    m_mapRefreshType = 1;
    m_pages.setRequestIndex(0);
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

// --- List --------------------------------------------------------------------------------

qreal StoreListVC::heightForRowAtIndexPath(TableView*, const IndexPath&) { return StoreListCell::kHeight; }

TableViewCell* StoreListVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // The cast gives null when the table has no row to reuse, and a new one is made. The same
    // identifier serves as the cell's default, so new rows can be found again later.
    auto* cell = qobject_cast<StoreListCell*>(table->dequeueReusableCellWithIdentifier(StoreListCell::kReuseIdentifier));
    if (!cell)
        cell = new StoreListCell;
    cell->setupCellWithData(mapAt(m_pages.items(), indexPath.row));
    return cell;
}

void StoreListVC::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) { openStore(indexPath.row); }

void StoreListVC::openStore(int index)
{
    // Guards against an index that no longer fits the held stores, for instance after a new search
    // brought fewer of them.
    if (index < 0 || index >= m_pages.items().size())
        return;
    const QVariantMap record = m_pages.items().at(index).toMap();
    ViewController* detail = ScreenRegistry::create(QStringLiteral("StoreDetailVC"));
    if (!detail)
        return;
    // The detail screen is made and filled by name, so its class is not needed here. The values
    // are set before the push so that they are in place when it appears.
    ScreenRegistry::set(detail, "storeId", record.value(QStringLiteral("storeId")));
    ScreenRegistry::set(detail, "storeName", record.value(QStringLiteral("storeName")));
    ScreenRegistry::set(detail, "distance", record.value(QStringLiteral("distance")));
    wall::pushScreen(this, detail);
}

// --- Kind menu and filter bar -----------------------------------------------------------

void StoreListVC::menuStart()
{
    // The menu is made at the first tap and kept for later ones; a tap while it is open closes it.
    if (!m_menuView) {
        m_menuView = new SMenuView;
        m_menuView->setDelegate(this);
    }
    if (m_menuView->isShow()) {
        m_menuView->dismiss();
        return;
    }
    // The list's own kind is the marked one.
    m_menuView->setSelectedIndex(std::max(0, service_kinds::indexOf(m_selectedMenu)));
    m_menuView->showInView(view(), 0);
}

void StoreListVC::menuViewDidSelectedAtIndex(SMenuView* menu, int index)
{
    if (menu)
        menu->dismiss();
    // An index without a title changes nothing: the kind, the button and the stores stay as they
    // are.
    const QString title = service_kinds::title(index);
    if (title.isEmpty())
        return;
    // Must come before buildMenuButton and searchAnew, as both read the chosen kind.
    m_selectedMenu = title;
    buildMenuButton();
    searchAnew();
}

void StoreListVC::reloadTabBar()
{
    View* root = view();
    QRectF frame(0, root->height() - kTabBarHeight, root->width(), kTabBarHeight);
    if (m_tabBar) {
        // The new bar takes over the old one's frame, which may have moved with the root view
        // since it was first placed.
        frame = m_tabBar->frame();
        m_tabBar->removeFromSuperview();
        m_tabBar->deleteLater();
    }
    auto* bar = new PillTabBar(frame);
    bar->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    bar->setDelegate(this);
    bar->setBackgroundImage(Image::named(QStringLiteral("tabBar_bg.png")));
    const Image pressed = Image::named(QStringLiteral("tabBarItem_press.png"));
    const Image normal = Image::named(QStringLiteral("tabBarItem.png"));
    QList<PillTabBarItem> items;
    // The order of the items is what tabBarDidSelectIndex switches on: 0 sort, 1 price, 2
    // distance. Distance comes last because it exists only with a position, so the other two keep
    // their index.
    items << PillTabBarItem{sortTitle(m_order), pressed, normal};
    // A set range is shown without currency signs and with a tilde, so "￥100,￥300" reads
    // "100~300".
    const QString price = m_filterCheck == kNoPrice
        ? QStringLiteral("价格筛选")
        : QString(m_filterCheck).remove(kYuan).replace(u',', u'~');
    items << PillTabBarItem{price, pressed, normal};
    if (hasPosition())
        items << PillTabBarItem{m_filterRadio.contains(kAll) ? QStringLiteral("距离筛选") : m_filterRadio, pressed,
                                normal};
    bar->setTabBarItems(items);
    root->addSubview(bar);
    // Its first layout pass makes the tabs anew: made now, a tap right after
    // the rebuild finds the tabs it will keep.
    bar->layoutIfNeeded();
    m_tabBar = bar;
}

void StoreListVC::dismissFilter()
{
    // Closes whichever panel is open, so a tap on another tab does not stack two of them.
    if (m_sortView && m_sortView->isShow())
        m_sortView->dismiss();
    if (m_filterDistanceVC && m_filterDistanceVC->isShow())
        m_filterDistanceVC->dismiss();
    if (m_filterPriceVC && m_filterPriceVC->isShow())
        m_filterPriceVC->dismiss();
}

bool StoreListVC::tabBarShouldSelectIndex(PillTabBar*, int) { return true; }

void StoreListVC::tabBarDidSelectIndex(PillTabBar*, int index)
{
    dismissFilter();
    View* root = view();
    if (index == 0) {
        // The panels are made anew at each tap, since their rows and the marked choice depend on
        // the position and the filters of that moment.
        if (m_sortView)
            m_sortView->deleteLater();
        const bool withPosition = hasPosition();
        m_sortView = new SortView(0, SortView::panelWidth(withPosition), kTabBarHeight);
        m_sortView->setDelegate(this);
        FilterRadio radio;
        for (const QString& title : SortView::sortTitles(withPosition))
            radio.filterContent << title;
        // Marks a row by its place in orderKeys, so the panel's titles have to come in the same
        // order.
        radio.filterRadio = sortType();
        m_sortView->setFilterRadio(radio);
        m_sortView->showInView(root);
    } else if (index == 1) {
        if (m_filterPriceVC)
            m_filterPriceVC->deleteLater();
        m_filterPriceVC = new FilterPriceVC(kTabBarHeight, this);
        m_filterPriceVC->setDelegate(this);
        m_filterPriceVC->setFilterCheck(m_filterCheck);
        m_filterPriceVC->setArrayCheck(FilterPriceVC::priceSteps());
        m_filterPriceVC->showInView(root);
    } else {
        if (m_filterDistanceVC)
            m_filterDistanceVC->deleteLater();
        m_filterDistanceVC = new FilterDistanceVC(kTabBarHeight, this);
        m_filterDistanceVC->setDelegate(this);
        m_filterDistanceVC->setFilterRadio(m_filterRadio);
        m_filterDistanceVC->setArrayRadio(FilterDistanceVC::distanceSteps());
        m_filterDistanceVC->showInView(root);
    }
    // The drop-down rises from the bar's top edge; the bar stays tappable.
    if (m_tabBar)
        root->bringSubviewToFront(m_tabBar);
}

void StoreListVC::sortViewDidSelectRowAtIndexPath(SortView*, const std::optional<IndexPath>& indexPath)
{
    if (indexPath) {
        // The row is read against the keys valid now: row 1 means "dist" with a position but
        // "rate" without one. A row outside the list is ignored.
        const QStringList keys = orderKeys(hasPosition());
        if (indexPath->row >= 0 && indexPath->row < keys.size()) {
            m_order = keys.at(indexPath->row);
            searchAnew();
        }
    }
    // The bar is rebuilt whether or not a row was chosen, as it is after both filters; the new
    // titles come from the fields set above.
    reloadTabBar();
}

void StoreListVC::filterRedioWithFilter(FilterDistanceVC*, const std::optional<QString>& filter)
{
    // A missing or empty choice keeps the radius in force and starts no search.
    if (filter && !filter->isEmpty()) {
        m_filterRadio = *filter;
        searchAnew();
    }
    reloadTabBar();
}

void StoreListVC::filterCheckWithFilter(FilterPriceVC*, const std::optional<QString>& filter)
{
    // A pair holds exactly one comma.
    if (filter && filter->count(u',') == 1) {
        m_filterCheck = *filter;
        searchAnew();
    }
    reloadTabBar();
}

// --- Modes -------------------------------------------------------------------------------

void StoreListVC::changeSegmentValue(SegControl* control)
{
    if (!control || !m_mapView || !m_tableView)
        return;
    // The running search ends unfinished; the switch asks for nothing.
    m_pages.cancel();
    const bool toMap = control->curSelectedIndex() != 0;
    // Set before the turn starts, because finishModeSwitch compares it with its own direction to
    // see whether it is still wanted.
    m_searchType = toMap ? 0 : 1;
    View* from = toMap ? static_cast<View*>(m_tableView) : m_mapView;
    View* to = toMap ? static_cast<View*>(m_mapView) : m_tableView;
    QPointer<StoreListVC> self(this);
    auto finish = [self, toMap](bool) {
        if (self)
            self->finishModeSwitch(toMap);
    };
    // The view to leave is already out of sight, so there is nothing to turn and the switch is
    // finished at once.
    if (from->isHidden()) {
        reloadTabBar();
        finish(true);
        return;
    }
    // The target has to be visible before the turn, whose animated step hides the other view.
    to->setHidden(false);
    transitionWithView(view(), kFlipDuration, toMap ? TransitionStyle::FlipFromRight : TransitionStyle::FlipFromLeft,
                       [from] { from->setHidden(true); }, finish);
    reloadTabBar();
}

// Suppose the user goes to the map and back before the first turn ends. m_searchType is then 1, so
// the late call for the map returns at the test and only the call for the list takes effect.
void StoreListVC::finishModeSwitch(bool toMap)
{
    // A switch back before the turn ended: the later one decides.
    if ((m_searchType == 0) != toMap)
        return;
    if (toMap) {
        // Pages that came while the list was in front did not touch the map, so its store marks
        // are set up from the held stores now. The list's reloadData below does the same the other
        // way round.
        setupMapViewSubs(m_mapRefreshType);
        m_mapView->setShowsUserLocation(true);
        m_mapView->setHidden(false);
        m_tableView->setHidden(true);
    } else {
        m_mapView->setHidden(true);
        m_tableView->setHidden(false);
        m_tableView->reloadData();
    }
    // The bar's tint follows the mode only when the screen is not a tall one.
    if (!ShellOverlay::isTallScreen())
        if (NavigationController* navi = navigationController())
            navi->navigationBar()->setTintColor(Color::colorWithHex(toMap ? kMapBarColour : kListBarColour));
}
