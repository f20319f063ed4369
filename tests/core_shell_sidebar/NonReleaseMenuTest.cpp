// A build that is not for release has the server-switch row and trusts the
// test servers' pages; the setting is
// read once, before the app-wide state exists, so these tests have a binary
// of their own.
#include "SideBarTestSupport.h"

#include "core/shell/VBSideBarCells.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace platform;

namespace {

class NonReleaseSettings : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile shipped(bundleFilePath(QStringLiteral("settings.json")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QJsonObject json = QJsonDocument::fromJson(shipped.readAll()).object();
        QJsonObject service = json.value("service").toObject();
        service.insert("appPublish", false);
        json.insert("service", service);
        const QString path = QDir(m_dir.path()).filePath("settings.json");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(json).toJson());
        out.close();
        Settings::reload(path);
    }

private:
    QTemporaryDir m_dir;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new NonReleaseSettings);

} // namespace

TEST_F(SideBarTest, NonReleaseMenuHasTheServerSwitchRow)
{
    ASSERT_FALSE(DataCenter::singleton().appPublish());
    TableView* table = m_sideBar->menuTable();
    EXPECT_EQ(table->numberOfRowsInSection(0), 8);
    EXPECT_EQ(m_sideBar->tableArray().size(), 7);
    table->setFrame(QRectF(0, 0, 320, 1000));
    table->layoutVisibleRows();
    auto* row = qobject_cast<VBSideBarTextCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(7, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), QStringLiteral("服务器切换"));
    EXPECT_TRUE(qobject_cast<VBVersionCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(6, 0))));
    m_sideBar->showSideBarAnimated(false);
    selectRow(7);
    EXPECT_EQ(sideIndex(), VBSideBarVC::sideTabIndex_Test);
    EXPECT_TRUE(waitForSlide(0));
    testing_support::spin(200);
    EXPECT_TRUE(clicks().isEmpty()) << "the server switch is not counted";
}

// The test configuration trusts the test and development servers' pages as
// the service's, beside the release addresses; a foreign page still is none.
TEST(NonReleaseAddresses, TheTestServersPagesAreTheServices)
{
    const Settings& settings = Settings::instance();
    ASSERT_FALSE(DataCenter::singleton().appPublish());
    const QString bases[] = {settings.testBaseUrl(), settings.developmentBaseUrl(), settings.releaseBaseUrl(),
                             settings.otherBaseUrls().value(0)};
    for (const QString& base : bases) {
        ASSERT_FALSE(base.isEmpty());
        EXPECT_TRUE(VBUtility::isServiceAddress(QUrl(base + QStringLiteral("/wap/event.html")))) << base.toStdString();
    }
    EXPECT_FALSE(VBUtility::isServiceAddress(QUrl(QStringLiteral("http://test.example.invalid:8080/wap/event.html"))));
}
