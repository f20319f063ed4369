#pragma once
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "core/location/LocationController.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"
#include "platform/screens/ViewController.h"

class CityVC;

class CityVCDelegate {
public:
    virtual ~CityVCDelegate() = default;
    // city: the chosen city record; nothing when the member left with Back
    // after the chooser had located the city itself.
    virtual void cityVCWithCity(CityVC* chooser, const std::optional<QVariantMap>& city) = 0;
};

// "选择城市": the member's located city first, then every city the service
// offers; the choice goes to the delegate.
class CityVC : public platform::ViewController,
               public platform::TableViewDataSource,
               public platform::TableViewDelegate,
               public LocationDelegate {
    Q_OBJECT
public:
    explicit CityVC(QObject* parent = nullptr);
    ~CityVC() override;

    void setDelegate(CityVCDelegate* delegate) { m_delegate = delegate; }
    // The located place, handed in by the tab (nothing: the chooser locates).
    void setDicCurrentCity(const std::optional<QVariantMap>& place) { m_dicCurrentCity = place; }
    std::optional<QVariantMap> dicCurrentCity() const { return m_dicCurrentCity; }
    // The search centre of the chooser's own fix; nothing for a place handed in.
    std::optional<platform::Location> location() const { return m_location; }
    QVariantList arrayCity() const { return m_arrayCity; }
    bool isLocated() const { return m_isLocated; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::Button* backButton() const { return m_backButton; }

    void goBack();

    // Table.
    int numberOfSectionsInTableView(platform::TableView*) override { return 2; }
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override { return 30; }
    platform::View* viewForHeaderInSection(platform::TableView*, int section) override;
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView*,
                                                                const platform::IndexPath& path) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;

    void locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city) override;
    void locationControllerDidFailWithError(LocationController* controller, int code) override;

    // Takes the chooser (and its bar) down.
    void close(bool animated = true);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool placeKnown() const { return m_dicCurrentCity.has_value(); }
    // Gives the place the "areaId" of the first listed city of its title.
    void matchPlace();
    void report(const std::optional<QVariantMap>& city);

    CityVCDelegate* m_delegate = nullptr;
    std::optional<QVariantMap> m_dicCurrentCity;
    std::optional<platform::Location> m_location;
    platform::HttpOperationPtr m_request;
    QVariantList m_arrayCity;
    bool m_isLocated = false;
    bool m_reported = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::Button> m_backButton;
};
