#pragma once
#include <QPointer>
#include <QVariantMap>
#include <optional>

#include "core/location/LocationController.h"
#include "core/shell/BaseScreens.h"
#include "nearby/location/CityVC.h"
#include "nearby/services/TurnplateView.h"
#include "widgets/BNGifView.h"

namespace platform {
class Control;
class ScrollView;
} // namespace platform

// The pet-services tab: where the member stands (located on each visit),
// the city searched in (the title opens the chooser) and the wheel of kinds
// that opens the store list.
class ServiceVC : public TabBarMainBaseVC, public TurnplateViewDelegate, public CityVCDelegate, public LocationDelegate {
    Q_OBJECT
public:
    // Where the picture and the wheel sit below the bar.
    static constexpr qreal kOffset = 60;

    explicit ServiceVC(QObject* parent = nullptr);

    // The kind's title for a wheel index; empty outside 0 to 11.
    static QString getMenuTitle(int index);

    std::optional<QVariantMap> dicCurrentCity() const { return m_dicCurrentCity; }
    QVariantMap dicChooseCity() const { return m_dicChooseCity; }
    std::optional<platform::Location> location() const { return m_location; }
    QString selectedMenu() const { return m_selectedMenu; }
    BNGifView* gifView() const { return m_gifView; }
    platform::Label* locationLabel() const { return m_locationLabel; }
    platform::Control* locationControl() const { return m_locationControl; }
    TurnplateView* turnplateView() const { return m_turnplateView; }
    platform::Button* titleButton() const { return m_titleButton; }
    platform::Button* suggestButton() const { return m_suggestButton; }
    platform::ScrollView* baseScrollView() const { return m_scrollView; }
    // The picture of the locating state on show ("locating.gif" ...).
    QString gifName() const { return m_gifName; }

    void cityStart();
    void suggestStart();
    void locationStart();

    void turnplateViewAtIndex(TurnplateView* view, int index) override;
    void cityVCWithCity(CityVC* chooser, const std::optional<QVariantMap>& city) override;
    void locationControllerDidUpdateToCity(LocationController* controller, const QVariantMap& city) override;
    void locationControllerDidFailWithError(LocationController* controller, int code) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showState(const QString& gif, const QString& text);
    void locationSuccess();
    void locationError(int code);
    void updateTitle(const QString& cityTitle);
    void openStoreList();

    std::optional<QVariantMap> m_dicCurrentCity;
    QVariantMap m_dicChooseCity;
    std::optional<platform::Location> m_location;
    QString m_selectedMenu;
    QString m_gifName;
    QPointer<BNGifView> m_gifView;
    QPointer<platform::Label> m_locationLabel;
    QPointer<platform::Control> m_locationControl;
    QPointer<TurnplateView> m_turnplateView;
    QPointer<platform::Button> m_titleButton;
    QPointer<platform::Button> m_suggestButton;
    QPointer<platform::ScrollView> m_scrollView;
};
