/*
 * Runs the door splash on animation time that the tests move by hand, and checks its layout, its
 * turn and its end. Adding the splash to a window starts the sequence: the door turns for two
 * seconds, then the door flag falls and a waiting message is routed, and a fade of about half a
 * second ends with the notification and the removal of the view. The fixture logs that
 * notification with the number of screens at that moment, which proves the order of routing and
 * reporting.
 */
#include "app/VBDoorOpenningView.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app_startup/StartupTestSupport.h"

#include <QPointer>

using namespace platform;

class DoorSplashTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        Animations::setManualClock(true);
        DataCenter::singleton().setIsOpenningDoor(true);
        // The handler captures the fixture, so TearDown has to unregister it before the fixture is
        // gone.
        NotificationCenter::defaultCenter().addObserver(&m_observer, kNoteDoorOpened, [this](const Notification&) {
            // What the stack held when the door was reported open.
            m_events << QStringLiteral("opened with %1 screens").arg(stackSize());
        });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        StartupTest::TearDown();
    }
    // Being added is what builds the door and starts it. The view deletes itself at the end, so
    // tests that look at it afterwards hold it in a QPointer.
    VBDoorOpenningView* addSplash()
    {
        auto* splash = VBDoorOpenningView::create();
        m_window->addSubview(splash);
        return splash;
    }
    QObject m_observer;
    QStringList m_events;
};

TEST_F(DoorSplashTest, DoorLayerFillsTheScreenLessTheStatusBarStrip)
{
    QPointer<VBDoorOpenningView> splash = addSplash();
    ASSERT_TRUE(splash->isLaidOut());
    ASSERT_NE(splash->animationLayer(), nullptr);
    EXPECT_EQ(splash->animationLayer()->frame(), QRectF(0, 0, 290, 546));
    EXPECT_EQ(splash->animationLayer()->superview(), splash->animationView());
    EXPECT_FALSE(splash->animationLayer()->layerContents().isNull());  // door.png
    EXPECT_EQ(splash->frame(), m_window->bounds());
    EXPECT_EQ(splash->superview(), m_window.get());
}

TEST_F(DoorSplashTest, ShorterScreenGivesAShorterDoor)
{
    DataCenter::setScreenSize(QSizeF(320, 480));
    QPointer<VBDoorOpenningView> splash = addSplash();
    // The door is 22 shorter than the screen: 480 - 22 = 458 here, and 568 - 22 = 546 on the
    // taller one. The width stays 290.
    EXPECT_EQ(splash->animationLayer()->frame().size(), QSizeF(290, 458));
}

TEST_F(DoorSplashTest, DoorTurnsAboutItsLeftEdgeAndStaysOpen)
{
    QPointer<VBDoorOpenningView> splash = addSplash();
    View* door = splash->animationLayer();
    Animations::advance(1.0);
    const QTransform halfway = door->transform();
    EXPECT_NE(halfway, QTransform());
    // 2.1 s in total: past the end of the turn, but before the fade is over, so the view can still
    // be examined.
    Animations::advance(1.1);
    const QTransform open = door->transform();
    EXPECT_EQ(open, VBDoorOpenningView::openDoorTransform(290));
    // About the door's centre: the hinge (x = -145) stays where it is, the
    // free edge comes nearer to it and, further away, looks shorter.
    const QPointF hinge = open.map(QPointF(-145, 100));
    EXPECT_NEAR(hinge.x(), -145, 1e-9);
    EXPECT_NEAR(hinge.y(), 100, 1e-9);
    const QPointF edge = open.map(QPointF(145, 100));
    // With the numbers below the edge lands at about 127.51 / 1.1984 = 106.4, well under 125.
    EXPECT_LT(edge.x(), 145 - 20);
    EXPECT_LT(edge.y(), 100);
    // cos 20 = 0.9397; w = 1 + 0.002 * 290 * sin 20 = 1.1984.
    EXPECT_NEAR(edge.x(), (290 * 0.9396926 - 145) / 1.1983734, 1e-3);
    EXPECT_NEAR(splash->lightView()->alpha(), 0.8, 1e-9);
}

TEST_F(DoorSplashTest, MessageWaitsForTheDoorAndIsRoutedBeforeTheFade)
{
    makeActive();
    DataCenter::singleton().setRemoteNote(QStringLiteral(R"({"mct":"message"})"));
    QPointer<VBDoorOpenningView> splash = addSplash();

    // Just short of the two-second mark: the message is still held and only the first screen is on
    // the stack.
    Animations::advance(1.95);
    EXPECT_EQ(stackSize(), 1);
    EXPECT_TRUE(DataCenter::singleton().isOpenningDoor());
    EXPECT_FALSE(DataCenter::singleton().remoteNote().isEmpty());

    Animations::advance(0.1);  // the 2.0 s mark
    EXPECT_FALSE(DataCenter::singleton().isOpenningDoor());
    ASSERT_EQ(stackSize(), 2);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MessageController"));
    ASSERT_TRUE(splash);
    EXPECT_GT(splash->alpha(), 0.9);  // the fade has just begun
    EXPECT_TRUE(m_events.isEmpty());

    Animations::advance(0.4);  // 2.45 s
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_TRUE(splash && splash->superview());

    Animations::advance(0.1);  // 2.55 s
    EXPECT_EQ(m_events, QStringList{QStringLiteral("opened with 2 screens")});
    // The view may be detached or already deleted at this point; both are fine until the deferred
    // deletion is flushed below.
    EXPECT_TRUE(!splash || !splash->superview());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(DoorSplashTest, DoorOpensWithoutAnyMessage)
{
    QPointer<VBDoorOpenningView> splash = addSplash();
    Animations::advance(2.6);
    EXPECT_FALSE(DataCenter::singleton().isOpenningDoor());
    EXPECT_EQ(m_events, QStringList{QStringLiteral("opened with 1 screens")});
    EXPECT_EQ(stackSize(), 1);
}

// Moving the splash to another superview must neither build a second door nor start a second run,
// which would log a second notification.
TEST_F(DoorSplashTest, OnlyTheFirstSuperviewStartsTheDoor)
{
    auto* splash = VBDoorOpenningView::create();
    EXPECT_EQ(splash->animationLayer(), nullptr);  // nothing before it is added
    m_window->addSubview(splash);
    View* door = splash->animationLayer();
    auto* other = new View(QRectF(0, 0, 320, 568));
    m_window->addSubview(other);
    other->addSubview(splash);
    EXPECT_EQ(splash->animationLayer(), door);
    EXPECT_EQ(splash->animationView()->subviews().size(), 1);
    Animations::advance(2.6);
    EXPECT_EQ(m_events.size(), 1);
}

TEST_F(DoorSplashTest, MadeWithNewItReadsItsLayoutWhenAdded)
{
    // Made without create() and added as an overlay, the view must still find its parts and run
    // its sequence exactly once.
    QPointer<VBDoorOpenningView> splash = new VBDoorOpenningView;
    m_window->addOverlay(splash);
    ASSERT_NE(splash->animationView(), nullptr);
    ASSERT_NE(splash->lightView(), nullptr);
    ASSERT_NE(splash->animationLayer(), nullptr);
    EXPECT_EQ(splash->animationLayer()->frame(), QRectF(0, 0, 290, 546));
    EXPECT_EQ(splash->animationView()->subviews().size(), 1);
    Animations::advance(2.6);
    EXPECT_EQ(m_events.size(), 1);
}
