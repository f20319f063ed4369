// A member's album: the own (by session) and another member's, paged by
// offset, refused and failed replies, rows of three, taps, the own album's
// camera button, the way in from the own drawer, and both albums on both
// screens.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "core/shell/RemoteImage.h"
#include "core/shell/VBSideBarVC.h"
#include "publish/VBCameraMenu.h"
#include "tests/support/ShotSupport.h"
#include "tests/support/ViewTestSupport.h"
#include "timemachine/album/AlbumVC.h"
#include "timemachine/drawer/VBMyTimeDrawer.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/album.h"
#include "wall/detail/ContentDetailVC.h"
#include "widgets/NoneView.h"

#include <memory>

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;

namespace {

// The service files its requests and queued replies under this path, so the tests count, read and
// script the album's traffic through it alone.
const QString kPhotos = QStringLiteral("share/myPhotos");
// The "text:" prefix comes from RecordingPrompts, which puts it before what promptJustText was
// given; the rest must match to the letter, line break included.
const QString kReviewPrompt = QStringLiteral("text:视频正在审核中\n请稍后刷新");

// Each test follows one pattern: note how often the service was asked, act, then wait in idle()
// for one request more and for the load to end. Checks made before that would read the list of the
// previous load.
class AlbumTest : public TimelineScreensTest {
protected:
    // Demo accounts keep a session of their own: the test's token is made theirs.
    void logIn(qint64 id)
    {
        // Set before the log-in, so that the service knows the token by the time a request can
        // carry it.
        fixture::AccountsDemo::of(service()).setMemberToken(id, QStringLiteral("tok-%1").arg(id));
        TimelineScreensTest::logIn(id);
    }
    // The album as the drawers open it, pushed, with its first page ended.
    AlbumVC* openAlbum(int type, const QVariant& taID = {})
    {
        // Taken before the screen exists, so before + 1 means this album's own first request even
        // when a test has already opened another album.
        const int before = count(kPhotos);
        auto* album = qobject_cast<AlbumVC*>(ScreenRegistry::create(QStringLiteral("AlbumVC")));
        EXPECT_NE(album, nullptr);
        // A fatal gtest assertion cannot be used in a function that returns a value, so the
        // failure is recorded and null returned; callers assert on the result.
        if (!album)
            return nullptr;
        // Type and member are set before the push, as the first page asked for already depends on
        // them. An own album gets no taID at all, rather than an empty one.
        ScreenRegistry::set(album, "type", type);
        if (taID.isValid())
            ScreenRegistry::set(album, "taID", taID);
        open(album);
        EXPECT_TRUE(idle(album, before + 1));
        return album;
    }
    // The service has been asked `asked` times and the album's load has ended.
    bool idle(AlbumVC* album, int asked)
    {
        // The count alone is reached when the service sees the request, before the reply is
        // handled; the two load checks alone could hold before the request has started. Together
        // they mean that the reply has been dealt with.
        return waitFor([&] {
            return count(kPhotos) >= asked && !album->myphotoRequest() && !album->tableView()->isLoading();
        });
    }
    static AlbumPhotosCell* row(AlbumVC* album, int r)
    {
        // Layout is forced first so that the cells match the latest items. The result is null when
        // there is no such cell or it is of another class, so tests assert on it before use.
        TableView* table = album->tableView()->tableView();
        table->layoutIfNeeded();
        return qobject_cast<AlbumPhotosCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    // Offsets of all album requests of the test so far, in the order they came. A JSON number
    // would read as an empty string here, so comparing with "0" or "18" also checks that the
    // offset is sent as text.
    QStringList indexesAsked()
    {
        QStringList out;
        for (const auto& r : service().requests(kPhotos))
            out << r.business.value("index").toString();
        return out;
    }
};

} // namespace

TEST_F(AlbumTest, OwnAlbumAsksWithTheSessionAndPagesByEighteen)
{
    logIn(10086);
    auto* album = openAlbum(0);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->navigationItem()->title(), QStringLiteral("我的相册"));
    EXPECT_EQ(album->colNum(), 3);
    EXPECT_EQ(album->photoInfos().size(), 18);
    EXPECT_EQ(album->currentIndex(), 0);

    // With one request made by the opening, the next page is the second and the refresh the third;
    // both waits count from this same figure.
    const int before = count(kPhotos);
    album->tableNextPageLoadingAction();
    ASSERT_TRUE(idle(album, before + 1));
    EXPECT_EQ(album->photoInfos().size(), fixture::album_demo::albumCount(10086));
    // The index is the offset of the last page gotten, not of the next one: 0 after the first
    // page, 18 after the second.
    EXPECT_EQ(album->currentIndex(), 18);
    EXPECT_TRUE(album->tableView()->isAllDataGotten());

    // A refresh asks from 0 again and replaces the list.
    album->tableRefreshAction();
    ASSERT_TRUE(idle(album, before + 2));
    EXPECT_EQ(album->photoInfos().size(), 18);
    EXPECT_EQ(indexesAsked(), (QStringList{"0", "18", "0"}));
    // Holds for all three requests, the refresh included. The ids are read through a variant, so a
    // number and a numeric text both pass.
    for (const auto& r : service().requests(kPhotos)) {
        EXPECT_EQ(r.business.value("num").toString(), QStringLiteral("18"));
        EXPECT_EQ(r.business.value("woId").toVariant().toLongLong(), 10086);
        EXPECT_EQ(r.business.value("token").toString(), QStringLiteral("tok-10086"));
        EXPECT_EQ(r.business.value("tId").toVariant().toLongLong(), 10087);
    }
}

TEST_F(AlbumTest, AnotherMembersAlbumAsksByItsIdInRowsOfThree)
{
    logIn(10086);
    auto* album = openAlbum(1, qint64(1004)); // four items
    ASSERT_TRUE(album);
    EXPECT_EQ(album->navigationItem()->title(), QStringLiteral("TA的相册"));
    const QJsonObject asked = lastBusiness(kPhotos);
    EXPECT_EQ(asked.value("woId").toVariant().toLongLong(), 1004);
    EXPECT_EQ(asked.value("index").toString(), QStringLiteral("0"));
    EXPECT_EQ(asked.value("num").toString(), QStringLiteral("18"));

    ASSERT_EQ(album->photoInfos().size(), 4);
    EXPECT_TRUE(album->tableView()->isAllDataGotten());
    // Four items at three a row give two rows, of three and of one.
    ASSERT_EQ(album->numberOfRowsInSection(album->tableView()->tableView(), 0), 2);
    AlbumPhotosCell* first = row(album, 0);
    AlbumPhotosCell* second = row(album, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frame().height(), 107);
    EXPECT_EQ(first->content().size(), 3);
    EXPECT_EQ(second->content().size(), 1);
    // Slots are 107 points square, so the middle one starts at 107 and the three span 321, one
    // point more than the window's 320.
    EXPECT_EQ(first->slots().at(1).imageView->frame(), QRectF(107, 0, 107, 107));
    // The second row shows one thumbnail and hides the other two slots.
    EXPECT_FALSE(second->slots().at(0).imageView->isHidden());
    EXPECT_TRUE(second->slots().at(1).imageView->isHidden());
    EXPECT_TRUE(second->slots().at(2).imageView->isHidden());
    // Videos under review (4, 5) show the play mark and the strip; a picture
    // under review shows neither.
    struct Slot {
        AlbumPhotosCell* cell;
        int slot;
        bool play;
        bool review;
    };
    const Slot slots[] = {{first, 0, true, true}, {first, 1, true, true}, {first, 2, false, false},
                          {second, 0, false, false}};
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        EXPECT_EQ(visible(s.cell->slots().at(s.slot).playIconIV), s.play);
        EXPECT_EQ(visible(s.cell->slots().at(s.slot).review), s.review);
    }
}

namespace {

struct EmptyCase {
    int type;
    // Read only for another member's album; for the own album the log-in decides whose it is.
    qint64 member;
    const char* text;
};

class EmptyAlbums : public AlbumTest, public ::testing::WithParamInterface<EmptyCase> {};

} // namespace

TEST_P(EmptyAlbums, ShowTheirText)
{
    const EmptyCase c = GetParam();
    logIn(1005); // an album of nothing
    // The invalid variant makes openAlbum leave taID unset.
    auto* album = openAlbum(c.type, c.type ? QVariant(c.member) : QVariant());
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->photoInfos().isEmpty());
    auto* none = qobject_cast<NoneView*>(album->tableView()->nothingView());
    ASSERT_NE(none, nullptr);
    // The case text is a plain char pointer, hence the conversion from UTF-8.
    EXPECT_EQ(none->text(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(OwnAndOther, EmptyAlbums,
                         ::testing::Values(EmptyCase{0, 1005, "还没有发布图片/视频哦~"},
                                           EmptyCase{1, 1010, "TA还没有发布图片/视频哦~"}),
                         [](const auto& info) { return std::string(info.param.type ? "Other" : "Own"); });

TEST_F(AlbumTest, RefusedMalformedAndFailedRepliesKeepTheItemsAndTheSamePageIsAskedAgain)
{
    using fixture::Reply;
    logIn(10086);
    auto* album = openAlbum(0);
    ASSERT_TRUE(album);
    const QVariantList shown = album->photoInfos();
    ASSERT_EQ(shown.size(), 18);

    // In turn: a refusal with a message, an acceptance without photos, photos that are a string
    // instead of a list, and a server error.
    const Reply refreshes[] = {Reply::code(3, QStringLiteral("不行")), Reply::code(0),
                               Reply::code(0, QString(), {{"photos", "none"}}), Reply::httpStatus(500)};
    for (const Reply& reply : refreshes) {
        const int before = count(kPhotos);
        // Queued before the action, so that this one request gets the scripted reply; with nothing
        // queued the demo data answers again.
        service().enqueue(kPhotos, reply);
        album->tableRefreshAction();
        ASSERT_TRUE(idle(album, before + 1));
        EXPECT_EQ(album->photoInfos(), shown);
    }
    for (const Reply& reply : {Reply::dropConnection(), Reply::code(0, QString(), {{"photos", QJsonObject()}})}) {
        const int before = count(kPhotos);
        service().enqueue(kPhotos, reply);
        album->tableNextPageLoadingAction();
        ASSERT_TRUE(idle(album, before + 1));
        EXPECT_EQ(album->photoInfos(), shown);
        // The offset moves only when a page has been taken in. Had it moved to 18 here, the next
        // try would ask from 36 and leave out a page.
        EXPECT_EQ(album->currentIndex(), 0);
        // A failed page must not pass for the last one, or the rest of the album could no longer
        // be loaded.
        EXPECT_FALSE(album->tableView()->isAllDataGotten());
    }
    const int before = count(kPhotos);
    album->tableNextPageLoadingAction();
    ASSERT_TRUE(idle(album, before + 1));
    EXPECT_EQ(album->photoInfos().size(), fixture::album_demo::albumCount(10086));
    // The late page is added behind the items shown, without replacing or repeating them.
    EXPECT_EQ(album->photoInfos().mid(0, 18), shown);
    // One 0 from the opening and four from the refreshes, then 18 three times: two failed tries
    // and the one that succeeded.
    EXPECT_EQ(indexesAsked(), (QStringList{"0", "0", "0", "0", "0", "18", "18", "18"}));
}

TEST_F(AlbumTest, ItemsUnderReviewOnlySayItAndOthersOpenTheirPage)
{
    auto* album = openAlbum(1, qint64(1004));
    ASSERT_TRUE(album);
    ASSERT_EQ(album->photoInfos().size(), 4);
    AlbumPhotosCell* first = row(album, 0);
    ASSERT_TRUE(first);
    // A video being transcoded, a video held back, a picture held back.
    for (int slot : {0, 1, 2}) {
        SCOPED_TRACE(slot);
        // Cleared for each slot, so the comparison below proves exactly one prompt for each press.
        m_prompts->shown.clear();
        first->imageViewPressed(slot);
        EXPECT_EQ(m_prompts->shown, QStringList{kReviewPrompt});
        EXPECT_EQ(top(), album);
    }
    AlbumPhotosCell* second = row(album, 1);
    ASSERT_TRUE(second);
    // A slot past the end of the row sends nothing.
    second->imageViewPressed(2);
    EXPECT_EQ(top(), album);
    m_prompts->shown.clear();
    second->imageViewPressed(0);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ContentDetailVC*>(top()) != nullptr; }));
    auto* detail = qobject_cast<ContentDetailVC*>(top());
    EXPECT_EQ(detail->contentID().toLongLong(), fixture::album_demo::kEventPicture);
    EXPECT_FALSE(detail->smallImage().isNull());
    EXPECT_TRUE(m_prompts->shown.isEmpty());
}

TEST_F(AlbumTest, OnlyTheOwnAlbumsCameraButtonOpensTheSideBarsCameraMenu)
{
    logIn(10086);
    // The client's side bar, as at start (it is the camera menu's delegate).
    auto sideBar = std::make_unique<VBSideBarVC>();
    // Looks only at the window's direct subviews, which is where the menu is expected.
    auto cameraMenus = [this] { return testing_support::subviewsOfType<VBCameraMenu>(m_window.get()); };

    auto* other = openAlbum(1, qint64(1004));
    ASSERT_TRUE(other && other->rightNaviButton());
    other->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // That nothing opens cannot be waited for, so the event loop gets 50 ms in which a menu could
    // still appear.
    testing_support::spin(50);
    EXPECT_EQ(sideBar->cameraDelegate(), nullptr);
    EXPECT_TRUE(cameraMenus().isEmpty());
    m_navi->popToRootViewController(false);

    auto* own = openAlbum(0);
    ASSERT_TRUE(own && own->rightNaviButton());
    EXPECT_EQ(own->rightNaviButton()->imageForState(ControlStateNormal), Image::named(QStringLiteral("camera_unselected")));
    EXPECT_EQ(own->rightNaviButton()->imageForState(ControlStateHighlighted),
              Image::named(QStringLiteral("camera_selected")));
    own->rightNaviButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Two links are checked: the album becomes the side bar's camera delegate, and the menu's
    // delegate below is the side bar, so the menu reaches the album through it.
    EXPECT_EQ(sideBar->cameraDelegate(), own);
    const QList<VBCameraMenu*> menus = cameraMenus();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first()->delegate(), sideBar.get());
}

TEST_F(AlbumTest, TheOwnDrawerOpensTheOwnAlbum)
{
    logIn(1001);
    const int before = count(QStringLiteral("timeline/mine"));
    auto* mine = open(new MyTimeMachineVC);
    ASSERT_TRUE(loadsEnded(mine->timeline(), QStringLiteral("timeline/mine"), before + 1));
    // Taken once the timeline has loaded and before the tap, so the wait below counts only what
    // the tap sets off.
    const int asked = count(kPhotos);
    mine->drawer()->unfoldDrawer();
    auto* button = mine->drawer()->findChild<Button*>(QStringLiteral("AlbumShortcut"));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
    // Compares the exact class, so a subclass of the album would not pass.
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "AlbumVC"); }));
    auto* album = qobject_cast<AlbumVC*>(top());
    ASSERT_TRUE(album);
    EXPECT_EQ(album->type(), 0);
    ASSERT_TRUE(idle(album, asked + 1));
    EXPECT_EQ(lastBusiness(kPhotos).value("woId").toVariant().toLongLong(), 1001);
    // The opening asks for one page only, so this holds as long as the member's album has no more
    // than 18 items.
    EXPECT_EQ(album->photoInfos().size(), fixture::album_demo::albumCount(1001));
}

namespace {

class AlbumShots : public AlbumTest, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is the window's height, so the same body runs on the tall and the short
    // screen.
    qreal screenHeight() const override { return GetParam(); }
    // A failed assertion in here leaves only this helper; the test that called it goes on.
    void shot(AlbumVC* album, const QString& name)
    {
        // The thumbnails have arrived before the picture is taken.
        ASSERT_TRUE(waitFor([] { return RemoteImage::sharedImageRequestOperationQueue().operationCount() == 0; }));
        testing_support::spin(100);
        album->view()->layoutIfNeeded();
        TableView* table = album->tableView()->tableView();
        const QRectF onWindow = table->convertRectToView(table->bounds(), nullptr);
        // A QRectF's bottom is its top plus its height, so a table that reaches the window's lower
        // edge gives exactly 568 or 480.
        EXPECT_EQ(onWindow.bottom(), GetParam());
        EXPECT_EQ(onWindow.width(), 320);
        testing_support::keptShot(m_window.get(), name, GetParam());
    }
};

} // namespace

TEST_P(AlbumShots, BothAlbumsFitTheScreen)
{
    logIn(10086);
    auto* own = openAlbum(0);
    ASSERT_TRUE(own);
    shot(own, QStringLiteral("album-own"));
    // Back to the root first, so that the second album is pushed over the same page as the first.
    m_navi->popToRootViewController(false);
    auto* other = openAlbum(1, qint64(1004));
    ASSERT_TRUE(other);
    shot(other, QStringLiteral("album-his"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, AlbumShots, ::testing::Values(568, 480));
