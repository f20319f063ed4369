#include "app/TouchMarkerView.h"
#include "app/VBGalaView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/app_startup/StartupTestSupport.h"

#include <QPointer>

using namespace platform;

// --- Festival splash ---------------------------------------------------------------------

TEST_F(StartupTest, EveryFestivalKeyHasItsPicture)
{
    for (const char* key : {"GuangGuiJie", "ShengDan", "YuanDan", "happyNewYear", "loveDay", "Gala0308", "Gala0501",
                            "Gala0504", "Gala0601"}) {
        std::unique_ptr<VBGalaView> gala(VBGalaView::galaViewWithImageName(QString::fromLatin1(key)));
        EXPECT_TRUE(gala->isLaidOut());
        EXPECT_EQ(gala->imageName(), QString::fromLatin1(key));
        ASSERT_NE(gala->imageView(), nullptr);
        EXPECT_FALSE(gala->imageView()->image().isNull()) << key;
    }
}

TEST_F(StartupTest, TappingTheFestivalSplashStoresItsKeyAndRemovesIt)
{
    QPointer<VBGalaView> gala = VBGalaView::galaViewWithImageName(QStringLiteral("Gala0501"));
    gala->setCenter(m_window->bounds().center());
    m_window->addSubview(gala);
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("Gala0501")));

    // A tap on the picture goes to the background behind it as well.
    TouchSynthesizer(m_window.get()).tap(gala->imageView()->frame().center(), gala);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("Gala0501")));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("Gala0504")));
    EXPECT_TRUE(!gala || !gala->superview());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gala.isNull());
}

TEST_F(StartupTest, FestivalSplashMadeWithNewWorksTheSame)
{
    QPointer<VBGalaView> gala = new VBGalaView;
    gala->setImageName(QStringLiteral("loveDay"));
    gala->setCenter(m_window->bounds().center());
    m_window->addOverlay(gala);
    EXPECT_EQ(gala->frame(), m_window->bounds());
    EXPECT_FALSE(gala->imageView()->image().isNull());
    EXPECT_EQ(gala->findChildren<ImageView*>().size(), 1);
    // One tap handler, from the layout.
    EXPECT_EQ(gala->findChildren<TapGestureRecognizer*>().size(), 1);
    TouchSynthesizer(m_window.get()).tap(QPointF(160, 40));
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("loveDay")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gala.isNull());
}

TEST_F(StartupTest, FestivalSplashStaysWithoutATap)
{
    QPointer<VBGalaView> gala = VBGalaView::galaViewWithImageName(QStringLiteral("ShengDan"));
    m_window->addSubview(gala);
    testing_support::spin(50);
    EXPECT_TRUE(gala && gala->superview() == m_window.get());
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("ShengDan")));
}

TEST_F(StartupTest, FestivalSplashWithAMissingPictureStillGoesOnATap)
{
    QPointer<VBGalaView> gala = VBGalaView::galaViewWithImageName(QStringLiteral("noSuchFestival"));
    m_window->addSubview(gala);
    EXPECT_TRUE(gala->imageView()->image().isNull());
    TouchSynthesizer(m_window.get()).tap(QPointF(10, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("noSuchFestival")));
    EXPECT_TRUE(!gala || !gala->superview());
}

// --- Touch marker ------------------------------------------------------------------------

TEST_F(StartupTest, TouchMarkerIsCentredOnItsPoint)
{
    std::unique_ptr<::TouchMarkerView> marker(new ::TouchMarkerView(QPointF(100, 200), 0.7));
    EXPECT_EQ(marker->frame(), QRectF(65, 150, 70, 100));
    EXPECT_FALSE(marker->image().isNull());
    std::unique_ptr<::TouchMarkerView> parked(new ::TouchMarkerView);
    EXPECT_EQ(parked->frame().center(), QPointF(-100, -100));
}

TEST_F(StartupTest, EveryTouchGetsAPawThatFollowsIt)
{
    ::TouchMarkerView::setShowsAlways(true);
    TouchMarkers& markers = TouchMarkers::shared();
    TouchSynthesizer fingers(m_window.get());

    fingers.press(0, QPointF(100, 200));
    ASSERT_EQ(markers.markers().size(), 1);
    platform::TouchMarkerView* paw = markers.markers().first();
    EXPECT_EQ(paw->frame(), QRectF(65, 150, 70, 100));
    EXPECT_EQ(paw->image().pixels(), ::TouchMarkerView::clawImage().pixels());
    EXPECT_FALSE(paw->image().isNull());

    fingers.move(0, QPointF(150, 320));
    EXPECT_EQ(paw->frame(), QRectF(115, 270, 70, 100));

    fingers.press(1, QPointF(40, 60));
    EXPECT_EQ(markers.markers().size(), 2);

    fingers.releaseAll();
    EXPECT_TRUE(markers.markers().isEmpty());

    ::TouchMarkerView::setShowsAlways(false);
    fingers.press(0, QPointF(100, 200));
    EXPECT_TRUE(markers.markers().isEmpty());
    fingers.releaseAll();
}
