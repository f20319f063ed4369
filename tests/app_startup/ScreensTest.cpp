#include "app/KnowledgeViewController.h"
#include "app/AppScreens.h"
#include "app/VBTestVC.h"
#include "core/net/NetOperation.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Settings.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/app_startup/StartupTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>

using namespace platform;
using namespace testing_support;

TEST(AppScreensTest, RegisteredByClassName)
{
    registerAppScreens();
    for (const char* name : {"VBTestVC", "KnowledgeViewController"}) {
        std::unique_ptr<ViewController> screen(ScreenRegistry::create(QString::fromLatin1(name)));
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_TRUE(ScreenRegistry::isExactly(screen.get(), name));
    }
    // The side bar sets its menu button on the page like on its other roots.
    std::unique_ptr<ViewController> page(ScreenRegistry::create(QStringLiteral("VBTestVC")));
    EXPECT_NE(qobject_cast<MainBaseViewController*>(page.get()), nullptr);
}

// --- Server switch -------------------------------------------------------------------------

// Two fixture services: the one the client "was started with" and one that
// settings.json names as the development server.
class ServerSwitchTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_local = std::make_unique<fixture::FixtureService>();
        m_dev = std::make_unique<fixture::FixtureService>();
        ASSERT_TRUE(m_local->start());
        ASSERT_TRUE(m_dev->start());
        QJsonObject json = Settings::instance().json();
        QJsonObject service = json.value("service").toObject();
        service["developmentBaseUrl"] = m_dev->baseUrl();
        service["appPublish"] = false;
        json["service"] = service;
        m_settingsPath = m_dir.filePath(QStringLiteral("settings.json"));
        QFile file(m_settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(json).toJson());
        file.close();
        Settings::reload(m_settingsPath);
        VBTestVC::setLaunchBaseUrl(m_local->baseUrl());
        m_savedBaseUrl = DataCenter::singleton().baseUrlString();
    }
    void TearDown() override
    {
        DataCenter::singleton().setBaseUrlString(m_savedBaseUrl);
        VBTestVC::setLaunchBaseUrl(QString());
        Settings::reload();
        m_page.clear();
        m_local.reset();
        m_dev.reset();
        StartupTest::TearDown();
    }
    VBTestVC* showPage()
    {
        auto* page = new VBTestVC;
        page->setBackStyle(1);
        m_shown = new NavigationController(page);
        m_window->setRootViewController(m_shown);  // the window owns it
        m_page = page;
        return page;
    }
    void tapSegment(int index)
    {
        SegmentedControl* segment = m_page->segment();
        TouchSynthesizer(m_window.get()).tap(segment->segmentRect(index).center(), segment);
    }
    // Sends one request and tells which service saw it.
    void sendRequest()
    {
        bool done = false;
        auto op = NetOperation::operationStartImmediatelyWithPath(
            QStringLiteral("user/ifLogined"), QVariantMap{{"woId", 1}},
            [&](HttpOperation&, const QVariant&, qint64) { done = true; },
            [&](HttpOperation&, const HttpError&) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }, 10000));
    }

    QTemporaryDir m_dir;
    QString m_settingsPath;
    QString m_savedBaseUrl;
    std::unique_ptr<fixture::FixtureService> m_local;
    std::unique_ptr<fixture::FixtureService> m_dev;
    QPointer<NavigationController> m_shown;
    QPointer<VBTestVC> m_page;
};

TEST_F(ServerSwitchTest, ListsTheConfiguredAddressesAndTheLocalService)
{
    const Settings& s = Settings::instance();
    const QStringList expected{m_dev->baseUrl(), s.testBaseUrl(), s.releaseBaseUrl(), s.otherBaseUrls().value(0),
                               s.otherBaseUrls().value(1), m_local->baseUrl()};
    EXPECT_EQ(VBTestVC::baseUrlEntries(), expected);
    EXPECT_EQ(s.releaseBaseUrl(), QStringLiteral("https://api.bobowo.cn"));

    DataCenter::singleton().setBaseUrlString(s.releaseBaseUrl());
    VBTestVC* page = showPage();
    EXPECT_EQ(page->title(), QStringLiteral("测试页面"));
    ASSERT_NE(page->segment(), nullptr);
    EXPECT_EQ(page->segment()->numberOfSegments(), 6);
    EXPECT_EQ(page->segment()->titleForSegment(2), QStringLiteral("正式"));
    EXPECT_EQ(page->segment()->selectedSegmentIndex(), 2);
    EXPECT_TRUE(page->segment()->isInWindow());
}

TEST_F(ServerSwitchTest, WithoutALaunchAddressThereAreFiveEntries)
{
    VBTestVC::setLaunchBaseUrl(QString());
    EXPECT_EQ(VBTestVC::baseUrlEntries().size(), 5);
    // An address that is already configured is not listed twice.
    VBTestVC::setLaunchBaseUrl(Settings::instance().testBaseUrl());
    EXPECT_EQ(VBTestVC::baseUrlEntries().size(), 5);
}

TEST_F(ServerSwitchTest, NoEntrySelectedWhenTheAddressIsNotListed)
{
    DataCenter::singleton().setBaseUrlString(QStringLiteral("http://127.0.0.1:1"));
    VBTestVC* page = showPage();
    EXPECT_EQ(page->segment()->selectedSegmentIndex(), SegmentedControl::kNoSegment);
}

TEST_F(ServerSwitchTest, ChoosingAnEntrySendsTheNextRequestThere)
{
    DataCenter::singleton().setBaseUrlString(m_local->baseUrl());
    VBTestVC* page = showPage();
    EXPECT_EQ(page->segment()->selectedSegmentIndex(), 5);

    tapSegment(0);
    EXPECT_EQ(page->segment()->selectedSegmentIndex(), 0);
    EXPECT_EQ(DataCenter::singleton().baseUrlString(), m_dev->baseUrl());
    sendRequest();
    EXPECT_EQ(m_dev->requestCount(QStringLiteral("user/ifLogined")), 1);
    EXPECT_EQ(m_local->requestCount(QStringLiteral("user/ifLogined")), 0);

    tapSegment(5);
    EXPECT_EQ(DataCenter::singleton().baseUrlString(), m_local->baseUrl());
    EXPECT_EQ(page->urlLabel()->text(), m_local->baseUrl());
    sendRequest();
    EXPECT_EQ(m_local->requestCount(QStringLiteral("user/ifLogined")), 1);
    EXPECT_EQ(m_dev->requestCount(QStringLiteral("user/ifLogined")), 1);
}

// --- Update notice page -------------------------------------------------------------------

class NoticePageTest : public StartupTest {
protected:
    KnowledgeViewController* showPage()
    {
        auto* root = new TabBarMainBaseVC;
        m_shown = new NavigationController(root);
        m_window->setRootViewController(m_shown);  // the window owns it
        auto* page = new KnowledgeViewController;
        m_shown->pushViewController(page, false);
        return page;
    }
    QPointer<NavigationController> m_shown;
};

TEST_F(NoticePageTest, ShowsItsLayoutWithItsColours)
{
    KnowledgeViewController* page = showPage();
    ASSERT_TRUE(page->isViewLoaded());
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("更新"));
    ASSERT_NE(page->baseScrollView(), nullptr);
    ASSERT_NE(page->titleLabel(), nullptr);
    ASSERT_NE(page->contentTextView(), nullptr);
    EXPECT_EQ(page->baseScrollView()->contentSize(),
              QSizeF(page->view()->width(), page->view()->height() + 1));
    EXPECT_FALSE(page->titleLabel()->text().isEmpty());
    EXPECT_EQ(page->titleLabel()->textColor(), QColor(0xC7, 0x65, 0x69));
    EXPECT_FALSE(page->contentTextView()->text().isEmpty());
    EXPECT_EQ(page->contentTextView()->textColor(), QColor(0xFF, 0x7A, 0x81));
    EXPECT_EQ(page->contentTextView()->cornerRadius(), 14);
    ASSERT_NE(page->backButton(), nullptr);
    EXPECT_EQ(page->backButton()->frame().size(), QSizeF(44, 44));
}

TEST_F(NoticePageTest, UpdateOpensTheStorePageAndBackLeaves)
{
    makeActive();
    KnowledgeViewController* page = showPage();
    auto* update = page->view()->findChild<Button*>(QStringLiteral("updateButton"));
    ASSERT_NE(update, nullptr);
    TouchSynthesizer(m_window.get()).tap(update->bounds().center(), update);
    ASSERT_EQ(m_openedUrls.size(), 1);
    EXPECT_EQ(m_openedUrls.first(), QUrl(Settings::instance().outside(QStringLiteral("appStoreUrl"))));

    QPointer<KnowledgeViewController> guard(page);
    TouchSynthesizer(m_window.get()).tap(page->backButton()->bounds().center(), page->backButton());
    ASSERT_TRUE(waitFor([&] { return m_shown->viewControllers().size() == 1; }, 5000));
    EXPECT_TRUE(waitFor([&] { return guard.isNull(); }, 5000));
}

TEST_F(NoticePageTest, LaterLeavesWithoutOpeningAnything)
{
    makeActive();
    KnowledgeViewController* page = showPage();
    auto* later = page->view()->findChild<Button*>(QStringLiteral("noUpdateButton"));
    ASSERT_NE(later, nullptr);
    TouchSynthesizer(m_window.get()).tap(later->bounds().center(), later);
    EXPECT_TRUE(waitFor([&] { return m_shown->viewControllers().size() == 1; }, 5000));
    EXPECT_TRUE(m_openedUrls.isEmpty());
}
