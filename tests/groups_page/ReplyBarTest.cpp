// The group page's inline reply bar: its frames with the keyboard, the emoji
// board and the media menu at both screen heights; a photo through the
// filter editor and a video's first frame; an attachment kept across
// openings until a send; blank replies refused; and the reload when the
// publish queue has run empty.
#include "tests/groups_page/GroupPageTestSupport.h"
#include "tests/support/PictureSupport.h"

#include "core/shell/PromptView.h"
#include "platform/interaction/Keyboard.h"
#include "platform/media/PhotoAlbum.h"
#include "publish/VBPublishModel.h"
#include "widgets/BNEmojiBoard.h"

#include <QFileInfo>

using namespace platform;
using namespace groups_page_test;
using testing_support::waitFor;

// PulseAudio's client library keeps a few allocations to the end of the
// process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

QString clipPath() { return QStringLiteral(BOBOWO_REPLY_MEDIA_DIR "/clip.mp4"); }

class ReplyBarTest : public GroupPageTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    // The page, with the bar opened from the reply button of row `r`.
    PostReplyBar* openBar(VBGroupDetailVC* page, int r)
    {
        // The keyboard of an earlier opening goes down first.
        EXPECT_TRUE(waitFor([] { return !Keyboard::instance().isShown(); }));
        platform::Button* reply = row(page, r)->replyButton();
        tap(reply);
        PostReplyBar* bar = page->replyBar();
        EXPECT_TRUE(bar && bar->isBuilt());
        return bar;
    }
    // Where the keyboard's top lies in the page's view.
    qreal keyboardTop(VBGroupDetailVC* page)
    {
        return page->view()->convertPointFromView(Keyboard::instance().frame().topLeft(), nullptr).y();
    }
    bool samePicture(const Image& a, const Image& b) { return a.pixels() == b.pixels(); }
};

} // namespace

TEST_P(ReplyBarTest, TheBarSitsOnTheKeyboardTheEmojiBoardOrTheMediaMenu)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    PostReplyBar* bar = openBar(page, 1);
    const qreal h = DataCenter::appSize().height();
    View* toolbar = bar->toolbar();
    BNEmojiBoard* board = bar->emojiBoard();
    View* menu = bar->cameraMenuView();
    ASSERT_TRUE(toolbar && board && menu);
    EXPECT_EQ(bar->bgControl()->frame(), page->view()->bounds());
    EXPECT_EQ(bar->bgControl()->alpha(), 1);
    EXPECT_EQ(bar->emojiView()->frame(), QRectF(10, 10, 300, 96));
    EXPECT_EQ(bar->cameraButton()->frame(), QRectF(40, 113, 32, 32));
    EXPECT_EQ(bar->phizButton()->frame(), QRectF(72, 113, 32, 32));
    EXPECT_EQ(bar->copiedToWallBtn()->frame(), QRectF(108, 115, 25, 25));
    EXPECT_EQ(bar->sendButton()->frame(), QRectF(250, 112, 60, 32));
    EXPECT_TRUE(bar->copiedToWallBtn()->isSelected());
    EXPECT_EQ(bar->cameraMenu()->frame(), QRectF(10, 1, 300, 192));
    EXPECT_EQ(bar->cameraMenu()->delegate(), static_cast<VBCameraMenuNoBGDelegate*>(bar));

    // The keyboard.
    ASSERT_TRUE(isFirstResponder(bar->emojiView()));
    const qreal top = keyboardTop(page);
    EXPECT_EQ(toolbar->frame(), QRectF(0, top - 150, 320, 150));
    EXPECT_EQ(board->y(), top);
    EXPECT_EQ(bar->phizButton()->tag(), 1);
    EXPECT_TRUE(samePicture(bar->cameraButton()->currentImage(), Image::named(QStringLiteral("cameraPublishBtnNormal"))));

    // The emoji board.
    bar->phizButtonPressed();
    EXPECT_EQ(bar->phizButton()->tag(), 0);
    EXPECT_FALSE(isFirstResponder(bar->emojiView()));
    EXPECT_EQ(toolbar->y(), h + 64 - 225 - 150);
    EXPECT_FALSE(board->isHidden());
    EXPECT_EQ(board->frame(), QRectF(0, toolbar->y() + 150, 320, 249));
    EXPECT_TRUE(menu->isHidden() || menu->y() >= h);

    // The media menu, from the emoji board.
    bar->cameraButtonPressed();
    EXPECT_EQ(toolbar->y(), h + 64 - 235 - 150);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(menu->frame(), QRectF(0, toolbar->y() + 150, 320, 192));
    EXPECT_TRUE(board->isHidden());
    EXPECT_TRUE(samePicture(bar->cameraButton()->currentImage(), Image::named(QStringLiteral("cameraPublishBtnHighlighted"))));
    EXPECT_TRUE(samePicture(bar->phizButton()->currentImage(), Image::named(QStringLiteral("keyboard"))));
    // From there the emoji button goes back to the keyboard it came from.
    bar->phizButtonPressed();
    EXPECT_EQ(bar->phizButton()->tag(), 1);
    EXPECT_TRUE(isFirstResponder(bar->emojiView()));
    EXPECT_EQ(toolbar->y(), keyboardTop(page) - 150);

    // Closed: all below the screen, taps reach the list again.
    page->hideEmojiBoardSystem();
    EXPECT_EQ(toolbar->y(), 600);
    EXPECT_EQ(board->y(), 600);
    EXPECT_EQ(menu->y(), 600);
    EXPECT_EQ(bar->bgControl()->alpha(), 0);
    EXPECT_FALSE(isFirstResponder(bar->emojiView()));
}

TEST_P(ReplyBarTest, BlankRepliesAreRefusedAndTheBarStaysOpen)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    PostReplyBar* bar = openBar(page, 2);
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n\t"), QStringLiteral("\u3000")}) {
        PromptManager::sharedInstance()->resetForTesting();
        bar->emojiView()->setText(text);
        bar->commentSend();
        PromptView* prompt = PromptManager::sharedInstance()->textPromptView();
        ASSERT_TRUE(prompt) << text.size();
        EXPECT_EQ(prompt->label()->text(), QStringLiteral("回复内容不能为空"));
        EXPECT_EQ(prompt->transform(), QTransform::fromTranslate(0, -70));
        EXPECT_EQ(bar->bgControl()->alpha(), 1);
        EXPECT_EQ(VBPublishModel::publishTaskCount(), 0);
    }
}

TEST_P(ReplyBarTest, APhotoStaysAttachedAcrossOpeningsUntilASendTakesIt)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    PostReplyBar* bar = openBar(page, 1);
    // The album's photo goes through the filter editor on the page's stack.
    bar->localAlbumButtonPressed();
    ASSERT_TRUE(waitFor([&] { return bar->mediaPicker()->pickerScreen() && !m_navi->isTransitioning(); }));
    ImagePicker* picker = bar->mediaPicker()->pickerScreen()->picker();
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::PhotoLibrary);
    EXPECT_FALSE(picker->allowsEditing());
    ASSERT_TRUE(picker->choose(PhotoAlbum::saveImageNow(testing_support::halvesPicture(1000, 800))));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PhotoFilterViewController*>(top()) && !m_navi->isTransitioning(); },
                        8000));
    auto* filter = qobject_cast<PhotoFilterViewController*>(top());
    // The picker is gone once the editor is up.
    EXPECT_TRUE(waitFor([&] { return bar->mediaPicker()->pickerScreen() == nullptr; }));
    EXPECT_EQ(filter->delegate(), static_cast<PhotoFilterViewControllerDelegate*>(bar));
    EXPECT_EQ(filter->cameraNavi(), m_navi);
    // Fitted into the screen's pixels.
    EXPECT_EQ(filter->image().width(), 640);
    const QImage filtered = testing_support::halvesPicture(640, 512);
    m_navi->popViewController(false);
    bar->PhotoFilterViewControllerHasResultImage(filtered);
    EXPECT_TRUE(bar->hasAttachment());
    EXPECT_EQ(page->entity()->type(), 1);
    EXPECT_EQ(page->entity()->thumbnail().pixels(), filtered);
    EXPECT_TRUE(page->entity()->movieURL().isEmpty());
    const Image shown = bar->cameraButton()->currentImage();
    EXPECT_FALSE(samePicture(shown, Image::named(QStringLiteral("cameraPublishBtnNormal"))));

    // Closed and opened on another post: empty text, the photo still there.
    bar->emojiView()->setText(QStringLiteral("没发"));
    page->hideEmojiBoardSystem();
    openBar(page, 3);
    EXPECT_TRUE(bar->emojiView()->text().isEmpty());
    EXPECT_EQ(page->entity()->postID().toLongLong(), 3003);
    EXPECT_EQ(page->entity()->thumbnail().pixels(), filtered);
    EXPECT_TRUE(samePicture(bar->cameraButton()->currentImage(), shown));
    // The switches leave the attached picture on the camera button.
    bar->phizButtonPressed();
    bar->phizButtonPressed();
    EXPECT_TRUE(samePicture(bar->cameraButton()->currentImage(), shown));
    // The copy-to-wall switch turned off goes with this reply.
    bar->copiedButtonPressed();
    EXPECT_FALSE(bar->copiedToWall());

    auto sent = page->entity();
    bar->emojiView()->setText(QStringLiteral("带图回复"));
    bar->commentSend();
    EXPECT_EQ(bar->bgControl()->alpha(), 0);
    EXPECT_EQ(sent->text(), QStringLiteral("带图回复"));
    EXPECT_FALSE(sent->copiedToWall());
    EXPECT_NE(page->entity(), sent);
    // A fresh reply: nothing attached, nothing aimed at.
    EXPECT_FALSE(bar->hasAttachment());
    EXPECT_EQ(page->entity()->type(), 1);
    EXPECT_TRUE(page->entity()->thumbnail().isNull());
    EXPECT_TRUE(platform::isNil(page->entity()->postID()));
    // The switch stays off for the next reply.
    EXPECT_FALSE(bar->copiedToWall());
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("topic/addComment")) == 1; }, 10000));
    const auto request = service().requests(QStringLiteral("topic/addComment")).last();
    EXPECT_EQ(request.business.value("topicId").toInteger(), 3003);
    EXPECT_EQ(request.business.value("info").toString(), QStringLiteral("带图回复"));
    EXPECT_TRUE(request.hasPicture);
}

TEST_P(ReplyBarTest, AVideosFirstFrameIsAttachedAndTheQueueRunningEmptyReloadsThePage)
{
    ASSERT_TRUE(QFileInfo(clipPath()).size() > 1000) << "the clip is made with ffmpeg at build time";
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    page->tableNextPageLoadingAction();
    waitForPosts(page, 2);
    PostReplyBar* bar = openBar(page, 8);
    bar->localVideoButtonPressed();
    ASSERT_TRUE(waitFor([&] { return bar->mediaPicker()->pickerScreen() != nullptr; }));
    ImagePicker* picker = bar->mediaPicker()->pickerScreen()->picker();
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::SavedPhotosAlbum);
    EXPECT_EQ(picker->mediaTypes(), QList<ImagePickerMedia>{ImagePickerMedia::Movie});
    EXPECT_EQ(picker->videoQuality(), ImagePickerVideoQuality::High);
    ASSERT_TRUE(picker->choose(clipPath()));
    ASSERT_TRUE(waitFor([&] { return bar->hasAttachment(); }, 15000));
    EXPECT_EQ(page->entity()->type(), 2);
    EXPECT_EQ(page->entity()->movieURL(), QUrl::fromLocalFile(QFileInfo(clipPath()).absoluteFilePath()));
    EXPECT_FALSE(page->entity()->thumbnail().isNull());
    ASSERT_TRUE(waitFor([&] { return bar->mediaPicker()->pickerScreen() == nullptr; }));
    // The page hears of the publish queue only while it is in front: the
    // reply is sent once the picker has slid away, as a member's would be.
    ASSERT_TRUE(waitFor([&] { return page->isVisible() && !m_navi->presentedViewController(); }));
    // A movie from the album is not saved again.
    EXPECT_TRUE(PhotoAlbum::movies().isEmpty());

    // A text reply instead: the queue sends it and, run empty, the page
    // reloads the first 12 posts so that row 8 stays.
    const qint64 replied = page->array().at(7)->ID.toLongLong();
    const int before = page->array().at(7)->commentNum;
    page->entity()->setType(1);
    page->entity()->setMovieURL(QUrl());
    page->entity()->setThumbnail(Image());
    bar->emojiView()->setText(QStringLiteral("同意"));
    // Back at the top, so the reloaded rows ask for no next page.
    page->tableView()->tableView()->setContentOffset(QPointF(0, 0));
    const int pages = count(kPosts);
    bar->commentSend();
    ASSERT_TRUE(waitFor([&] { return count(kPosts) == pages + 1; }, 10000));
    waitForPosts(page, pages + 1);
    EXPECT_EQ(lastSent(kPosts).value("num").toInt(), 12);
    EXPECT_EQ(page->requestMinCount(), 0);
    EXPECT_EQ(lastSent(QStringLiteral("topic/addComment")).value("topicId").toInteger(), replied);
    EXPECT_EQ(page->array().at(7)->commentNum, before + 1);
}

TEST_P(ReplyBarTest, AVideoWhoseFirstFrameCannotBeReadIsAttachedWithoutAPicture)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    PostReplyBar* bar = openBar(page, 1);
    const QUrl movie = QUrl::fromLocalFile(QFileInfo(clipPath()).absoluteFilePath());
    bar->movieChosen(QImage(), movie);
    EXPECT_TRUE(bar->hasAttachment());
    EXPECT_EQ(page->entity()->type(), 2);
    EXPECT_EQ(page->entity()->movieURL(), movie);
    EXPECT_TRUE(page->entity()->thumbnail().isNull());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ReplyBarTest, testing::Values(568.0, 480.0));
