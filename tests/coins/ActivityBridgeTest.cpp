// How the activity page reads what a page sends it: the client information,
// the page data, the call addresses and their arguments, and the square
// picture of an event photo.
#include "coins/activity/ActivityBridge.h"
#include "coins/activity/ActivityPageVC.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Settings.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

using namespace ActivityBridge;

class ActivityBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_base = DataCenter::singleton().baseUrlString();
        DataCenter::singleton().setBaseUrlString(QStringLiteral("http://127.0.0.1:8123"));
    }
    void TearDown() override { DataCenter::singleton().setBaseUrlString(m_base); }
    QString m_base;
};

TEST_F(ActivityBridgeTest, ClientInformationGoesOnlyToTheServicesOwnPages)
{
    const QString info = QStringLiteral("APPDEV=ios&APPVER=") + VBUtility::versionBuild();
    struct Case {
        QString url;
        QString expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8123/wap/event.html", "http://127.0.0.1:8123/wap/event.html?" + info},
        {"http://127.0.0.1:8123/wap/event.html?id=31", "http://127.0.0.1:8123/wap/event.html?id=31&" + info},
        {"http://127.0.0.1:8123/wap/e.html?id=1#top", "http://127.0.0.1:8123/wap/e.html?id=1&" + info + "#top"},
        // A service address of the settings file.
        {"https://www.bobowo.cn/act/1.html", "https://www.bobowo.cn/act/1.html?" + info},
        // Already carried: unchanged.
        {"http://127.0.0.1:8123/wap/e.html?APPVER=99", "http://127.0.0.1:8123/wap/e.html?APPVER=99"},
        {"http://127.0.0.1:8123/wap/e.html?APPDEV=ios", "http://127.0.0.1:8123/wap/e.html?APPDEV=ios"},
        // Foreign: another host, another port, another scheme, the service's
        // name inside a foreign address.
        {"https://act.example.test/spring", "https://act.example.test/spring"},
        {"http://127.0.0.1:8124/wap/e.html", "http://127.0.0.1:8124/wap/e.html"},
        {"http://localhost:8123/wap/e.html", "http://localhost:8123/wap/e.html"},
        {"https://127.0.0.1:8123/wap/e.html", "https://127.0.0.1:8123/wap/e.html"},
        {"http://evil.test/?next=http://127.0.0.1:8123/", "http://evil.test/?next=http://127.0.0.1:8123/"},
        {"http://www.bobowo.cn.evil.test/x", "http://www.bobowo.cn.evil.test/x"},
        {"http://127.0.0.1:8123@evil.test/x", "http://127.0.0.1:8123@evil.test/x"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityPageVC::urlAddAppInfo(c.url), c.expected) << c.url.toStdString();
}

// The release settings trust the service's https addresses only: not the test
// and development servers, which are plain http (one on a private network).
TEST_F(ActivityBridgeTest, TheReleaseBuildTrustsOnlyTheHttpsServiceAddresses)
{
    const platform::Settings& settings = platform::Settings::instance();
    ASSERT_TRUE(DataCenter::singleton().appPublish());
    struct Case {
        QString base;
        bool service;
    };
    const Case cases[] = {
        {settings.releaseBaseUrl(), true},
        {settings.otherBaseUrls().value(0), true},
        {settings.otherBaseUrls().value(1), true},
        {settings.testBaseUrl(), false},
        {settings.developmentBaseUrl(), false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.base.isEmpty());
        EXPECT_EQ(QUrl(c.base).scheme() == QLatin1String("https"), c.service) << c.base.toStdString();
        const QString page = c.base + QStringLiteral("/wap/event.html");
        EXPECT_EQ(VBUtility::isServiceAddress(QUrl(page)), c.service) << c.base.toStdString();
        EXPECT_EQ(ActivityPageVC::urlAddAppInfo(page) != page, c.service) << c.base.toStdString();
    }
}

TEST_F(ActivityBridgeTest, PageDataIsTheSecondQueryPiece)
{
    struct Case {
        const char* url;
        bool changes;
        QVariant data;
    };
    const QVariantMap spring{{"title", "spring"}, {"hide", "true"}};
    const Case cases[] = {
        {"http://h/e.html?id=7&data={'title':'spring','hide':'true'}", true, spring},
        {"http://h/e.html?id=7&data=%7B'title':'spring','hide':'true'%7D&APPDEV=ios", true, spring},
        {"http://h/e.html?id=7&data={'title':'%E6%98%A5'}", true, QVariantMap{{"title", QStringLiteral("春")}}},
        {"http://h/e.html?id=7&data=[1,2]", true, QVariantList{1, 2}},
        {"http://h/e.html?id=7&data={'title':'a'}=x", true, QVariantMap{{"title", "a"}}},
        {"http://h/e.html?id=7", false, {}},
        {"http://h/e.html?id=7&&x", false, {}},
        {"http://h/e.html?id=7&data={title}", true, {}},
        {"http://h/e.html?id=7&data='text'", true, {}},
        {"http://h/e.html?id=7&from=wx", true, {}},
        {"http://h/e.html?id=7&nodata", true, {}},
        {"http://h/e.html?id=7&data=%ZZ", true, {}},
    };
    for (const Case& c : cases) {
        const std::optional<QVariant> data = pageData(QString::fromUtf8(c.url));
        ASSERT_EQ(data.has_value(), c.changes) << c.url;
        if (data) {
            EXPECT_EQ(*data, c.data) << c.url;
        }
    }
}

TEST_F(ActivityBridgeTest, OnlyAMarkerBeginningAPathSegmentIsACall)
{
    struct Case {
        const char* url;
        bool call;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"http://h/wap/PPBOBRIDGE.back()", true, QStringLiteral("PBOBRIDGE.back()")},
        {"http://h/PPBOBRIDGE.back()", true, QStringLiteral("PBOBRIDGE.back()")},
        {"http://h/wap/PPBOBRIDGE.openActivity('picDetail',%20%7B'id':%2077%7D)", true,
         QStringLiteral("PBOBRIDGE.openActivity('picDetail', {'id': 77})")},
        {"http://h/wap/PPBOBRIDGE.showToast(%2522%25E6%2598%25A5%2522)", true,
         QStringLiteral("PBOBRIDGE.showToast(%22%E6%98%A5%22)")},
        {"http://h/wap/PPBOBRIDGE.showToast(%FF)", true, std::nullopt},
        {"http://h/wap/PPBOBRIDGE.back", true, QStringLiteral("PBOBRIDGE.back")},
        // Not a call: in the query, the fragment, inside a segment, other case.
        {"http://h/wap/e.html?x=PPBOBRIDGE.back()", false, std::nullopt},
        {"http://h/wap/e.html?x=/PPBOBRIDGE.back()", false, std::nullopt},
        {"http://h/wap/e.html#/PPBOBRIDGE.back()", false, std::nullopt},
        {"http://h/wap/xPPBOBRIDGE.back()", false, std::nullopt},
        {"http://h/wap/ppbobridge.back()", false, std::nullopt},
        {"http://h/wap/PPBOBRIDGEback()", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(isCall(url), c.call) << c.url;
        EXPECT_EQ(callText(url), c.text) << c.url;
    }
    EXPECT_EQ(callName(QStringLiteral("PBOBRIDGE.back()")), QStringLiteral("PBOBRIDGE.back"));
    EXPECT_EQ(callName(QStringLiteral("PBOBRIDGE.openActivity('a',{'b':1})")), QStringLiteral("PBOBRIDGE.openActivity"));
    EXPECT_EQ(callName(QStringLiteral("PBOBRIDGE.back")), QString());
}

TEST_F(ActivityBridgeTest, ArgumentsAreANameAndTheOneValueOfAnObject)
{
    struct Case {
        const char* call;
        std::optional<QString> action;
        QVariant value;
    };
    const Case cases[] = {
        {"PBOBRIDGE.openActivity('picDetail', {'id': 77})", QStringLiteral("picDetail"), qint64(77)},
        {"PBOBRIDGE.openActivity('homePage','{'uid':77}')", QStringLiteral("homePage"), qint64(77)},
        {"PBOBRIDGE.openActivity(\t'joinEvent' , { 'eventId' : '31' } )", QStringLiteral("joinEvent"),
         QStringLiteral("31")},
        {"PBOBRIDGE.openActivity('updateApp',{'v':1},'more')", QStringLiteral("updateApp"), qint64(1)},
        {"PBOBRIDGE.openActivity('picDetail',{'id':77})(x)", QStringLiteral("picDetail"), qint64(77)},
        // An empty object or one of several keys: the action without a value.
        {"PBOBRIDGE.openActivity('updateApp',{})", QStringLiteral("updateApp"), QVariant()},
        {"PBOBRIDGE.openActivity('picDetail',{})", QStringLiteral("picDetail"), QVariant()},
        {"PBOBRIDGE.openActivity('picDetail',{'id':77,'x':1})", QStringLiteral("picDetail"), QVariant()},
        // Ignored.
        {"PBOBRIDGE.openActivity", std::nullopt, {}},
        {"PBOBRIDGE.openActivity()", std::nullopt, {}},
        {"PBOBRIDGE.openActivity('picDetail')", std::nullopt, {}},
        {"PBOBRIDGE.openActivity(picDetail,{'id':77})", std::nullopt, {}},
        {"PBOBRIDGE.openActivity('picDetail',77)", std::nullopt, {}},
        {"PBOBRIDGE.openActivity(7,{'id':77})", std::nullopt, {}},
        // No closing parenthesis: the list runs to the end.
        {"PBOBRIDGE.openActivity('picDetail',{'id':77}", QStringLiteral("picDetail"), qint64(77)},
    };
    for (const Case& c : cases) {
        const std::optional<Activity> got = separatedByStirng(QString::fromUtf8(c.call));
        ASSERT_EQ(got.has_value(), c.action.has_value()) << c.call;
        if (got) {
            EXPECT_EQ(got->action, *c.action) << c.call;
            EXPECT_EQ(idValue(got->value), idValue(c.value)) << c.call;
            EXPECT_EQ(got->value.toString(), c.value.toString()) << c.call;
            EXPECT_EQ(got->value.isValid(), c.value.isValid()) << c.call;
        }
    }
}

TEST_F(ActivityBridgeTest, IdsAreWholeNumbersOrDigits)
{
    struct Case {
        QVariant value;
        std::optional<qint64> id;
    };
    const Case cases[] = {
        {qint64(77), 77},
        {77.0, 77},
        {QStringLiteral("31"), 31},
        {QStringLiteral("007"), 7},
        {0, 0},
        {7.5, std::nullopt},
        {-3, std::nullopt},
        {QStringLiteral("-3"), std::nullopt},
        {QStringLiteral("77x"), std::nullopt},
        {QStringLiteral(" 77"), std::nullopt},
        {QStringLiteral("１２"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("99999999999999999999"), std::nullopt},
        {1e300, std::nullopt},
        {true, std::nullopt},
        {QVariantMap{{"id", 1}}, std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idValue(c.value), c.id) << c.value.toString().toStdString();
}

TEST_F(ActivityBridgeTest, ToastTextLiesBetweenEncodedQuotes)
{
    struct Case {
        const char* call;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"PBOBRIDGE.showToast(%22%E6%8A%A5%E5%90%8D%E6%88%90%E5%8A%9F%22)", QStringLiteral("报名成功")},
        {"PBOBRIDGE.showToast(%22a%20b%22,%22c%22)", QStringLiteral("a b")},
        {"PBOBRIDGE.showToast(\"报名成功\")", std::nullopt},
        {"PBOBRIDGE.showToast(%22only)", std::nullopt},
        {"PBOBRIDGE.showToast(%22%FF%22)", std::nullopt},
        {"PBOBRIDGE.showToast(%22%G1%22)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toastText(QString::fromUtf8(c.call)), c.text) << c.call;
}

TEST_F(ActivityBridgeTest, PercentDecodingRefusesBrokenEscapes)
{
    EXPECT_EQ(percentDecoded(QStringLiteral("a%20b%E6%98%A5")), QStringLiteral("a b春"));
    EXPECT_EQ(percentDecoded(QStringLiteral("春%2B")), QStringLiteral("春+"));
    EXPECT_EQ(percentDecoded(QStringLiteral("%")), std::nullopt);
    EXPECT_EQ(percentDecoded(QStringLiteral("%2")), std::nullopt);
    EXPECT_EQ(percentDecoded(QStringLiteral("%zz")), std::nullopt);
    EXPECT_EQ(percentDecoded(QStringLiteral("%C3")), std::nullopt);
    EXPECT_EQ(percentDecoded(QStringLiteral("%ED%A0%80")), std::nullopt);
}

TEST_F(ActivityBridgeTest, APhotoIsCentredOnASquareOfItsLargerSide)
{
    QImage background(64, 64, QImage::Format_RGB32);
    background.fill(QColor(0, 0, 255));
    struct Case {
        QSize photo;
        QSize square;
        QPoint at;
    };
    const Case cases[] = {
        {{600, 400}, {600, 600}, {0, 100}},
        {{400, 600}, {600, 600}, {100, 0}},
        {{300, 300}, {300, 300}, {0, 0}},
        {{601, 400}, {601, 601}, {0, 100}},
        {{600, 401}, {600, 600}, {0, 99}},
    };
    for (const Case& c : cases) {
        QImage photo(c.photo, QImage::Format_RGB32);
        photo.fill(QColor(255, 0, 0));
        const QImage square = ActivityPageVC::addImageLogo(background, photo);
        ASSERT_EQ(square.size(), c.square);
        const QRect placed(c.at, c.photo);
        EXPECT_EQ(square.pixelColor(placed.topLeft()), QColor(255, 0, 0));
        EXPECT_EQ(square.pixelColor(placed.bottomRight()), QColor(255, 0, 0));
        if (placed.top() > 0) {
            EXPECT_EQ(square.pixelColor(placed.left(), placed.top() - 1), QColor(0, 0, 255));
        }
        if (placed.left() > 0) {
            EXPECT_EQ(square.pixelColor(placed.left() - 1, placed.top()), QColor(0, 0, 255));
        }
        if (placed.bottom() < c.square.height() - 1) {
            EXPECT_EQ(square.pixelColor(placed.left(), placed.bottom() + 1), QColor(0, 0, 255));
        }
    }
    EXPECT_TRUE(ActivityPageVC::addImageLogo(background, QImage()).isNull());
}

} // namespace
