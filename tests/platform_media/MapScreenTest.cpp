// The map among the other views of a phone window: what lies over it is seen
// and touched, and it turns with a flip like any view. Screenshots at both
// screen heights.
#include <QTest>
#include <gtest/gtest.h>

#include "platform/interaction/Animation.h"
#include "platform/media/MapView.h"
#include "platform/screens/Window.h"
#include "platform/ui/Button.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/TapSupport.h"
#include "tests/support/TestSupport.h"

using namespace platform;
using testing_support::keptShot;
using testing_support::shotPixel;
using testing_support::tapView;
using testing_support::waitFor;

namespace {

const Coordinate2D kShanghai{31.2304, 121.4737};
const QColor kMenuColour(0xF9, 0x6B, 0x63);
const QColor kListColour(0x4A, 0x90, 0xE2);

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share of the shot's pixels in `area` (points) near a colour.
double shareOf(const QImage& shot, const QRectF& area, const QColor& colour)
{
    int hits = 0, all = 0;
    for (qreal y = area.top(); y < area.bottom(); y += 1) {
        for (qreal x = area.left(); x < area.right(); x += 1) {
            ++all;
            hits += near(shotPixel(shot, x, y), colour) ? 1 : 0;
        }
    }
    return all ? double(hits) / all : 0;
}

// A phone window of the given height whose screen holds a map, at Shanghai.
class MapScreenTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        height = GetParam();
        window = std::make_unique<Window>(QRectF(0, 0, 320, height));
        auto* screen = new ViewController;
        root = screen->view();
        root->setBackgroundColor(Qt::white);
        window->setRootViewController(screen);
        map = new MapView(QRectF(0, 0, 320, height));
        map->setRegion({kShanghai, {0.5, 0.5}});
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        Animations::setManualClock(false);
        window.reset();
    }

    int height = 568;
    std::unique_ptr<Window> window;
    View* root = nullptr;
    MapView* map = nullptr;
};

} // namespace

TEST_P(MapScreenTest, ACalloutAndAMenuOverTheMapAreSeenAndTouched)
{
    root->addSubview(map);
    map->setFrame(root->bounds());
    const auto store = std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("宠物医院"),
                                                         QStringLiteral("主服务项:医院"));
    map->addAnnotation(store);
    map->selectAnnotation(store);
    // A drop-down menu laid over the map, as the nearby screen's sift menu.
    auto* menu = new View(QRectF(190, 70, 110, 5 * 36), root);
    menu->setBackgroundColor(kMenuColour);
    QList<int> tapped;
    const QStringList titles{QStringLiteral("不限"), QStringLiteral("同城"), QStringLiteral("种族"),
                             QStringLiteral("家族"), QStringLiteral("高级")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* entry = new Button(QRectF(0, i * 36, 110, 36), menu);
        entry->setTitle(titles[i]);
        entry->setTag(i);
        entry->addAction(ControlEventTouchUpInside, [&tapped](Control* c) { tapped << c->tag(); });
    }
    root->layoutIfNeeded();

    const QImage shot = keptShot(window.get(), QStringLiteral("map-callout-menu"), height);
    CalloutView* callout = map->calloutView();
    ASSERT_FALSE(callout->isHidden());
    const QRectF bubble = callout->convertRectToView(callout->bounds(), nullptr);
    // The bubble is white over the land, the menu red over it, the land around.
    EXPECT_TRUE(near(shotPixel(shot, bubble.left() + 4, bubble.top() + bubble.height() / 2 - 6), Qt::white));
    EXPECT_GT(shareOf(shot, QRectF(menu->x() + 2, menu->y() + 2, 12, menu->height() - 4), kMenuColour), 0.95);
    EXPECT_GT(shareOf(shot, QRectF(20, height - 120, 120, 60), MapView::landColor()), 0.6);
    // The red head of the pin under the bubble.
    const QPointF foot = map->convertCoordinateToPoint(kShanghai, nullptr);
    EXPECT_GT(shotPixel(shot, foot.x(), foot.y() - 28).red(), 180);
    EXPECT_LT(shotPixel(shot, foot.x(), foot.y() - 28).green(), 100);

    // A tap on the menu reaches the menu; the map keeps its selection.
    tapView(menu->viewWithTag(2));
    EXPECT_EQ(tapped, QList<int>{2});
    EXPECT_EQ(map->selectedAnnotations().size(), 1);
    // A tap beside it reaches the map, which closes the callout.
    TouchSynthesizer(map).tap(QPointF(60, height - 90));
    EXPECT_EQ(tapped, QList<int>{2});
    EXPECT_TRUE(map->selectedAnnotations().isEmpty());
    EXPECT_TRUE(callout->isHidden());
}

TEST_P(MapScreenTest, HalfWayThroughTheFlipFromTheListTheMapShows)
{
    auto* list = new View(root->bounds(), root);
    list->setBackgroundColor(kListColour);
    map->addAnnotation(std::make_shared<PointAnnotation>(kShanghai, QStringLiteral("店")));
    Animations::setManualClock(true);
    bool done = false;
    transitionFromView(list, map, 0.5, TransitionStyle::FlipFromRight, [&](bool finished) { done = finished; });
    const QRectF middle(150, height / 2.0 - 100, 20, 200);
    // The list turns away first ...
    Animations::advance(0.15);
    QImage shot = keptShot(window.get(), QStringLiteral("map-flip-start"), height);
    EXPECT_GT(shareOf(shot, middle, kListColour), 0.9);
    // ... then the map turns in, drawn in its turn.
    Animations::advance(0.15);
    shot = keptShot(window.get(), QStringLiteral("map-flip-half"), height);
    EXPECT_GT(shareOf(shot, middle, MapView::landColor()), 0.6);
    EXPECT_LT(shareOf(shot, middle, kListColour), 0.05);
    // Turned, the map is narrower than the window: the sides show the screen behind.
    EXPECT_TRUE(near(shotPixel(shot, 4, height / 2.0), Qt::white));
    Animations::advance(0.3);
    EXPECT_TRUE(waitFor([&] { return done; }, 2000));
    shot = keptShot(window.get(), QStringLiteral("map-flip-end"), height);
    EXPECT_GT(shareOf(shot, QRectF(4, height / 2.0 - 100, 20, 200), MapView::landColor()), 0.6);
    EXPECT_EQ(list->superview(), nullptr);
    delete list;
}

INSTANTIATE_TEST_SUITE_P(Heights, MapScreenTest, ::testing::Values(568, 480));
