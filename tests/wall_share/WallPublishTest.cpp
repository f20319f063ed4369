// The wall publish page driven against the fixture service: event tags,
// share ticks and binding, the text rules, the checks before publishing and
// the item it hands to the publish queue.
#include "core/session/DataCenter.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Settings.h"
#include "platform/interaction/Alerts.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/TabBarController.h"
#include "publish/VBContentWallPublishEntity.h"
#include "tests/wall_share/WallPageTestSupport.h"
#include "tools/fixture-service/demo/wallpublish.h"
#include "wall/publish/ContentWallPublishVC.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiCache.h"

#include <QTemporaryDir>

using namespace platform;
using testing_support::waitFor;
namespace demo = fixture::publish_demo;

namespace {

// One flat colour, so a test can recognise the picture by a single pixel wherever it is drawn and
// at whatever scale. The 400 by 300 size is what the queued item must still have when the page
// hands it on.
QImage photo()
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(0x88, 0xCC, 0xEE));
    return img;
}

// Opens the publish page through the screen registry, as the client does, and gathers what the
// tests share: the properties of a picture or a video, an emoji token, a lookup of views on the
// window and a way to change the staff account.
class WallPublishTest : public WallPageTest {
protected:
    // Puts back the settings and the publish entrance, which live outside the fixture and would
    // otherwise carry over into the next test. The file written by setStaff is in the test's own
    // temporary folder, already removed by the time this runs.
    void TearDown() override
    {
        Settings::reload();
        DataCenter::singleton().setPublishEntrance(0);
        WallPageTest::TearDown();
    }

    // The page as the editor opens it (a picture), or as the video path does.
    ContentWallPublishVC* openPage(const QVariantMap& extra = {}, bool waitForTags = true)
    {
        // A picture is the starting point. Entries in extra are inserted afterwards, so one with
        // the same key replaces the default and the others are added to it.
        QVariantMap properties{{"cameraNavi", QVariant::fromValue<QObject*>(m_navi)}, {"img", photo()}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            properties.insert(it.key(), it.value());
        auto* page = push<ContentWallPublishVC>("ContentWallPublishVC", properties);
        if (page && waitForTags) {
            // A page without a tag request counts as ready, so the wait does not hang on it. The
            // short spin afterwards lets the page act on the answer before a test looks at the
            // buttons.
            EXPECT_TRUE(waitFor([&] { return !page->getEventRequest() || page->getEventRequest()->isFinished(); }));
            testing_support::spin(30);
        }
        return page;
    }
    // Goes on top of the defaults in openPage, so a video page is handed the picture under "img"
    // as well.
    QVariantMap video() const
    {
        return {{"isVideo", true}, {"movieURL", movieFile(4096)}};
    }
    // The token for index 0 is four units long, brackets included; the cursor positions and text
    // lengths in the emoji test count on that.
    static QString token(int index = 0) { return QStringLiteral("[%1]").arg(BNEmojiCache::names().value(index)); }
    template <class T>
    T* onWindow() const
    {
        // Searches the whole tree below the window and gives null when there is no such view, so
        // the tests also use it to check that nothing was put up.
        return m_window->findChild<T*>();
    }
    // The staff account acts with a token the service takes.
    void setStaff(qint64 id, const QTemporaryDir& dir)
    {
        // Starts from the settings in force, so that staffWoId is the one value that differs after
        // the reload.
        QJsonObject json = Settings::instance().json();
        // This is a copy of the nested object; the change reaches the file only because the copy
        // is inserted back under the same key.
        QJsonObject service = json.value("service").toObject();
        service.insert("staffWoId", id);
        json.insert("service", service);
        QFile f(dir.filePath("settings.json"));
        // A failed assertion here returns from setStaff alone; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(json).toJson());
        // Closed before the reload so that the written text is out of the buffer and on disk when
        // the file is read.
        f.close();
        Settings::reload(f.fileName());
    }
};

TEST_F(WallPublishTest, AnActivitysTagComesChosenAndTheChoiceMovesOrClears)
{
    // Opens the page once for each kind of activity id, then moves and clears the choice by
    // tapping, whatever was chosen at the start.
    struct Row {
        const char* name;
        QVariant eventId;
        int chosen; // -1 none
    };
    // Tag ids run on from kFirstTagId in button order, so kFirstTagId + 1 must select index 1. An
    // id outside the list and an invalid variant must both leave the page without a choice.
    const QList<Row> rows{
        {"the activity's tag", QVariant(fixture::wallpublish_demo::kFirstTagId + 1), 1},
        {"an id the service does not list", QVariant(99), -1},
        {"no activity", QVariant(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the previous row's requests, so that the tag request checked below is the one
        // this page sent.
        service().clearRequests();
        ContentWallPublishVC* page = openPage({{"eventId", row.eventId}});
        ASSERT_TRUE(page);
        // The number of tags is sent as a string, and a JSON number 5 would not compare equal to
        // it.
        EXPECT_EQ(lastBusiness("event/getTags").value("num"), QJsonValue(QStringLiteral("5")));
        ASSERT_EQ(page->butArray().size(), 5);
        for (int i = 0; i < 5; ++i) {
            Button* b = page->butArray()[i];
            EXPECT_EQ(b->isSelected(), i == row.chosen) << i;
            // The second argument picks the layout for the 568 point screen, which is the height
            // this fixture runs at.
            EXPECT_EQ(b->frame(), ContentWallPublishVC::eventButtonFrame(i, true));
            EXPECT_EQ(b->tag(), i);
        }
        EXPECT_EQ(page->butArray()[0]->titleForState(ControlStateNormal), QStringLiteral("晒萌照"));
        // Having no choice is expressed by an invalid variant, not by zero or a negative id.
        EXPECT_EQ(page->eventNumber().isValid(), row.chosen >= 0);
        EXPECT_FALSE(page->eventMarkButton()->isHidden());

        // Another tag takes the choice; the chosen one again clears it.
        tap(page->butArray()[3]);
        EXPECT_EQ(page->eventNumber().toInt(), fixture::wallpublish_demo::kFirstTagId + 3);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(page->butArray()[i]->isSelected(), i == 3) << i;
        tap(page->butArray()[3]);
        EXPECT_FALSE(page->eventNumber().isValid());
        for (Button* b : page->butArray())
            EXPECT_FALSE(b->isSelected());
        // Takes the page off without animation, so the next row opens on the root screen again.
        m_navi->popToRootViewController(false);
    }
}

TEST_F(WallPublishTest, TagsOfAnAnswerOnly)
{
    // Tells an empty list from a missing one. With an empty list the tag button goes away and the
    // keyboard comes up for typing; with no list, or a refusal, the button stays and the keyboard
    // does not open by itself.
    struct Row {
        const char* name;
        fixture::Reply reply;
        bool markShown;
        bool keyboard;
    };
    const QList<Row> rows{
        {"no tags", fixture::Reply::code(0, QString(), {{"data", QJsonArray()}}), false, true},
        {"no list at all", fixture::Reply::code(0), true, false},
        {"refused", fixture::Reply::code(1, QStringLiteral("稍后再试")), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Queued before the page opens, because the page asks for its tags on opening.
        service().enqueue(QStringLiteral("event/getTags"), row.reply);
        ContentWallPublishVC* page = openPage();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->butArray().isEmpty());
        EXPECT_EQ(!page->eventMarkButton()->isHidden(), row.markShown);
        EXPECT_EQ(page->publishTextView()->isFirstResponder(), row.keyboard);
        // Ends editing before the page goes, so that the keyboard raised in the first row is not
        // still up in the rows that expect none.
        endEditing(m_window.get());
        m_navi->popToRootViewController(false);
    }
}

TEST_F(WallPublishTest, BoundNetworksComeTickedAndWeChatIsOneOfTwo)
{
    ContentWallPublishVC* page = openPage();
    ASSERT_TRUE(page);
    // openPage waits for the tags alone; the bindings come with a separate answer, and the ticks
    // depend on it.
    ASSERT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
    EXPECT_FALSE(page->thirdSharebgView()->isHidden());
    // Fetched once and read again after each tap below, so the page has to change this same object
    // and not put a new one in its place.
    auto paths = page->selectedSharePaths();
    // A single Tencent binding ticks two paths, Tencent Weibo and QQ Zone, while Douban is not
    // bound and stays clear. WeChat starts without a tick.
    EXPECT_TRUE(paths->isSinaWeiboSelected());
    EXPECT_TRUE(paths->isTencentWeiboSelected());
    EXPECT_TRUE(paths->isQQSpaceSelected());
    EXPECT_FALSE(paths->isDoubanSelected());
    EXPECT_FALSE(paths->isWeiXinFriendSelected() || paths->isWeiXinTimelineSelected());
    EXPECT_TRUE(page->sinaweibo()->isSelected());
    EXPECT_FALSE(page->douban()->isSelected());

    // Tencent bound: its two paths flip each on its own.
    tap(page->tencentWeibo());
    EXPECT_FALSE(paths->isTencentWeiboSelected());
    EXPECT_TRUE(paths->isQQSpaceSelected());
    EXPECT_FALSE(page->tencentWeibo()->isSelected());
    tap(page->tencentSpace());
    EXPECT_FALSE(paths->isQQSpaceSelected());
    EXPECT_FALSE(paths->isTencentWeiboSelected());

    // At most one WeChat path.
    tap(page->weixFriend());
    EXPECT_TRUE(paths->isWeiXinFriendSelected());
    EXPECT_TRUE(page->weixFriend()->isSelected());
    tap(page->weixFriendCircle());
    EXPECT_TRUE(paths->isWeiXinTimelineSelected());
    EXPECT_FALSE(paths->isWeiXinFriendSelected());
    EXPECT_FALSE(page->weixFriend()->isSelected());
    tap(page->weixFriendCircle());
    EXPECT_FALSE(paths->isWeiXinTimelineSelected());
    // The networks tapped here are bound already and WeChat needs no binding, so none of these
    // taps may ask the service for one.
    EXPECT_TRUE(service().requests("user/thirdPartyBind").isEmpty());
}

TEST_F(WallPublishTest, AnUnboundNetworkBindsAndTheBindingTicksThePathThatAsked)
{
    // Has to be registered before the first tap, as the page finds the binding screen by its class
    // name.
    BindingPageStandIn::install();
    logIn(4242); // nothing bound
    // The two numbers serve different ends: thirdType is what the service is asked for, buttonType
    // is what the binding page receives. QQ Zone and Tencent Weibo share thirdType 2, and only
    // buttonType 3 or 2 tells which of them asked.
    struct Row {
        const char* name;
        Button* (ContentWallPublishVC::*button)() const;
        int thirdType;
        int buttonType;
    };
    const QList<Row> rows{
        {"QQ Zone", &ContentWallPublishVC::tencentSpace, 2, 3},
        {"Tencent Weibo", &ContentWallPublishVC::tencentWeibo, 2, 2},
        {"Douban", &ContentWallPublishVC::douban, 1, 1},
        {"Sina Weibo", &ContentWallPublishVC::sinaweibo, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ContentWallPublishVC* page = openPage();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([&] { return !service().requests("pobo/shareList").isEmpty(); }));
        testing_support::spin(50);
        EXPECT_FALSE(page->boundRecord());
        // The service's list of requests grows over the rows, so the check is for one more than
        // before the tap and not for a fixed number.
        const int asked = int(service().requests("user/thirdPartyBind").size());
        tap((page->*row.button)());
        // The binding page opens only after the service has answered, so the wait is for a new top
        // screen and for the end of the transition.
        ASSERT_TRUE(waitFor([&] { return m_navi->topViewController() != page && !m_navi->isTransitioning(); }));
        EXPECT_EQ(service().requests("user/thirdPartyBind").size(), asked + 1);
        EXPECT_EQ(lastBusiness("user/thirdPartyBind").value("thirdType").toInt(), row.thirdType);
        ViewController* bind = m_navi->topViewController();
        EXPECT_EQ(bind->property("buttonType").toInt(), row.buttonType);
        EXPECT_EQ(bind->property("delegate").value<QObject*>(), page);
        m_navi->popViewController(false);

        // Plays the part of the binding page reporting success to its delegate. The method is
        // called by name, and directly, as the page lives in the same thread, so the ticks can be
        // read on the next line.
        QMetaObject::invokeMethod(page, "boundOKWithButtonType", Q_ARG(int, row.buttonType));
        auto paths = page->selectedSharePaths();
        // Exactly one path may be ticked. For buttonType 3 that is QQ Zone, with Tencent Weibo
        // left clear although the same account now covers both.
        EXPECT_EQ(paths->isSinaWeiboSelected(), row.buttonType == 0);
        EXPECT_EQ(paths->isDoubanSelected(), row.buttonType == 1);
        EXPECT_EQ(paths->isTencentWeiboSelected(), row.buttonType == 2);
        EXPECT_EQ(paths->isQQSpaceSelected(), row.buttonType == 3);
        EXPECT_TRUE((page->*row.button)()->isSelected());
        // Bound now: the same button flips the tick.
        tap((page->*row.button)());
        EXPECT_FALSE((page->*row.button)()->isSelected());
        m_navi->popToRootViewController(false);
    }
}

TEST_F(WallPublishTest, APictureGoesToTheQueueWithWhatThePageHolds)
{
    ContentWallPublishVC* page = openPage({{"eventId", QVariant(fixture::wallpublish_demo::kFirstTagId)}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
    // Unticks one of the three paths that come ticked, so the queued item must carry the member's
    // choice and not simply the bindings.
    tap(page->tencentWeibo());
    page->publishTextView()->setText(QStringLiteral("今天去公园啦") + token());
    page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_EQ(VBPublishModel::publishTaskCount(), 1);
    // The queue hands out its items by a base type; the cast both gives access to the wall fields
    // and proves that this kind of item was queued.
    auto entity = std::dynamic_pointer_cast<VBContentWallPublishEntity>(VBPublishModel::currentPublishItem());
    ASSERT_TRUE(entity);
    // Type 1 stands for a picture; the video test below expects 2.
    EXPECT_EQ(entity->type(), 1);
    EXPECT_TRUE(entity->movieURL().isEmpty());
    // The emoji travels as its bracketed token inside the plain text.
    EXPECT_EQ(entity->text(), QStringLiteral("今天去公园啦") + token());
    EXPECT_EQ(entity->thumbnail().pixels().size(), QSize(400, 300));
    EXPECT_EQ(entity->eventNumber().toInt(), fixture::wallpublish_demo::kFirstTagId);
    ASSERT_TRUE(entity->selectedSharePaths() && entity->boundRecord());
    EXPECT_TRUE(entity->selectedSharePaths()->isSinaWeiboSelected());
    EXPECT_FALSE(entity->selectedSharePaths()->isTencentWeiboSelected());
    EXPECT_TRUE(entity->selectedSharePaths()->isQQSpaceSelected());
    EXPECT_EQ(entity->boundRecord()->token_sinaWeibo(), demo::kSinaToken);
    // The page leaves at once.
    ASSERT_TRUE(waitFor([&] { return !shown(page) && !m_navi->isTransitioning(); }));
    // The navigation controller lives on after the page, so no delegate may remain set on it.
    EXPECT_EQ(m_navi->delegate(), nullptr);
}

TEST_F(WallPublishTest, AVideoIsNeverSharedFromHere)
{
    ContentWallPublishVC* page = openPage(video());
    ASSERT_TRUE(page);
    // A request that must not be sent cannot be waited for, so the test gives it time to turn up
    // before checking that there is none.
    testing_support::spin(100);
    EXPECT_TRUE(page->thirdSharebgView()->isHidden());
    EXPECT_TRUE(service().requests("pobo/shareList").isEmpty());
    page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_EQ(VBPublishModel::publishTaskCount(), 1);
    auto entity = std::dynamic_pointer_cast<VBContentWallPublishEntity>(VBPublishModel::currentPublishItem());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->type(), 2);
    EXPECT_EQ(entity->movieURL(), page->movieURL());
    // The member has networks bound, yet a video carries no bound record. The share paths are
    // still there as an object, with nothing ticked, so code reading the item need not expect
    // null.
    EXPECT_FALSE(entity->boundRecord());
    const auto paths = entity->selectedSharePaths();
    ASSERT_TRUE(paths);
    EXPECT_FALSE(paths->isSinaWeiboSelected() || paths->isQQSpaceSelected() || paths->isTencentWeiboSelected()
                 || paths->isDoubanSelected() || paths->isWeiXinFriendSelected() || paths->isWeiXinTimelineSelected());
}

TEST_F(WallPublishTest, TheStaffAccountOfTheSettingsMayNotPublishAVideo)
{
    // The rows with staff id 18 rest on this value, so a change of the default shows up here
    // first.
    EXPECT_EQ(Settings::instance().staffWoId(), 18); // as shipped
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        qint64 staff;
        qint64 member;
        bool video;
        bool refused;
    };
    // The order matters, as the settings stay in force from row to row. The first two use the
    // default, the third writes 25, the fourth keeps it and shows that 18 is not fixed in the
    // code, and the fifth writes 18 back.
    const QList<Row> rows{
        {"the shipped staff account, a video", 18, 18, true, true},
        {"the shipped staff account, a picture", 18, 18, false, false},
        {"another staff account set", 25, 25, true, true},
        {"18 once another is set", 25, 18, true, false},
        {"a member, a video", 18, demo::kSharingMember, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.staff != Settings::instance().staffWoId())
            setStaff(row.staff, dir);
        logIn(row.member);
        ContentWallPublishVC* page = openPage(row.video ? video() : QVariantMap());
        ASSERT_TRUE(page);
        page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        // Looked up right after the tap without waiting, so the refusal has to appear within the
        // tap itself.
        auto* alert = onWindow<AlertView>();
        EXPECT_EQ(alert != nullptr, row.refused);
        EXPECT_EQ(VBPublishModel::publishTaskCount(), row.refused ? 0 : 1);
        if (alert) {
            EXPECT_EQ(alert->title(), QStringLiteral("大哥，求你了~"));
            EXPECT_EQ(alert->message(), QStringLiteral("能不能不要搞啊，管家不能在客户端发视频的~"));
            ASSERT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
            EXPECT_TRUE(shown(page));
            alert->tapButton(0);
            // The alert must be gone before the next row, which would otherwise find it and take
            // it for its own.
            ASSERT_TRUE(waitFor([&] { return onWindow<AlertView>() == nullptr; }));
        }
        // Empties the queue so the next row counts from zero. The loop stops while a cancellation
        // is under way, because the count may not have dropped yet and the loop would never let
        // events run; the spin below gives it the time to finish.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50);
        m_navi->popToRootViewController(false);
    }
}

TEST_F(WallPublishTest, LoggedOutPublishingAsksForALoginAndWaitsForAnotherTap)
{
    // Logged out before the page opens, since the fixture starts with a member logged in.
    VovePortal::share().setUser(nullptr);
    ContentWallPublishVC* page = openPage();
    ASSERT_TRUE(page);
    page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    auto* tips = onWindow<VBPoboOperateTipsView>();
    ASSERT_TRUE(tips);
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
    EXPECT_TRUE(shown(page));
    tap(tips->rightButton()); // 马上登录
    // The page registers itself as the one to call after login, although that call must not
    // publish anything.
    EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
    // Once logged in, nothing goes until publish is tapped again.
    logIn(demo::kSharingMember);
    // Stands in for the login screen finishing. The spin that follows would let a delayed publish
    // show itself.
    VovePortal::share().loginCallback().invoke(QVariant());
    testing_support::spin(50);
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
    EXPECT_TRUE(shown(page));
    page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(VBPublishModel::publishTaskCount(), 1);
}

TEST_F(WallPublishTest, LeavingFromTheCameraMenuShowsThePhotoWall)
{
    // Entrance 2 must switch the home tabs to the first one; entrance 1 must leave them alone.
    for (int entrance : {2, 1}) {
        SCOPED_TRACE(entrance);
        auto* home = new TabBarController;
        home->setViewControllers({new MainBaseViewController, new MainBaseViewController});
        // Starts on the second tab, so that a switch to index 0 can be told from no switch.
        home->setSelectedIndex(1);
        // Kept to be put back before the temporary tab bar is deleted, so that the shared pointer
        // holder does not go on naming it.
        QPointer<QObject> before = BNPointers::singleton().homeTabBarCtrl();
        BNPointers::singleton().setHomeTabBarCtrl(home);
        DataCenter::singleton().setPublishEntrance(entrance);
        // The page may be destroyed once it is popped. The guarded pointer turns null then, and
        // the checks below accept either a null page or one that is no longer shown.
        QPointer<ContentWallPublishVC> page = openPage();
        ASSERT_TRUE(page);
        page->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        EXPECT_TRUE(page->isLeaving());
        // A quick upload may end, and the entrance be reset, before the page
        // is off the stack.
        DataCenter::singleton().setPublishEntrance(0);
        ASSERT_TRUE(waitFor([&] { return (!page || !shown(page)) && !m_navi->isTransitioning(); }));
        // The entrance is already 0 by now, so the right tab can come only from what the page
        // noted when publish was tapped.
        EXPECT_EQ(home->selectedIndex(), entrance == 2 ? 0 : 1);
        EXPECT_FALSE(page && page->isLeaving());
        BNPointers::singleton().setHomeTabBarCtrl(before);
        delete home;
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50);
    }
}

TEST_F(WallPublishTest, TheEmojiRulesAreTheKeyboardsOwn)
{
    ContentWallPublishVC* page = openPage();
    ASSERT_TRUE(page);
    TextView* text = page->publishTextView();
    const QString a138(138, QLatin1Char('a'));
    const QString a136(136, QLatin1Char('a'));
    struct Row {
        const char* name;
        QString before;
        QString after;
    };
    // An emoji goes to the end and the text stays within 140 units, never
    // cutting a token.
    const QList<Row> emoji{
        {"room for the token", a136, a136 + token()},
        {"a token would be cut", a138, a138},
        {"empty", QString(), token()},
    };
    for (const Row& row : emoji) {
        SCOPED_TRACE(row.name);
        text->setText(row.before);
        // The cursor is put at the start to show that its position has no say in where the emoji
        // lands.
        text->setSelectedRange(TextRange{0, 0});
        page->emojiBoard()->emojiPressed(0);
        EXPECT_EQ(text->text(), row.after);
    }

    // A backspace takes a whole token only right after it, wherever it is.
    struct Backspace {
        const char* name;
        QString before;
        int cursor;
        QString after;
    };
    // In the first row the cursor at 6 is two letters plus four token units, right behind the
    // bracket, so the whole token goes and "abcd" remains. At 2 the character before the cursor is
    // "b", and the token after it stays whole. A lone bracket is deleted like an ordinary letter.
    const QList<Backspace> backspaces{
        {"right after a token mid-text", QStringLiteral("ab") + token() + QStringLiteral("cd"), 6,
         QStringLiteral("abcd")},
        {"right after the last token", QStringLiteral("ab") + token(), 6, QStringLiteral("ab")},
        {"a letter while the text ends with a token", QStringLiteral("ab") + token(), 2,
         QStringLiteral("a") + token()},
        {"a ']' without its '['", QStringLiteral("abc]"), 4, QStringLiteral("abc")},
    };
    // The backspaces and the return key below are meant for a field that is being edited.
    ASSERT_TRUE(text->becomeFirstResponder());
    for (const Backspace& row : backspaces) {
        SCOPED_TRACE(row.name);
        text->setText(row.before);
        text->setSelectedRange(TextRange{row.cursor, 0});
        text->deleteBackward();
        EXPECT_EQ(text->text(), row.after);
    }

    // The return key closes the keyboard and adds nothing; typing is not cut.
    text->setText(QStringLiteral("ab"));
    text->setSelectedRange(TextRange{2, 0});
    text->insertText(QStringLiteral("\n"));
    EXPECT_EQ(text->text(), QStringLiteral("ab"));
    EXPECT_FALSE(text->isFirstResponder());
    ASSERT_TRUE(text->becomeFirstResponder());
    text->setText(QString(139, QLatin1Char('b')));
    text->setSelectedRange(TextRange{139, 0});
    text->insertText(QStringLiteral("cd"));
    // Typing two letters after 139 gives 141, so the limit of 140 belongs to the emoji board and
    // not to the text field.
    EXPECT_EQ(text->text().size(), 141);
}

TEST_F(WallPublishTest, PanelsAndTheKeyboardShareTheBottom)
{
    ContentWallPublishVC* page = openPage();
    ASSERT_TRUE(page);
    const qreal h = screenHeight();
    // At a height of 568 the text area is 568 - 64 - 209 = 295 points high, and the bar starts at
    // 359 directly beneath it.
    EXPECT_EQ(page->shareContentView()->frame(), QRectF(0, 64, 320, h - 64 - 209));
    EXPECT_EQ(page->publishPhotoShareButView()->frame(), QRectF(0, h - 209, 320, 209));
    EXPECT_EQ(page->eventView()->alpha(), 1);

    // The emoji panel in place of the tags.
    tap(page->phizButton());
    // The tag tells which input is up: 0 with the emoji panel, 1 with the keyboard. Tapping the
    // same button switches between them.
    EXPECT_EQ(page->phizButton()->tag(), 0);
    EXPECT_EQ(page->eventView()->alpha(), 0);
    EXPECT_EQ(page->emojiBoard()->superview()->alpha(), 1);
    // One screen width of 320 for each page of emoji, so the panel scrolls sideways through them.
    EXPECT_EQ(page->phizScrollView()->contentSize().width(), BNEmojiBoard::pageCount() * 320);

    // The keyboard: the text area shrinks above it.
    tap(page->phizButton());
    EXPECT_EQ(page->phizButton()->tag(), 1);
    ASSERT_TRUE(waitFor([] { return Keyboard::instance().isShown(); }));
    // The layout follows the keyboard and may settle after it is reported as shown, hence a second
    // wait on the height itself.
    ASSERT_TRUE(waitFor([&] {
        return page->shareContentView()->frame().height() == h - 64 - Keyboard::instance().frame().height();
    }));
    // The bar rides on top of the keyboard, with no gap to the text area above it.
    EXPECT_EQ(page->publishPhotoShareButView()->frame().top(), page->shareContentView()->frame().bottom());

    // The tags again: the keyboard goes, the bar comes back.
    tap(page->eventMarkButton());
    ASSERT_TRUE(waitFor([&] { return page->publishPhotoShareButView()->frame() == QRectF(0, h - 209, 320, 209); }));
    EXPECT_EQ(page->eventView()->alpha(), 1);
    EXPECT_EQ(page->emojiBoard()->superview()->alpha(), 0);
}

// Runs the same page at the screen heights given as parameters and checks drawn pixels, which the
// other tests leave out.
class WallPublishShots : public WallPublishTest, public ::testing::WithParamInterface<int> {
protected:
    // The fixture's set-up reads this when it creates the window. By then the parameter is set and
    // the override applies, because set-up runs after construction.
    qreal screenHeight() const override { return GetParam(); }
};

// Drawn at both heights, a picture with its tags and networks, a video
// without networks.
TEST_P(WallPublishShots, ThePageAsDrawn)
{
    ContentWallPublishVC* page = openPage({{"eventId", QVariant(fixture::wallpublish_demo::kFirstTagId)}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->boundRecord() != nullptr; }));
    page->publishTextView()->setText(QStringLiteral("我家球球今天学会握手了") + token(3));
    testing_support::spin(150);
    // The tags sit lower on the 4-inch screen.
    ASSERT_EQ(page->butArray().size(), 5);
    // The second argument is true only for the taller screen; at 480 the frames must match the
    // other layout.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page->butArray()[i]->frame(), ContentWallPublishVC::eventButtonFrame(i, GetParam() == 568));
    EXPECT_EQ(page->butArray()[4]->frame().top(), GetParam() == 568 ? 23 : 5);
    QImage image = shot(QStringLiteral("wall-publish-picture"));
    // Two pixels to a point: 640 by 1136 for the taller screen and 640 by 960 for the shorter one.
    ASSERT_EQ(image.size(), QSize(640, int(2 * GetParam())));
    // Takes a position in window points and doubles it to reach the matching pixel.
    auto at = [&](const QPointF& p) { return image.pixelColor(int(p.x() * 2), int(p.y() * 2)); };
    // A frame is given in its superview's coordinates, so the conversion starts from the
    // superview; a null target means the window.
    auto centre = [](View* v) { return v->superview()->convertRectToView(v->frame(), nullptr).center(); };
    // The thumbnail shows the picture, the chosen tag its pink square.
    const QColor thumb = at(centre(page->myphotoview()));
    // An exact match is possible because the picture is a single colour, which scaling does not
    // change.
    EXPECT_EQ(thumb, QColor(0x88, 0xCC, 0xEE));
    const QRectF tag0 = page->butArray()[0]->convertRectToView(page->butArray()[0]->bounds(), nullptr);
    // Sampled four points in from the lower right corner, to read the button's background and not
    // its title.
    const QColor chosen = at(QPointF(tag0.right() - 4, tag0.bottom() - 4));
    EXPECT_GT(chosen.red(), chosen.blue());
    EXPECT_GT(at(QPointF(centre(page->sinaweibo()).x() - 8, centre(page->sinaweibo()).y())).red(), 200);
    m_navi->popToRootViewController(false);

    ContentWallPublishVC* moviePage = openPage(video());
    ASSERT_TRUE(moviePage);
    testing_support::spin(150);
    image = shot(QStringLiteral("wall-publish-video"));
    // Looks at the spot where the Sina Weibo button would be. Equal red and green mean a neutral
    // background there and none of the button's colour.
    const QColor row = at(centre(moviePage->sinaweibo()));
    EXPECT_EQ(row.red(), row.green()); // no network button drawn
}

// 568 is the 4-inch screen and 480 the shorter one before it.
INSTANTIATE_TEST_SUITE_P(BothHeights, WallPublishShots, ::testing::Values(568, 480));

} // namespace
