// The map half of the store list: pin runs and their regions, the pin and
// callout views, the long-press destination, the location and more buttons.
#include "nearby/services/StoreListVC.h"

#include "core/shell/RemoteImage.h"
#include "nearby/services/StorePins.h"
#include "nearby/services/StorePages.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"
#include "platform/media/SystemSound.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace platform;

namespace {

// The view used when a fresh run ends with neither a pin nor a destination: 0.2 degrees each way
// around this point.
constexpr double kFallbackLatitude = 39.93;
constexpr double kFallbackLongitude = 116.39;
constexpr double kFallbackSpan = 0.2;
constexpr double kLeastSpan = 0.1;
constexpr qreal kCalloutHeight = 32;
constexpr qreal kCalloutLogo = 32;
constexpr qreal kCalloutStars = 50;

// One pin alone, or pins sharing a latitude or longitude, give a span of exactly 0, which leaves
// the map no extent on that axis; it becomes 0.1 degrees. A small span such as 0.002 passes
// unchanged.
double orLeast(double span) { return span == 0 ? kLeastSpan : span; }

// The box around the pins of a run.
struct PinBounds {
    // The inverted infinities let the first pin set both ends of each axis, and a minimum still
    // above its maximum marks a box that got no pin.
    double minLat = std::numeric_limits<double>::infinity();
    double maxLat = -std::numeric_limits<double>::infinity();
    double minLng = std::numeric_limits<double>::infinity();
    double maxLng = -std::numeric_limits<double>::infinity();
    bool isEmpty() const { return minLat > maxLat; }
    void add(const Coordinate2D& c)
    {
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLng = std::min(minLng, c.longitude);
        maxLng = std::max(maxLng, c.longitude);
    }
    // Call only when the box isn't empty, since adding the two infinities yields no number.
    // Latitudes 39.90 and 39.96 give a centre of 39.93 and a span of 0.06, so the outermost pins
    // lie on the edge.
    CoordinateRegion region() const
    {
        return {{(minLat + maxLat) / 2, (minLng + maxLng) / 2}, {orLeast(maxLat - minLat), orLeast(maxLng - minLng)}};
    }
};

} // namespace

// Sorts the store pins out of everything on the map, which also holds the destination. The list is
// empty once the map view is gone.
QList<std::shared_ptr<SAnnotation>> StoreListVC::storePins() const
{
    QList<std::shared_ptr<SAnnotation>> out;
    if (m_mapView)
        for (const AnnotationPtr& a : m_mapView->annotations())
            if (auto pin = SAnnotation::of(a))
                out << pin;
    return out;
}

std::shared_ptr<SCenterAnnotation> StoreListVC::destinationPin() const
{
    if (m_mapView)
        for (const AnnotationPtr& a : m_mapView->annotations())
            if (auto pin = SCenterAnnotation::of(a))
                return pin;
    return nullptr;
}

// The pin carries the record's place in the held list, which the callout and the opening of the
// store use to find the record again. A record without a position gives null, so pin numbers may
// have gaps. Under "不限" each store's own first tag picks the picture; otherwise the chosen kind
// does for all.
std::shared_ptr<SAnnotation> StoreListVC::makePin(int index)
{
    const QVariantMap record = mapAt(m_pages.items(), index);
    const std::optional<Coordinate2D> at = store_record::position(record);
    if (!at)
        return nullptr;
    const QString kind = m_selectedMenu == kAll ? store_record::firstTag(record) : m_selectedMenu;
    return std::make_shared<SAnnotation>(*at, index, getMenuTitle(kind));
}

// Type 2 adds the new stores and dims the earlier pins; type 1 pins anew
// and keeps the destination; type 0 pins anew without it.
void StoreListVC::setupMapViewSubs(int type)
{
    if (!m_mapView)
        return;
    const qsizetype held = m_pages.items().size();
    PinBounds bounds;
    QList<AnnotationPtr> added;
    if (type == 2) {
        // Pins are matched to records by index, so this run relies on earlier stores keeping their
        // places while new ones join behind them. With 20 pinned and 40 held, 0 to 19 are dimmed
        // and 20 to 39 pinned, except those without a position.
        QHash<int, std::shared_ptr<SAnnotation>> byIndex;
        for (const auto& pin : storePins())
            byIndex.insert(pin->index(), pin);
        for (int i = 0; i < held; ++i) {
            if (auto pin = byIndex.value(i)) {
                // The flag is set besides the picture's alpha because a pin may have no view at
                // the moment; a view made or reused for it later reads the flag.
                pin->setEarlier(true);
                if (AnnotationView* v = m_mapView->viewForAnnotation(pin))
                    if (View* picture = v->viewWithTag(kPinPictureTag))
                        picture->setAlpha(0.5);
                bounds.add(pin->coordinate());
            } else if (auto fresh = makePin(i)) {
                added << fresh;
                bounds.add(fresh->coordinate());
            }
        }
        m_mapView->addAnnotations(added);
        // Nothing pinned at all: the map stays where it is.
        if (!bounds.isEmpty())
            m_mapView->setRegion(bounds.region(), true);
        return;
    }

    // Pins are gathered first and removed in one call, so the map's annotations don't change while
    // they are being walked.
    QList<AnnotationPtr> gone;
    for (const auto& pin : storePins())
        gone << pin;
    std::shared_ptr<SCenterAnnotation> destination = destinationPin();
    // Resetting the pointer matters as much as the removal: the region below is centred on the
    // destination whenever it is still set.
    if (type == 0 && destination) {
        gone << destination;
        destination.reset();
    }
    m_mapView->removeAnnotations(gone);
    for (int i = 0; i < held; ++i) {
        if (auto pin = makePin(i)) {
            added << pin;
            bounds.add(pin->coordinate());
        }
    }
    m_mapView->addAnnotations(added);

    CoordinateRegion region;
    if (destination) {
        // Centred on the destination, wide enough for every pin.
        const Coordinate2D c = destination->coordinate();
        // The span is twice the greatest distance because the centre is fixed. A destination at
        // latitude 39.90 with its farthest pin at 39.94 gets 0.08, showing 39.86 to 39.94. With no
        // pins both distances stay 0 and the least span applies.
        double dLat = 0;
        double dLng = 0;
        for (const AnnotationPtr& pin : std::as_const(added)) {
            dLat = std::max(dLat, std::fabs(pin->coordinate().latitude - c.latitude));
            dLng = std::max(dLng, std::fabs(pin->coordinate().longitude - c.longitude));
        }
        region = {c, {orLeast(2 * dLat), orLeast(2 * dLng)}};
    } else if (!bounds.isEmpty()) {
        region = bounds.region();
    } else {
        region = {{kFallbackLatitude, kFallbackLongitude}, {kFallbackSpan, kFallbackSpan}};
    }
    m_mapView->setRegion(region, true);
}

// Supplies the view for a store pin or the destination, each reused under its own identifier. A
// reused view still shows its former store, so picture, alpha and accessories are set again on
// every call.
AnnotationView* StoreListVC::mapViewViewForAnnotation(MapView* map, const AnnotationPtr& annotation)
{
    if (auto pin = SAnnotation::of(annotation)) {
        AnnotationView* view = map->dequeueReusableAnnotationView(kStorePinId);
        if (view) {
            view->setAnnotation(annotation);
        } else {
            view = new AnnotationView(annotation, kStorePinId);
            view->setFrame(QRectF(0, 0, 25, 40));
            // Half the height of 40, upwards: the middle of the picture's bottom edge then marks
            // the coordinate, not the picture's centre.
            view->setCenterOffset(QPointF(0, -20));
            view->setCanShowCallout(true);
            auto* picture = new ImageView(QRectF(0, 0, 25, 40), view);
            picture->setTag(kPinPictureTag);
        }
        if (auto* picture = qobject_cast<ImageView*>(view->viewWithTag(kPinPictureTag))) {
            picture->setImage(Image::named(QStringLiteral("annotation%1.png").arg(pin->annotationType())));
            picture->setAlpha(pin->isEarlier() ? 0.5 : 1.0);
        }
        // The callout's accessories are the store's: made when it shows.
        if (view->leftCalloutAccessoryView())
            view->setLeftCalloutAccessoryView(nullptr);
        if (view->rightCalloutAccessoryView())
            view->setRightCalloutAccessoryView(nullptr);
        return view;
    }
    if (SCenterAnnotation::of(annotation)) {
        auto* view = qobject_cast<PinAnnotationView*>(map->dequeueReusableAnnotationView(kCentrePinId));
        if (view)
            view->setAnnotation(annotation);
        else
            view = new PinAnnotationView(annotation, kCentrePinId);
        view->setPinColor(PinAnnotationView::PinColor::Red);
        view->setAnimatesDrop(true);
        view->setCanShowCallout(true);
        return view;
    }
    // The member's own position: the map's own dot.
    return nullptr;
}

// Builds both accessories from the pin's record just before the callout shows. The destination has
// no record and keeps its plain callout.
void StoreListVC::mapViewWillPresentCallout(MapView*, AnnotationView* view)
{
    const auto pin = SAnnotation::of(view->annotation());
    if (!pin)
        return;
    // Both buttons carry the index plus 101, so store 0 has tag 101 and a tap on either side leads
    // to the same store.
    const int tag = pin->index() + kAccessoryTagBase;
    auto* left = new Button(QRectF(0, 0, kCalloutLogo, kCalloutHeight));
    left->setTag(tag);
    setupLeftCalloutAccessoryViewSubs(left, mapAt(m_pages.items(), pin->index()));
    view->setLeftCalloutAccessoryView(left);
    auto* right = new Button(QRectF(0, 0, 10, kCalloutHeight));
    right->setTag(tag);
    right->setImage(Image::named(QStringLiteral("map_arrow.png")), ControlStateNormal);
    right->imageView()->setContentMode(ContentMode::BottomRight);
    right->setClipsToBounds(false);
    view->setRightCalloutAccessoryView(right);
}

// Logo, name, stars and main service of the store at the button's tag.
void StoreListVC::setupLeftCalloutAccessoryViewSubs(Button* button, const QVariantMap& record)
{
    auto* logo = new ImageView(QRectF(0, 0, kCalloutLogo, kCalloutHeight), button);
    logo->setContentMode(ContentMode::ScaleAspectFill);
    logo->setClipsToBounds(true);
    RemoteImage::setImageWithURL(logo, QUrl(textFor(record, QStringLiteral("storeLogo"))),
                                 Image::named(QStringLiteral("icon_header.png")));

    auto* name = new Label(button);
    name->setFont(Font::helveticaLight(14));
    name->setTextColor(Color::darkGrayColor());
    name->setBackgroundColor(Color::clearColor());
    name->setText(textFor(record, QStringLiteral("storeName")));
    const QSizeF nameSize = name->sizeThatFits(QSizeF(200, kCalloutHeight));
    name->setFrame(QRectF(kCalloutLogo + 5, -4, nameSize.width(), nameSize.height()));

    auto* strip = new ImageView(QRectF(kCalloutLogo + 5, name->frame().bottom(), kCalloutStars, 20), button);
    strip->setImage(Image::named(QStringLiteral("star5_bg_gray.png")));
    strip->setContentMode(ContentMode::Center);
    const double rate = doubleFor(record, QStringLiteral("praiseRate"));
    // The coloured stars lie over the grey strip and are clipped at the rate's share of its width;
    // left alignment keeps the stars in place while the right side is cut.
    auto* fill = new ImageView(QRectF(0, 0, store_pages::filledStarsWidth(rate, kCalloutStars), 20), strip);
    fill->setImage(Image::named(QStringLiteral("star5_small.png")));
    fill->setContentMode(ContentMode::Left);
    fill->setClipsToBounds(true);

    auto* service = new Label(button);
    service->setFont(Font::helveticaLight(12));
    service->setTextColor(Qt::white);
    service->setTextShadowColor(QColor(Qt::black));
    service->setTextShadowOffset(QSizeF(0, -1));
    service->setBackgroundColor(Color::clearColor());
    service->setText(QStringLiteral("主服务项:%1").arg(store_record::firstTag(record)));
    const qreal serviceWidth = service->sizeThatFits(QSizeF(200, 20)).width();
    service->setFrame(QRectF(strip->frame().right() + 5, strip->y(), serviceWidth, 20));

    // The button began as wide as the logo and now grows to the wider of the two text rows, less
    // 10. A name ending at 137 and a service ending at 182 give 172.
    button->setWidth(std::max(name->frame().right(), service->frame().right()) - 10);
}

// Takes the base off again: tag 103 opens the store at index 2.
void StoreListVC::mapViewAnnotationCalloutAccessoryTapped(MapView*, AnnotationView*, Control* control)
{
    if (control)
        openStore(control->tag() - kAccessoryTagBase);
}

// Makes the pressed point the new search centre and starts again from the first store. Former
// destinations go first, so one is left at most, and the new one must be on the map before it can
// be selected.
void StoreListVC::handleMapLongPress(const QPointF& point)
{
    if (!m_mapView)
        return;
    SystemSound::vibrate();
    const Coordinate2D at = m_mapView->convertPointToCoordinate(point);
    QList<AnnotationPtr> old;
    for (const AnnotationPtr& a : m_mapView->annotations())
        if (SCenterAnnotation::of(a))
            old << a;
    m_mapView->removeAnnotations(old);
    auto destination = std::make_shared<SCenterAnnotation>(at, kDestinationTitle);
    m_mapView->addAnnotation(destination);
    m_mapView->selectAnnotation(destination, true);

    // Type 1 makes the pin run keep the destination just added; type 0 would remove it.
    m_mapRefreshType = 1;
    // The centre is converted for the search, while the pin keeps the map's own coordinate. It
    // must be set before the tab bar reloads and the search is sent, as both depend on the
    // position.
    m_location = store_record::searchCentre(at);
    // With a position the distance tab applies.
    reloadTabBar();
    m_pages.setRequestIndex(0);
    requestAction();
}

// Centres map and search on the member. Until the map has a position that is being updated, it
// only switches the display on and leaves the former centre and results alone.
void StoreListVC::showLocation()
{
    if (!m_mapView)
        return;
    m_mapView->setShowsUserLocation(true);
    const std::shared_ptr<UserLocation> own = m_mapView->userLocation();
    if (!own || !own->isUpdating() || !own->location())
        return;
    const Coordinate2D at = own->location()->coordinate;
    m_mapView->setCenterCoordinate(at, true);
    m_location = store_record::searchCentre(at);
    // The member's position replaces any long-press centre, so the run of type 0 takes the
    // destination away too.
    m_mapRefreshType = 0;
    reloadTabBar();
    m_pages.setRequestIndex(0);
    requestAction();
}

// The number of stores held is where the next page starts: with 20 held the search asks from 20.
// Counting pins instead would ask again for stores already held whenever one has no position. Type
// 2 keeps the present pins.
void StoreListVC::getMapMore()
{
    m_isMore = true;
    m_mapRefreshType = 2;
    m_pages.setRequestIndex(int(m_pages.items().size()));
    requestAction();
}
