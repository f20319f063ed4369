// The pet-services tab: its layout on both screens, the locating states, the
// wheel's turns and what the store list is handed.
#include "tests/nearby/NearbyTestSupport.h"

#include "nearby/services/SSuggestVC.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/ScrollView.h"
#include "widgets/BNGifView.h"

#include <QtMath>

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Drives the pet-services tab through a hand-fed position source and reads back its title,
// picture, label, wheel and the store lists it pushes. Each test starts with pushTab, and a fix
// can be delivered once locating() is true, because the source does not exist before the manager
// makes it. The layout test runs once per screen height; the others follow the locating states,
// the wheel's turns under a manual clock, and which city and position travel to the store list.
const QString kBeijingTitle = QStringLiteral("啵啵服务 [ 北京市 ▾ ]");

// Tests that need one screen use this fixture; googletest does not let TEST_F and TEST_P share a
// suite, so the parameterised one has its own class.
class ServiceTabTest : public NearbyWindowTest {};

// One screen height with the suggestion button's frame expected there, the one frame in the layout
// test that differs between the two.
struct ScreenCase {
    qreal height;
    QRectF suggest;
};

class ServiceTabScreens : public NearbyWindowTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    qreal screenHeight() const override { return GetParam().height; }
};

// Where a view of the page stands on the screen.
QRectF onScreen(View* v) { return QRectF(v->convertPointToView(QPointF(0, 0), nullptr), v->bounds().size()); }

} // namespace

TEST_P(ServiceTabScreens, WheelPictureAndSuggestionButtonStandWhereTheScreenWantsThem)
{
    ServiceVC* tab = pushTab();
    ASSERT_NE(tab, nullptr);
    const ScreenCase c = GetParam();
    ScrollView* scroll = tab->baseScrollView();
    // Everything sits 30 points lower than the frames say.
    EXPECT_EQ(scroll->transform(), QTransform::fromTranslate(0, 30));
    if (c.height == 480) {
        EXPECT_EQ(scroll->contentSize(), QSizeF(320, 480));
    }
    EXPECT_EQ(scroll->backgroundColor(), platform::Color(QColor(239, 236, 234)));
    EXPECT_EQ(tab->gifView()->frame(), QRectF(130, 60, 60, 85));
    EXPECT_EQ(tab->locationControl()->frame(), QRectF(130, 60, 60, 85));
    EXPECT_EQ(tab->locationLabel()->frame(), QRectF(40, 137, 240, 40));
    // The wheel is centred across the screen: (320 - 285) / 2 = 17.5.
    EXPECT_EQ(tab->turnplateView()->frame(), QRectF(17.5, 180, 285, 285));
    EXPECT_EQ(tab->suggestButton()->frame(), c.suggest);
    // The frame says 180, and the scroll view's shift of 30 puts the wheel at 210 on the screen.
    EXPECT_EQ(onScreen(tab->turnplateView()).topLeft(), QPointF(17.5, 210));
    EXPECT_EQ(tab->titleButton()->frame().size(), QSizeF(200, 44));

    // Kind i on a circle of 110 about the centre, 0 at the top, clockwise.
    TurnplateView* wheel = tab->turnplateView();
    for (int i = 0; i < TurnplateView::kKinds; ++i) {
        SCOPED_TRACE(i);
        Button* b = wheel->kindButton(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tag(), 100 + i);
        // The quarter turn added here puts kind 0 at the top: its cosine is 0 and its sine 1, so
        // it stands at (142.5, 32.5), where 142.5 is half the wheel's 285. Both terms are
        // subtracted, which makes rising kinds run clockwise.
        const double a = i * M_PI / 6 + M_PI / 2;
        EXPECT_NEAR(b->center().x(), 142.5 - 110 * std::cos(a), 1e-9);
        EXPECT_NEAR(b->center().y(), 142.5 - 110 * std::sin(a), 1e-9);
        EXPECT_EQ(b->bounds().size(), QSizeF(44, 44));
        // Kind 0 is the selected one when the tab opens, so it alone is opaque.
        EXPECT_EQ(b->alpha(), i == 0 ? 1.0 : 0.6);
        EXPECT_FALSE(b->imageForState(ControlStateNormal).isNull());
    }
    // A fixed point beside the formula: kind 3 gives an angle of pi and a cosine of -1, hence x =
    // 252.5, the right-hand side. A mirrored wheel would fail here.
    EXPECT_EQ(wheel->kindButton(3)->center(), QPointF(142.5 + 110, 142.5));

    testing_support::spin(100);
    shot(QStringLiteral("service-tab"));
}

// The height is cut to an int for the test name, since the text of a floating value has a dot and
// googletest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothScreens, ServiceTabScreens,
                         ::testing::Values(ScreenCase{568, QRectF(260, 450, 45, 20)},
                                           ScreenCase{480, QRectF(260, 446, 45, 20)}),
                         [](const auto& info) { return std::to_string(int(info.param.height)); });

TEST_F(ServiceTabTest, LocatesOnEachAppearanceAndShowsEachState)
{
    ServiceVC* tab = pushTab();
    // Before the first fix the first chosen city stays.
    EXPECT_EQ(tab->titleButton()->titleForState(ControlStateNormal), kBeijingTitle);
    EXPECT_EQ(tab->gifName(), QStringLiteral("locating.gif"));
    EXPECT_EQ(tab->locationLabel()->text(), QStringLiteral("定位中..."));
    // deliver goes straight to the source, which is null until the manager has made it.
    ASSERT_TRUE(waitFor([] { return locating(); }));

    deliver(31.2304, 121.4737);
    // The picture's name is the signal waited for; label, title, city and position are then read
    // with no further wait, so they must be in place by that time.
    ASSERT_TRUE(waitFor([&] { return tab->gifName() == QStringLiteral("located.gif"); }));
    EXPECT_EQ(tab->locationLabel()->text(), QStringLiteral("定位成功"));
    EXPECT_EQ(tab->titleButton()->titleForState(ControlStateNormal), QStringLiteral("啵啵服务 [ 上海市 ▾ ]"));
    EXPECT_EQ(tab->dicChooseCity().value(QStringLiteral("title")).toString(), QStringLiteral("上海市"));
    ASSERT_TRUE(tab->location().has_value());
    // The picture may still be decoding at this point, so being on the way to playing is enough.
    EXPECT_TRUE(tab->gifView()->isAnimating() || tab->gifView()->isDecoding() || tab->gifView()->isPreparedToPlay());

    // Covered, it stops; back in front, it locates again.
    auto* cover = new MainBaseViewController;
    m_navi->pushViewController(cover, false);
    QCoreApplication::processEvents();
    // The stop must have happened after one round of events, while the restart below is given
    // time.
    EXPECT_FALSE(locating());
    m_navi->popViewController(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitFor([] { return locating(); }));

    // A failure after the fix: the unlocated state, the city stays.
    struct Case {
        const char* name;
        std::function<void()> cause;
        QString gif;
        QString text;
    };
    // The order matters: the first case fails a source that is still running, and the second
    // leaves the services off until they are switched on again after the loop.
    const Case cases[] = {
        {"failed", [] { source()->fail(LocationError{LocationError::LocationUnknown, QString()}); },
         QStringLiteral("unlocated.gif"), QStringLiteral("定位失败")},
        {"services off",
         [&] {
             LocationServices::setEnabled(false);
             // The tap makes the tab try to locate again and so meet the services that are now
             // off.
             tap(tab->locationControl());
         },
         QStringLiteral("locatedenied.gif"), QStringLiteral("定位失败，请在“设置”中“隐私”选项打开定位服务")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cause();
        ASSERT_TRUE(waitFor([&] { return tab->gifName() == c.gif; }));
        EXPECT_EQ(tab->locationLabel()->text(), c.text);
        EXPECT_EQ(tab->titleButton()->titleForState(ControlStateNormal), QStringLiteral("啵啵服务 [ 上海市 ▾ ]"));
    }
    // A tap on the picture with services back on shows the locating state and locates.
    LocationServices::setEnabled(true);
    tap(tab->locationControl());
    EXPECT_EQ(tab->gifName(), QStringLiteral("locating.gif"));
    EXPECT_TRUE(waitFor([] { return locating(); }));
    shot(QStringLiteral("service-tab-locating"));
}

// The pointer's angle is the kind's clock position, and past half a turn a full turn is taken off:
// tag 107 is 210 degrees, which becomes -150. Tag 106 is exactly 180 and stays positive.
TEST_F(ServiceTabTest, PointerTurnsTheShorterWayAndOneTurnAtATime)
{
    EXPECT_DOUBLE_EQ(TurnplateView::getAngleWithTag(106), M_PI);
    EXPECT_DOUBLE_EQ(TurnplateView::getAngleWithTag(107), -150 * M_PI / 180);
    EXPECT_DOUBLE_EQ(TurnplateView::getAngleWithTag(111), -30 * M_PI / 180);
    EXPECT_DOUBLE_EQ(TurnplateView::getAngleWithTag(100), 0.0);

    ServiceVC* tab = pushTab();
    TurnplateView* wheel = tab->turnplateView();
    Animations::setCompletesImmediately(false);
    // With the manual clock a turn moves only through advance, so the middle of it can be looked
    // at for as long as needed.
    Animations::setManualClock(true);

    // Two quick taps: only the first kind turns.
    tap(wheel->kindButton(7));
    ASSERT_TRUE(wheel->isAnimating());
    tap(wheel->kindButton(5));
    // pointerAngle already holds the target of the turn, while the pointer view's transform shows
    // how far it has come.
    EXPECT_DOUBLE_EQ(wheel->pointerAngle(), -150 * M_PI / 180);
    EXPECT_TRUE(wheel->kindButton(7)->isSelected());
    EXPECT_FALSE(wheel->kindButton(5)->isSelected());
    EXPECT_EQ(wheel->kindButton(7)->alpha(), 1.0);
    EXPECT_EQ(wheel->kindButton(0)->alpha(), 0.6);
    Animations::advance(0.5);
    // Half way: the pointer is on its way anticlockwise, the new centre rolls in.
    const QTransform t = wheel->pointerView()->transform();
    // For a plain rotation m11 is the cosine and m12 the sine, so atan2 gives the angle drawn;
    // negative is anticlockwise.
    const double shown = std::atan2(t.m12(), t.m11());
    EXPECT_LT(shown, -0.1);
    EXPECT_GT(shown, -150 * M_PI / 180);
    EXPECT_LT(wheel->downImageView()->y(), 100);
    // An ordinary kind opens its list when its turn ends, not when it is tapped.
    EXPECT_TRUE(storeLists().isEmpty());
    shot(QStringLiteral("service-tab-mid-turn"));

    // "不限" in the middle of the turn opens at once.
    tap(wheel->kindButton(0));
    QCoreApplication::processEvents();
    ASSERT_EQ(storeLists().size(), 1);
    EXPECT_EQ(lastStoreList()->property("selectedMenu").toString(), QStringLiteral("不限"));

    // The turn ends and still reports its kind.
    Animations::advance(0.6);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return storeLists().size() == 2; }));
    EXPECT_EQ(lastStoreList()->property("selectedMenu").toString(), QStringLiteral("托运"));
    EXPECT_EQ(tab->selectedMenu(), QStringLiteral("托运"));
    EXPECT_FALSE(wheel->isAnimating());
    // At rest the centre pictures are back in their places, one in view at 0 and the other waiting
    // at 100 for the next turn.
    EXPECT_EQ(wheel->upImageView()->y(), 0);
    EXPECT_EQ(wheel->downImageView()->y(), 100);
    Animations::advance(1.0);
    // These settings belong to Animations as a whole, not to this wheel, so they are put back for
    // whatever runs next.
    Animations::setManualClock(false);
    Animations::setCompletesImmediately(true);

    // The wheel comes back to "不限" a moment after the list opened.
    ASSERT_TRUE(waitFor([&] { return wheel->kindButton(0)->isSelected(); }));
    EXPECT_EQ(wheel->pointerView()->transform(), QTransform());
    EXPECT_EQ(wheel->pointerAngle(), 0.0);
    EXPECT_EQ(wheel->kindButton(7)->alpha(), 0.6);
}

TEST_F(ServiceTabTest, ThePositionGoesOnlyWithTheLocatedCity)
{
    ServiceVC* tab = pushTab();
    // Before any fix: the first city, no position.
    tap(tab->turnplateView()->kindButton(0));
    ASSERT_EQ(storeLists().size(), 1);
    EXPECT_EQ(lastStoreListCity().value(QStringLiteral("title")).toString(), QStringLiteral("北京市"));
    EXPECT_EQ(lastStoreListCity().value(QStringLiteral("areaId")).toString(), QStringLiteral("2"));
    EXPECT_FALSE(lastStoreList()->property("location").isValid());
    // Each list is popped before the next step, so that a count of one means a newly opened list.
    m_navi->popViewController(false);
    QCoreApplication::processEvents();

    ASSERT_TRUE(waitFor([] { return locating(); }));
    deliver(39.9042, 116.4074);
    ASSERT_TRUE(waitFor([&] { return tab->gifName() == QStringLiteral("located.gif"); }));
    tap(tab->turnplateView()->kindButton(0));
    ASSERT_EQ(storeLists().size(), 1);
    const QVariant location = lastStoreList()->property("location");
    ASSERT_TRUE(location.canConvert<Location>());
    // The position is compared with the one the tab holds, not with the numbers delivered above.
    EXPECT_EQ(location.value<Location>().coordinate.latitude, tab->location()->coordinate.latitude);
    m_navi->popViewController(false);
    QCoreApplication::processEvents();

    // Another city from the chooser: no position.
    tap(tab->titleButton());
    CityVC* c = nullptr;
    ASSERT_TRUE(waitFor([&] { return (c = chooser(tab)) && c->arrayCity().size() > 3; }));
    c->tableView()->reloadData();
    // The rows are laid out first, because the cell is asked for and tapped directly.
    c->tableView()->layoutVisibleRows();
    TableViewCell* shanghai = c->tableView()->cellForRowAtIndexPath(IndexPath::forRow(1, 1));
    ASSERT_NE(shanghai, nullptr);
    tap(shanghai);
    // Choosing a city does two things, closing the chooser and opening a list under "不限", and both
    // must be over before the list is read.
    ASSERT_TRUE(waitFor([&] { return storeLists().size() == 1 && !m_navi->presentedViewController(); }));
    EXPECT_EQ(lastStoreListCity().value(QStringLiteral("title")).toString(), QStringLiteral("上海市"));
    // The tab still has its fix in the first city, but that position would be wrong for a city
    // picked by hand, so it is held back.
    EXPECT_FALSE(lastStoreList()->property("location").isValid());
    EXPECT_EQ(lastStoreList()->property("selectedMenu").toString(), QStringLiteral("不限"));
}

TEST_F(ServiceTabTest, SuggestionButtonOpensTheForm)
{
    ServiceVC* tab = pushTab();
    tap(tab->suggestButton());
    ASSERT_TRUE(waitFor([&] { return qobject_cast<SSuggestVC*>(top()) != nullptr; }));
    EXPECT_EQ(top()->navigationItem()->title(), QStringLiteral("建议"));
}
