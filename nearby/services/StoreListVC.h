#pragma once
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "core/shell/BaseScreens.h"
#include "nearby/services/FilterDistanceVC.h"
#include "nearby/services/FilterPriceVC.h"
#include "nearby/services/SMenuView.h"
#include "nearby/services/SortView.h"
#include "platform/foundation/Http.h"
#include "platform/media/Location.h"
#include "platform/media/MapView.h"
#include "wall/plaza/PagedItems.h"
#include "widgets/BNPullTableView.h"
#include "widgets/PillTabBar.h"
#include "widgets/SegControl.h"

class SAnnotation;
class SCenterAnnotation;

// The stores of one service kind in the chosen city, around the member's
// position when the member is in that city: a paged list or pins on a map,
// the kind menu in the bar, and a filter bar of sort, price and (with a
// position) distance along the bottom. A long press on the map searches
// around that point. A row or a callout opens the store.
//
// The sort choice is kept as its order key ("certi", "dist", "rate", "pasc",
// "pdesc"): the tab's title and the drop-down's marked row follow from it,
// the rows offered from whether a position is set now.
class StoreListVC : public MainBaseViewController,
                    public MenuViewDelegate,
                    public PillTabBarDelegate,
                    public SegControlDelegate,
                    public BNPullTableViewDelegate,
                    public SortViewDelegate,
                    public FilterDistanceDelegate,
                    public FilterPriceDelegate,
                    public platform::MapViewDelegate {
    Q_OBJECT
    // What the pet-services tab hands over: the kind's title, the city
    // record and the search centre (a platform::Location in BD-09, or nothing).
    Q_PROPERTY(QVariant selectedMenu READ selectedMenuValue WRITE setSelectedMenuValue)
    Q_PROPERTY(QVariant dicChooseCity READ dicChooseCityValue WRITE setDicChooseCityValue)
    Q_PROPERTY(QVariant location READ locationValue WRITE setLocationValue)
    Q_PROPERTY(QVariant keyword READ keywordValue WRITE setKeywordValue)
public:
    static constexpr int kPageSize = 20;
    static constexpr qreal kTabBarHeight = 50;
    static constexpr double kFlipDuration = 0.3;
    static constexpr int kAccessoryTagBase = 101;
    static constexpr int kPinPictureTag = 100;
    static inline const QString kAll = QStringLiteral("不限");
    static inline const QString kNoPrice = QStringLiteral("￥0,不限");
    static inline const QString kDestinationTitle = QStringLiteral("目的地");
    static inline const QString kStorePinId = QStringLiteral("SAnnotationViewTCID");
    static inline const QString kCentrePinId = QStringLiteral("SCenterAnnotationViewTCID");

    explicit StoreListVC(QObject* parent = nullptr);
    ~StoreListVC() override;

    // The pin picture's number for a kind's title (0 for any other).
    static int getMenuTitle(const QString& title);
    // The order keys the sort rows give, in row order, with or without a position.
    static QStringList orderKeys(bool withPosition);
    // The sort tab's title for an order key.
    static QString sortTitle(const QString& order);

    QString selectedMenu() const { return m_selectedMenu; }
    void setSelectedMenu(const QString& menu) { m_selectedMenu = menu; }
    QVariantMap dicChooseCity() const { return m_dicChooseCity; }
    void setDicChooseCity(const QVariantMap& city) { m_dicChooseCity = city; }
    std::optional<platform::Location> location() const { return m_location; }
    void setLocation(const std::optional<platform::Location>& location) { m_location = location; }
    std::optional<QString> keyword() const { return m_keyword; }

    int searchType() const { return m_searchType; }
    QString order() const { return m_order; }
    // The sort row of the order among the rows offered now.
    int sortType() const;
    QString filterRadio() const { return m_filterRadio; }
    QString filterCheck() const { return m_filterCheck; }
    // The position the next search asks for ("start").
    int currentIndex() const { return m_pages.requestIndex(); }
    bool isMore() const { return m_isMore; }
    int mapRefreshType() const { return m_mapRefreshType; }
    const QVariantList& arrayList() const { return m_pages.items(); }

    BNPullTableView* tableView() const { return m_tableView; }
    platform::MapView* mapView() const { return m_mapView; }
    PillTabBar* tabBar() const { return m_tabBar; }
    SegControl* segment() const { return m_segment; }
    platform::Button* menuButton() const { return m_menuButton; }
    SMenuView* menuView() const { return m_menuView; }
    SortView* sortView() const { return m_sortView; }
    FilterDistanceVC* filterDistanceVC() const { return m_filterDistanceVC; }
    FilterPriceVC* filterPriceVC() const { return m_filterPriceVC; }
    platform::Button* moreButton() const { return m_moreButton; }
    platform::Button* locationButton() const { return m_locationButton; }
    platform::Label* hintLabel() const { return m_hintLabel; }
    platform::View* noneView() const { return m_noneView; }
    platform::HttpOperationPtr requestCity() const { return m_requestCity; }
    platform::HttpOperationPtr requestSearch() const { return m_pages.request(); }
    // The store pins and the destination pin on the map now.
    QList<std::shared_ptr<SAnnotation>> storePins() const;
    std::shared_ptr<SCenterAnnotation> destinationPin() const;

    void requestAction();
    void menuStart();
    void dismissFilter();
    void reloadTabBar();
    void showLocation();
    void getMapMore();
    void handleMapLongPress(const QPointF& point);
    // Opens the store at `index` of the records held.
    void openStore(int index);

    void menuViewDidSelectedAtIndex(SMenuView* menu, int index) override;
    bool tabBarShouldSelectIndex(PillTabBar* bar, int index) override;
    void tabBarDidSelectIndex(PillTabBar* bar, int index) override;
    void sortViewDidSelectRowAtIndexPath(SortView* sortView,
                                         const std::optional<platform::IndexPath>& indexPath) override;
    void filterRedioWithFilter(FilterDistanceVC* filterVC, const std::optional<QString>& filter) override;
    void filterCheckWithFilter(FilterPriceVC* filterVC, const std::optional<QString>& filter) override;
    void changeSegmentValue(SegControl* control) override;

    void BNPullTableViewDidTriggerRefreshment() override;
    void BNPullTableViewDidTriggerNextPageLoading() override;
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_pages.items().size()); }
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

    platform::AnnotationView* mapViewViewForAnnotation(platform::MapView* map,
                                                       const platform::AnnotationPtr& annotation) override;
    void mapViewWillPresentCallout(platform::MapView* map, platform::AnnotationView* view) override;
    void mapViewAnnotationCalloutAccessoryTapped(platform::MapView* map, platform::AnnotationView* view,
                                                 platform::Control* control) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QVariant selectedMenuValue() const { return m_selectedMenu; }
    void setSelectedMenuValue(const QVariant& value) { m_selectedMenu = value.toString(); }
    QVariant dicChooseCityValue() const { return m_dicChooseCity; }
    void setDicChooseCityValue(const QVariant& value) { m_dicChooseCity = value.toMap(); }
    QVariant locationValue() const;
    void setLocationValue(const QVariant& value);
    QVariant keywordValue() const { return m_keyword ? QVariant(*m_keyword) : QVariant(); }
    void setKeywordValue(const QVariant& value);

    void buildNavigationBar();
    void buildMenuButton();
    void buildMap();
    void buildNoneView();
    void askCityOpen();
    void cityOpenAnswered(const ServiceReply& reply, qint64 code);
    QVariantMap searchParameters() const;
    void pageApplied(const ServiceReply& reply, int sentIndex, qint64 count);
    // A new kind, order, distance or price: the map pins it anew, the list
    // refreshes (which searches).
    void searchAnew();
    void finishModeSwitch(bool toMap);
    bool hasPosition() const { return m_location.has_value(); }

    // Map pins (the map half, StoreListVC_Map.cpp).
    void setupMapViewSubs(int type);
    std::shared_ptr<SAnnotation> makePin(int index);
    void setupLeftCalloutAccessoryViewSubs(platform::Button* button, const QVariantMap& record);

    QString m_selectedMenu = kAll;
    QVariantMap m_dicChooseCity;
    std::optional<platform::Location> m_location;
    std::optional<QString> m_keyword;
    int m_searchType = 1;
    QString m_order = QStringLiteral("certi");
    QString m_filterRadio = kAll;
    QString m_filterCheck = kNoPrice;
    bool m_isMore = true;
    int m_mapRefreshType = 0;
    PagedItems m_pages;

    QPointer<BNPullTableView> m_tableView;
    QPointer<platform::MapView> m_mapView;
    QPointer<PillTabBar> m_tabBar;
    QPointer<SegControl> m_segment;
    QPointer<platform::Button> m_menuButton;
    QPointer<SMenuView> m_menuView;
    QPointer<SortView> m_sortView;
    QPointer<FilterDistanceVC> m_filterDistanceVC;
    QPointer<FilterPriceVC> m_filterPriceVC;
    QPointer<platform::Button> m_moreButton;
    QPointer<platform::Button> m_locationButton;
    QPointer<platform::Label> m_hintLabel;
    QPointer<platform::View> m_noneView;
    platform::HttpOperationPtr m_requestCity;
};
