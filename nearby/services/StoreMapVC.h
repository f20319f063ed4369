#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/shell/BaseScreens.h"
#include "platform/media/MapView.h"

// One store on the map beside the member's own position, with "导航" for
// directions on the web map. Everything shown is WGS-84: the store's BD-09
// position is converted before it is pinned.
class StoreMapVC : public OtherBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariantMap dicStore READ dicStore WRITE setDicStore)
public:
    // Degrees of latitude and longitude shown around the pin.
    static constexpr double kSpan = 0.1;
    static constexpr const char* kNoPositionTip = "很抱歉,无法获取您当前位置信息";

    explicit StoreMapVC(QObject* parent = nullptr);
    ~StoreMapVC() override;

    // The store detail record, set by the opener.
    QVariantMap dicStore() const { return m_dicStore; }
    void setDicStore(const QVariantMap& store) { m_dicStore = store; }

    platform::MapView* mapView() const { return m_mapView; }
    // The store's pin; null when the record has no position to pin.
    std::shared_ptr<platform::PointAnnotation> annotation() const { return m_annotation; }
    platform::Button* navigateButton() const { return m_navigateButton; }
    platform::Button* backButton() const { return m_backButton; }

    // The web map's directions from the member to the pin (WGS-84 both),
    // under the web map address of settings.json ("outside"/"webMapUrl").
    static QString directionsAddress(const platform::Coordinate2D& destination, const platform::Coordinate2D& start);

    void goBack();
    void navigateStart();

protected:
    void viewDidLoad() override;

private:
    void setupContentView(platform::View* root);

    QVariantMap m_dicStore;
    QPointer<platform::MapView> m_mapView;
    std::shared_ptr<platform::PointAnnotation> m_annotation;
    QPointer<platform::Button> m_navigateButton;
    QPointer<platform::Button> m_backButton;
};
