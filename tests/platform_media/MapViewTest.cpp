/*
 * Runs a MapView in a shown window and checks its projection, region fitting, pin views and their
 * reuse, callouts, touch, wheel and mouse input, drawing and the member's position. The fixture
 * makes one recorder the map's delegate: it logs what the map reports and also supplies the pin
 * views, so a test sets the recorder's switches before adding pins and reads its log and counters
 * afterwards. Changes without animation are checked as soon as the call returns, while animated
 * changes and rendering reports need the event loop and are awaited with waitFor. The projection
 * and index tests at the top need no window.
 */
#include <QTest>
#include <gtest/gtest.h>
#include <random>

#include "platform/interaction/Animation.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/media/LocationManager.h"
#include "platform/media/MapView.h"
#include "platform/ui/Button.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::spin;
using testing_support::tapView;
using testing_support::waitFor;

namespace {

// A picture pin that counts how often it is drawn.
class CountingPin : public AnnotationView {
public:
    using AnnotationView::AnnotationView;
    // Grows over the view's whole life and is not reset when the view is reused, so a test that
    // reads it must know which paints came before.
    int paints = 0;

protected:
    // Counts first and then lets the base class draw, so the picture on screen stays the same as
    // that of a plain annotation view.
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        ++paints;
        AnnotationView::drawRect(painter, rect);
    }
};

// Delegate that logs calls and makes the pin views. Its switches are read at the moment the map
// asks for a view, so changing them later does not touch views already made.
struct MapRecorder : MapViewDelegate {
    // One entry per call, in order of arrival. Calls with a flag append it as 0 or 1, so an
    // animated region change ends as "didChange:1".
    QStringList calls;
    // While empty, the delegate returns no view and the map falls back to its standard pin; when
    // set, views are made and dequeued under this identifier.
    QString reuseId;
    int viewsMade = 0;
    // Counts each request for a pin, whether it is answered by a new view, a reused one or none.
    // With an identifier set, requests minus viewsMade is the number of reused views.
    int viewsAsked = 0;
    // Collects views over successive batches, so a test that cares about one batch clears it
    // first. The pointers are not owned here.
    QList<AnnotationView*> added;
    // Pairs the pin's view with the tag of the control that was tapped, which tells left (0) from
    // right (1).
    QList<QPair<AnnotationView*, int>> accessoryTaps;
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
        // The member's position is handled before the counter, so the dot never shows up in
        // viewsAsked or viewsMade.
        if (std::dynamic_pointer_cast<UserLocation>(a)) {
            // Removes the annotation from within the map's own request for its view, so the map
            // has to cope with its list changing during that call.
            if (hideUserLocation)
                map->removeAnnotation(a);
            return nullptr;
        }
        ++viewsAsked;
        if (reuseId.isEmpty())
            return nullptr;
        // The queue is asked first and a view is built only when it has none; the reuse tests
        // measure exactly this through viewsMade.
        AnnotationView* v = map->dequeueReusableAnnotationView(reuseId);
        if (!v) {
            ++viewsMade;
            if (dropPins) {
                auto* pin = new PinAnnotationView(a, reuseId);
                // Set before the view is handed over, so the map already finds the drop wanted
                // when it places the pin.
                pin->setAnimatesDrop(true);
                v = pin;
            } else {
                v = new CountingPin(a, reuseId);
                QImage picture(25, 40, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::blue);
                v->setImage(Image(picture));
                // The offset is half the picture's height: the centre lies 20 points above the
                // coordinate, and the 40-point picture reaches 20 points further down, so its
                // bottom edge stands on the coordinate.
                v->setCenterOffset(QPointF(0, -20));
            }
            v->setCanShowCallout(true);
            // Accessories are attached once, when a view is built; a view from the queue keeps the
            // ones it has.
            if (withAccessories) {
                auto* left = new Button(QRectF(0, 0, 30, 30));
                left->setTitle(QStringLiteral("关注"));
                left->setTag(0);
                v->setLeftCalloutAccessoryView(left);
                auto* right = new Button(QRectF(0, 0, 16, 26));
                right->setTitle(QStringLiteral(">"));
                right->setTag(1);
                v->setRightCalloutAccessoryView(right);
            }
        } else {
            // A dequeued view still belongs to the pin it last stood for. Without this it would be
            // placed and looked up under the wrong annotation.
            v->setAnnotation(a);
        }
        return v;
    }
    void mapViewDidAddAnnotationViews(MapView*, const QList<AnnotationView*>& views) override { added << views; }
    void mapViewAnnotationCalloutAccessoryTapped(MapView*, AnnotationView* view, Control* control) override
    {
        accessoryTaps.append({view, control->tag()});
    }
    void mapViewDidSelectAnnotationView(MapView*, AnnotationView*) override { calls << QStringLiteral("select"); }
    void mapViewDidDeselectAnnotationView(MapView*, AnnotationView*) override
    {
        calls << QStringLiteral("deselect");
    }
};

// The map fills a shown 320 x 480 window.
class MapViewTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so Google Test skips the test body instead of running it
    // against a window that never appeared. The short spin lets events queued by showing the
    // window run first.
    void SetUp() override
    {
        window = std::make_unique<View>(QRectF(0, 0, 320, 480));
        // The window is the map's parent and destroys it, which is why the fixture keeps only a
        // plain pointer.
        map = new MapView(QRectF(0, 0, 320, 480), window.get());
        map->setDelegate(&recorder);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        spin(50);
    }
    // Takes the map down with the window while the recorder, its delegate, still exists.
    void TearDown() override { window.reset(); }

    // Where an annotation view stands, in the map's points.
    QRectF inMap(AnnotationView* v) const { return v->convertRectToView(v->bounds(), map); }
    // Lists visible annotation views in subview order, back to front, which the stacking tests
    // rely on. Views waiting in the reuse queue are children of the same layer but hidden, so they
    // are left out.
    QList<AnnotationView*> shownViews() const
    {
        QList<AnnotationView*> out;
        for (View* v : map->annotationLayer()->subviews())
            if (!v->isHidden())
                out << qobject_cast<AnnotationView*>(v);
        return out;
    }

    // Declared before the window so that it is destroyed after it, keeping the map's delegate
    // pointer valid to the end.
    MapRecorder recorder;
    std::unique_ptr<View> window;
    MapView* map = nullptr;
};

// Latitude first, then longitude. Of the three cities Shanghai lies furthest east and Hangzhou
// furthest west, which the region fitting test uses to find the edges.
const Coordinate2D kShanghai{31.2304, 121.4737};
const Coordinate2D kHangzhou{30.2741, 120.1551};
const Coordinate2D kSuzhou{31.2990, 120.5853};

// Scatters pins evenly over a square reaching `spread` degrees from the centre on each side. The
// fixed seed repeats the same pins on each run, so the counts the tests demand do not vary. The
// braces draw latitude before longitude; swapping them would give other pins.
QList<AnnotationPtr> pinsAround(const Coordinate2D& centre, double spread, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-spread, spread);
    QList<AnnotationPtr> pins;
    for (int i = 0; i < count; ++i)
        pins << std::make_shared<PointAnnotation>(Coordinate2D{centre.latitude + d(rng), centre.longitude + d(rng)});
    return pins;
}

} // namespace

// A place in degrees, north and east positive.
struct GeoCase {
    double lat;
    double lng;
};

class MercatorRoundTrip : public ::testing::TestWithParam<GeoCase> {};

// Projects to the flat world map and back. The tolerance of 1e-9 degrees is about a tenth of a
// millimetre on the ground.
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

// Covers the origin, both hemispheres, places next to the date line, and latitude 85, just inside
// the roughly 85.05 degrees where a square Mercator world ends. The value 0.0015 checks that a
// tiny latitude near the equator is not rounded away.
INSTANTIATE_TEST_SUITE_P(Places, MercatorRoundTrip,
                         ::testing::Values(GeoCase{0, 0}, GeoCase{39.9, 116.4}, GeoCase{-33.86, 151.2},
                                           GeoCase{85.0, -179.9}, GeoCase{-85.0, 179.9}, GeoCase{0.0015, 0}));

TEST(MapGeometry, KnownPointsAndDistances)
{
    const MapPoint origin = mapPointForCoordinate({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, kMapWorldSize / 2);
    EXPECT_NEAR(origin.y, kMapWorldSize / 2, 1e-6);
    // The northern limit at the date line is the map's top-left corner, so y grows towards the
    // south, opposite to latitude.
    EXPECT_NEAR(mapPointForCoordinate({kMaxMercatorLatitude, -180}).y, 0.0, 1.0);
    // 1,000 km north-south is about 9 degrees of latitude.
    const CoordinateRegion r = coordinateRegionMakeWithDistance({39.9, 116.4}, 1000000, 1000000);
    EXPECT_NEAR(r.span.latitudeDelta, 8.98, 0.01);
    // A degree of longitude shrinks with the cosine of the latitude. At 39.9 degrees that is about
    // 0.767, so the same 1,000 km takes 8.98 / 0.767, about 11.7 degrees.
    EXPECT_NEAR(r.span.longitudeDelta, 8.98 / std::cos(39.9 * M_PI / 180), 0.02);
    const MapRect rect = mapRectForCoordinateRegion(r);
    const CoordinateRegion back = coordinateRegionForMapRect(rect);
    EXPECT_NEAR(back.span.longitudeDelta, r.span.longitudeDelta, 1e-9);
    // Longitude maps to x by a plain scale, but latitude passes through Mercator's curved y, hence
    // the looser bound here.
    EXPECT_NEAR(back.span.latitudeDelta, r.span.latitudeDelta, 1e-6);
}

// Checks the index against a plain hash that gets the same changes. Each query is answered a
// second time by testing all the remaining points one by one, and the two sets must match.
TEST(AnnotationIndexTest, FindsWhatLiesInsideAfterInsertsMovesAndRemovals)
{
    // The index is given raw pointers; the vector of shared pointers below keeps the annotations
    // alive while it is used.
    AnnotationIndex index;
    std::vector<std::shared_ptr<PointAnnotation>> pins;
    for (int i = 0; i < 200; ++i)
        pins.push_back(std::make_shared<PointAnnotation>());
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(0, 1000);
    QHash<Annotation*, MapPoint> truth;
    for (const auto& p : pins) {
        const MapPoint at{d(rng), d(rng)};
        index.insert(p.get(), at);
        truth.insert(p.get(), at);
    }
    // Moves, and removals one by one and in a batch.
    for (int i = 0; i < 20; ++i) {
        const MapPoint at{d(rng), d(rng)};
        // Inserting an annotation that is already held must move it. If the old entry stayed
        // behind, the size check and the queries would no longer match the hash.
        index.insert(pins[i].get(), at);
        truth.insert(pins[i].get(), at);
    }
    index.remove(pins[50].get());
    truth.remove(pins[50].get());
    QHash<Annotation*, bool> batch;
    for (int i = 60; i < 90; ++i) {
        batch.insert(pins[i].get(), true);
        truth.remove(pins[i].get());
    }
    index.removeAll(batch);
    // 200 pins, less one removed alone and 30 removed as a batch, leaves 169; the 20 moves must
    // not change the count.
    EXPECT_EQ(index.size(), truth.size());
    // Each rectangle is an origin and a size: an ordinary area, the whole range, a corner running
    // from 999 to 1004 and so past the data, and a strip half a unit wide over the full height.
    for (const MapRect& rect : {MapRect{{100, 200}, {300, 150}}, MapRect{{0, 0}, {1000, 1000}},
                                MapRect{{999, 999}, {5, 5}}, MapRect{{400, 0}, {0.5, 1000}}}) {
        QSet<Annotation*> found;
        index.forEachIn(rect, [&](Annotation* a, const MapPoint& p) {
            found.insert(a);
            // The index must report the new position of a moved pin, not the one it was first
            // inserted with.
            EXPECT_EQ(p.x, truth.value(a).x);
        });
        QSet<Annotation*> expected;
        for (auto it = truth.begin(); it != truth.end(); ++it)
            if (rect.contains(it.value()))
                expected.insert(it.key());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(MapViewTest, ConvertsCoordinatesAndPointsBothWays)
{
    // The region's centre must land in the middle of the 320 x 480 map, at (160, 240).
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
    // From another view's points.
    auto* holder = new View(QRectF(0, 0, 340, 500), window.get());
    holder->addSubview(map);
    map->setOrigin(QPointF(10, 20));
    const QPointF inHolder = map->convertCoordinateToPoint(kShanghai, holder);
    EXPECT_NEAR(inHolder.x(), 170.0, 0.01);
    EXPECT_NEAR(inHolder.y(), 260.0, 0.01);
    const Coordinate2D c = map->convertPointToCoordinate(QPointF(170, 260), holder);
    EXPECT_NEAR(c.latitude, kShanghai.latitude, 1e-9);
}

TEST_F(MapViewTest, RegionThatFitsWidensTheShortSide)
{
    const CoordinateRegion asked{kShanghai, {0.1, 0.1}};
    // At 0.1 degrees over 320 points, the 480-point height spans what would be 0.15 degrees of
    // longitude. At this latitude a degree north takes as much map as 1 / 0.855 degrees east, so
    // the height shows about 0.15 x 0.855 = 0.128 degrees of latitude.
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
    // The recorder has no reuse identifier here, so these pins get the map's standard view.
    for (const Coordinate2D& c : {kShanghai, kHangzhou, kSuzhou})
        pins << std::make_shared<PointAnnotation>(c, QStringLiteral("店"));
    map->addAnnotations(pins);
    // The bounds of the pins, as the store map computes them.
    double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
    // The bounds start at the opposite extremes, so the first pin replaces all four of them.
    for (const AnnotationPtr& a : pins) {
        minLat = std::min(minLat, a->coordinate().latitude);
        maxLat = std::max(maxLat, a->coordinate().latitude);
        minLng = std::min(minLng, a->coordinate().longitude);
        maxLng = std::max(maxLng, a->coordinate().longitude);
    }
    // The span is about 1.32 degrees of longitude by 1.02 of latitude. Filling 320 points with the
    // longitude leaves the latitude only about 290 of the 480 points, so the width sets the scale
    // and the western and eastern pins land on x = 0 and x = 320.
    map->setRegion({{(minLat + maxLat) / 2, (minLng + maxLng) / 2}, {maxLat - minLat, maxLng - minLng}}, true);
    // Positions are compared only after the animation has reported its end; before that the map is
    // still between two regions.
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didChange:1")); }, 3000));
    for (const AnnotationPtr& a : pins) {
        const QPointF p = map->convertCoordinateToPoint(a->coordinate());
        // Half a point of slack, because the outermost pins stand right on the edge and rounding
        // may put them just outside.
        EXPECT_GE(p.x(), -0.5);
        EXPECT_LE(p.x(), 320.5);
        EXPECT_GE(p.y(), -0.5);
        EXPECT_LE(p.y(), 480.5);
        AnnotationView* v = map->viewForAnnotation(a);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->isHidden());
        // The standard pin's needle tip stands on the coordinate.
        EXPECT_NEAR(inMap(v).center().x(), p.x(), 1.0);
        EXPECT_NEAR(inMap(v).bottom(), p.y(), 1.0);
    }
    // The outermost pins touch the edges of the fitted span.
    const double westX = map->convertCoordinateToPoint(kHangzhou).x();
    const double eastX = map->convertCoordinateToPoint(kShanghai).x();
    EXPECT_NEAR(eastX - westX, 320.0, 0.5);
    // showAnnotations leaves room around them.
    map->showAnnotations(pins);
    EXPECT_GT(map->convertCoordinateToPoint(kHangzhou).x(), 10.0);
    EXPECT_LT(map->convertCoordinateToPoint(kShanghai).x(), 310.0);
    for (const AnnotationPtr& a : pins)
        EXPECT_NEAR(inMap(map->viewForAnnotation(a)).bottom(), map->convertCoordinateToPoint(a->coordinate()).y(), 1.0);
}

TEST_F(MapViewTest, ReportsRegionAndRenderingCallsInOrder)
{
    // Waits out the rendering round that came from showing the window. Its "didRender:1" would
    // otherwise end up in the log and satisfy the later wait too early.
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    recorder.calls.clear();
    map->setRegion({kShanghai, {0.5, 0.5}}, true);
    // An animated change announces itself before setRegion returns, while its end comes only with
    // the event loop.
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("willChange:1")});
    EXPECT_TRUE(map->isAnimating());
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willChange:1"), QStringLiteral("didChange:1"),
                                           QStringLiteral("willRender"), QStringLiteral("didRender:1")}));
    recorder.calls.clear();
    map->setCenterCoordinate(kHangzhou);
    // Without animation both region calls are made before the setter returns; the rendering calls
    // still follow later.
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willChange:0"), QStringLiteral("didChange:0")}));
    ASSERT_TRUE(waitFor([&] { return recorder.calls.contains(QStringLiteral("didRender:1")); }, 3000));
    EXPECT_NEAR(map->centerCoordinate().latitude, kHangzhou.latitude, 1e-9);
    // An animation cut short by another change still reports its end.
    recorder.calls.clear();
    map->setCenterCoordinate(kShanghai, true);
    map->setCenterCoordinate(kSuzhou, true);
    ASSERT_TRUE(waitFor([&] { return recorder.calls.count(QStringLiteral("didChange:1")) == 2; }, 3000));
    // The second change first ends the first one, so the calls come in closed pairs and are never
    // nested.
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
    // All five pins lie between 31.20 and 31.24 degrees, well inside the shown region, so each
    // needs a view at once.
    EXPECT_EQ(recorder.viewsMade, 5);
    ASSERT_EQ(recorder.added.size(), 5);
    // Remembers the views by address, so that the second batch can be shown to use the very same
    // objects.
    QSet<AnnotationView*> firstViews(recorder.added.begin(), recorder.added.end());
    // Removing the pins sends their views to the reuse queue; asking for the whole world returns
    // all of them.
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
        // The reused view must have been given its new pin, not still hold one from the first
        // batch.
        EXPECT_TRUE(second.contains(v->annotation()));
        EXPECT_FALSE(v->isHidden());
        // The picture's foot (centre offset -20) stands on the coordinate.
        const QPointF p = map->convertCoordinateToPoint(v->annotation()->coordinate());
        EXPECT_NEAR(inMap(v).bottom(), p.y(), 1.0);
    }
    EXPECT_EQ(shownViews().size(), 3) << "the two views left over wait hidden";
}

TEST_F(MapViewTest, OnlyPinsNearTheRegionHaveViewsAndOnlyPinsOnScreenAreDrawn)
{
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    // A city-sized view over pins spread across a province.
    map->setRegion({kShanghai, {0.2, 0.2}});
    // The pins cover a square of 2 x 2 degrees and the screen about 0.2 x 0.257, so roughly 38 of
    // the 3000 are on screen.
    const QList<AnnotationPtr> pins = pinsAround(kShanghai, 1.0, 3000, 11);
    map->addAnnotations(pins);
    const MapRect vis = map->visibleMapRect();
    // Map points per view point, used to turn a margin on the screen into one on the world map.
    // Panning keeps the scale, so it stays good for the steps below.
    const double zoom = vis.size.width / 320.0;
    const auto near = [&](const AnnotationPtr& a, double points) {
        // A negative inset widens the rectangle, so near(a, 64) asks whether the pin lies within
        // 64 points of the screen's edges.
        return vis.insetBy(-points * zoom, -points * zoom).contains(mapPointForCoordinate(a->coordinate()));
    };
    int onScreen = 0;
    for (const AnnotationPtr& a : pins) {
        AnnotationView* v = map->viewForAnnotation(a);
        if (near(a, 0))
            ++onScreen;
        // The map lays out views within 64 points around the screen, so a pin just outside already
        // has a view before a pan brings it in.
        if (!near(a, 64)) {
            EXPECT_EQ(v, nullptr) << "a pin far off screen has no view";
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->annotation(), a);
        }
    }
    ASSERT_GT(onScreen, 20);
    // The screen with its 64-point margin is 448 x 608 points, about 1.8 times the 320 x 480
    // screen, so three times the pins on screen leaves room for chance.
    EXPECT_LT(recorder.viewsAsked, 3 * onScreen) << "the delegate is asked only for pins near the region";

    // Drawn: exactly the views whose frame meets the screen.
    QList<CountingPin*> laid;
    // The cast holds because this test sets a reuse identifier and no dropping pins, so the
    // recorder builds every view as a CountingPin.
    for (AnnotationView* v : shownViews())
        laid << static_cast<CountingPin*>(v);
    // Paints before control returns, so the counters can be read straight away.
    map->renderImage(2.0);
    int drawnOff = 0, drawnOn = 0;
    for (CountingPin* v : laid) {
        // The screen grown by 16 points on each side. Views outside even this strip were laid out
        // but must not have been painted.
        const bool shows = inMap(v).intersects(QRectF(-16, -16, 352, 512));
        (shows ? drawnOn : drawnOff) += v->paints > 0 ? 1 : 0;
        if (shows) {
            EXPECT_GT(v->paints, 0);
        }
    }
    EXPECT_EQ(drawnOff, 0);
    EXPECT_GT(drawnOn, 0);

    // Panning across a stretch of pins reuses the views that left.
    const int madeBefore = recorder.viewsMade;
    const int askedBefore = recorder.viewsAsked;
    int mostShown = 0;
    for (int step = 0; step < 40; ++step) {
        // Each step is a tenth of the shown width, 32 points, and the last centre is 0.78 degrees
        // east, still within the scattered pins.
        map->setCenterCoordinate({kShanghai.latitude, kShanghai.longitude + 0.02 * step});
        mostShown = std::max(mostShown, int(shownViews().size()));
        const MapRect now = map->visibleMapRect();
        for (AnnotationView* v : shownViews()) {
            // A view is made within 64 points of the screen but may stay until 128. The gap keeps
            // a pin near the edge from losing and regaining its view with each small pan.
            ASSERT_TRUE(now.insetBy(-128 * zoom, -128 * zoom).contains(mapPointForCoordinate(v->annotation()->coordinate())))
                << "a view that left the region went back to the queue";
        }
    }
    EXPECT_GT(recorder.viewsAsked - askedBefore, mostShown) << "new pins came into view";
    EXPECT_LE(recorder.viewsMade - madeBefore, mostShown / 2) << "most views came from the reuse queue";
    // Every shown view stands on its own annotation.
    for (AnnotationView* v : shownViews()) {
        EXPECT_EQ(map->viewForAnnotation(v->annotation()), v);
        EXPECT_NEAR(inMap(v).bottom(), map->convertCoordinateToPoint(v->annotation()->coordinate()).y(), 1.0);
    }

    // A jump to where no pin stands and back finds every view again, though
    // far more left at once than a few.
    const int shownThere = int(shownViews().size());
    // The jump has to release more than 32 views at once, or it would not test whether the queue
    // can hold a large batch.
    ASSERT_GT(shownThere, 32);
    const int madeThere = recorder.viewsMade;
    const Coordinate2D back = map->centerCoordinate();
    // The pins reach only one degree from Shanghai, so five degrees north there is none.
    map->setCenterCoordinate({kShanghai.latitude + 5, kShanghai.longitude});
    EXPECT_TRUE(shownViews().isEmpty());
    map->setCenterCoordinate(back);
    // Those kept only while near the edge stay in the queue.
    EXPECT_GT(int(shownViews().size()), 32);
    EXPECT_LE(int(shownViews().size()), shownThere);
    EXPECT_EQ(recorder.viewsMade, madeThere) << "every view came back from the reuse queue";
}

TEST_F(MapViewTest, AJumpAwayAndBackOverACrowdFindsEveryViewAgain)
{
    // More pins shown at once than the queue's least size: the queue keeps
    // as many as the map has shown, so none is made again.
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    map->setRegion({kShanghai, {0.3, 0.3}});
    // All pins lie within 0.1 degrees of the centre while the screen reaches 0.15 to each side, so
    // none is near the edge. That is why the count after the return can be compared exactly.
    map->addAnnotations(pinsAround(kShanghai, 0.1, 400, 11));
    const int shown = int(shownViews().size());
    ASSERT_GT(shown, 300);
    const int made = recorder.viewsMade;
    map->setCenterCoordinate({kShanghai.latitude + 5, kShanghai.longitude});
    ASSERT_TRUE(shownViews().isEmpty());
    map->setCenterCoordinate(kShanghai);
    EXPECT_EQ(int(shownViews().size()), shown);
    EXPECT_EQ(recorder.viewsMade, made);
}

TEST_F(MapViewTest, AMouseClickOnAPinSelectsItAfterAPan)
{
    // The widget under the pointer is the map's own; the views' hit test
    // finds the pin where it stands now.
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto store = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("宠物医院"), QString());
    map->addAnnotation(store);
    // The centre moves north-west, so the pin moves towards the bottom right: 0.07 of 0.5 degrees
    // is 44.8 of 320 points across, and 0.05 degrees of latitude about 37 points down.
    map->setCenterCoordinate({kShanghai.latitude + 0.05, kShanghai.longitude - 0.07});
    AnnotationView* v = map->viewForAnnotation(store);
    ASSERT_NE(v, nullptr);
    // The click is sent to the window, so the pin's centre is converted to the window's points; a
    // null target view stands for the window.
    const QPointF at = v->convertPointToView(v->bounds().center(), nullptr);
    ASSERT_TRUE(window->bounds().contains(at));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(map->selectedAnnotations(), QList<AnnotationPtr>{store});
    // Off the pin, the click lands on the map and selects nothing else.
    map->deselectAnnotation(store);
    // 80 points to the right clears the 25-point wide picture and still lies inside the window, so
    // the click reaches bare map.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, (at + QPointF(80, 0)).toPoint());
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
}

TEST_F(MapViewTest, PinsStackSouthInFrontAndKeepTheirOrderWhilePanning)
{
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    map->setRegion({kShanghai, {0.3, 0.3}});
    // With 0.12 degrees of scatter in a view reaching 0.15 to each side, no pin leaves during the
    // small pans and the lists can be compared whole.
    const QList<AnnotationPtr> pins = pinsAround(kShanghai, 0.12, 60, 5);
    map->addAnnotations(pins);
    // Views later in the list lie in front, so latitude must never rise from one view to the next.
    // Equal latitudes pass, and so does a list of one or none.
    const auto southInFront = [&](const QList<AnnotationView*>& views) {
        for (int i = 1; i < views.size(); ++i) {
            if (views[i - 1]->annotation()->coordinate().latitude < views[i]->annotation()->coordinate().latitude)
                return false;
        }
        return true;
    };
    const QList<AnnotationView*> before = shownViews();
    ASSERT_GT(before.size(), 20);
    EXPECT_TRUE(southInFront(before));
    // Small pans keep every view and its place in the order.
    for (int step = 1; step <= 5; ++step)
        map->setCenterCoordinate({kShanghai.latitude + 0.001 * step, kShanghai.longitude});
    EXPECT_EQ(shownViews(), before);
    // A selection brings its view to the front, and only that one moves.
    const AnnotationPtr chosen = before[3]->annotation();
    map->selectAnnotation(chosen);
    QList<AnnotationView*> expected = before;
    // Moving one entry to the end leaves the others in their old order, which is the result the
    // map must match.
    expected.move(3, expected.size() - 1);
    EXPECT_EQ(shownViews(), expected);
    // A pin added later goes to its place by latitude.
    const auto late = std::make_shared<PointAnnotation>(Coordinate2D{kShanghai.latitude - 0.001, kShanghai.longitude});
    map->addAnnotation(late);
    QList<AnnotationView*> now = shownViews();
    // The selected view stays in front even of a pin added after the selection. It is then taken
    // off the list, as it is the one view allowed to break the order by latitude.
    ASSERT_EQ(now.last(), before[3]);
    now.removeLast();
    EXPECT_TRUE(southInFront(now));
    EXPECT_TRUE(now.contains(map->viewForAnnotation(late)));
}

// A pin standing between device pixels is drawn on the nearest ones: its
// edges are sharp, not a blend of the pin and the land (a resampled picture
// on every frame of a pan).
TEST_F(MapViewTest, PinsBetweenDevicePixelsAreDrawnOnWholePixels)
{
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto pin = std::make_shared<PointAnnotation>(Coordinate2D{kShanghai.latitude, kShanghai.longitude + 0.07});
    map->addAnnotation(pin);
    const double zoom = map->visibleMapRect().size.width / 320.0;
    // Shifts in view points. The picture is rendered at two pixels a point, so 0.3 moves the pin
    // by 0.6 of a pixel and 0.8 by 1.6, which puts it between pixels.
    for (const double shift : {0.0, 0.3, 0.55, 0.8}) {
        const MapPoint centre = mapPointForCoordinate(kShanghai);
        map->setCenterCoordinate(coordinateForMapPoint({centre.x + shift * zoom, centre.y}));
        const QRectF at = inMap(map->viewForAnnotation(pin));
        const QImage shot = map->renderImage(2.0);
        int blended = 0, blue = 0;
        // Leaves out four pixels at the top and bottom so that only the pin's left and right edges
        // are judged, and runs three pixels past each side to include them.
        for (int y = int(at.top() * 2) + 4; y < int(at.bottom() * 2) - 4; y += 7) {
            for (int x = int(at.left() * 2) - 3; x <= int(at.right() * 2) + 3; ++x) {
                const QColor c = shot.pixelColor(x, y);
                blue += c == QColor(Qt::blue) ? 1 : 0;
                // The pin's blue has no red in it, so a pixel with some red but clearly more blue
                // is a mix of pin and land.
                blended += c.red() > 8 && c.blue() > c.red() + 12 ? 1 : 0;
            }
        }
        // Makes sure the pin was really scanned: about 11 rows of 50 blue pixels are expected, and
        // a missed pin would pass the blend check with nothing to count.
        EXPECT_GT(blue, 100) << shift;
        EXPECT_EQ(blended, 0) << "shifted by " << shift << " points";
    }
}

TEST_F(MapViewTest, AnnotationsInAMapRect)
{
    const auto a = std::make_shared<PointAnnotation>(kShanghai);
    const auto b = std::make_shared<PointAnnotation>(Coordinate2D{39.9, 116.4});
    // The same annotation is given twice in one call and must be kept once.
    map->addAnnotations({a, b, a});
    EXPECT_EQ(map->annotations().size(), 2);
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
    // Title and address are both set, so the callout has two lines to show.
    const auto store = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("宠物医院"),
                                                         QStringLiteral("主服务项:医院"));
    map->addAnnotation(store);
    AnnotationView* v = map->viewForAnnotation(store);
    ASSERT_NE(v, nullptr);
    // Tapping the view selects it and opens the callout above it.
    tapView(v);
    ASSERT_EQ(map->selectedAnnotations().size(), 1);
    EXPECT_TRUE(v->isSelected());
    CalloutView* callout = map->calloutView();
    ASSERT_FALSE(callout->isHidden());
    EXPECT_EQ(callout->titleText(), QStringLiteral("宠物医院"));
    EXPECT_EQ(callout->subtitleText(), QStringLiteral("主服务项:医院"));
    // The bubble may reach up to 3 points into the pin's frame, no further.
    EXPECT_LE(callout->frame().bottom(), inMap(v).top() + 3);
    EXPECT_NEAR(callout->frame().center().x(), inMap(v).center().x(), 1.0);
    auto* right = qobject_cast<Button*>(v->rightCalloutAccessoryView());
    ASSERT_NE(right, nullptr);
    // While the callout is open the accessory buttons are its children, not the pin view's.
    EXPECT_EQ(right->superview(), callout);
    EXPECT_FALSE(right->isHidden());
    tapView(right);
    ASSERT_EQ(recorder.accessoryTaps.size(), 1);
    EXPECT_EQ(recorder.accessoryTaps[0].first, v);
    EXPECT_EQ(recorder.accessoryTaps[0].second, 1);
    tapView(v->leftCalloutAccessoryView());
    ASSERT_EQ(recorder.accessoryTaps.size(), 2);
    EXPECT_EQ(recorder.accessoryTaps[1].second, 0);
    // A tap on the bubble itself keeps it open.
    TouchSynthesizer(map).tap(callout->convertPointToView(QPointF(callout->width() / 2, 8), nullptr));
    EXPECT_FALSE(callout->isHidden());
    // A tap on the map itself closes it and gives the accessories back.
    TouchSynthesizer(map).tap(QPointF(20, 460), map);
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
    EXPECT_TRUE(callout->isHidden());
    EXPECT_FALSE(v->isSelected());
    // Closing hands the button back to its pin view, hidden, so that the next opening can use it
    // again.
    EXPECT_EQ(right->superview(), v);
    EXPECT_TRUE(right->isHidden());
    // Counts over everything so far: taps on the buttons and on the bubble must not have reported
    // a selection or a deselection.
    EXPECT_EQ(recorder.calls.count(QStringLiteral("select")), 1);
    EXPECT_EQ(recorder.calls.count(QStringLiteral("deselect")), 1);
    // A blank title opens a callout, and so does an address without a name;
    // with neither, none opens.
    const auto blank = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral(" "));
    const auto addressOnly = std::make_shared<PointAnnotation>(kShanghai, QString(), QStringLiteral("人民路1号"));
    const auto none = std::make_shared<PointAnnotation>(kShanghai);
    map->addAnnotations({blank, addressOnly, none});
    map->selectAnnotation(blank);
    EXPECT_FALSE(callout->isHidden());
    map->selectAnnotation(addressOnly);
    EXPECT_FALSE(callout->isHidden());
    EXPECT_EQ(callout->subtitleText(), QStringLiteral("人民路1号"));
    map->selectAnnotation(none);
    EXPECT_TRUE(callout->isHidden());
    // The pin is selected all the same; only the callout stays away.
    EXPECT_EQ(map->selectedAnnotations().first(), none);
    // A fresh accessory handed to a shown callout takes the old one's place.
    map->selectAnnotation(store);
    auto* fresh = new Button(QRectF(0, 0, 20, 20));
    fresh->setTag(7);
    // A QPointer turns null when its object is destroyed, which makes the deletion visible.
    // `right` still holds the same address and must not be used from here on.
    QPointer<View> old = v->rightCalloutAccessoryView();
    v->setRightCalloutAccessoryView(fresh);
    EXPECT_EQ(fresh->superview(), callout);
    tapView(fresh);
    ASSERT_EQ(recorder.accessoryTaps.size(), 3);
    EXPECT_EQ(recorder.accessoryTaps[2].second, 7);
    // Qt carries out a deleteLater only when its event is delivered. This delivers such events
    // directly, without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the replaced accessory goes";
}

TEST_F(MapViewTest, StandardPinDropsFromTheTop)
{
    recorder.reuseId = QStringLiteral("SCenterAnnotationViewTCID");
    // Must be set before the pin is added, since the recorder picks the kind of view when the map
    // asks for it.
    recorder.dropPins = true;
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto target = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("目的地"));
    map->addAnnotation(target);
    // Selects the pin while it is still falling, so the callout has to be placed by the landing
    // point and not by the view's present frame.
    map->selectAnnotation(target);
    auto* pin = qobject_cast<PinAnnotationView*>(map->viewForAnnotation(target));
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isDropping());
    // The coordinate is at y = 240, so the pin's foot is still more than its own height above the
    // place where it will land.
    EXPECT_LT(inMap(pin).bottom(), 240 - pin->height());
    const QPointF p = map->convertCoordinateToPoint(kShanghai);
    // The callout waits where the pin will land.
    EXPECT_NEAR(map->calloutView()->frame().bottom(), p.y() - pin->height() + 2, 1.0);
    ASSERT_TRUE(waitFor([&] { return !pin->isDropping(); }, 3000));
    EXPECT_NEAR(inMap(pin).center().x(), p.x(), 1.0);
    EXPECT_NEAR(inMap(pin).bottom(), p.y(), 1.0);
}

TEST_F(MapViewTest, DragPansWheelZoomsAroundTheCursorAndADragOverAPinPansToo)
{
    recorder.reuseId = QStringLiteral("SAnnotationViewTCID");
    map->setRegion({kShanghai, {0.5, 0.5}});
    const auto pin = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("店"));
    map->addAnnotation(pin);
    recorder.calls.clear();
    const Coordinate2D underStart = map->convertPointToCoordinate(QPointF(100, 100));
    TouchSynthesizer finger(map);
    finger.drag(QPointF(100, 100), QPointF(160, 140), 6, map);
    // The ground under the finger moved with it.
    const Coordinate2D underEnd = map->convertPointToCoordinate(QPointF(160, 140));
    // The tight tolerance means no movement is lost while the map makes up its mind that this is a
    // drag: all of the 60 by 40 points count.
    EXPECT_NEAR(underEnd.latitude, underStart.latitude, 1e-9);
    EXPECT_NEAR(underEnd.longitude, underStart.longitude, 1e-9);
    EXPECT_EQ(recorder.calls.mid(0, 2), (QStringList{QStringLiteral("willChange:0"), QStringLiteral("didChange:0")}));
    // A drag that starts on a pin pans and selects nothing; the pin follows.
    const QPointF onPin = inMap(map->viewForAnnotation(pin)).center();
    // The finger goes down on the pin but moves on, so the touch must end as a pan and not as a
    // tap.
    finger.drag(onPin, onPin + QPointF(-40, 20), 6, map);
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
    EXPECT_NEAR(inMap(map->viewForAnnotation(pin)).center().x(), onPin.x() - 40, 1.0);

    const double spanBefore = map->region().span.longitudeDelta;
    const Coordinate2D underCursor = map->convertPointToCoordinate(QPointF(80, 300));
    // An angle delta of 240 is two notches on an ordinary mouse wheel, which report 120 each. The
    // map answers with twice the zoom, so the span halves.
    QWheelEvent wheel(QPointF(80, 300), map->mapToGlobal(QPointF(80, 300)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map, &wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, spanBefore / 2, 1e-9);
    // Zooming must hold the place under the cursor still. The cursor is away from the centre, so a
    // zoom about the middle of the map would fail here.
    const Coordinate2D after = map->convertPointToCoordinate(QPointF(80, 300));
    EXPECT_NEAR(after.latitude, underCursor.latitude, 1e-9);
    EXPECT_NEAR(after.longitude, underCursor.longitude, 1e-9);
    // The pin is put back on its place at the new zoom.
    EXPECT_NEAR(inMap(map->viewForAnnotation(pin)).bottom(), map->convertCoordinateToPoint(kShanghai).y(), 1.0);

    map->setZoomEnabled(false);
    // Sends the same wheel event again; with zooming off the span must stay where the first one
    // left it.
    QCoreApplication::sendEvent(map, &wheel);
    EXPECT_NEAR(map->region().span.longitudeDelta, spanBefore / 2, 1e-9);
}

TEST_F(MapViewTest, LongPressReportsThePoint)
{
    QList<QPointF> presses;
    QObject::connect(map, &MapView::longPressed, [&](const QPointF& p) { presses << p; });
    TouchSynthesizer finger(map);
    // The finger stays down while waitFor runs the event loop, which lets the press grow into a
    // long one; it is lifted only after the report.
    finger.press(0, QPointF(50, 60), map);
    ASSERT_TRUE(waitFor([&] { return !presses.isEmpty(); }, 3000));
    finger.release(0);
    EXPECT_EQ(presses.first(), QPointF(50, 60));
    // A quick tap is no long press.
    finger.tap(QPointF(200, 300), map);
    // Gives a late report time to arrive before the count is checked.
    spin(600);
    EXPECT_EQ(presses.size(), 1);
}

TEST_F(MapViewTest, DrawsLandGridAndCityNames)
{
    map->setRegion({kShanghai, {2.5, 2.5}});
    // The names are read after a render because they tell what was painted; a changed region shows
    // in them only once it has been drawn.
    const QImage shot = map->renderImage(1.0);
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("上海市")));
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("苏州市")));
    EXPECT_FALSE(map->drawnCityNames().contains(QStringLiteral("北京市")));
    EXPECT_GT(map->gridStepDegrees(), 0.0);
    // Picks a spot near the right edge that is bare land in this region. Another region, size or
    // grid step could put a line or a name there.
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 3 + 7).rgb(), MapView::landColor().rgb());
    // Zoomed out over China only the capitals are named.
    map->setRegion({{35, 105}, {40, 60}});
    map->renderImage(1.0);
    EXPECT_TRUE(map->drawnCityNames().contains(QStringLiteral("北京市")));
    EXPECT_FALSE(map->drawnCityNames().contains(QStringLiteral("苏州市")));
}

// The picture kept in tiles is the one drawn directly, and a pan moves it by
// exactly the distance panned.
TEST_F(MapViewTest, TiledPaintsMatchTheDirectPaintAndFollowAPan)
{
    map->setRegion({kShanghai, {1.5, 1.5}});
    // The first render draws directly and the second goes through the tiles, so the order of these
    // two calls matters.
    const QImage direct = map->renderImage(2.0);
    const QImage tiled = map->renderImage(2.0);
    // Counts pixels whose three channels differ by more than 24 in total, which lets slight
    // differences in smoothing pass. `b` is read at the shifted place, so the area plus the shift
    // must stay inside it.
    const auto differing = [](const QImage& a, const QImage& b, const QRect& area, QPoint shift) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x + shift.x(), y + shift.y());
                if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24)
                    ++count;
            }
        }
        return count;
    };
    const QRect all = direct.rect();
    // The picture is 640 x 960 pixels, so fewer than 1,229 of them may differ, one in 500.
    EXPECT_LT(differing(direct, tiled, all, {}), all.width() * all.height() / 500);
    // Not everything is land: there are lines and names to compare.
    int notLand = 0;
    for (int y = 0; y < direct.height(); y += 2)
        for (int x = 0; x < direct.width(); x += 2)
            notLand += direct.pixelColor(x, y).rgb() != MapView::landColor().rgb() ? 1 : 0;
    // Only every second pixel in each direction is sampled, so this stands for about four times as
    // many in the picture.
    EXPECT_GT(notLand, 500);

    // Ten points east: the picture moves twenty pixels left (the latitude
    // labels stay at the left edge).
    const MapPoint centre = mapPointForCoordinate(map->centerCoordinate());
    const double zoom = map->visibleMapRect().size.width / 320.0;
    // Multiplying by map points per view point moves the centre by exactly ten points. Rendered at
    // scale 2 that is 20 pixels, so what is at x now was at x + 20 before.
    map->setCenterCoordinate(coordinateForMapPoint({centre.x + 10 * zoom, centre.y}));
    const QImage panned = map->renderImage(2.0);
    // Skips the 120 pixels on the left where the labels stand. The area ends at column 619, and 20
    // more reaches 639, the last column of the picture.
    const QRect compared(120, 0, 640 - 140, 960);
    EXPECT_LT(differing(panned, tiled, compared, {20, 0}), compared.width() * compared.height() / 500);
}

TEST_F(MapViewTest, ShowsTheMembersPositionUnlessTheDelegateRemovesIt)
{
    // Location services are shared by the whole process, so they are reset before the test and
    // again at its end to keep other tests unaffected.
    LocationServices::reset();
    LocationServices::setAuthorizationStatus(AuthorizationStatus::Authorized);
    QPointer<FakePositionSource> fake;
    // The factory has to be in place before the map is told to show the position, since that is
    // when the source is made. It refers to the local `fake`, so it must not be called after this
    // test ends.
    LocationServices::setSourceFactory([&](QObject* parent) {
        fake = new FakePositionSource(parent);
        return fake;
    });
    map->setShowsUserLocation(true);
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->isActive());
    EXPECT_TRUE(map->userLocation()->isUpdating());
    // Updating has begun but nothing has been delivered, so there is no position yet.
    EXPECT_FALSE(map->userLocation()->location().has_value());
    map->setRegion({kShanghai, {0.5, 0.5}});
    fake->deliver(Location(kShanghai.latitude, kShanghai.longitude));
    ASSERT_TRUE(map->userLocation()->location().has_value());
    EXPECT_TRUE(map->isUserLocationVisible());
    AnnotationView* dot = map->viewForAnnotation(map->userLocation());
    ASSERT_NE(dot, nullptr);
    EXPECT_NE(qobject_cast<UserLocationView*>(dot), nullptr);
    EXPECT_NEAR(inMap(dot).center().y(), 240, 1.0);
    // The dot follows the member and stays in front of the pins.
    map->addAnnotation(std::make_shared<PointAnnotation>(Coordinate2D{kShanghai.latitude - 0.05, kShanghai.longitude}));
    // The dot moves north of the pin. By latitude alone the pin would now be in front, so finding
    // the dot last shows that it is kept above the pins.
    fake->deliver(Location(kShanghai.latitude + 0.05, kShanghai.longitude));
    // 0.05 degrees of latitude is about 37 points here, so a rise of more than 10 proves that the
    // dot moved.
    EXPECT_LT(inMap(dot).center().y(), 240 - 10);
    EXPECT_EQ(shownViews().last(), dot);

    map->setShowsUserLocation(false);
    EXPECT_FALSE(fake->isActive());
    // The position counts as an annotation while it is shown; with it gone only the pin is left.
    EXPECT_EQ(map->annotations().size(), 1);

    // The delegate now removes the position when the map asks for its view, so a delivered
    // position must leave neither annotation nor view behind.
    recorder.hideUserLocation = true;
    map->setShowsUserLocation(true);
    fake->deliver(Location(kShanghai.latitude, kShanghai.longitude));
    EXPECT_FALSE(map->annotations().contains(map->userLocation()));
    EXPECT_EQ(map->viewForAnnotation(map->userLocation()), nullptr);
    map->setShowsUserLocation(false);
    LocationServices::reset();
}
