#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/media/LocationManager.h"
#include "platform/media/MapView.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

struct MapRecorder : MapViewDelegate {
    QStringList calls;
    QString reuseId;
    int viewsMade = 0;
    QList<AnnotationView*> added;
    QList<QPair<AnnotationView*, QWidget*>> accessoryTaps;
    bool withAccessories = false;
    bool dropPins = false;
    bool hideUserLocation = false;

    void mapViewRegionWillChange(MapView*, bool animated) override
    {
        calls << QStringLiteral("willChange:%1").arg(animated);
    }
    void mapViewRegionDidChange(MapView*, bool animated) override
    {
        calls << QStringLiteral("didChange:%1").arg(animated);
    }
    void mapViewWillStartRenderingMap(MapView*) override { calls << QStringLiteral("willRender"); }
    void mapViewDidFinishRenderingMap(MapView*, bool full) override
    {
        calls << QStringLiteral("didRender:%1").arg(full);
    }
    AnnotationView* mapViewViewForAnnotation(MapView* map, const AnnotationPtr& a) override
    {
        if (std::dynamic_pointer_cast<UserLocation>(a)) {
            if (hideUserLocation)
                map->removeAnnotation(a);
            return nullptr;
        }
        if (reuseId.isEmpty())
            return nullptr;
        AnnotationView* v = map->dequeueReusableAnnotationView(reuseId);
        if (!v) {
            ++viewsMade;
            if (dropPins) {
                auto* pin = new PinAnnotationView(a, reuseId);
                pin->setAnimatesDrop(true);
                v = pin;
            } else {
                v = new AnnotationView(a, reuseId);
                QPixmap picture(25, 40);
                picture.fill(Qt::blue);
                v->setImage(picture);
                v->setCenterOffset(QPointF(0, -20));
            }
            v->setCanShowCallout(true);
            if (withAccessories) {
                auto* left = new QPushButton(QStringLiteral("关注"));
                left->resize(30, 30);
                v->setLeftCalloutAccessoryView(left);
                v->setRightCalloutAccessoryView(new QPushButton(QStringLiteral(">")));
            }
        } else {
            v->setAnnotation(a);
        }
        return v;
    }
    void mapViewDidAddAnnotationViews(MapView*, const QList<AnnotationView*>& views) override { added << views; }
    void mapViewAnnotationCalloutAccessoryTapped(MapView*, AnnotationView* view, QWidget* control) override
    {
        accessoryTaps.append({view, control});
    }
    void mapViewDidSelectAnnotationView(MapView*, AnnotationView*) override { calls << QStringLiteral("select"); }
    void mapViewDidDeselectAnnotationView(MapView*, AnnotationView*) override
    {
        calls << QStringLiteral("deselect");
    }
};

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map = std::make_unique<MapView>();
        map->resize(320, 480);
        map->setDelegate(&recorder);
        map->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(map.get()));
        spin(50);
    }
    void TearDown() override { map.reset(); }

    void sendMouse(QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, map->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(map.get(), &e);
    }

    MapRecorder recorder;
    std::unique_ptr<MapView> map;
};

const Coordinate2D kShanghai{31.2304, 121.4737};
const Coordinate2D kHangzhou{30.2741, 120.1551};
const Coordinate2D kSuzhou{31.2990, 120.5853};

} // namespace

struct GeoCase {
    double lat;
    double lng;
};

class MercatorRoundTrip : public ::testing::TestWithParam<GeoCase> {};

TEST_P(MercatorRoundTrip, CoordinateSurvivesTheProjection)
{
    const Coordinate2D c{GetParam().lat, GetParam().lng};
    const MapPoint p = mapPointForCoordinate(c);
    EXPECT_GE(p.x, 0.0);
    EXPECT_LE(p.x, kMapWorldSize);
    const Coordinate2D back = coordinateForMapPoint(p);
    EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Places, MercatorRoundTrip,
                         ::testing::Values(GeoCase{0, 0}, GeoCase{39.9, 116.4}, GeoCase{-33.86, 151.2},
                                           GeoCase{85.0, -179.9}, GeoCase{-85.0, 179.9}, GeoCase{0.0015, 0}));

TEST(MapGeometry, KnownPointsAndDistances)
{
    const MapPoint origin = mapPointForCoordinate({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, kMapWorldSize / 2);
    EXPECT_NEAR(origin.y, kMapWorldSize / 2, 1e-6);
    EXPECT_NEAR(mapPointForCoordinate({kMaxMercatorLatitude, -180}).y, 0.0, 1.0);
    // 1,000 km north-south is about 9 degrees of latitude.
    const CoordinateRegion r = coordinateRegionMakeWithDistance({39.9, 116.4}, 1000000, 1000000);
    EXPECT_NEAR(r.span.latitudeDelta, 8.98, 0.01);
    EXPECT_NEAR(r.span.longitudeDelta, 8.98 / std::cos(39.9 * M_PI / 180), 0.02);
    const MapRect rect = mapRectForCoordinateRegion(r);
    const CoordinateRegion back = coordinateRegionForMapRect(rect);
    EXPECT_NEAR(back.span.longitudeDelta, r.span.longitudeDelta, 1e-9);
    EXPECT_NEAR(back.span.latitudeDelta, r.span.latitudeDelta, 1e-6);
}

TEST_F(MapViewTest, ConvertsCoordinatesAndPointsBothWays)
{
    map->setRegion(CoordinateRegion{kShanghai, {0.2, 0.2}});
    const QPointF centre = map->convertCoordinateToPoint(kShanghai);
    EXPECT_NEAR(centre.x(), 160.0, 0.01);
    EXPECT_NEAR(centre.y(), 240.0, 0.01);
    for (const QPointF p : {QPointF(0, 0), QPointF(319, 479), QPointF(37.5, 411.25)}) {
        const Coordinate2D c = map->convertPointToCoordinate(p);
        const QPointF back = map->convertCoordinateToPoint(c);
        EXPECT_NEAR(back.x(), p.x(), 1e-6);
        EXPECT_NEAR(back.y(), p.y(), 1e-6);
    }
    // Up is north, right is east.
    const Coordinate2D topLeft = map->convertPointToCoordinate(QPointF(0, 0));
    EXPECT_GT(topLeft.latitude, kShanghai.latitude);
    EXPECT_LT(topLeft.longitude, kShanghai.longitude);
    // The width shows the asked 0.2 degrees of longitude.
    EXPECT_NEAR(map->convertPointToCoordinate(QPointF(320, 0)).longitude - topLeft.longitude, 0.2, 1e-6);
    // From another widget's points.
    QWidget parent;
    map->setParent(&parent);
    map->move(10, 20);
    parent.show();
    const QPointF inParent = map->convertCoordinateToPoint(kShanghai, &parent);
    EXPECT_NEAR(inParent.x(), 170.0, 0.01);
    EXPECT_NEAR(inParent.y(), 260.0, 0.01);
    const Coordinate2D c = map->convertPointToCoordinate(QPointF(170, 260), &parent);
    EXPECT_NEAR(c.latitude, kShanghai.latitude, 1e-9);
    map->setParent(nullptr);
}

TEST_F(MapViewTest, RegionThatFitsWidensTheShortSide)
{
    const CoordinateRegion asked{kShanghai, {0.1, 0.1}};
    const CoordinateRegion fits = map->regionThatFits(asked);
    // A 320 x 480 view: longitude fills the width, latitude gets more than asked.
    EXPECT_NEAR(fits.span.longitudeDelta, 0.1, 1e-6);
    EXPECT_GT(fits.span.latitudeDelta, 0.1);
    map->setRegion(asked);
    const CoordinateRegion shown = map->region();
    EXPECT_NEAR(shown.center.latitude, kShanghai.latitude, 1e-9);
    EXPECT_NEAR(shown.center.longitude, kShanghai.longitude, 1e-9);
    EXPECT_NEAR(shown.span.longitudeDelta, fits.span.longitudeDelta, 1e-9);
    EXPECT_NEAR(shown.span.latitudeDelta, fits.span.latitudeDelta, 1e-9);
    // A tall region is limited by the height instead.
    const CoordinateRegion tall = map->regionThatFits({kShanghai, {2.0, 0.1}});
    EXPECT_GE(tall.span.latitudeDelta, 2.0 - 1e-6);
    EXPECT_GT(tall.span.longitudeDelta, 0.1);
}

TEST_F(MapViewTest, FitsARegionAroundAnnotations)
{
    QList<AnnotationPtr> pins;
    for (const Coordinate2D& c : {kShanghai, kHangzhou, kSuzhou})
        pins << std::make_shared<PointAnnotation>(c, QStringLiteral("店"));
    map->addAnnotations(pins);
    // The bounds of the pins, as the store map computes them.
    double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
    for (const AnnotationPtr& a : pins) {
        minLat = std::min(minLat, a->coordinate().latitude);
        maxLat = std::max(maxLat, a->coordinate().latitude);
        minLng = std::min(minLng, a->coordinate().longitude);
        maxLng = std::max(maxLng, a->coordinate().longitude);
    }
    map->setRegion({{(minLat + maxLat) / 2, (minLng + maxLng) / 2}, {maxLat - minLat, maxLng - minLng}}, true);
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didChange:1")); }, 3000));
    for (const AnnotationPtr& a : pins) {
        const QPointF p = map->convertCoordinateToPoint(a->coordinate());
        EXPECT_GE(p.x(), -0.5);
        EXPECT_LE(p.x(), 320.5);
        EXPECT_GE(p.y(), -0.5);
        EXPECT_LE(p.y(), 480.5);
        AnnotationView* v = map->viewForAnnotation(a);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->isVisible());
        // The standard pin's needle tip stands on the coordinate.
        EXPECT_NEAR(v->x() + v->width() / 2.0, p.x(), 1.0);
        EXPECT_NEAR(v->y() + v->height(), p.y(), 1.0);
    }
    // The outermost pins touch the edges of the fitted span.
    const double westX = map->convertCoordinateToPoint(kHangzhou).x();
    const double eastX = map->convertCoordinateToPoint(kShanghai).x();
    EXPECT_NEAR(eastX - westX, 320.0, 0.5);
    // showAnnotations leaves room around them.
    map->showAnnotations(pins);
    EXPECT_GT(map->convertCoordinateToPoint(kHangzhou).x(), 10.0);
    EXPECT_LT(map->convertCoordinateToPoint(kShanghai).x(), 310.0);
}

TEST_F(MapViewTest, ReportsRegionAndRenderingCallsInOrder)
{
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    recorder.calls.clear();
    map->setRegion({kShanghai, {0.5, 0.5}}, true);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("willChange:1")});
    EXPECT_TRUE(map->isAnimating());
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willChange:1"), QStringLiteral("didChange:1"),
                                           QStringLiteral("willRender"), QStringLiteral("didRender:1")}));
    recorder.calls.clear();
    map->setCenterCoordinate(kHangzhou);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willChange:0"), QStringLiteral("didChange:0")}));
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    EXPECT_NEAR(map->centerCoordinate().latitude, kHangzhou.latitude, 1e-9);
    // An animation cut short by another change still reports its end.
    recorder.calls.clear();
    map->setCenterCoordinate(kShanghai, true);
    map->setCenterCoordinate(kSuzhou, true);
    ASSERT_TRUE(waitFor([&] { return recorder.calls.count(QStringLiteral("didChange:1")) == 2; }, 3000));
    EXPECT_EQ(recorder.calls.mid(0, 3), (QStringList{QStringLiteral("willChange:1"), QStringLiteral("didChange:1"),
                                                     QStringLiteral("willChange:1")}));
    EXPECT_NEAR(map->centerCoordinate().longitude, kSuzhou.longitude, 1e-9);
}

TEST_F(MapViewTest, ViewsAreReusedByIdentifier)
{
    recorder.reuseId = QStringLiteral("NearbyHeadAnnotationView");
    QList<AnnotationPtr> first;
    for (int i = 0; i < 5; ++i)
        first << std::make_shared<PointAnnotation>(Coordinate2D{31.2 + i * 0.01, 121.47});
    map->setRegion({kShanghai, {0.5, 0.5}});
    map->addAnnotations(first);
    EXPECT_EQ(recorder.viewsMade, 5);
    ASSERT_EQ(recorder.added.size(), 5);
    QSet<AnnotationView*> firstViews(recorder.added.begin(), recorder.added.end());
    map->removeAnnotations(map->annotationsInMapRect(mapRectWorld()));
    EXPECT_TRUE(map->annotations().isEmpty());
    recorder.added.clear();
    QList<AnnotationPtr> second;
    for (int i = 0; i < 3; ++i)
        second << std::make_shared<PointAnnotation>(Coordinate2D{31.25, 121.40 + i * 0.01});
    map->addAnnotations(second);
    EXPECT_EQ(recorder.viewsMade, 5) << "no new view while the queue has some";
    ASSERT_EQ(recorder.added.size(), 3);
    for (AnnotationView* v : recorder.added) {
        EXPECT_TRUE(firstViews.contains(v));
        EXPECT_EQ(v->reuseIdentifier(), QStringLiteral("NearbyHeadAnnotationView"));
        EXPECT_TRUE(second.contains(v->annotation()));
        EXPECT_TRUE(v->isVisible());
        // The picture's foot (centre offset -20) stands on the coordinate.
        const QPointF p = map->convertCoordinateToPoint(v->annotation()->coordinate());
        EXPECT_NEAR(v->y() + v->height(), p.y(), 1.0);
    }
}

TEST_F(MapViewTest, AnnotationsInAMapRect)
{
    const auto a = std::make_shared<PointAnnotation>(kShanghai);
    const auto b = std::make_shared<PointAnnotation>(Coordinate2D{39.9, 116.4});
    map->addAnnotations({a, b});
    const MapRect aroundShanghai = mapRectForCoordinateRegion({kShanghai, {1, 1}});
    const QList<AnnotationPtr> inside = map->annotationsInMapRect(aroundShanghai);
    ASSERT_EQ(inside.size(), 1);
    EXPECT_EQ(inside.first(), a);
    EXPECT_EQ(map->annotationsInMapRect(mapRectWorld()).size(), 2);
}

TEST_F(MapViewTest, CalloutShowsTitlesAndReportsAccessoryTaps)
{
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    recorder.withAccessories = true;
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto store = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("宠物医院"),
                                                         QStringLiteral("主服务项:医院"));
    map->addAnnotation(store);
    AnnotationView* v = map->viewForAnnotation(store);
    ASSERT_NE(v, nullptr);
    // Tapping the view selects it and opens the callout above it.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(v->width() / 2, v->height() / 2));
    ASSERT_EQ(map->selectedAnnotations().size(), 1);
    EXPECT_TRUE(v->isSelected());
    CalloutView* callout = map->calloutView();
    ASSERT_TRUE(callout->isVisible());
    EXPECT_EQ(callout->titleText(), QStringLiteral("宠物医院"));
    EXPECT_EQ(callout->subtitleText(), QStringLiteral("主服务项:医院"));
    EXPECT_LE(callout->geometry().bottom(), v->geometry().top() + 3);
    auto* right = qobject_cast<QPushButton*>(v->rightCalloutAccessoryView());
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isVisible());
    QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_EQ(recorder.accessoryTaps.size(), 1);
    EXPECT_EQ(recorder.accessoryTaps[0].first, v);
    EXPECT_EQ(recorder.accessoryTaps[0].second, right);
    QTest::mouseClick(v->leftCalloutAccessoryView(), Qt::LeftButton);
    ASSERT_EQ(recorder.accessoryTaps.size(), 2);
    EXPECT_EQ(recorder.accessoryTaps[1].second, v->leftCalloutAccessoryView());
    // A tap on the map itself closes it.
    sendMouse(QEvent::MouseButtonPress, QPointF(20, 460), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, QPointF(20, 460), Qt::NoButton);
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
    EXPECT_FALSE(callout->isVisible());
    EXPECT_FALSE(v->isSelected());
    EXPECT_EQ(recorder.calls.count(QStringLiteral("select")), 1);
    EXPECT_EQ(recorder.calls.count(QStringLiteral("deselect")), 1);
    // A blank title opens an empty callout; an empty one none at all.
    const auto blank = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral(" "));
    const auto none = std::make_shared<PointAnnotation>(kShanghai);
    map->addAnnotations({blank, none});
    map->selectAnnotation(blank);
    EXPECT_TRUE(callout->isVisible());
    map->selectAnnotation(none);
    EXPECT_FALSE(callout->isVisible());
    EXPECT_EQ(map->selectedAnnotations().first(), none);
}

TEST_F(MapViewTest, StandardPinDropsFromTheTop)
{
    recorder.reuseId = QStringLiteral("SCenterAnnotationViewTCID");
    recorder.dropPins = true;
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto target = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("目的地"));
    map->addAnnotation(target);
    auto* pin = qobject_cast<PinAnnotationView*>(map->viewForAnnotation(target));
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isDropping());
    EXPECT_LT(pin->y(), 240 - pin->height());
    ASSERT_TRUE(waitFor([&] { return !pin->isDropping(); }, 3000));
    const QPointF p = map->convertCoordinateToPoint(kShanghai);
    EXPECT_NEAR(pin->x() + pin->width() / 2.0, p.x(), 1.0);
    EXPECT_NEAR(pin->y() + pin->height(), p.y(), 1.0);
}

TEST_F(MapViewTest, DragPansAndWheelZoomsAroundTheCursor)
{
    map->setRegion({kShanghai, {0.5, 0.5}});
    recorder.calls.clear();
    const Coordinate2D underStart = map->convertPointToCoordinate(QPointF(100, 100));
    sendMouse(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, QPointF(130, 110), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, QPointF(160, 140), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, QPointF(160, 140), Qt::NoButton);
    // The ground under the finger moved with it.
    const Coordinate2D underEnd = map->convertPointToCoordinate(QPointF(160, 140));
    EXPECT_NEAR(underEnd.latitude, underStart.latitude, 1e-9);
    EXPECT_NEAR(underEnd.longitude, underStart.longitude, 1e-9);
    EXPECT_EQ(recorder.calls.mid(0, 2), (QStringList{QStringLiteral("willChange:0"), QStringLiteral("didChange:0")}));

    const double spanBefore = map->region().span.longitudeDelta;
    const Coordinate2D underCursor = map->convertPointToCoordinate(QPointF(80, 300));
    QWheelEvent wheel(QPointF(80, 300), map->mapToGlobal(QPointF(80, 300)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map.get(), &wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, spanBefore / 2, 1e-9);
    const Coordinate2D after = map->convertPointToCoordinate(QPointF(80, 300));
    EXPECT_NEAR(after.latitude, underCursor.latitude, 1e-9);
    EXPECT_NEAR(after.longitude, underCursor.longitude, 1e-9);

    map->setZoomEnabled(false);
    QCoreApplication::sendEvent(map.get(), &wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, spanBefore / 2, 1e-9);
}

TEST_F(MapViewTest, LongPressReportsThePoint)
{
    QList<QPointF> presses;
    QObject::connect(map.get(), &MapView::longPressed, [&](const QPointF& p) { presses << p; });
    sendMouse(QEvent::MouseButtonPress, QPointF(50, 60), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !presses.isEmpty(); }, 3000));
    sendMouse(QEvent::MouseButtonRelease, QPointF(50, 60), Qt::NoButton);
    EXPECT_EQ(presses.first(), QPointF(50, 60));
}

TEST_F(MapViewTest, DrawsLandGridAndCityNames)
{
    map->setRegion({kShanghai, {2.5, 2.5}});
    const QImage shot = map->grab().toImage();
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("上海市")));
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("苏州市")));
    EXPECT_FALSE(map->drawnCityNames().contains(QStringLiteral("北京市")));
    EXPECT_GT(map->gridStepDegrees(), 0.0);
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 3 + 7).rgb(), MapView::landColor().rgb());
    // Zoomed out over China only the capitals are named.
    map->setRegion({{35, 105}, {40, 60}});
    map->grab();
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("北京市")));
    EXPECT_FALSE(map->drawnCityNames().contains(QStringLiteral("苏州市")));
}

TEST_F(MapViewTest, ShowsTheMembersPositionUnlessTheDelegateRemovesIt)
{
    LocationServices::reset();
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    QPointer<FakePositionSource> fake;
    LocationServices::setSourceFactory([&](QObject* parent) {
        fake = new FakePositionSource(parent);
        return fake;
    });
    map->setShowsUserLocation(true);
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->isActive());
    EXPECT_TRUE(map->userLocation()->isUpdating());
    EXPECT_FALSE(map->userLocation()->location().has_value());
    map->setRegion({kShanghai, {0.5, 0.5}});
    fake->deliver(Location(kShanghai.latitude, kShanghai.longitude));
    ASSERT_TRUE(map->userLocation()->location().has_value());
    EXPECT_TRUE(map->isUserLocationVisible());
    AnnotationView* dot = map->viewForAnnotation(map->userLocation());
    ASSERT_NE(dot, nullptr);
    EXPECT_NE(qobject_cast<UserLocationView*>(dot), nullptr);

    map->setShowsUserLocation(false);
    EXPECT_FALSE(fake->isActive());
    EXPECT_TRUE(map->annotations().isEmpty());

    recorder.hideUserLocation = true;
    map->setShowsUserLocation(true);
    fake->deliver(Location(kShanghai.latitude, kShanghai.longitude));
    EXPECT_FALSE(map->annotations().contains(map->userLocation()));
    EXPECT_EQ(map->viewForAnnotation(map->userLocation()), nullptr);
    map->setShowsUserLocation(false);
    LocationServices::reset();
}
