#pragma once
#include <QString>
#include <QVariantMap>

namespace platform { class ViewController; }

// Turns a fetched push message (DataCenter::remoteNote, a JSON text with
// "mct", "sct", "iid" and "url") into a screen on the visible navigation
// stack. A message is tried once, when the application is in front and the
// door splash has opened, and then forgotten.
class PushNotificationModule {
public:
    // Routes the pending message when the application is active, the message
    // is not empty and the door splash has opened; otherwise it stays pending.
    static void remoteNoteResponse();
    // Routes one message by its "mct" and clears DataCenter::remoteNote.
    static void JsonPushNoteResponse(const QString& message);

    // The routes. "race", "iid" / nothing / "comment" / "itemID", "urlString", "subCate".
    static void openSmallClassDetailWithUserInfo(const QVariantMap& info);
    static void openSystenMessage();
    static void openOTTopicWithInfo(const QVariantMap& info);
    static void openNativePageWithInfo(const QVariantMap& info);

    // Hides the side menu and pushes the screen, animated, on the navigation
    // stack in front. Without a stack the screen is dropped.
    static void pushNoteVC(platform::ViewController* screen);

    // "gou" 1, "mao" 2, "niao" 3, "shuizu" 4, "qita" 5, anything else 0.
    static int raceIdForWord(const QString& word);
};
