#include "app/AppUpdateCheck.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/app_startup/StartupTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace platform;
using namespace testing_support;

class UpdateCheckTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_service = std::make_unique<fixture::FixtureService>();
        ASSERT_TRUE(m_service->start());
        DataCenter::singleton().setBaseUrlString(m_service->baseUrl());
        Animations::setCompletesImmediately(true);
        makeActive();
    }
    void TearDown() override
    {
        for (AlertView* alert : alerts())
            alert->dismissWithClickedButtonIndex(0, false);
        Animations::flushCompletions();
        m_service.reset();
        StartupTest::TearDown();
    }
    QList<AlertView*> alerts() const
    {
        QList<AlertView*> out;
        for (AlertView* a : m_window->findChildren<AlertView*>())
            if (a->isVisible())
                out << a;
        return out;
    }
    // Runs one check to its end.
    void checkAndWait()
    {
        const int before = m_service->requestCount(QStringLiteral("mobile/mobileLogin"));
        AppUpdateCheck::check();
        HttpOperation* op = AppUpdateCheck::sharedInstance().updateAppRequest();
        ASSERT_NE(op, nullptr);
        ASSERT_TRUE(waitFor([op] { return op->isFinished(); }, 10000));
        spin(20);
        Animations::flushCompletions();
        ASSERT_EQ(m_service->requestCount(QStringLiteral("mobile/mobileLogin")), before + 1);
    }
    void upgradeReply(int force, const QString& address)
    {
        m_service->enqueue(QStringLiteral("mobile/mobileLogin"),
                           fixture::Reply::code(0, QString(),
                                                QJsonObject{{"upgProduct", 1},
                                                            {"forceUpg", force},
                                                            {"upgAddress", address},
                                                            {"upgNote", QStringLiteral("新版本修复了若干问题")},
                                                            {"title", QStringLiteral("发现新版本")}}));
    }
    void tapButton(AlertView* alert, int index)
    {
        Button* button = alert->buttonAtIndex(index);
        ASSERT_NE(button, nullptr);
        TouchSynthesizer(m_window.get()).tap(button->bounds().center(), button);
        Animations::flushCompletions();
    }
    std::unique_ptr<fixture::FixtureService> m_service;
};

TEST_F(UpdateCheckTest, NoUpgradeShowsNothing)
{
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    // No business parameters at all.
    EXPECT_EQ(m_service->requests(QStringLiteral("mobile/mobileLogin")).last().businessText, QByteArray("{}"));
}

TEST_F(UpdateCheckTest, OptionalUpgradeOffersCancelAndUpdate)
{
    upgradeReply(0, QStringLiteral("https://www.bobowo.cn/download"));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 1);
    AlertView* alert = alerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("发现新版本"));
    EXPECT_EQ(alert->message(), QStringLiteral("新版本修复了若干问题"));
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("更新"));
    EXPECT_EQ(AppUpdateCheck::sharedInstance().alertType(), AppUpdateCheck::AlertOptional);

    tapButton(alert, 0);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(m_openedUrls.isEmpty());

    upgradeReply(0, QStringLiteral("https://www.bobowo.cn/download"));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 1);
    tapButton(alerts().first(), 1);
    EXPECT_EQ(m_openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.bobowo.cn/download"))});
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(UpdateCheckTest, ForcedUpgradeHasOnlyUpdateAndComesBackWithEveryCheck)
{
    upgradeReply(1, QStringLiteral("http://www.bobowo.cn/app"));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 1);
    ASSERT_EQ(alerts().first()->numberOfButtons(), 1);
    EXPECT_EQ(alerts().first()->buttonTitleAtIndex(0), QStringLiteral("更新"));
    EXPECT_EQ(AppUpdateCheck::sharedInstance().alertType(), AppUpdateCheck::AlertForced);
    tapButton(alerts().first(), 0);
    EXPECT_EQ(m_openedUrls, QList<QUrl>{QUrl(QStringLiteral("http://www.bobowo.cn/app"))});
    EXPECT_TRUE(alerts().isEmpty());

    upgradeReply(1, QStringLiteral("http://www.bobowo.cn/app"));
    checkAndWait();
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(UpdateCheckTest, AnAddressThatIsNotAWebAddressIsNotOpened)
{
    for (const QString& address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                   QStringLiteral("bobowo://x"), QStringLiteral("www.bobowo.cn/app"), QString()}) {
        upgradeReply(1, address);
        checkAndWait();
        ASSERT_EQ(alerts().size(), 1) << address.toStdString();
        tapButton(alerts().first(), 0);
        EXPECT_TRUE(m_openedUrls.isEmpty()) << address.toStdString();
        EXPECT_FALSE(AppUpdateCheck::sharedInstance().openUpdateAddress());
    }
}

TEST_F(UpdateCheckTest, FailuresAndRepliesWithoutUpgradeShowNothing)
{
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::httpStatus(500));
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::dropConnection());
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::raw("short"));
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"),
                       fixture::Reply::code(0, QString(), QJsonObject{{"forceUpg", 1}, {"upgAddress", "http://a.b"}}));
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(m_openedUrls.isEmpty());
}

TEST_F(UpdateCheckTest, MalformedUpgradeRepliesShowNothing)
{
    const QJsonObject good{{"upgProduct", 1}, {"forceUpg", 1}, {"upgAddress", "http://a.b/new"},
                           {"upgNote", QStringLiteral("新版本")}, {"title", QStringLiteral("发现新版本")}};
    const struct {
        const char* key;
        QJsonValue value;
    } cases[] = {
        {"upgProduct", "yes"},  {"upgProduct", QJsonObject{{"a", 1}}}, {"upgProduct", QJsonArray{1}},
        {"upgProduct", true},   {"upgProduct", 1.5},                    {"upgProduct", QJsonValue::Null},
        {"forceUpg", "always"}, {"forceUpg", QJsonArray{}},             {"title", QJsonObject{}},
        {"upgNote", 7},         {"upgAddress", QJsonArray{"http://a.b"}},
    };
    for (const auto& c : cases) {
        QJsonObject reply = good;
        reply.insert(QLatin1String(c.key), c.value);
        m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::code(0, QString(), reply));
        checkAndWait();
        EXPECT_TRUE(alerts().isEmpty()) << c.key << " " << QJsonDocument(QJsonObject{{"v", c.value}}).toJson().constData();
    }
    // A refused reply asks for nothing either; the same reply accepted does.
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::code(3, QString(), good));
    checkAndWait();
    EXPECT_TRUE(alerts().isEmpty());
    QJsonObject asText = good;
    asText.insert("upgProduct", "1");
    m_service->enqueue(QStringLiteral("mobile/mobileLogin"), fixture::Reply::code(0, QString(), asText));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first()->title(), QStringLiteral("发现新版本"));
}

TEST_F(UpdateCheckTest, AnOptionalAlertKeepsItsButtonsAfterALaterForcedCheck)
{
    upgradeReply(0, QStringLiteral("https://www.bobowo.cn/one"));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 1);
    AlertView* optional = alerts().first();
    upgradeReply(1, QStringLiteral("https://www.bobowo.cn/two"));
    checkAndWait();
    ASSERT_EQ(alerts().size(), 2);
    // "取消" of the older alert (under the newer one) still cancels.
    optional->tapButton(0);
    Animations::flushCompletions();
    EXPECT_TRUE(m_openedUrls.isEmpty());
    ASSERT_EQ(alerts().size(), 1);
    tapButton(alerts().first(), 0);
    EXPECT_EQ(m_openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.bobowo.cn/two"))});
}
