/*
 * Declares the screen that gathers the events of a map, a list, a segmented control and the
 * location manager in one object, so that they act on the same search and paging state. A region
 * change on the map stores the new centre and leads to mapRefresh(); a tap in a callout either
 * opens a member's timeline or goes to followPin(). Following from a pin or from a member record
 * ends in showFollowed(), which brings the member records, the pins and the visible rows to one
 * state. Requests are told apart by a Slot, which the end handlers receive again.
 */
#pragma once
#include <QDateTime>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/session/PoboUser.h"
#include "core/session/ServiceReply.h"
#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Http.h"
#include "platform/media/LocationManager.h"
#include "platform/media/MapView.h"
#include "platform/screens/TableView.h"
#include "widgets/SegControl.h"

// Forward declarations are enough because this header uses both types only through pointers and
// shared pointers.
class NearbyFriendCell;
class PoboPin;

// The members near a point of the map, as head pins (the default) or as a
// list; a quick sift menu and the advanced filter narrow the search. The
// members shown are the app-wide nearby list: whoever searched, the screen
// redraws on "NEARBY_USERS_CHANGED".
class NearbyViewController : public MainBaseViewController,
                             public platform::MapViewDelegate,
                             public VBPoboOperateTipsViewDelegate,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public SegControlDelegate,
                             public platform::LocationManagerDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // The same for each row, since heightForRowAtIndexPath() returns it unchanged: ten rows take
    // 680.
    static constexpr qreal kRowHeight = 68;
    // Inline, so that several sources can include this header and still share one object.
    static inline const QString kNearbyUsersChanged = QStringLiteral("NEARBY_USERS_CHANGED");
    static inline const QString kLocateSuccess = QStringLiteral("NOTE_LOCATE_SUCESS");
    static inline const QString kPrivacyHintShown = QStringLiteral("isPrivacyProtectHelpPresented");

    explicit NearbyViewController(QObject* parent = nullptr);
    ~NearbyViewController() override;

    // The view accessors give null before the view is made and again after it is destroyed, so a
    // caller has to check the result.
    platform::MapView* mapView() const { return m_mapView; }
    platform::TableView* tableView() const { return m_tableView; }
    SegControl* segment() const { return m_segment; }
    platform::Button* siftButton() const { return m_siftButton; }
    platform::View* siftMenu() const { return m_siftMenu; }
    platform::View* blackCoverView() const { return m_blackCoverView; }
    platform::Button* relocationButton() const { return m_relocationButton; }
    platform::Button* moreButton() const { return m_moreButton; }
    platform::View* noLocationView() const { return m_noLocationView; }
    platform::View* noPoboView() const { return m_noPoboView; }
    bool isSiftMenuHidden() const { return m_isSiftMenuHidden; }
    // False from the start of a map rendering pass until its end; meanwhile
    // mapViewRegionDidChange() lets only larger moves start a search.
    bool canRefreshMap() const { return m_canRefreshMap; }
    // While this is true, mapViewDidAddAnnotationViews() leaves new pins where the map put them
    // instead of dropping them in.
    bool isMapMoving() const { return m_isMapMoving; }
    int pageNum() const { return m_pageNum; }
    bool canNextPage() const { return m_canNextPage; }
    bool isNextPageLoading() const { return m_isNextPageLoading; }
    // Cleared by each region change that goes on to search.
    bool canShowNopobo() const { return m_canShowNopobo; }
    int loginType() const { return m_loginType; }
    // Empty until a date is first stored, so test it before reading.
    std::optional<QDateTime> lastUpdateDate() const { return m_lastUpdateDate; }
    // An accepted first page (the screen's own or the advanced filter's)
    // starts the paging again; a next page still running belonged to the
    // list it replaced and is cancelled.
    void resetPaging();
    // A search of the screen's own is on its way.
    bool isSearching() const;
    // The nearby member pins on the map now.
    QList<std::shared_ptr<PoboPin>> pins() const;

    void changeSegmentValue(SegControl* control) override;
    void siftButtonPressed();
    void siftMenuPressed(int tag);
    void tapActionOnBlackCover();
    void showLocation();
    void getMapMore();
    void relocateAction();
    void locateSuccess();
    void promptForOpenLocationService();
    void nearbyUsersChangedAction();
    // A region change calls this after storing the centre and clearing m_canShowNopobo, so both
    // already hold their new values here.
    void mapRefresh();
    void locationRefreshRequest();
    void mapNextPageRequest();
    void uploadLocation();
    void confirmButtonAction() override;
    void loginSuccess();
    void firstDisplayUsers();
    void displayAnnotations();

    // Location.
    void locationManagerDidUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
                                            const platform::Location& oldLocation) override;
    void locationManagerDidFailWithError(platform::LocationManager* manager,
                                         const platform::LocationError& error) override;

    // Map.
    void mapViewRegionDidChange(platform::MapView* map, bool animated) override;
    void mapViewWillStartRenderingMap(platform::MapView* map) override;
    void mapViewDidFinishRenderingMap(platform::MapView* map, bool fullyRendered) override;
    // Gives null for an annotation that is not a PoboPin.
    platform::AnnotationView* mapViewViewForAnnotation(platform::MapView* map,
                                                       const platform::AnnotationPtr& annotation) override;
    void mapViewWillPresentCallout(platform::MapView* map, platform::AnnotationView* view) override;
    void mapViewDidAddAnnotationViews(platform::MapView* map, const QList<platform::AnnotationView*>& views) override;
    void mapViewAnnotationCalloutAccessoryTapped(platform::MapView* map, platform::AnnotationView* view,
                                                 platform::Control* control) override;
    // The look tells what a tap would do, not the button's own state: the selected one goes with a
    // member who is not followed yet, the unselected one with a followed member. A null button is
    // ignored, so a failed cast can be passed straight in.
    static void setSelectedStatusForButton(platform::Button* button);
    static void setUnselectStatusForButton(platform::Button* button);

    // List.
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    // The row's member, handed over a run-loop pass after the row was asked for.
    void cellConfigViaDictionary(NearbyFriendCell* cell, const std::shared_ptr<PoboUser>& user);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Names three kinds of request; m_upLocationRequest has no value here and so cannot be asked
    // for through slotFor().
    enum class Slot { NearbyUsers, MapRefresh, NextPage };
    platform::LocationManager* locationManager() const;
    // Stops the location manager and stops hearing it, while it reports to this screen.
    void giveUpLocationManager();
    void startLocating();
    void buildSiftButton();
    void buildSiftMenu();
    void snapSiftMenu(qreal centreY);
    QVariantMap commonParameters(int start, bool tIdAsText) const;
    void search(Slot slot, const QVariantMap& params);
    // Receives the slot along with the operation, so that one handler can serve the three kinds.
    void requestFinished(platform::HttpOperation* op, Slot slot, const ServiceReply& reply, qint64 code);
    void requestFailed(platform::HttpOperation* op, Slot slot, const platform::HttpError& error);
    void nextPageEndedUnaccepted();
    void supersedeNextPage();
    void showNoPobo(bool show);
    void commonPoboTipsView();
    void pushAdvancedSift();
    // Asks for the opposite of the pin's recorded state; the pin itself changes only when
    // FollowToggle reports back.
    void followPin(const std::shared_ptr<PoboPin>& pin);
    void followMember(const std::shared_ptr<PoboUser>& user);
    // The flag is the state to show, not a request to flip it, so repeating a call with the same
    // value changes nothing more. Members are matched by id, and an id without a match changes no
    // record.
    void showFollowed(const QString& memberId, bool followed);
    platform::View* viewFromLayout(const QString& name);
    static QVariant sessionWoid();
    void setOverlay(platform::View* overlay);
    // Returns the handle by reference, so that a caller can both read and replace the stored
    // operation.
    platform::HttpOperationPtr& slotFor(Slot slot);

    // These pointers do not own their views; a destroyed view leaves null behind instead of a
    // dangling address.
    QPointer<platform::MapView> m_mapView;
    QPointer<platform::TableView> m_tableView;
    QPointer<SegControl> m_segment;
    QPointer<platform::Button> m_siftButton;
    QPointer<platform::View> m_siftMenu;
    QPointer<platform::View> m_blackCoverView;
    QPointer<platform::Button> m_relocationButton;
    QPointer<platform::Button> m_moreButton;
    QPointer<platform::View> m_noLocationView;
    QPointer<platform::View> m_noPoboView;
    bool m_isSiftMenuHidden = true;
    int m_coverService = 0;
    // The reference point for the distance test in mapViewRegionDidChange(). Moves refused there
    // leave it alone.
    platform::Coordinate2D m_lastCenterCoordinate;
    // Starts false, so before the first rendering pass has finished a region change must pass the
    // distance test to search.
    bool m_canRefreshMap = false;
    bool m_isMapMoving = false;
    bool m_isRelocate = false;
    int m_pageNum = 0;
    bool m_canNextPage = false;
    bool m_isNextPageLoading = false;
    bool m_canShowNopobo = false;
    std::optional<QDateTime> m_lastUpdateDate;
    // The member logged in when the list was last dropped or the screen made.
    QVariant m_listMember;
    quint64 m_pendingRebuild = 0;
    int m_loginType = 0;
    // One handle for each kind of request, so that one can be replaced or cancelled without
    // touching the others.
    platform::HttpOperationPtr m_nearbyUsersRequest;
    platform::HttpOperationPtr m_mapRefreshRequest;
    platform::HttpOperationPtr m_nearbyUsersNextPageRequest;
    platform::HttpOperationPtr m_upLocationRequest;
};
