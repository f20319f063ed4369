#pragma once
// The side bar's settings stack with the real settings pages, the settings
// demo handlers on the fixture service, stored accounts read back from the
// SQLite file, and offscreen pictures on request.
#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/NoLoginSettingVC.h"
#include "accounts/settings/SettingMainVC.h"
#include "accounts/settings/SettingsScreens.h"
#include "app/Snapshot.h"
#include "core/location/LocationController.h"
#include "core/session/BNDB.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/shell/ImageCache.h"
#include "platform/media/LocationManager.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/TabBarController.h"
#include "tests/core_shell_sidebar/SideBarTestSupport.h"
#include "tools/fixture-service/demo/settings.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <sqlite3.h>

inline QPointer<platform::FakePositionSource>& fakeLocationSource()
{
    static QPointer<platform::FakePositionSource> source;
    return source;
}

inline void useFakeLocationSource()
{
    platform::LocationServices::setSourceFactory([](QObject* parent) {
        auto* source = new platform::FakePositionSource(parent);
        fakeLocationSource() = source;
        return source;
    });
}

// The shared location service makes its source once per process, whichever
// test starts it first: from the first test on, that source is a fake one
// that tests deliver fixes to.
class FakeLocationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { useFakeLocationSource(); }
};
inline ::testing::Environment* const kFakeLocationEnvironment =
    ::testing::AddGlobalTestEnvironment(new FakeLocationEnvironment);

class SettingsTest : public SideBarTest {
protected:
    void SetUp() override
    {
        registerSettingsScreens();
        // Services start off.
        platform::LocationServices::reset();
        useFakeLocationSource();
        platform::LocationServices::setEnabled(false);
        SideBarTest::SetUp();
        fixture::installSettingsDemo(service());
        NetLayer::installCoreServices();
        VBUtility::installImageCache();
        platform::Animations::setCompletesImmediately(true);
        ASSERT_TRUE(BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo()));
    }
    void TearDown() override
    {
        // Pages going away may still ask for a fix: never a real source.
        LocationController::sharedInstance()->stopLocation();
        platform::LocationServices::reset();
        useFakeLocationSource();
        platform::LocationServices::setEnabled(false);
        SideBarTest::TearDown();
    }

    // The demo member with a full profile; `extra` service keys laid over.
    static std::shared_ptr<VBUser> profileMember(qint64 id, const QVariantMap& extra = {})
    {
        QVariantMap json{{"name", QStringLiteral("旺财")}, {"sex", 1},         {"birthday", "2012-05-20"},
                         {"raceId", 1},                  {"familyId", 2},      {"sign", QStringLiteral("爱晒太阳")},
                         {"cityname", QStringLiteral("上海市")}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            json.insert(it.key(), it.value());
        return member(id, json);
    }
    // Logs the member in and stores its account row, as a login does.
    static void logInStored(const std::shared_ptr<VBUser>& user)
    {
        VovePortal::share().setUser(user);
        VBUserStoreEntity::saveCurrentUserAccount();
    }

    SettingMainVC* settings() const { return root<SettingMainVC>(VBSideBarVC::sideTabIndex_Setting); }
    // Opens the settings stack from the side bar and waits for the page.
    void showSettings()
    {
        m_sideBar->sideBarHeaderPartnerButtonAction();
        QCoreApplication::processEvents();
        testing_support::spin(20);
    }
    LoginedSettingVC* loginPage() const { return settings() ? settings()->loginVC() : nullptr; }
    NoLoginSettingVC* noLoginPage() const { return settings() ? settings()->notLoginSettingVC() : nullptr; }
    platform::NavigationController* settingsStack() const { return m_sideBar->sideStack(VBSideBarVC::sideTabIndex_Setting); }
    // A page pushed on the settings stack at a screen height, its view loaded.
    template <class T>
    T* push(qreal height = 568)
    {
        DataCenter::setScreenSize(QSizeF(320, height));
        m_sideBar->selectSideBarTabBarIndex(VBSideBarVC::sideTabIndex_Setting);
        auto* page = new T;
        settingsStack()->pushViewController(page, false);
        page->view();
        QCoreApplication::processEvents();
        return page;
    }

    // The text of a row label (tag 1), as the data source builds it.
    template <class Page>
    static QString rowText(Page* page, int section, int row)
    {
        platform::TableViewCell* cell =
            page->cellForRowAtIndexPath(page->tableView(), platform::IndexPath::forRow(row, section));
        auto* label = qobject_cast<platform::Label*>(cell->contentView()->viewWithTag(1));
        return label ? label->text() : QString();
    }

    // The stored member of an account row, read from the SQLite file.
    static std::optional<QJsonObject> storedMember(qint64 woid)
    {
        sqlite3* db = nullptr;
        const QByteArray path = BNDB::pathInDocumentWithFileName(QStringLiteral("DB.sqlite3")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return std::nullopt;
        }
        std::optional<QJsonObject> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT infoString FROM table_VBUserStoreEntity WHERE woID = ?", -1, &st, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, woid);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out = QJsonDocument::fromJson(QByteArray(text ? text : "")).object();
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    static int storedRowCount()
    {
        return int(BNDB::selectWhereAs(VBUserStoreEntity()).value_or(QList<std::shared_ptr<VBUserStoreEntity>>()).size());
    }

    // The text of the one-second prompt on show, if any.
    static QString promptText()
    {
        PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
        return prompt && prompt->label() ? prompt->label()->text() : QString();
    }
    // Business parameters of the last request to a path.
    QJsonObject lastSent(const QString& path)
    {
        const auto requests = service().requests(path);
        return requests.isEmpty() ? QJsonObject() : requests.last().business;
    }
    bool waitForRequests(const QString& path, int count)
    {
        return testing_support::waitFor([&] { return service().requestCount(path) >= count; });
    }

    // With BOBOWO_SHOTS=<folder>, the window is saved there as <name>.png.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("BOBOWO_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        testing_support::spin(300);
        app::snapshot(m_window.get()).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
    }
};
