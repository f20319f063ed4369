/*
 * Checks how a push message becomes a screen on the navigation stack. The message waits as JSON
 * text in DataCenter; remoteNoteResponse() takes it out only when the application is active, a
 * message is there and the door is no longer opening, and then chooses the screen from its fields.
 * The stack starts with one screen, so a size of two means that something was pushed. Two tables
 * cover the conditions and the routes, and the last test follows a message from the fixture
 * service to its screen.
 */
#include "app/PushNotificationModule.h"
#include "core/net/NetOperation.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBWebViewVC.h"
#include "tests/app_startup/StartupTestSupport.h"
#include "wall/tv/PoboTVViewController.h"

using namespace testing_support;

namespace {
const QString kMessage = QStringLiteral(R"({"mct":"message","sct":"","iid":0,"url":""})");
}

// --- Conditions ------------------------------------------------------------------------

struct ConditionRow {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    bool active;
    QString note;
    bool doorOpening;
    bool routed;
};

class PushConditionTest : public StartupTest, public ::testing::WithParamInterface<ConditionRow> {};

TEST_P(PushConditionTest, RoutesOnlyWhenActiveWithAMessageAndTheDoorOpen)
{
    const ConditionRow& row = GetParam();
    if (row.active)
        makeActive();
    DataCenter::singleton().setRemoteNote(row.note);
    DataCenter::singleton().setIsOpenningDoor(row.doorOpening);
    PushNotificationModule::remoteNoteResponse();
    EXPECT_EQ(stackSize(), row.routed ? 2 : 1);
    // A message that could not be routed waits for the next call.
    EXPECT_EQ(DataCenter::singleton().remoteNote(), row.routed ? QString() : row.note);
}

INSTANTIATE_TEST_SUITE_P(Conditions, PushConditionTest,
                         ::testing::Values(ConditionRow{"all_hold", true, kMessage, false, true},
                                           ConditionRow{"not_active", false, kMessage, false, false},
                                           ConditionRow{"no_message", true, QString(), false, false},
                                           ConditionRow{"door_still_opening", true, kMessage, true, false}),
                         [](const ::testing::TestParamInfo<ConditionRow>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, PendingMessageIsRoutedOnceTheConditionsHold)
{
    DataCenter::singleton().setRemoteNote(kMessage);
    PushNotificationModule::remoteNoteResponse();  // not active yet
    EXPECT_EQ(stackSize(), 1);
    makeActive();  // the launch's "became active" routes nothing by itself here
    PushNotificationModule::remoteNoteResponse();
    ASSERT_EQ(stackSize(), 2);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MessageController"));
    // The side bar is put away once for the routed message; the call that came too early did not
    // touch it.
    EXPECT_EQ(m_sideBar.calls, QStringList{QStringLiteral("hideSideBarAnimated")});
    // Routed once and forgotten: a second activation routes nothing.
    PushNotificationModule::remoteNoteResponse();
    EXPECT_EQ(stackSize(), 2);
    EXPECT_TRUE(DataCenter::singleton().remoteNote().isNull());
}

// There is room for one message only. The second overwrites the first while the door is opening,
// so one screen is pushed afterwards and the stack holds 2, not 3.
TEST_F(StartupTest, ANewerMessageReplacesThePendingOne)
{
    makeActive();
    DataCenter::singleton().setIsOpenningDoor(true);
    DataCenter::singleton().setRemoteNote(kMessage);
    PushNotificationModule::remoteNoteResponse();
    DataCenter::singleton().setRemoteNote(QStringLiteral(R"({"mct":"nativepage","sct":"pobotv"})"));
    DataCenter::singleton().setIsOpenningDoor(false);
    PushNotificationModule::remoteNoteResponse();
    ASSERT_EQ(stackSize(), 2);
    // Compares the registered screen name; the cast below checks the C++ class as well.
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "PoboTVViewController"));
    // The client's own registration gives the pet TV itself.
    EXPECT_NE(qobject_cast<PoboTVViewController*>(top()), nullptr);
}

TEST_F(StartupTest, WithoutSideBarOrNavigationStackNothingBreaks)
{
    makeActive();
    BNPointers::singleton().setSideBarVC(nullptr);
    DataCenter::singleton().setRemoteNote(kMessage);
    PushNotificationModule::remoteNoteResponse();
    // Without a side bar the screen is still pushed.
    EXPECT_EQ(stackSize(), 2);

    BNPointers::singleton().setCurrentNavi(nullptr);
    DataCenter::singleton().setRemoteNote(kMessage);
    PushNotificationModule::remoteNoteResponse();
    // Without a navigation stack there is nowhere to push to, so the size stays at 2 from before,
    // yet the message is used up and not kept for later.
    EXPECT_EQ(stackSize(), 2);
    EXPECT_TRUE(DataCenter::singleton().remoteNote().isNull());
}

// --- Route table -----------------------------------------------------------------------

struct RouteRow {
    const char* name;
    QString message;
    // Logged-in member (woid, raceId); woid 0 means logged out.
    qint64 woid;
    // Read only when woid is not 0, because a logged-out row never logs in.
    qint64 raceId;
    const char* screen;  // nullptr: nothing pushed
    // The property that carries the message's value into the screen; nullptr leaves only the
    // screen itself to be checked.
    const char* property;
    QVariant value;
};

class PushRouteTest : public StartupTest, public ::testing::WithParamInterface<RouteRow> {};

TEST_P(PushRouteTest, PushesTheScreenOfTheRow)
{
    const RouteRow& row = GetParam();
    makeActive();
    // The login comes before the message is routed, since the knowledge and userhome routes depend
    // on who is logged in.
    if (row.woid)
        logIn(row.woid, row.raceId);
    DataCenter::singleton().setRemoteNote(row.message);
    PushNotificationModule::remoteNoteResponse();
    // Every message is tried once and dropped, whatever came of it.
    EXPECT_TRUE(DataCenter::singleton().remoteNote().isNull());
    if (!row.screen) {
        EXPECT_EQ(stackSize(), 1);
        return;
    }
    ASSERT_EQ(stackSize(), 2);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), row.screen)) << top()->metaObject()->className();
    if (row.property) {
        EXPECT_EQ(top()->property(row.property), row.value) << top()->property(row.property).toString().toStdString();
    }
    // A pushed screen goes with exactly one call to the side bar.
    EXPECT_EQ(m_sideBar.calls.size(), 1);
}

// For knowledge, sct names a race and a logged-in member's race must match: "mao" is 2, so raceId
// 2 gets the page and raceId 1 gets nothing, while a logged-out user is not compared. The unknown
// word "yu" gives 0, which does not match 1. The id may be a number or a string: 12 and "12" both
// become 12. For userhome, id 7 opens the member's own page only while member 7 is logged in;
// logged out, the same id opens the page for others.
INSTANTIATE_TEST_SUITE_P(
    Routes, PushRouteTest,
    ::testing::Values(
        RouteRow{"knowledge_logged_out", R"({"mct":"knowledge","sct":"mao","iid":12})", 0, 0, "SmallClassDetailVC",
                 "classId", QVariant(qint64(12))},
        RouteRow{"knowledge_same_race", R"({"mct":"knowledge","sct":"mao","iid":"12"})", 7, 2, "SmallClassDetailVC",
                 "classId", QVariant(qint64(12))},
        RouteRow{"knowledge_other_race", R"({"mct":"knowledge","sct":"mao","iid":12})", 7, 1, nullptr, nullptr, {}},
        RouteRow{"knowledge_unknown_word_is_race_0", R"({"mct":"knowledge","sct":"yu","iid":3})", 7, 1, nullptr,
                 nullptr, {}},
        RouteRow{"knowledge_each_word", R"({"mct":"knowledge","sct":"shuizu","iid":4})", 7, 4, "SmallClassDetailVC",
                 "classId", QVariant(qint64(4))},
        RouteRow{"message_system_page", R"({"mct":"message"})", 0, 0, "MessageController", "messageType_FirstPage",
                 QVariant(0)},
        RouteRow{"ottopic_comment_page", R"({"mct":"ottopic","sct":"comment"})", 0, 0, "MessageController",
                 "messageType_FirstPage", QVariant(2)},
        RouteRow{"ottopic_other_is_normal_page", R"({"mct":"ottopic","sct":"praise"})", 0, 0, "MessageController",
                 "messageType_FirstPage", QVariant(1)},
        RouteRow{"ottopic_without_sct_is_normal_page", R"({"mct":"ottopic"})", 0, 0, "MessageController",
                 "messageType_FirstPage", QVariant(1)},
        RouteRow{"userhome_own_logged_in", R"({"mct":"nativepage","sct":"userhome","iid":"7"})", 7, 1,
                 "MyTimeMachineVC", nullptr, {}},
        RouteRow{"userhome_other_logged_in", R"({"mct":"nativepage","sct":"userhome","iid":8})", 7, 1,
                 "HisTimeMachineVC", "taId", QVariant(qint64(8))},
        RouteRow{"userhome_own_id_logged_out", R"({"mct":"nativepage","sct":"userhome","iid":7})", 0, 0,
                 "HisTimeMachineVC", "taId", QVariant(qint64(7))},
        RouteRow{"webview", R"({"mct":"nativepage","sct":"webview","url":"https://www.bobowo.cn/a"})", 0, 0,
                 "VBWebViewVC", nullptr, {}},
        RouteRow{"pobotv", R"({"mct":"nativepage","sct":"pobotv"})", 0, 0, "PoboTVViewController", nullptr, {}},
        RouteRow{"adminalbums", R"({"mct":"nativepage","sct":"adminalbums"})", 0, 0, "DereDadAdadER", nullptr, {}},
        RouteRow{"pobosquare", R"({"mct":"nativepage","sct":"pobosquare"})", 0, 0, "VBPlazaViewController", nullptr,
                 {}},
        RouteRow{"picdetail", R"({"mct":"nativepage","sct":"picdetail","iid":"345"})", 0, 0, "ContentDetailVC",
                 "contentID", QVariant(qint64(345))},
        RouteRow{"unknown_subcate", R"({"mct":"nativepage","sct":"moon","iid":1})", 0, 0, nullptr, nullptr, {}},
        RouteRow{"unknown_mct", R"({"mct":"weather","sct":"comment"})", 0, 0, nullptr, nullptr, {}},
        RouteRow{"not_json", R"({"mct":"message")", 0, 0, nullptr, nullptr, {}},
        RouteRow{"json_but_not_an_object", R"(["message"])", 0, 0, nullptr, nullptr, {}}),
    [](const ::testing::TestParamInfo<RouteRow>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, WebPageRouteAsksForTypeOne)
{
    makeActive();
    // Hands the text straight to the router, without storing it in DataCenter or passing the three
    // conditions.
    PushNotificationModule::JsonPushNoteResponse(
        QStringLiteral(R"({"mct":"nativepage","sct":"webview","url":"http://m.bobowo.cn/x"})"));
    auto* web = qobject_cast<VBWebViewVC*>(top());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->type(), 1);
    EXPECT_EQ(web->urlString(), QStringLiteral("http://m.bobowo.cn/x"));
}

// The match is case-sensitive: "gou" is 1 but "Gou" is 0, the same as an empty word.
TEST_F(StartupTest, RaceWords)
{
    const QList<QPair<QString, int>> words{{"gou", 1}, {"mao", 2}, {"niao", 3}, {"shuizu", 4},
                                           {"qita", 5}, {"", 0},    {"Gou", 0}};
    for (const auto& [word, id] : words)
        EXPECT_EQ(PushNotificationModule::raceIdForWord(word), id) << word.toStdString();
}

// --- The demo message of the fixture service ---------------------------------------------

class PushFetchTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_service = std::make_unique<fixture::FixtureService>();
        // The service has to be running before its address is read and set as the base address.
        ASSERT_TRUE(m_service->start());
        DataCenter::singleton().setBaseUrlString(m_service->baseUrl());
    }
    void TearDown() override
    {
        // Stopped first, so that the base fixture is taken down with no service left running.
        m_service.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<fixture::FixtureService> m_service;
};

TEST_F(PushFetchTest, FetchedDemoMessageOpensTheCommentPage)
{
    makeActive();
    bool done = false;
    auto op = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("common/pushMsg"), QVariantMap{{"msgId", 9}},
        [&](platform::HttpOperation&, const QVariant& reply, qint64) {
            // The data field is JSON text inside the reply, so it is read as a string and stored
            // unparsed; routing it right here joins the fetch to the route in one callback.
            DataCenter::singleton().setRemoteNote(reply.toMap().value(QStringLiteral("data")).toString());
            PushNotificationModule::remoteNoteResponse();
            done = true;
        },
        [&](platform::HttpOperation&, const platform::HttpError&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }, 10000));
    ASSERT_EQ(m_service->requests(QStringLiteral("common/pushMsg")).size(), 1);
    EXPECT_EQ(m_service->requests(QStringLiteral("common/pushMsg")).first().business.value("msgId").toInt(), 9);
    ASSERT_EQ(stackSize(), 2);
    EXPECT_TRUE(ScreenRegistry::isExactly(top(), "MessageController"));
    // Page 2 is the comment page, as in the ottopic row with "comment" of the route table.
    EXPECT_EQ(top()->property("messageType_FirstPage").toInt(), 2);
}
