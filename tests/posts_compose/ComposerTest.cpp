// The post composer driven against the fixture service: the title rule, the
// tags, the share row with a photo and a video, the checks before the queue,
// the entity it hands over, where it goes after, and the one-time guide.
#include "tests/posts_compose/PostComposeTestSupport.h"

#include "platform/interaction/Gestures.h"
#include "platform/ui/ImageView.h"
#include "widgets/BNEmojiBoard.h"
#include "widgets/BNEmojiCache.h"

#include <QFile>

using namespace platform;
using namespace posts_compose_test;
using namespace fixture::groups_demo;

namespace {

// The odd size is looked for again in the queued entity, so a picture scaled or cropped on the way
// would show up.
QImage photo()
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(0x88, 0xCC, 0xEE));
    return img;
}

class ComposerTest : public PostComposeTest {
protected:
    // A small file standing for a chosen movie.
    QUrl movie()
    {
        // The content is 4096 equal bytes and not a playable movie, so tests hand over the first
        // frame themselves. The name is fixed: a second call in the same test rewrites the file
        // and returns the same URL.
        const QString path = m_dir.filePath("movie.mp4");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(4096, 'm'));
        return QUrl::fromLocalFile(path);
    }
    // Lives as long as one test, and the file goes with it, so a movie URL mustn't be used beyond
    // that test.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ComposerTest, TheTitleHoldsAtMost32UnitsAndAnEditBeyondIsRefusedWhole)
{
    VBPostPublishVC* page = openComposer();
    ASSERT_TRUE(page);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xB6"); // two UTF-16 units
    struct Row {
        const char* name;
        int before;
        QString typed; // empty: a backspace
        int after;
    };
    // The length after the whole edit decides. Pasting three units at 30 would make 33, so nothing
    // is taken and 30 stay; at 29 the same paste makes 32 and fits. The emoji at 31 would also
    // make 33, and is refused whole, not split into half a surrogate pair.
    const QList<Row> rows{
        {"the 32nd unit", 31, QStringLiteral("b"), 32},
        {"a 33rd unit", 32, QStringLiteral("c"), 32},
        {"a paste that would make 33", 30, QStringLiteral("xyz"), 30},
        {"a paste that makes 32", 29, QStringLiteral("xyz"), 32},
        {"a two-unit character at 31", 31, emoji, 31},
        {"a two-unit character at 30", 30, emoji, 32},
        {"a backspace at 32", 32, QString(), 31},
    };
    TextField* title = page->titleTextField();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh run of letters, so no row depends on the one before.
        title->setText(QString(row.before, QLatin1Char('a')));
        if (row.typed.isEmpty())
            title->deleteBackward();
        else
            title->insertText(row.typed);
        // QString::size() counts UTF-16 units, the same measure as the limit, and not visible
        // characters.
        EXPECT_EQ(title->text().size(), row.after);
    }
}

TEST_F(ComposerTest, TagButtonsStandSixARowAndAChosenTagTappedAgainSendsZero)
{
    VBPostPublishVC* page = openComposer(16);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->butArray().size(), 16);
    struct Place {
        int index;
        QRectF frame;
    };
    // Index 15 is in row 15 / 6 = 2 and column 15 % 6 = 3. Rows are 64 apart, so y = 18 + 2 × 64 =
    // 146. Index 5 ends the first row and index 6 starts the next one at x = 6.
    for (const Place& p : {Place{0, {6, 18, 46, 46}}, Place{5, {267, 18, 46, 46}}, Place{6, {6, 82, 46, 46}},
                           Place{15, {163, 146, 46, 46}}}) {
        EXPECT_EQ(page->butArray()[p.index]->frame(), p.frame) << p.index;
        EXPECT_EQ(page->butArray()[p.index]->titleForState(ControlStateNormal), QStringLiteral("标签%1").arg(p.index));
    }
    EXPECT_FALSE(page->eventMarkButton()->isHidden());
    // Before the first tap the value is invalid, which is not the same as 0: "no tag was ever
    // chosen" and "a tag was taken back" stay apart.
    EXPECT_FALSE(page->selectedTagID().isValid());

    press(page->butArray()[2]);
    // The fixture numbers its tags from 700, so the button at index 2 stands for tag 702.
    EXPECT_EQ(page->selectedTagID().toInt(), 702);
    press(page->butArray()[7]);
    EXPECT_EQ(page->selectedTagID().toInt(), 707);
    // Choosing tag 7 must have released tag 2, so exactly one button may be selected.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(page->butArray()[i]->isSelected(), i == 7) << i;
    press(page->butArray()[7]);
    // Comparing with QVariant(0) and not through toInt() matters here, because toInt() also gives
    // 0 for an invalid value.
    EXPECT_EQ(page->selectedTagID(), QVariant(0));
    for (Button* b : page->butArray())
        EXPECT_FALSE(b->isSelected());
}

TEST_F(ComposerTest, AGroupWithoutTagsHidesTheTagButtonAndSendsNoTag)
{
    VBPostPublishVC* page = openComposer(0, kNoTagsGroup);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->eventMarkButton()->isHidden());
    // With no tags to offer, the page opens with the body text ready for typing.
    EXPECT_TRUE(page->publishTextView()->isFirstResponder());
    page->titleTextField()->setText(QStringLiteral("求助"));
    press(page->rightNaviButton());
    ASSERT_TRUE(queued());
    // The tag stays invalid on its way into the queue and doesn't turn into the 0 of a tag that
    // was tapped off.
    EXPECT_FALSE(queued()->tagID().isValid());
    EXPECT_EQ(toInteger(queued()->groupID()), kNoTagsGroup);
}

TEST_F(ComposerTest, APhotoPostGoesToTheQueueWithWhatThePageHolds)
{
    VBPostPublishVC* page = openComposer();
    ASSERT_TRUE(page);
    // The bound networks come ticked; WeChat friend is ticked by hand.
    EXPECT_TRUE(page->sinaweibo()->isSelected());
    EXPECT_TRUE(page->tencentSpace()->isSelected());
    EXPECT_TRUE(page->tencentWeibo()->isSelected());
    // The two WeChat buttons are pressed one after the other. The friend button, pressed last,
    // ends ticked and the timeline button doesn't, and the entity must carry the same pair.
    press(page->weixFriendCircle());
    press(page->weixFriend());
    EXPECT_TRUE(page->weixFriend()->isSelected());
    EXPECT_FALSE(page->weixFriendCircle()->isSelected());
    // This network came ticked, so one press takes it out; the entity has to follow the button and
    // not the bound record.
    press(page->tencentWeibo());
    press(page->butArray()[1]);
    // One press leaves the copy switch off, which the entity reports as false.
    press(page->copiedToWallBtn());
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(photo()));
    page->titleTextField()->setText(QStringLiteral("金毛洗澡记"));

    press(page->rightNaviButton());
    // No wait is needed here: the task is in the queue by the time the press returns.
    ASSERT_EQ(VBPublishModel::publishTaskCount(), 1);
    auto entity = queued();
    ASSERT_TRUE(entity);
    // Type 1 is a photo post; a post with a video has type 2.
    EXPECT_EQ(entity->type(), 1);
    EXPECT_TRUE(entity->movieURL().isEmpty());
    EXPECT_EQ(entity->thumbnail().pixels().size(), QSize(400, 300));
    EXPECT_EQ(entity->title(), QStringLiteral("金毛洗澡记"));
    // An empty body publishes the title.
    EXPECT_EQ(entity->text(), QStringLiteral("金毛洗澡记"));
    // The text for the outside networks falls back to the title just as the body does.
    EXPECT_EQ(entity->shareContent(), QStringLiteral("金毛洗澡记"));
    EXPECT_EQ(toInteger(entity->groupID()), kTenTagsGroup);
    EXPECT_EQ(entity->tagID().toInt(), 701);
    EXPECT_FALSE(entity->copiedToWall());
    EXPECT_EQ(toInteger(entity->createrID()), kComposer);
    // Both pointers are asserted first because the lines below go through them.
    ASSERT_TRUE(entity->selectedSharePaths() && entity->boundRecord());
    const auto paths = entity->selectedSharePaths();
    EXPECT_TRUE(paths->isSinaWeiboSelected());
    EXPECT_TRUE(paths->isQQSpaceSelected());
    EXPECT_FALSE(paths->isTencentWeiboSelected());
    EXPECT_TRUE(paths->isWeiXinFriendSelected());
    EXPECT_FALSE(paths->isWeiXinTimelineSelected());
    EXPECT_FALSE(paths->isDoubanSelected());
}

TEST_F(ComposerTest, AVideoHidesTheShareRowAndSendsNoTickUntilAPhotoReplacesIt)
{
    VBPostPublishVC* page = openComposer();
    ASSERT_TRUE(page);
    page->titleTextField()->setText(QStringLiteral("视频"));
    page->publishTextView()->setText(QStringLiteral("看它跑"));
    const QUrl file = movie();
    page->movieChosen(photo(), file);
    EXPECT_TRUE(page->thirdSharebgView()->isHidden());
    // The entity is read from the page without submitting, so the same page can go on to receive a
    // photo.
    auto entity = page->publishEntity();
    EXPECT_EQ(entity->type(), 2);
    EXPECT_EQ(entity->movieURL(), file);
    EXPECT_EQ(entity->text(), QStringLiteral("看它跑"));
    const auto none = entity->selectedSharePaths();
    // A video still carries a share object, with its ticks off. Code that reads the ticks gets an
    // object here, not null.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isSinaWeiboSelected() || none->isQQSpaceSelected() || none->isTencentWeiboSelected()
                 || none->isWeiXinFriendSelected() || none->isWeiXinTimelineSelected());

    // A photo after the video: the row and its ticks are back.
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(photo()));
    EXPECT_FALSE(page->thirdSharebgView()->isHidden());
    press(page->rightNaviButton());
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->type(), 1);
    // The photo has to push the video out entirely: a type of 1 with the movie's URL still
    // attached would be a mixed post.
    EXPECT_TRUE(queued()->movieURL().isEmpty());
    // No tick was touched by hand, so these come from the bound networks and show that the video
    // only held them back.
    EXPECT_TRUE(queued()->selectedSharePaths()->isSinaWeiboSelected());
    EXPECT_TRUE(queued()->selectedSharePaths()->isQQSpaceSelected());
}

TEST_F(ComposerTest, AVideoWhoseFirstFrameCannotBeReadIsTakenWithoutAPicture)
{
    VBPostPublishVC* page = openComposer();
    ASSERT_TRUE(page);
    // A photo is put in first so that there is an old picture to remove. Without it, an empty
    // thumbnail would prove nothing about the replacement.
    ASSERT_TRUE(page->PhotoFilterViewControllerHasResultImage(photo()));
    const QUrl file = movie();
    // A null image stands for the frame that couldn't be read; the movie itself is still taken.
    page->movieChosen(QImage(), file);
    EXPECT_TRUE(page->thirdSharebgView()->isHidden());
    EXPECT_TRUE(page->thumbImagView()->image().isNull());
    auto entity = page->publishEntity();
    EXPECT_EQ(entity->type(), 2);
    EXPECT_EQ(entity->movieURL(), file);
    EXPECT_TRUE(entity->thumbnail().isNull());
}

TEST_F(ComposerTest, SubmitChecksLoginThenTitleThenTheStaffAccountsVideo)
{
    EXPECT_EQ(Settings::instance().staffWoId(), 18); // as shipped
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char* name;
        qint64 staff;  // 0: as shipped
        qint64 member; // 0: logged out
        QString title;
        bool video;
        QString tip; // empty: none
        bool queued;
    };
    // Zero in the staff or member column is a marker, not an account. The rows with 25 show that
    // the video rule follows the configured account: once 25 is set, 18 may send a video again,
    // and only 25 is stopped.
    const QList<Row> rows{
        {"logged out", 0, 0, QStringLiteral("标题"), false, QString(), false},
        {"no title", 0, kComposer, QString(), false, VBPostPublishVC::kNoTitleTip, false},
        {"the shipped staff account, a video", 0, 18, QStringLiteral("标题"), true, VBPostPublishVC::kStaffVideoTip,
         false},
        {"the shipped staff account, a photo", 0, 18, QStringLiteral("标题"), false, QString(), true},
        {"another staff account set, a video", 25, 25, QStringLiteral("标题"), true, VBPostPublishVC::kStaffVideoTip,
         false},
        {"18 once another is set", 25, 18, QStringLiteral("标题"), true, QString(), true},
        {"a member, a video", 0, kComposer, QStringLiteral("标题"), true, QString(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Settings are shared by the whole process. Rows without their own staff account reload
        // them, so the 25 of an earlier row doesn't carry over into the last one.
        if (row.staff)
            setStaff(row.staff, dir);
        else
            Settings::reload();
        // The login state is set before the page is made and stays as it is until the button is
        // pressed.
        if (row.member)
            logIn(row.member);
        else
            VovePortal::share().setUser(nullptr);
        VBPostPublishVC* page = push<VBPostPublishVC>("VBPostPublishVC", {{"groupID", kTenTagsGroup}});
        ASSERT_TRUE(page);
        page->titleTextField()->setText(row.title);
        if (row.video)
            page->movieChosen(photo(), movie());
        press(page->rightNaviButton());
        // The whole list is compared, so a second tip, or one where none is due, fails too.
        EXPECT_EQ(tipTexts(), row.tip.isEmpty() ? QStringList() : QStringList{row.tip});
        EXPECT_EQ(VBPublishModel::publishTaskCount(), row.queued ? 1 : 0);
        // Logged out, the login gate opens at once, without a tip.
        if (row.member == 0) {
            // The page itself is registered as the target of the login callback.
            EXPECT_EQ(VovePortal::share().loginCallback().target(), page);
        }
        if (!row.queued) {
            EXPECT_EQ(top(), page);
        }
        // The queue is shared between rounds and has to be emptied. The loop also stops once a
        // cancel is under way, since the count may not fall until the event loop runs; the spin
        // below gives it that time.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50);
        // Tips hang on the window and not on the page, so popping the page wouldn't remove them
        // and tipTexts() would find them in the next round. findChildren returns its own list, so
        // deleting while walking it is fine.
        for (VBPoboTipsView* t : m_window->findChildren<VBPoboTipsView*>())
            delete t;
        m_navi->popToRootViewController(false);
    }
}

TEST_F(ComposerTest, AfterSubmittingThePageLeavesByTheEntranceReadAsItLeaves)
{
    struct Row {
        const char* name;
        int entrance;
    };
    for (const Row& row : {Row{"the time-machine tray: to the root", 1}, Row{"the group tab: the group page", 3},
                           Row{"anywhere else: one back", 0}, Row{"the camera menu: one back", 2}}) {
        SCOPED_TRACE(row.name);
        // An extra page under the composer keeps the outcomes apart: one step back ends on it,
        // while going to the root leaves a stack of one.
        auto* below = new MainBaseViewController;
        m_navi->pushViewController(below, false);
        VBPostPublishVC* page = openComposer();
        ASSERT_TRUE(page);
        page->titleTextField()->setText(QStringLiteral("标题"));
        // Set only after the composer is open: the entrance has to be read as the page leaves, not
        // remembered from when it opened.
        DataCenter::singleton().setPublishEntrance(row.entrance);
        press(page->rightNaviButton());
        ASSERT_TRUE(waitFor([&] { return !m_navi->isTransitioning(); }));
        ASSERT_TRUE(waitFor([&] { return top() != page; }));
        switch (row.entrance) {
        case 1:
            EXPECT_EQ(m_navi->viewControllers().size(), 1);
            break;
        case 3: {
            EXPECT_TRUE(ScreenRegistry::isExactly(top(), "VBGroupDetailVC"));
            EXPECT_EQ(toInteger(top()->property("groupID")), kTenTagsGroup);
            EXPECT_EQ(top()->property("enterType").toString(), QStringLiteral("postGuide"));
            const auto stack = m_navi->viewControllers();
            ASSERT_GE(stack.size(), 2);
            // The group page is pushed over the composer and doesn't replace it, so the composer
            // is second from the top. The size check above keeps the index from going negative.
            EXPECT_EQ(stack.at(stack.size() - 2), page);
            break;
        }
        default:
            EXPECT_EQ(top(), below);
            break;
        }
        // A task left over from this round would still be in the shared queue when the next one
        // submits.
        while (VBPublishModel::publishTaskCount() > 0 && !VBPublishModel::singleton().isCancelling())
            VBPublishModel::cancelFirstPublishItem();
        testing_support::spin(50);
        m_navi->popToRootViewController(false);
    }
}

TEST_F(ComposerTest, TheCopyToWallGuideShowsOnceAndClosesOnlyInItsZone)
{
    UserDefaults& defaults = UserDefaults::standard();
    // The flag is cleared first so that the guide is due, whatever was stored before.
    defaults.setObject2(QString::fromLatin1(VBPostPublishVC::kGuideKey), false);
    // The share page is a composer too, but never shows it.
    auto* share = push<VBPostShareVC>("VBPostShareVC", {{"postTitle", QStringLiteral("帖子")}});
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->guideImageView());
    // The share page must not use up the flag either, or the composer opened next would stay
    // without its guide.
    EXPECT_FALSE(defaults.boolForKey(QString::fromLatin1(VBPostPublishVC::kGuideKey)));
    m_navi->popToRootViewController(false);

    VBPostPublishVC* page = openComposer();
    ASSERT_TRUE(page);
    ImageView* guide = page->guideImageView();
    ASSERT_TRUE(guide);
    // The guide is attached to the window, so it isn't tied to the page's own view. The search
    // after closing therefore goes through the window too.
    EXPECT_TRUE(m_window->isAncestorOf(guide));
    EXPECT_EQ(guide->image(), Image::named(QStringLiteral("copiedToWallGuideImageI5")));
    // The flag is stored when the guide appears, not when it is closed, so leaving without tapping
    // still counts as having seen it.
    EXPECT_TRUE(defaults.boolForKey(QString::fromLatin1(VBPostPublishVC::kGuideKey)));
    // Taps outside the zone (x above 260, y between 264 and 324) do nothing.
    for (QPointF outside : {QPointF(100, 300), QPointF(280, 250), QPointF(280, 330), QPointF(250, 300)}) {
        // Each point breaks just one bound: 100 and 250 are too far left, 250 and 330 are above
        // and below the band. The point (290, 300) used afterwards meets them all.
        page->copiedToWallGuidePressed(outside);
        EXPECT_TRUE(page->guideImageView()) << outside.x() << "," << outside.y();
    }
    page->copiedToWallGuidePressed(QPointF(290, 300));
    EXPECT_FALSE(page->guideImageView());
    // The view may be removed a little later than the page forgets it, so the event loop runs
    // before the window is searched.
    testing_support::spin(30);
    const auto views = m_window->findChildren<ImageView*>();
    EXPECT_TRUE(std::none_of(views.begin(), views.end(), [](ImageView* v) {
        return v->image() == Image::named(QStringLiteral("copiedToWallGuideImageI5"));
    }));

    m_navi->popToRootViewController(false);
    page = openComposer();
    ASSERT_TRUE(page);
    // The second composer finds the flag already set and creates no guide.
    EXPECT_FALSE(page->guideImageView());
}
