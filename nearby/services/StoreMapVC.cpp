/*
 * Shows one store's pin on a map and hands directions to the web map. The record must be set
 * before the view loads, because title, pin and callout are read from it once, while the screen is
 * built. The pin made then is the destination used later, and the start is the map's user location
 * at the moment of the tap. A record without a usable position leaves the map unpinned and the
 * directions button disabled.
 */
#include "nearby/services/StoreMapVC.h"

#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBUtility.h"
#include "nearby/services/StoreDetailRecord.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/media/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

using namespace platform;

StoreMapVC::StoreMapVC(QObject* parent) : OtherBaseViewController(parent) {}

StoreMapVC::~StoreMapVC()
{
    // The map view may have been deleted already, in which case the guarded pointer is null.
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
}

void StoreMapVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    setupContentView(view());
}

void StoreMapVC::setupContentView(View* root)
{
    m_backButton = store_pages::addBackButton(this, [this] { goBack(); });
    navigationItem()->setTitle(textFor(m_dicStore, QStringLiteral("storeName")));

    m_navigateButton = new Button(ButtonType::Custom);
    m_navigateButton->setFrame(QRectF(0, 0, 50, 44));
    m_navigateButton->setTitle(QStringLiteral("导航"), ControlStateNormal);
    m_navigateButton->titleLabel()->setFont(Font::helveticaLight(14));
    m_navigateButton->setBackgroundImage(Image::named(QStringLiteral("btn_menu_bg.png")), ControlStateNormal);
    m_navigateButton->addTarget(this, [this](Control*) { navigateStart(); }, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_navigateButton, navigationItem()));

    m_mapView = new MapView(root->bounds());
    m_mapView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_mapView->setRotateEnabled(false);
    m_mapView->setShowsUserLocation(true);
    root->addSubview(m_mapView);

    const std::optional<Coordinate2D> pin = store_detail::mapCoordinate(doubleFor(m_dicStore, QStringLiteral("geolat")),
                                                                        doubleFor(m_dicStore, QStringLiteral("geolong")));
    // Without a pin there is nowhere to go.
    m_navigateButton->setEnabled(pin.has_value());
    // Returning here leaves the annotation null, which the directions code checks for itself.
    if (!pin)
        return;
    m_mapView->setRegion(CoordinateRegion{*pin, CoordinateSpan{kSpan, kSpan}}, false);
    m_annotation = std::make_shared<PointAnnotation>(*pin, textFor(m_dicStore, QStringLiteral("storeName")),
                                                     textFor(m_dicStore, QStringLiteral("address")));
    // The pin must be on the map before it is selected; selecting it opens the callout with name
    // and address.
    m_mapView->addAnnotation(m_annotation);
    m_mapView->selectAnnotation(m_annotation, true);
}

void StoreMapVC::goBack()
{
    store_pages::pop(this, true);
}

QString StoreMapVC::directionsAddress(const Coordinate2D& destination, const Coordinate2D& start)
{
    QString base = Settings::instance().outside(QStringLiteral("webMapUrl"));
    // Trailing slashes are dropped since the path brings its own; an empty base ends the loop at
    // once.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Latitude comes before longitude in both pairs. The formatting ignores the system's locale,
    // so 39.93 becomes "39.930000" and a decimal comma can't be confused with the separator.
    return base
        + QString::asprintf("/maps?daddr=%0.6f,%0.6f&saddr=%0.6f,%0.6f", destination.latitude, destination.longitude,
                            start.latitude, start.longitude);
}

void StoreMapVC::navigateStart()
{
    if (!m_mapView)
        return;
    // The member's position is checked first, as it may still be missing when the pin is there,
    // and its absence is told with a tip.
    const std::shared_ptr<UserLocation> me = m_mapView->userLocation();
    if (!me || !me->location()) {
        VBPoboTipsView::poboTipsWithText(QString::fromUtf8(kNoPositionTip));
        return;
    }
    if (!m_annotation)
        return;
    VBUtility::openWebAddress(directionsAddress(m_annotation->coordinate(), me->location()->coordinate));
}
