// The media menu: the bare panel, the full-screen menu, and the road from
// the photo wall through the album, the editor and the crop screen to the
// wall publish page.
#include "CameraTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/media/ImagePicker.h"
#include "platform/media/PhotoAlbum.h"
#include "publish/PhotoFilterViewController.h"
#include "publish/PhotoTailorViewController.h"
#include "publish/VBCameraMenu.h"

using namespace platform;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// Fits both ways of attaching a delegate: the bare panel takes it through setDelegate, while
// openMenu passes it on as a plain QObject. The methods are invokable so that they can also be
// found by name.
class ChoiceRecorder : public QObject, public VBCameraMenuNoBGDelegate {
    Q_OBJECT
public:
    Q_INVOKABLE void pictureTakenButtonPressed() override { calls << "pictureTaken"; }
    Q_INVOKABLE void localAlbumButtonPressed() override { calls << "localAlbum"; }
    Q_INVOKABLE void localVideoButtonPressed() override { calls << "localVideo"; }
    Q_INVOKABLE void videoTakenButtonPressed() override { calls << "videoTaken"; }
    QStringList calls;
};

// Answers only the album choice, by name.
class AlbumOnly : public QObject {
    Q_OBJECT
public:
    // This class does not implement the delegate interface, so a menu has to look the method up
    // and cope with the three choices that are absent.
    Q_INVOKABLE void localAlbumButtonPressed() { ++albums; }
    int albums = 0;
};

class MediaMenuTest : public CameraScreenTest {
protected:
    // Looks among the window's top-level views, so a test can find a menu it did not open itself,
    // or show that none is left.
    QList<VBCameraMenu*> menus() const
    {
        QList<VBCameraMenu*> out;
        for (View* v : ShellOverlay::appWindowSubviews())
            if (auto* m = qobject_cast<VBCameraMenu*>(v))
                out << m;
        return out;
    }
    VBCameraMenu* openMenu(QObject* delegate)
    {
        View* view = ScreenRegistry::createView(QStringLiteral("VBCameraMenu"));
        auto* menu = qobject_cast<VBCameraMenu*>(view);
        EXPECT_TRUE(menu);
        // The menu gets the whole screen before it is added, because its dimmed background has to
        // cover the window and its panel is placed from the bottom edge.
        menu->setFrame(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
        // The delegate is set by property name, as a QObject pointer. A null pointer is a valid
        // value here and stands for no delegate.
        EXPECT_TRUE(ScreenRegistry::set(menu, "delegate", QVariant::fromValue(delegate)));
        // The tests do not delete the menu. It goes away by itself after closing, so they hold a
        // QPointer and wait for it to turn null.
        ShellOverlay::addToAppWindow(menu);
        return menu;
    }
};

} // namespace

TEST_F(MediaMenuTest, TheClientsSetUpRegistersTheRealScreensNotThePlaceholders)
{
    // SetUp registered as main does: the client's screens, then placeholders.
    for (const char* name : {"PhotoFilterViewController", "PhotoTailorViewController"}) {
        // The registry hands over a new object, which the test owns and destroys.
        std::unique_ptr<ViewController> screen(ScreenRegistry::create(QString::fromLatin1(name)));
        ASSERT_TRUE(screen) << name;
        // isExactly tests the class by name, so that a placeholder registered under the same name
        // is caught; the cast then shows that the screen has the shared filter base class.
        EXPECT_TRUE(ScreenRegistry::isExactly(screen.get(), name)) << name;
        EXPECT_TRUE(qobject_cast<VBFilterViewController*>(screen.get())) << name;
    }
    std::unique_ptr<View> menu(ScreenRegistry::createView(QStringLiteral("VBCameraMenu")));
    EXPECT_TRUE(qobject_cast<VBCameraMenu*>(menu.get()));
    // The wall publish page is the wall's own.
    std::unique_ptr<ViewController> publish(ScreenRegistry::create(QStringLiteral("ContentWallPublishVC")));
    EXPECT_TRUE(ScreenRegistry::isExactly(publish.get(), "ContentWallPublishVC"));
}

TEST_F(MediaMenuTest, ThePanelIsStyledOnInsertionAndReportsOnlyWithADelegate)
{
    show();
    VBCameraMenuNoBG* panel = VBCameraMenuNoBG::create();
    EXPECT_EQ(panel->frame().size(), QSizeF(300, 192));
    EXPECT_EQ(panel->cornerRadius(), 0) << "not styled before it is inserted";
    panel->setFrame(QRectF(QPointF(10, 200), panel->frame().size())); // clear of the navigation bar
    m_host->view()->addSubview(panel);
    EXPECT_EQ(panel->cornerRadius(), 10);
    EXPECT_TRUE(panel->clipsToBounds());
    for (View* line : {panel->lineHleft(), panel->lineHRight(), panel->lineVTop(), panel->lineVBottom()})
        EXPECT_EQ(line->backgroundColor().qcolor(), QColor(0xB7, 0xB7, 0xB7));
    EXPECT_EQ(panel->pictureTakenLabel()->text(), QStringLiteral("拍照"));
    EXPECT_EQ(panel->localAlbumLabel()->text(), QStringLiteral("本地相册"));
    EXPECT_EQ(panel->localVideoLabel()->text(), QStringLiteral("本地视频"));
    EXPECT_EQ(panel->videoTakenLabel()->text(), QStringLiteral("拍视频"));
    EXPECT_EQ(panel->localVideoLabel()->textColor(), QColor(0x7B, 0x7B, 0x7B));
    const QList<Button*> buttons = panel->buttons();
    ASSERT_EQ(buttons.size(), 4);
    // Four equal quarters of the 300 by 192 panel, 150 by 96 each: the first button lies at the
    // top left, the last at the bottom right.
    EXPECT_EQ(buttons[0]->frame(), QRectF(0, 0, 150, 96));
    EXPECT_EQ(buttons[3]->frame(), QRectF(150, 96, 150, 96));

    const int entrance = DataCenter::singleton().publishEntrance();
    TouchSynthesizer fingers(panel);
    fingers.tap(buttons[1]->bounds().center(), buttons[1]); // no delegate: nothing
    // Lets the first tap run out before the recorder is attached; a late report would otherwise
    // appear as an extra "localAlbum".
    spin(400);
    ChoiceRecorder recorder;
    panel->setDelegate(&recorder);
    for (Button* b : buttons) {
        fingers.tap(b->bounds().center(), b);
        spin(400); // taps apart
    }
    // The machine decides which list is right. Every button is tapped in either case, so without a
    // camera the two dimmed ones are shown to report nothing.
    const bool camera = ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera);
    EXPECT_EQ(panel->cameraChoicesEnabled(), camera);
    if (camera)
        EXPECT_EQ(recorder.calls, (QStringList{"pictureTaken", "localAlbum", "localVideo", "videoTaken"}));
    else
        EXPECT_EQ(recorder.calls, (QStringList{"localAlbum", "localVideo"})) << "the camera choices are dimmed";
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), entrance) << "the bare panel never marks the entrance";
}

TEST_F(MediaMenuTest, TheMenuSlidesInAndABackgroundTapClosesItWithoutAChoice)
{
    for (qreal height : {568.0, 480.0}) {
        show(height);
        // A choice would turn this into 2, so finding 1 at the end proves that closing was not
        // taken for choosing.
        DataCenter::singleton().setPublishEntrance(1);
        ChoiceRecorder recorder;
        VBCameraMenu* menu = openMenu(&recorder);
        QPointer<VBCameraMenu> guard(menu);
        menu->layoutIfNeeded();
        // The panel's slide and the background's fade are both waited for, since the frame below
        // is right only once both have ended.
        ASSERT_TRUE(waitFor([&] { return !Animations::isAnimating(menu->menuViewNoBG()) && menu->bgControl()->alpha() == 0.5; }));
        EXPECT_EQ(menu->menuViewNoBG()->transform(), QTransform());
        // On the tall screen the panel's top is 568 - 192 - 84 = 292, on the short one 480 - 192 -
        // 84 = 204. The 10 at the left centres 300 in 320.
        EXPECT_EQ(menu->menuViewNoBG()->frame(), QRectF(10, height - 192 - 84, 300, 192));
        EXPECT_EQ(menu->bgControl()->frame(), QRectF(0, 0, 320, height));
        shoot(QStringLiteral("menu-%1").arg(int(height)));
        TouchSynthesizer fingers(menu);
        // 60 lies above the panel's top at both heights, so the tap meets the background.
        fingers.tap(QPointF(160, 60), menu);
        ASSERT_TRUE(waitFor([&] { return guard.isNull(); }));
        EXPECT_TRUE(recorder.calls.isEmpty());
        EXPECT_EQ(DataCenter::singleton().publishEntrance(), 1);
    }
}

TEST_F(MediaMenuTest, AChoiceMarksTheEntranceAndClosesWhateverTheDelegate)
{
    show();
    struct Case {
        const char* name;
        int button;
        QObject* delegate;
        // A running total, not a count for the case: one AlbumOnly serves the whole table, so the
        // third case still expects the 1 left by the second.
        int expectedAlbums;
    };
    AlbumOnly albumOnly;
    // Button 1 is the local album and button 2 the local video, which AlbumOnly has no method for.
    const Case cases[] = {{"no delegate", 1, nullptr, 0}, {"answers", 1, &albumOnly, 1},
                          {"does not answer that choice", 2, &albumOnly, 1}};
    for (const Case& c : cases) {
        // Reset so that the 2 found below comes from this round's tap.
        DataCenter::singleton().setPublishEntrance(0);
        VBCameraMenu* menu = openMenu(c.delegate);
        QPointer<VBCameraMenu> guard(menu);
        ASSERT_TRUE(waitFor([&] { return menu->bgControl()->alpha() == 0.5; })) << c.name;
        Button* button = menu->menuViewNoBG()->buttons().at(c.button);
        TouchSynthesizer(menu).tap(button->bounds().center(), button);
        // Read right after the tap and before the menu has gone: the entrance must be marked by
        // the time the delegate's screen opens.
        EXPECT_EQ(DataCenter::singleton().publishEntrance(), 2) << c.name;
        EXPECT_EQ(albumOnly.albums, c.expectedAlbums) << c.name;
        ASSERT_TRUE(waitFor([&] { return guard.isNull(); })) << c.name;
        spin(400);
    }
    EXPECT_TRUE(menus().isEmpty());
}

TEST_F(MediaMenuTest, FromTheWallThroughTheAlbumEditorAndCropToTheWallPublishPage)
{
    DataCenter::setScreenSize(QSizeF(320, 568));
    // Builds its own window instead of calling show(), because the real side bar has to be the
    // root for the menu, the picker and the page stack to work together.
    auto window = std::make_unique<Window>(QRectF(0, 0, 320, 568));
    window->makeKeyAndVisible();
    DataCenter::setAppWindow(window.get());
    auto* sideBar = new VBSideBarVC;
    window->setRootViewController(sideBar);
    QCoreApplication::processEvents();
    TabBarController* tabs = sideBar->homeTabBarCtrl();
    ASSERT_TRUE(tabs);
    ViewController* wall = tabs->viewControllers().value(0);
    ASSERT_TRUE(ScreenRegistry::isExactly(wall, "ContentWallVC"));
    NavigationController* home = sideBar->sideStack(0);

    // The wall's publish button asks the side bar for the menu.
    ASSERT_TRUE(QMetaObject::invokeMethod(sideBar, "cameraTrueActionWithDelegate", Q_ARG(platform::ViewController*, wall)));
    // No wait is needed: a call by name on the same thread runs directly, so the menu is already
    // in the window.
    QList<VBCameraMenu*> shown = menus();
    ASSERT_EQ(shown.size(), 1);
    VBCameraMenu* menu = shown.first();
    ASSERT_TRUE(waitFor([&] { return menu->bgControl()->alpha() == 0.5; }));
    Button* album = menu->menuViewNoBG()->buttons().at(1);
    TouchSynthesizer(menu).tap(album->bounds().center(), album);
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 2);

    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBImagePickerScreen*>(sideBar->presentedViewController()) != nullptr; }));
    auto* pickerScreen = qobject_cast<VBImagePickerScreen*>(sideBar->presentedViewController());
    // The picture is put into the album first and then chosen by its path, without tapping through
    // the picker's own list.
    const QString path = PhotoAlbum::saveImageNow(quarters(1000, 800));
    ASSERT_TRUE(pickerScreen->picker()->choose(path));
    // Both conditions matter: the new page can be on top of the stack while its transition still
    // runs, and the taps that follow need it at rest.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PhotoFilterViewController*>(home->topViewController()) && !home->isTransitioning(); }, 8000));
    auto* editor = qobject_cast<PhotoFilterViewController*>(home->topViewController());
    ASSERT_TRUE(waitFor([&] { return editor->videoCamera() && editor->videoCamera()->stillView()->framesShown() > 0; }));
    // The 1000 by 800 picture is scaled by 0.64 on both sides, giving 640 by 512.
    EXPECT_EQ(editor->image().size(), QSize(640, 512));
    ASSERT_TRUE(waitFor([&] { return sideBar->presentedViewController() == nullptr; }));
    EXPECT_FALSE(sideBar->swipLeft()->isEnabled()) << "the side menu's swipes are off in the editor";
    EXPECT_FALSE(sideBar->swipRight()->isEnabled());

    // Chosen before the crop so that the check after it can show the filter was carried over.
    editor->filterImagePressed(4);
    TouchSynthesizer(editor->view()).tap(editor->button("tailorButton")->bounds().center(), editor->button("tailorButton"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PhotoTailorViewController*>(home->topViewController()) && !home->isTransitioning(); }, 8000));
    auto* tailor = qobject_cast<PhotoTailorViewController*>(home->topViewController());
    // The crop is accepted untouched. What comes back is a square on the shorter side of 640 by
    // 512, that is 512 by 512.
    TouchSynthesizer(tailor->view()).tap(tailor->okButton()->bounds().center(), tailor->okButton());
    ASSERT_TRUE(waitFor([&] { return home->topViewController() == editor && !home->isTransitioning(); }, 8000));
    ASSERT_TRUE(waitFor([&] {
        // The camera is fetched anew on every try and may be null for a while, as the editor can
        // replace it when the cropped picture arrives.
        FilterCamera* c = editor->videoCamera();
        return c && c->rawImage().size() == QSize(512, 512) && c->stillView()->framesShown() > 0 && c->currentFilterType() == 4
            && c->filter()->lookupCount() == 3;
    }));
    TouchSynthesizer(editor->view()).tap(editor->button("okButton")->bounds().center(), editor->button("okButton"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ContentWallPublishVC*>(home->topViewController()) && !home->isTransitioning(); }, 8000));
    auto* publish = qobject_cast<ContentWallPublishVC*>(home->topViewController());
    EXPECT_EQ(publish->img().size(), QSize(512, 512));
    EXPECT_EQ(publish->cameraNavi(), home);
    // The two left are the wall and the publish page.
    EXPECT_EQ(home->viewControllers().size(), 2) << "the editor left the stack";
    // The publish page keeps the menu's swipes off while it shows (the
    // editor gave them back), and gives them back when it goes.
    EXPECT_FALSE(sideBar->swipLeft()->isEnabled());
    // Popped without animation, so the swipes can be checked at once. The page may be gone after
    // this, so publish must not be used again.
    home->popViewController(false);
    EXPECT_TRUE(sideBar->swipLeft()->isEnabled());
    // The shared pointer is cleared before the window dies, so that nothing reaches a dead window
    // through DataCenter.
    DataCenter::setAppWindow(nullptr);
    window.reset();
    // Objects marked with deleteLater are destroyed here, inside the test, rather than at some
    // later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#include "MediaMenuTest.moc"
