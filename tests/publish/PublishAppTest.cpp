// Publishing in the running client: the client's own start-up installs the
// queue's background and foreground steps, and a movie picked through the
// photo wall's publish button is published from the wall publish page.
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "wall/tab/ContentWallVC.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "app/Snapshot.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImagePicker.h"
#include "platform/screens/Application.h"
#include "platform/screens/TabBarController.h"
#include "publish/VBCameraMenu.h"
#include "publish/VBContentWallPublishEntity.h"
#include "publish/VBPublishProgressManager.h"
#include "tests/publish/PublishTestSupport.h"

#include <QDir>
#include <QFileInfo>

using testing_support::spin;
using testing_support::waitFor;

// PulseAudio's client library keeps a few allocations to the end of the
// process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

QString clipPath() { return QStringLiteral(BOBOWO_PUBLISH_MEDIA_DIR "/clip.mp4"); }

class PublishAppTest : public PublishTest {
protected:
    void SetUp() override
    {
        PublishTest::SetUp();
        // The client's own set-up, as main does it.
        registerAppScreens();
        m_app = std::make_unique<platform::Application>();
        m_delegate = std::make_unique<AppDelegate>();
        m_app->setDelegate(m_delegate.get());
        ASSERT_TRUE(m_app->launch());
        // The community's member logs in after the start.
        VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(
            QVariantMap{{"id", 10086}, {"tId", 3}, {"token", "demo-7f3a9c2e41b8"}, {"name", QStringLiteral("旺财")}})));
        VBVideoModel::singleton().client()->setPartSize(16 * 1024);
    }
    void TearDown() override
    {
        spin(50);
        m_app->setDelegate(nullptr);
        m_delegate.reset();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PublishTest::TearDown();
    }
    ContentWallVC* wall() const
    {
        auto* tabs = m_delegate->sideBar()->homeTabBarCtrl();
        return tabs ? qobject_cast<ContentWallVC*>(tabs->viewControllers().value(0)) : nullptr;
    }
    template <class T>
    T* onWindow() const
    {
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (auto* t = qobject_cast<T*>(v))
                return t;
        return nullptr;
    }

    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(PublishAppTest, AMoviePickedOnTheWallIsPublishedFromTheWallPublishPage)
{
    ASSERT_TRUE(QFileInfo(clipPath()).size() > 1000) << "the clip is made with ffmpeg at build time";
    ContentWallVC* wallTab = wall();
    ASSERT_TRUE(wallTab);
    ASSERT_TRUE(waitFor([&] { return wallTab->isViewLoaded(); }, 5000));
    // The wall shows the publish bar, still invisible.
    UploadingHintView* bar = VBPublishProgressManager::singleton().uploadingHV();
    ASSERT_TRUE(waitFor([&] { return bar->superview() == wallTab->view(); }, 5000));
    EXPECT_EQ(bar->alpha(), 0.0);

    // Its publish button opens the camera menu for the wall.
    wallTab->rightNaviButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    auto* menu = onWindow<VBCameraMenu>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(m_delegate->sideBar()->cameraDelegate(), wallTab);
    menu->localVideoButtonPressed(); // 本地视频
    VBImagePickerScreen* pickerScreen = nullptr;
    ASSERT_TRUE(waitFor([&] {
        pickerScreen = qobject_cast<VBImagePickerScreen*>(m_delegate->sideBar()->presentedViewController());
        return pickerScreen != nullptr;
    }));
    ASSERT_TRUE(pickerScreen->picker()->choose(clipPath()));

    auto* home = qobject_cast<platform::NavigationController*>(BNPointers::singleton().homeNavi());
    ASSERT_TRUE(home);
    ContentWallPublishVC* page = nullptr;
    ASSERT_TRUE(waitFor([&] {
        page = qobject_cast<ContentWallPublishVC*>(home->topViewController());
        return page && !home->isTransitioning();
    }, 8000));
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 2);
    // Started from the camera menu, leaving shows the photo wall whatever
    // tab lay under the page.
    platform::TabBarController* tabs = m_delegate->sideBar()->homeTabBarCtrl();
    tabs->setSelectedIndex(4);
    page->rightNaviButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside); // 发布
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 1);
    ASSERT_TRUE(waitFor([&] { return home->topViewController() != page && !home->isTransitioning(); }, 5000));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(m_delegate->sideBar()->sideBarTabBarCtrl()->selectedIndex(), 0);

    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 20000));
    const auto sent = service().requests("pic/publicPic");
    ASSERT_EQ(sent.size(), 1);
    const QString itemUrl = sent.first().business.value("itemurl").toString();
    ASSERT_TRUE(itemUrl.startsWith("iqiyi:"));
    QFile clip(clipPath());
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(m_outside->storedFile(itemUrl.mid(6)), clip.readAll());
    EXPECT_TRUE(sent.first().hasPicture);
    EXPECT_EQ(m_outside->uploadMetadata(itemUrl.mid(6)).value("file_type"), "clip.mp4");
    EXPECT_TRUE(texts().contains("发布成功")) << texts().join('|').toStdString();
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().publishEntrance() == 0; }, 1000));
}

TEST_F(PublishAppTest, BackgroundPausesAndLogsOutForegroundResumes)
{
    // Slow enough to be still under way a second after going to the background.
    m_outside->setPartDelayMs(80);
    auto video = std::make_shared<VBContentWallPublishEntity>();
    video->setType(2);
    video->setThumbnail(picture(640, 640));
    video->setMovieURL(movieFile(800000));
    VBPublishModel::addTaskToPublishQueue(video);
    ASSERT_TRUE(waitFor([] { return !VBPublishModel::singleton().fileID().isEmpty(); }, 10000));
    const int authorised = m_outside->authorizeCount();

    m_delegate->window()->hide();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Background; }));
    // A second later the upload pauses, then the video cloud is left.
    ASSERT_TRUE(waitFor([] { return VBVideoModel::singleton().client()->accessToken().isEmpty(); }, 3000));
    spin(200);
    const int parts = m_outside->partCount();
    spin(400);
    EXPECT_EQ(m_outside->partCount(), parts);
    EXPECT_EQ(completes, 0);

    m_delegate->window()->show();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Active; }));
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 30000));
    // The resume authorised again; the same upload went on.
    EXPECT_EQ(m_outside->authorizeCount(), authorised + 1);
    const QString itemUrl = lastBusiness("pic/publicPic").value("itemurl").toString();
    EXPECT_EQ(m_outside->storedFile(itemUrl.mid(6)).size(), 800000);
    EXPECT_EQ(texts().count("正在发布中...") > 2, true);
    EXPECT_EQ(texts().first(), "正在发布中...");
    EXPECT_EQ(statuses.first().progress, 0.0f);
}

TEST_F(PublishAppTest, BackgroundWithAPhotoPausesNothing)
{
    service().enqueue("pic/publicPic", fixture::Reply::code(0, "", {{"pic", QJsonObject{{"id", 1}}}}).withDelay(2500));
    auto photo = std::make_shared<VBContentWallPublishEntity>();
    photo->setThumbnail(picture());
    VBPublishModel::addTaskToPublishQueue(photo);
    // The video cloud is in use from an earlier start.
    const QString stored = QStringLiteral(R"({"access_token":"vcop-access-9","refresh_token":"r"})");
    platform::SecretStore::setSecret(VBVideoModel::kAuthDataKey, stored);
    VBVideoModel::singleton().configVCOPAuthData();
    m_delegate->window()->hide();
    ASSERT_TRUE(waitFor([&] { return m_app->applicationState() == platform::ApplicationState::Background; }));
    spin(1500);
    // Nothing paused, so the video cloud stays logged in.
    EXPECT_EQ(VBVideoModel::singleton().client()->accessToken(), "vcop-access-9");
    ASSERT_TRUE(waitFor([&] { return completes == 1; }, 5000));
}

TEST_F(PublishAppTest, TheBarIsDrawnUnderTheNavigationBarOfTheWall)
{
    // After the door splash has opened, on an installation that has seen the
    // wall's first-use guide.
    platform::UserDefaults::standard().setBool(ContentWallVC::kGuideShownKey, true);
    spin(3000);
    m_outside->setPartDelayMs(100);
    auto video = std::make_shared<VBContentWallPublishEntity>();
    video->setType(2);
    QImage frame(640, 640, QImage::Format_RGB32);
    frame.fill(QColor(0x30, 0x90, 0x40));
    video->setThumbnail(platform::Image(frame));
    video->setMovieURL(movieFile(1200000));
    VBPublishModel::addTaskToPublishQueue(video);
    UploadingHintView* bar = VBPublishProgressManager::singleton().uploadingHV();
    ASSERT_TRUE(waitFor([&] { return bar->progress() > 0.3f; }, 15000));
    ASSERT_TRUE(bar->isInWindow() && bar->superview() == wall()->view());
    const QImage shot = app::snapshot(m_delegate->window(), 2.0);
    shot.save(QDir::tempPath() + QStringLiteral("/bobowo-publish-bar.png"));
    const QPointF origin = bar->mapTo(m_delegate->window(), QPointF(0, 0));
    EXPECT_EQ(origin, QPointF(0, 64));
    EXPECT_TRUE(bar->text().startsWith("正在发布中...(共有1个任务)"));
    // The thumbnail's green at its place, the house colour along the filled
    // part of the progress bar.
    const QRectF thumb = bar->imageView()->frame();
    const QColor thumbColour = shot.pixelColor(int((thumb.center().x()) * 2), int((64 + thumb.center().y()) * 2));
    EXPECT_EQ(thumbColour, QColor(0x30, 0x90, 0x40));
    const QRectF track = bar->progressView()->frame();
    const QColor filled = shot.pixelColor(int((track.left() + 4) * 2), int((64 + track.center().y()) * 2));
    EXPECT_EQ(filled, QColor(0xF9, 0x6B, 0x61));
}

} // namespace
