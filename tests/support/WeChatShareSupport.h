#pragma once
// The WeChat share cases of a page with a share sheet: WeChat missing, a
// share cancelled in WeChat, and shares sent to the timeline and to a chat.
// Only a sent share raises the count, and only once WeChat has answered
// (tests that include this link the vendors' stand-ins and app_lib, and
// start the client's set-up so that WeChat's answer comes back).
#include "core/session/DataCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Alerts.h"
#include "platform/vendors/WeChat.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

struct WeChatSharePage {
    // Taps the shared row's share button and gives the sheet.
    std::function<platform::ActionSheet*()> openSheet;
    // The page's WeChat scene (1 the timeline, 0 a chat).
    std::function<int()> scene;
    // The shared row's share count.
    std::function<qint64()> count;
    // Checks what was noted for WeChat's answer; `handed`: a message went to WeChat.
    std::function<void(bool handed)> checkNoted;
};

// Runs the four cases in turn; the count ends two above where it began.
inline void runWeChatShareCases(const WeChatSharePage& page)
{
    auto* wechat = platform::vendors::WeChatClient::instance();
    wechat->registerApp(platform::Settings::instance().outside(QStringLiteral("wechatAppId")));
    const qint64 before = page.count();
    struct Case {
        const char* name;
        bool installed;
        int choice; // 1 timeline, 2 chat
        bool confirm;
        int raised;
    };
    const Case cases[] = {
        {"not installed", false, 1, false, 0},
        {"cancelled", true, 2, false, 0},
        {"sent to the timeline", true, 1, true, 1},
        {"sent to a chat", true, 2, true, 1},
    };
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wechat->setInstalled(c.installed);
        platform::ActionSheet* sheet = page.openSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->tapButton(sheet->firstOtherButtonIndex() + c.choice);
        spin(100);
        EXPECT_EQ(page.scene(), c.choice == 1 ? 1 : 0);
        EXPECT_EQ(page.count(), before + raised); // not before WeChat answers
        if (!c.installed) {
            EXPECT_EQ(wechat->pendingDialog(), nullptr);
            page.checkNoted(false);
            continue;
        }
        ASSERT_NE(wechat->pendingDialog(), nullptr);
        page.checkNoted(true);
        if (c.confirm)
            wechat->pendingDialog()->confirmButton()->click();
        else
            wechat->pendingDialog()->cancelButton()->click();
        raised += c.raised;
        EXPECT_TRUE(waitFor([&] { return page.count() == before + raised; }));
        spin(100);
        EXPECT_EQ(page.count(), before + raised);
    }
    wechat->setInstalled(false);
}

// The cases for a post's share sheet: the post's id and its author are noted
// only for a message handed to WeChat, never a picture id.
inline void runPostWeChatShareCases(std::function<platform::ActionSheet*()> openSheet, std::function<int()> scene,
                                    std::function<qint64()> count, qint64 postID, qint64 createrID)
{
    DataCenter& dc = DataCenter::singleton();
    WeChatSharePage page;
    page.openSheet = std::move(openSheet);
    page.scene = std::move(scene);
    page.count = std::move(count);
    page.checkNoted = [&dc, postID, createrID](bool handed) {
        if (!handed) {
            EXPECT_TRUE(platform::isNil(dc.WXShareTopicID()));
            EXPECT_TRUE(platform::isNil(dc.contentWoID()));
            return;
        }
        EXPECT_EQ(dc.WXShareTopicID().toLongLong(), postID);
        EXPECT_TRUE(platform::isNil(dc.WXSharePicID()));
        EXPECT_EQ(dc.contentWoID().toLongLong(), createrID);
    };
    runWeChatShareCases(page);
}

} // namespace testing_support
