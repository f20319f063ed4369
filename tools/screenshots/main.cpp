// Draws the README's pictures of the client: the photo wall as a new
// installation first shows it (with the guide to the camera button), the home
// screen, the open side menu and an item's detail page, with a demo member
// logged in, against the fixture service run in this process.
//   bobowo-screenshots OUTPUT_DIR
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Snapshot.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "tools/fixture-service/demo/wall.h"
#include "wall/detail/ContentDetailVC.h"
#include "wall/tab/ContentWallVC.h"
#include "platform/foundation/Sandbox.h"
#include "platform/interaction/Animation.h"
#include "tools/fixture-service/DemoData.h"
#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/accounts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

// PulseAudio's client library, which the detail page's player loads, keeps
// a few allocations to the end of the process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool save(QWidget* window, const QString& path) { return app::snapshot(window).save(path, "PNG"); }

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: bobowo-screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir sandbox;
    platform::Sandbox::setRoot(sandbox.path());

    fixture::FixtureService service;
    if (!service.start())
        return 1;
    fixture::installDemoData(service);
    fixture::AccountsDemo::of(service).setMemberToken(10001, QStringLiteral("demo"));
    DataCenter::singleton().setBaseUrlString(service.baseUrl());

    registerAppScreens();
    platform::Application app;
    AppDelegate delegate;
    app.setDelegate(&delegate);
    VovePortal::share().setUser(std::make_shared<VBUser>(VBUser::userFromJsonDic(
        QVariantMap{{"id", 10001}, {"tId", 10002}, {"token", "demo"}, {"name", QStringLiteral("旺财")},
                    {"icon", service.baseUrl() + "/files/demo/head1.png"}, {"familyId", 1}, {"cityname", QStringLiteral("上海")}, {"birthday", "2024-06-01"},
                    {"sex", 1}, {"score", 1280}})));
    app.launch();
    // The door opens and the demo pictures arrive; the banners have turned once.
    spin(4300);
    VBSideBarVC* bar = delegate.sideBar();
    platform::TabBarController* tabs = bar ? bar->homeTabBarCtrl() : nullptr;
    auto* wall = tabs ? qobject_cast<ContentWallVC*>(tabs->viewControllers().value(0)) : nullptr;
    // A new installation: the wall with its guide to the camera button.
    bool ok = save(delegate.window(), out + "/photo-wall.png");
    if (wall && wall->guideView())
        ShellOverlay::removeAndRelease(wall->guideView());
    spin(300);
    ok = save(delegate.window(), out + "/home.png") && ok;
    if (bar)
        bar->showSideBarAnimated(true);
    spin(1500);
    ok = save(delegate.window(), out + "/side-menu.png") && ok;
    if (bar)
        bar->hideSideBarAnimated();
    spin(800);
    // An item opened from the wall: the demo picture with its praises and comments.
    if (auto* home = BNPointers::singleton().homeNaviAs<platform::NavigationController>()) {
        auto* detail = new ContentDetailVC;
        detail->setContentID(fixture::wall_demo::kPictureItem);
        home->pushViewController(detail, false);
    }
    spin(3000);
    ok = save(delegate.window(), out + "/item-detail.png") && ok;
    return ok ? 0 : 1;
}
