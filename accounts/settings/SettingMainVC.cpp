/*
 * Keeps two settings pages stacked in one container and shows the one that fits the login state.
 * Both are built when the view loads; each appearance then runs statusJudgement, which resets the
 * cached size text, starts the count again, swaps the hidden flags and queues a refresh of the
 * page now visible.
 */
#include "accounts/settings/SettingMainVC.h"

#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/NoLoginSettingVC.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Dispatch.h"

using namespace platform;

SettingMainVC::SettingMainVC(QObject* parent) : VBNavigationVC(parent) {}

void SettingMainVC::viewDidLoad()
{
    VBNavigationVC::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("设置"));
    m_loginVC = new LoginedSettingVC;
    m_notLoginSettingVC = new NoLoginSettingVC;
    for (ViewController* page : {static_cast<ViewController*>(m_loginVC.data()),
                                 static_cast<ViewController*>(m_notLoginSettingVC.data())}) {
        // The page becomes a child before its view is used, and is told of its new parent last,
        // once the view is in place.
        addChildViewController(page);
        page->view()->setFrame(view()->bounds());
        page->view()->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        view()->addSubview(page->view());
        page->didMoveToParentViewController(this);
    }
    m_loginVC->setController(this);
    m_notLoginSettingVC->setController(this);
    m_loginVC->view()->setHidden(true);
    // A starting state only: the next statusJudgement decides by the login state.
    m_notLoginSettingVC->view()->setHidden(false);
}

void SettingMainVC::viewWillAppear(bool animated)
{
    VBNavigationVC::viewWillAppear(animated);
    statusJudgement();
}

void SettingMainVC::statusJudgement()
{
    // The null string has a meaning: SettingsOtherRows::textForRow shows "正在计算中" for it until a
    // size is stored.
    DataCenter::singleton().setImageCacheSize(QString());
    DataCenter::caculateImageCacheSize();
    view(); // the pages exist from here on
    if (VovePortal::share().isLogin())
        loginStatus();
    else
        notLoginStatus();
}

void SettingMainVC::loginStatus()
{
    if (!m_loginVC || !m_notLoginSettingVC)
        return;
    m_notLoginSettingVC->view()->setHidden(true);
    m_loginVC->view()->setHidden(false);
    QPointer<LoginedSettingVC> page = m_loginVC;
    // The refresh runs later on the main thread, and the page may be gone by then, hence the
    // QPointer instead of a raw pointer.
    asyncMain([page] {
        if (page)
            page->refreshInfo();
    });
}

void SettingMainVC::notLoginStatus()
{
    if (!m_loginVC || !m_notLoginSettingVC)
        return;
    m_loginVC->view()->setHidden(true);
    m_notLoginSettingVC->view()->setHidden(false);
    QPointer<NoLoginSettingVC> page = m_notLoginSettingVC;
    asyncMain([page] {
        if (page)
            page->refreshInfo();
    });
}
