/*
 * Turns one pending JSON message into a screen on the current navigation stack. remoteNoteResponse
 * decides whether the time is right, JsonPushNoteResponse parses the text and picks a route by
 * "mct", and the route makes a screen, sets its values and ends in pushNoteVC. The pending text
 * lives in DataCenter: it survives a refusal by the first step but is cleared by the second,
 * whatever comes of the routing.
 */
#include "app/PushNotificationModule.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBWebViewVC.h"
#include "platform/foundation/Values.h"
#include "platform/screens/Application.h"
#include "platform/screens/NavigationController.h"

using platform::toInteger;

namespace {

// Can give null; each route checks for that and then opens nothing.
platform::ViewController* screenNamed(const char* className)
{
    return ScreenRegistry::create(QString::fromLatin1(className));
}

// Message centre pages: 0 system, 1 normal, 2 comments.
void openMessageCentre(int firstPage)
{
    platform::ViewController* screen = screenNamed("MessageController");
    if (!screen)
        return;
    // Set before the push, so that the screen knows its page by the time it is shown.
    ScreenRegistry::set(screen, "messageType_FirstPage", firstPage);
    PushNotificationModule::pushNoteVC(screen);
}

} // namespace

void PushNotificationModule::remoteNoteResponse()
{
    auto* app = platform::Application::sharedApplication();
    // Returning here leaves the message in DataCenter, so a later call can still route it.
    if (!app || app->applicationState() != platform::ApplicationState::Active)
        return;
    DataCenter& dc = DataCenter::singleton();
    const QString note = dc.remoteNote();
    // While the door splash runs the message waits; the splash clears this flag when the door is
    // open and calls this method again.
    if (note.isEmpty() || dc.isOpenningDoor())
        return;
    JsonPushNoteResponse(note);
}

void PushNotificationModule::JsonPushNoteResponse(const QString& message)
{
    // Forgotten before routing, so that nothing a pushed screen does can route
    // the same message twice.
    DataCenter::singleton().setRemoteNote(QString());

    const QVariant parsed = platform::readJson(message.toUtf8());
    // Broken JSON, or JSON that is not an object, is dropped for good, as the pending text is
    // already cleared.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap note = parsed.toMap();
    const QString mct = platform::textFor(note, QStringLiteral("mct"));
    // A missing value reads as empty: an empty word, id 0, an empty address.
    const QString sct = platform::textFor(note, QStringLiteral("sct"));
    const QVariant iid = platform::valueFor(note, QStringLiteral("iid"));
    const QString url = platform::textFor(note, QStringLiteral("url"));

    // For example, "mct" = "ottopic" with "sct" = "comment" goes to openOTTopicWithInfo and opens
    // message centre page 2. An unknown "mct" opens nothing.
    if (mct == QLatin1String("knowledge")) {
        openSmallClassDetailWithUserInfo({{QStringLiteral("race"), sct}, {QStringLiteral("iid"), iid}});
    } else if (mct == QLatin1String("message")) {
        openSystenMessage();
    } else if (mct == QLatin1String("ottopic")) {
        openOTTopicWithInfo({{QStringLiteral("comment"), sct}});
    } else if (mct == QLatin1String("nativepage")) {
        openNativePageWithInfo(
            {{QStringLiteral("itemID"), iid}, {QStringLiteral("urlString"), url}, {QStringLiteral("subCate"), sct}});
    }
}

int PushNotificationModule::raceIdForWord(const QString& word)
{
    // The match is exact and case-sensitive: "mao" gives 2, "Mao" gives 0.
    static const QHash<QString, int> races{{QStringLiteral("gou"), 1},
                                           {QStringLiteral("mao"), 2},
                                           {QStringLiteral("niao"), 3},
                                           {QStringLiteral("shuizu"), 4},
                                           {QStringLiteral("qita"), 5}};
    return races.value(word, 0);
}

void PushNotificationModule::openSmallClassDetailWithUserInfo(const QVariantMap& info)
{
    const VovePortal& portal = VovePortal::share();
    const int race = raceIdForWord(platform::textFor(info, QStringLiteral("race")));
    // A logged-in member only gets pages of their own race: "mao" is 2, so a member whose raceId
    // is 1 sees nothing. Without a login the race is not compared.
    if (portal.isLogin() && toInteger(portal.user()->raceId()) != race)
        return;
    platform::ViewController* screen = screenNamed("SmallClassDetailVC");
    if (!screen)
        return;
    ScreenRegistry::set(screen, "classId", toInteger(platform::valueFor(info, QStringLiteral("iid"))));
    pushNoteVC(screen);
}

void PushNotificationModule::openSystenMessage()
{
    openMessageCentre(0);
}

void PushNotificationModule::openOTTopicWithInfo(const QVariantMap& info)
{
    // Only the exact word "comment" selects page 2; an empty or different word selects page 1.
    openMessageCentre(platform::textFor(info, QStringLiteral("comment")) == QLatin1String("comment") ? 2 : 1);
}

void PushNotificationModule::openNativePageWithInfo(const QVariantMap& info)
{
    // An unknown "subCate" leaves the screen null, and nothing is pushed.
    const QString subCate = platform::textFor(info, QStringLiteral("subCate"));
    const qint64 itemID = toInteger(platform::valueFor(info, QStringLiteral("itemID")));
    platform::ViewController* screen = nullptr;
    if (subCate == QLatin1String("userhome")) {
        screen = member_timeline::screenFor(itemID);
    } else if (subCate == QLatin1String("webview")) {
        auto* web = new VBWebViewVC;
        web->setUrlString(platform::textFor(info, QStringLiteral("urlString")));
        web->setType(1);
        screen = web;
    } else if (subCate == QLatin1String("pobotv")) {
        screen = screenNamed("PoboTVViewController");
    } else if (subCate == QLatin1String("adminalbums")) {
        screen = screenNamed("DereDadAdadER");
    } else if (subCate == QLatin1String("pobosquare")) {
        screen = screenNamed("VBPlazaViewController");
    } else if (subCate == QLatin1String("picdetail")) {
        // The id has to be set before the push, and only if the screen could be made.
        screen = screenNamed("ContentDetailVC");
        if (screen)
            ScreenRegistry::set(screen, "contentID", itemID);
    }
    if (screen)
        pushNoteVC(screen);
}

void PushNotificationModule::pushNoteVC(platform::ViewController* screen)
{
    if (!screen)
        return;
    // Comes before the stack is looked up, so the side bar is told to hide even when the screen is
    // then dropped.
    ScreenRegistry::call(BNPointers::singleton().sideBarVC(), "hideSideBarAnimated");
    auto* navi = BNPointers::singleton().currentNaviAs<platform::NavigationController>();
    // The screen belongs to this method until it is pushed. With no stack to take it, it is
    // deleted here, so callers must not use the pointer after this call.
    if (!navi) {
        delete screen;
        return;
    }
    navi->pushViewController(screen, true);
}
