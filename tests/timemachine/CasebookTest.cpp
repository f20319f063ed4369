// The case book and its record pager pushed on a shown stack against the
// fixture service: the card's labels, the first-visit tip, the empty pager,
// 25 records in batches of 10, a failed batch asked again, players stopped
// on every page change and on leaving, a failed play address tried again on
// the next tap, the review strip and the portrait cap.
#include "tests/timemachine/CasebookTestSupport.h"

#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/fixture-service/outside/OutsideServices.h"

#include <QJsonArray>

using namespace platform;
using namespace casebook_test;
using testing_support::waitFor;
using namespace fixture::records_book_demo;

// PulseAudio's client library (behind the pages' players) keeps a few
// allocations to the end of the process; that is not ours to report.
extern "C" const char* __asan_default_options()
{
    // Turns off just the leak pass at exit; AddressSanitizer still reports bad reads and writes.
    // Its runtime looks this function up by its plain C name, hence the extern "C".
    return "detect_leaks=0";
}

namespace {

class CasebookTest : public CasebookScreensTest {};

// Builds the book reply with everything fixed but the sex. The two times are milliseconds:
// 1700000000000 is 2023-11-14 22:13 in UTC and 1710000000000 is 2024-03-09 16:00, so a zone eight
// hours ahead would turn both into the next day. The three counts differ, so a card that swaps two
// of them is noticed.
QJsonObject bookWithSex(int sex)
{
    return QJsonObject{{"data", QJsonObject{{"name", QStringLiteral("豆豆")},
                                            {"sex", sex},
                                            {"birthday", 1700000000000.0},
                                            {"ctime", 1710000000000.0},
                                            {"racename", QStringLiteral("狗狗")},
                                            {"familyname", QStringLiteral("金毛")},
                                            {"jibingnum", 4},
                                            {"yongyaonum", 5},
                                            {"yimiaonum", 6}}}};
}

} // namespace

// Each round opens a new book on its own queued reply and reads the labels back, so the texts
// below follow from bookWithSex and not from the fixture's stored member.
TEST_F(CasebookTest, TheCardShowsThePetItsDatesAndItsCounts)
{
    struct Case {
        int sex;
        const char* shown;
    };
    // Just 1 reads as male. The 0 row pins what a member without a set sex gets: the same text as
    // 2.
    const Case cases[] = {{1, "男"}, {2, "女"}, {0, "女"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        // Queued before the screen opens, because openBook makes the request and returns once its
        // answer has been taken.
        service().enqueue(kBook, fixture::Reply::code(0, QString(), bookWithSex(c.sex)));
        VBCasebookVC* book = openBook(kOwner);
        EXPECT_EQ(book->navigationItem()->title(), QStringLiteral("病历本"));
        EXPECT_EQ(lastBusiness(kBook).value("woId").toVariant().toLongLong(), kOwner);
        EXPECT_EQ(book->label("nameValueLab")->text(), QStringLiteral("豆豆"));
        EXPECT_EQ(book->label("sexValueLab")->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(book->label("birthdyValueLab")->text(), QStringLiteral("2023-11-14"));
        EXPECT_EQ(book->label("raceValueLab")->text(), QStringLiteral("狗狗"));
        EXPECT_EQ(book->label("famliyValueLab")->text(), QStringLiteral("金毛"));
        EXPECT_EQ(book->label("remarkValueOneLab")->text(), QStringLiteral("2024-03-09建立病历，到目前为止"));
        // One sentence runs over two labels: 6 vaccinations from yimiaonum, 4 illnesses from
        // jibingnum, and then the 5 medications from yongyaonum at the start of the next label.
        EXPECT_EQ(book->label("remarkValueTwoLab")->text(), QStringLiteral("打了6次疫苗，患了4次病，吃了"));
        EXPECT_EQ(book->label("remarkThreeValueLab")->text(), QStringLiteral("5次药"));
        EXPECT_EQ(book->casebookScrollView()->contentInset().top, 64);
        // Back to the root, so that the next sex is read from a fresh book and not from one
        // stacked on this one.
        m_navi->popToRootViewController(false);
    }
}

// Loads a good card first, then asks again and has that second request refused with code 5.
TEST_F(CasebookTest, ARefusedBookLeavesTheCardAsItWas)
{
    VBCasebookVC* book = openBook(kOwner);
    const QString name = book->label("nameValueLab")->text();
    // With an empty name the comparison at the end would hold even for a card that had been wiped.
    ASSERT_FALSE(name.isEmpty());
    service().enqueue(kBook, fixture::Reply::code(5, QStringLiteral("系统繁忙")));
    const int before = count(kBook);
    book->requestAction();
    // Both halves are needed: the count shows that the request reached the service, and the
    // missing request on the layer shows that its answer has been dealt with. Checking the label
    // after the first half alone could come too early.
    ASSERT_TRUE(waitFor([&] { return count(kBook) == before + 1 && !book->layer()->request(NetLayer_TimeMachine::CasesBook); }));
    EXPECT_EQ(book->label("nameValueLab")->text(), name);
    // The model behind the card is kept as well, not just the text already drawn from it.
    EXPECT_TRUE(book->casesBook());
}

// Opens three books in a row from a cleared first-visit key and counts the tips lying on the
// window after each.
TEST_F(CasebookTest, TheTipShowsOnTheFirstBookOnly)
{
    // The key is stored in the defaults, where an earlier test may have left it set; without this
    // the first round might not be a first visit.
    UserDefaults::standard().removeObject(VBCasebookVC::kEnteredKey);
    // The second round uses another member and the third comes back to the first. Neither gets a
    // tip, which pins the key as one for the whole app and not one per member.
    const qint64 owners[] = {kOwner, 1005, kOwner};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A tip left from the round before would be counted in this one, so it is taken off the
        // window first.
        for (VBPoboTipsView* shown : onWindow<VBPoboTipsView>())
            ShellOverlay::removeAndRelease(shown);
        // Objects given to deleteLater go away when their event is delivered; delivering those
        // events here keeps old tips out of the next count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openBook(owners[i]);
        const QList<VBPoboTipsView*> tips = onWindow<VBPoboTipsView>();
        if (i == 0) {
            ASSERT_EQ(tips.size(), 1);
            EXPECT_EQ(tips.first()->text(), QStringLiteral("我的时光机中记录的疫苗、用药、疾病等信息会自动生成专属病历哦"));
        } else {
            EXPECT_TRUE(tips.isEmpty());
        }
        // Set by the first opening and still set after the later ones, so no round clears it
        // again.
        EXPECT_TRUE(UserDefaults::standard().boolForKey(VBCasebookVC::kEnteredKey));
        m_navi->popToRootViewController(false);
    }
}

// Uses 1005 instead of the usual kOwner, so a pager that did not take over the book's member would
// be caught by the id checks.
TEST_F(CasebookTest, TheButtonAndTheSwipeOpenThePagerForTheSameMember)
{
    VBCasebookVC* book = openBook(1005);
    book->caseDetailButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBCaseDetailVC*>(top()); }));
    auto* pager = qobject_cast<VBCaseDetailVC*>(top());
    EXPECT_EQ(pager->userID().toLongLong(), 1005);
    // Idle alone is also true before a request has started, so the wait asks for loaded records
    // too.
    ASSERT_TRUE(waitFor([&] { return pagerIdle(pager) && !pager->array().isEmpty(); }));
    EXPECT_EQ(lastBusiness(kRecords).value("woId").toVariant().toLongLong(), 1005);
    // The pager has to leave the stack before the swipe is tried, or the next wait would be met at
    // once by the pager the button opened.
    m_navi->popViewController(false);
    book->swipOneViewAction();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBCaseDetailVC*>(top()); }));
}

// The reply is a good one with nothing in it, so this covers an empty list and not a failed load.
TEST_F(CasebookTest, AMemberWithoutRecordsSeesTheEmptyView)
{
    VBCaseDetailVC* pager = openPager(kNoRecordsMember);
    EXPECT_TRUE(pager->array().isEmpty());
    ASSERT_TRUE(pager->commonView());
    EXPECT_FALSE(pager->commonView()->isHidden());
    EXPECT_EQ(pager->commonView()->y(), 40);
    EXPECT_EQ(pager->commonView()->desOneLab()->text(), QStringLiteral("还没发布任何记录哦~"));
    // The second line and the button belong to the same view but stay hidden here; the one
    // sentence is all the member sees.
    EXPECT_TRUE(pager->commonView()->desTwoLab()->isHidden());
    EXPECT_TRUE(pager->commonView()->commonButton()->isHidden());
    // Without records there is no "1 / n" to show, so the page number goes and no page is built.
    EXPECT_TRUE(pager->pageNumberView()->isHidden());
    EXPECT_TRUE(pager->detailViews().isEmpty());
}

// Follows one pager through all 25 records and counts its requests. The next batch is asked for
// when the second page of the newest batch is left forward: page index 1 for start 10, index 11
// for start 20.
TEST_F(CasebookTest, TwentyFiveRecordsComeInBatchesAsTheMemberMovesForward)
{
    VBCaseDetailVC* pager = openPager(kOwner);
    EXPECT_EQ(lastBusiness(kRecords).value("start").toInt(), 0);
    EXPECT_EQ(lastBusiness(kRecords).value("num").toInt(), 10);
    ASSERT_EQ(pager->array().size(), 10);
    EXPECT_EQ(pager->totalNum(), kRecordCount);
    // The second number is the service's total and not what has been loaded: 10 records are held
    // here and the label already says 25.
    EXPECT_EQ(pager->pageNumberLab()->text(), QStringLiteral("1 / 25"));
    EXPECT_FALSE(pager->pageNumberView()->isHidden());
    EXPECT_TRUE(pager->commonView()->isHidden());
    ASSERT_EQ(pager->detailViews().size(), 10);
    // Pages lie side by side, 320 wide: index 3 starts at 3 * 320 = 960, and ten pages give the
    // content width of 3200 checked next.
    EXPECT_EQ(pager->detailViews().at(3)->frame(), QRectF(960, 0, 320, screenHeight() - 89));
    EXPECT_EQ(pager->scrollView()->contentSize(), QSizeF(3200, 300));

    // To the second page and back: nothing asked.
    const int asked = count(kRecords);
    // Arriving on the second page asks for nothing, nor does leaving it backwards; leaving it
    // forward is what counts.
    turnTo(pager, 1);
    turnTo(pager, 0);
    turnTo(pager, 1);
    EXPECT_EQ(pager->pageNumberLab()->text(), QStringLiteral("2 / 25"));
    EXPECT_EQ(count(kRecords), asked);

    // Leaving the second page forward asks for records 10 to 19.
    turnTo(pager, 2);
    ASSERT_TRUE(waitFor([&] { return count(kRecords) == asked + 1 && pagerIdle(pager); }));
    EXPECT_EQ(lastBusiness(kRecords).value("start").toInt(), 10);
    // The new batch is added behind the first one, 10 + 10, and a page is built for each record.
    ASSERT_EQ(pager->array().size(), 20);
    EXPECT_EQ(pager->detailViews().size(), 20);
    EXPECT_EQ(pager->pageNumberLab()->text(), QStringLiteral("3 / 25"));
    // The page on screen still shows its record.
    EXPECT_EQ(pager->scrollView()->contentOffset().x(), 640);

    // Then nothing until the twelfth page is left forward.
    for (int page = 3; page <= 11; ++page)
        turnTo(pager, page);
    EXPECT_EQ(count(kRecords), asked + 1);
    turnTo(pager, 12);
    ASSERT_TRUE(waitFor([&] { return count(kRecords) == asked + 2 && pagerIdle(pager); }));
    EXPECT_EQ(lastBusiness(kRecords).value("start").toInt(), 20);
    // The last batch is a short one, 20 + 5, and fills the list up to the total.
    ASSERT_EQ(pager->array().size(), kRecordCount);
    // This walk also leaves index 21 forward, where the pattern of 1 and 11 would put another
    // request. With all 25 records held none may go out, which the count after the loop checks.
    for (int page = 13; page < kRecordCount; ++page)
        turnTo(pager, page);
    EXPECT_EQ(count(kRecords), asked + 2);
    EXPECT_EQ(pager->pageNumberLab()->text(), QStringLiteral("25 / 25"));
}

// Three kinds of failure in turn, each on the move from the second page to the third. After every
// one the pager must stand as it did before, so that the same move asks for start 10 again.
TEST_F(CasebookTest, AFailedBatchIsAskedForAgain)
{
    VBCaseDetailVC* pager = openPager(kOwner);
    ASSERT_EQ(pager->array().size(), 10);
    const int asked = count(kRecords);
    struct Case {
        const char* name;
        fixture::Reply reply;
    };
    // The second row is the subtle one: its code is 0, a success, but the data has a total and no
    // list, and it must be handled like a refusal.
    const Case cases[] = {
        {"refused", fixture::Reply::code(3, QStringLiteral("系统繁忙"))},
        {"no list", fixture::Reply::code(0, QString(), QJsonObject{{"data", QJsonObject{{"totalNum", 25}}}})},
        {"dropped", fixture::Reply::dropConnection()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().enqueue(kRecords, c.reply);
        turnTo(pager, 1);
        turnTo(pager, 2);
        ++n;
        ASSERT_TRUE(waitFor([&] { return count(kRecords) == asked + n && pagerIdle(pager); }));
        EXPECT_EQ(lastBusiness(kRecords).value("start").toInt(), 10);
        EXPECT_EQ(pager->array().size(), 10);
        // The start index has to fall back to 0. Left at 10, the next request would ask for start
        // 20 and records 10 to 19 would be skipped.
        EXPECT_EQ(pager->startIndex(), 0);
        EXPECT_EQ(pager->totalNum(), kRecordCount);
        // Back to the second page, so that the next round can leave it forward again.
        turnTo(pager, 1);
    }
    // The next move forward from the second page asks for the same batch.
    turnTo(pager, 2);
    // Nothing is queued this time, so the fixture answers by itself: three failed requests and
    // this one make asked + 4.
    ASSERT_TRUE(waitFor([&] { return count(kRecords) == asked + n + 1 && pagerIdle(pager); }));
    EXPECT_EQ(lastBusiness(kRecords).value("start").toInt(), 10);
    EXPECT_EQ(pager->array().size(), 20);
}

// Checks the layout of four kinds of record from top to bottom; each part is placed from the
// bottom of the one above it.
TEST_F(CasebookTest, TheReviewStripAndThePortraitCap)
{
    VBCaseDetailVC* pager = openPager(kOwner);
    // Record numbers count from 1 and pages from 0, so record n is page n - 1. Without this check
    // the bare record's page could lie past the end of the list.
    ASSERT_GE(pager->detailViews().size(), kBareRecord);
    const qreal capped = DataCenter::appSize().height() - 180;
    struct Case {
        int n;
        qreal height;
        bool strip;
        bool playIcon;
        const char* kind;
    };
    // A height of 0 stands for a record without a picture. The portrait row takes the smaller of
    // the cap and the height the video would have when scaled to a width of 320.
    const Case cases[] = {
        {kPictureRecord, 240, false, false, "疾病"},
        {kReviewVideoRecord, 240, true, true, "用药"},
        {kPortraitVideoRecord, std::min<qreal>(capped, 320 * kPortraitHeight / kPortraitWidth), false, true, "疫苗"},
        {kBareRecord, 0, false, false, "用药"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        VBCaseDetailView* page = pager->detailViews().at(c.n - 1);
        EXPECT_EQ(page->titleLab()->text(), QString::fromUtf8(c.kind));
        const qreal titleBottom = page->recordTitleLab()->frame().bottom();
        if (c.height > 0) {
            ASSERT_FALSE(page->recordImageView()->isHidden());
            EXPECT_EQ(page->recordImageView()->frame(), QRectF(0, titleBottom + 10, 320, c.height));
            // With a picture of 240 the text starts 260 below the title: a gap of 10, the picture,
            // and another gap of 10.
            EXPECT_EQ(page->recordContentLab()->y(), titleBottom + 10 + c.height + 10);
        } else {
            EXPECT_TRUE(page->recordImageView()->isHidden());
            // Without a picture its gap goes too, so the text sits 10 below the title and not 20.
            EXPECT_EQ(page->recordContentLab()->y(), titleBottom + 10);
        }
        EXPECT_EQ(page->review()->isHidden(), !c.strip);
        if (c.strip) {
            // The y comes from the picture's height alone, 240 - 25 = 215, with no title height in
            // it.
            EXPECT_EQ(page->review()->frame(), QRectF(0, c.height - 25, 320, 25));
        }
        EXPECT_EQ(!page->viewPlayIcon()->isHidden(), c.playIcon);
        // Type 4 goes with a video and 0 with the rest, in step with the play icon.
        EXPECT_EQ(page->type(), c.playIcon ? 4 : 0);
        EXPECT_TRUE(page->deleteButton()->isHidden());
        EXPECT_EQ(page->publishTimeLab()->y(), page->recordContentLab()->frame().bottom() + 10);
        EXPECT_EQ(page->scrollView()->contentSize().height(), page->publishTimeLab()->frame().bottom() + 20);
    }
    // Proves that the cap really applies to the portrait row. Were the scaled height the smaller
    // one, std::min would pick it and the cap would go untested.
    EXPECT_GT(320 * kPortraitHeight / kPortraitWidth, capped);
}

// Starts a video three times and ends it in three ways: by turning the page, by the back button
// and by a pull past the first page.
TEST_F(CasebookTest, PlayersStopOnEveryPageChangeAndWhenThePagerGoes)
{
    VBCaseDetailVC* pager = openPager(kOwner);
    VBCaseDetailView* video = pager->detailViews().at(kReviewVideoRecord - 1);
    turnTo(pager, kReviewVideoRecord - 1);
    ASSERT_TRUE(playing(video));

    // A page change stops it: the still and the icon come back.
    turnTo(pager, kReviewVideoRecord);
    EXPECT_NE(video->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);
    // Stopping also takes the address away from the player, so a player that is merely paused
    // would fail here.
    EXPECT_TRUE(video->moviePlayer()->contentUrl().isEmpty());
    EXPECT_EQ(video->recordImageView()->alpha(), 1);
    EXPECT_EQ(video->viewPlayIcon()->alpha(), 1);

    // Leaving the second page asked for the next batch, whose pages replace
    // these; played again on the new page, then the back button.
    ASSERT_TRUE(waitFor([&] { return pager->detailViews().size() == 20; }));
    // The pages were rebuilt with the second batch, so the pointer from before belongs to a
    // replaced page and must be fetched again.
    video = pager->detailViews().at(kReviewVideoRecord - 1);
    turnTo(pager, kReviewVideoRecord - 1);
    ASSERT_TRUE(playing(video));
    // The player may be destroyed along with its page, so it is held by a QPointer; a null pointer
    // counts as stopped below.
    QPointer<MoviePlayer> player = video->moviePlayer();
    pager->backButtonTapAction();
    // Checked straight after the call, before any wait: the back action has to stop the player
    // itself and cannot leave that to the pager's later removal.
    EXPECT_TRUE(!player || player->contentUrl().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !qobject_cast<VBCaseDetailVC*>(top()); }));

    // A pull past the first page.
    pager = openPager(kOwner);
    video = pager->detailViews().at(kReviewVideoRecord - 1);
    turnTo(pager, kReviewVideoRecord - 1);
    ASSERT_TRUE(playing(video));
    player = video->moviePlayer();
    // Puts the scroll view 40 points before the first page and then reports the end of the drag,
    // as turnTo does for a finished swipe. Here this has to close the pager, not turn a page.
    pager->scrollView()->setContentOffset(QPointF(-40, pager->scrollView()->contentOffset().y()));
    pager->scrollViewDidEndDragging(pager->scrollView(), false);
    EXPECT_TRUE(!player || player->contentUrl().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !qobject_cast<VBCaseDetailVC*>(top()); }));
}

// The file is missing from the cloud at first and is put there halfway through, so the same page
// goes through a failed tap and a good one.
TEST_F(CasebookTest, AFailedPlayAddressIsAskedAgainOnTheNextTap)
{
    VBCaseDetailVC* pager = openPager(kOwner);
    VBCaseDetailView* page = pager->detailViews().at(kPortraitVideoRecord - 1);
    EXPECT_EQ(page->videoFileID(), kLateVideoFileId);
    turnTo(pager, kPortraitVideoRecord - 1);
    // The look-up made with the page says nothing; the member's tap does.
    testing_support::spin(300);
    // Emptied so that the message waited for next can only come from the tap.
    m_prompts->shown.clear();
    tap(page->recordImageView());
    ASSERT_TRUE(waitFor([&] { return m_prompts->shown.contains(QStringLiteral("text:视频地址获取失败~")); }, 10000));
    // The address stays empty and the still stays in view after the failure; that leaves the
    // member something to tap and the page a reason to ask again.
    EXPECT_TRUE(page->videoURL().isEmpty());
    EXPECT_EQ(page->recordImageView()->alpha(), 1);
    EXPECT_FALSE(page->recordImageView()->isHidden());

    // The cloud has the file now: the next tap finds it and plays.
    fixture::OutsideServices::of(service()).storeFinishedFile(kLateVideoFileId, QByteArray("clip"));
    tap(page->recordImageView());
    ASSERT_TRUE(waitFor([&] { return !page->videoURL().isEmpty(); }, 10000));
    EXPECT_TRUE(page->videoURL().toString().contains(kLateVideoFileId));
    // The player has to be given the very address the page has just found; the still fades out
    // after that.
    ASSERT_TRUE(waitFor([&] { return page->moviePlayer() && page->moviePlayer()->contentUrl() == page->videoURL(); }));
    EXPECT_TRUE(waitFor([&] { return page->recordImageView()->alpha() == 0; }));
}

// Goes through the app's own publish and delete calls and then reads the pager and the book, so
// all of them must work on the same stored records.
TEST_F(CasebookTest, RecordsPublishedOrDeletedShowInOrLeaveTheBook)
{
    logIn(kOwner);
    // A record published through the service leads the pager.
    bool published = false;
    // The 21 is what makes the new record a medication: the pager titles it so further down.
    NetLayer_Publish::transferRecordPushlishPhotoInfoToOurServerWithEcode(
        2, 21, 1797000000000.0, QStringLiteral("新开的药"), QStringLiteral("一天两次"),
        Image(QImage(64, 48, QImage::Format_RGB32)), [&](const QVariant&) { published = true; }, {});
    ASSERT_TRUE(waitFor([&] { return published; }));
    // A record deleted through the service leaves the pager and the counts.
    const qint64 gone = caseRecordId(kOwner, kPictureRecord);
    fixture::publish_demo::adopt(service(), false, gone, kOwner);
    // Both callbacks are left empty, so the test asks the fixture itself whether the record has
    // gone.
    NetLayer_Publish::entityDeleteWithEntityID(gone, {}, {});
    ASSERT_TRUE(waitFor([&] { return fixture::publish_demo::removed(service(), false, gone); }));
    VBCaseDetailVC* pager = openPager(kOwner);
    // One record came and one went, 25 + 1 - 1. The total alone would look the same had neither
    // happened, so the checks on the first title and on the deleted id are needed as well.
    EXPECT_EQ(pager->totalNum(), kRecordCount);
    ASSERT_FALSE(pager->array().isEmpty());
    EXPECT_EQ(pager->array().first()->title, QStringLiteral("新开的药"));
    EXPECT_EQ(pager->detailViews().first()->titleLab()->text(), QStringLiteral("用药"));
    EXPECT_EQ(pager->detailViews().first()->recordContentLab()->text(), QStringLiteral("一天两次"));
    for (const auto& record : pager->array())
        EXPECT_NE(record->ID.toLongLong(), gone);
    m_navi->popToRootViewController(false);
    VBCasebookVC* book = openBook(kOwner);
    ASSERT_TRUE(book->casesBook());
    const VBCasesBook& counted = *book->casesBook();
    // The deleted record was an illness and the new one is a medication, so one count falls and
    // another rises while the sum stays at 25.
    EXPECT_EQ(counted.jibingNumber + counted.yongyaoNumber + counted.yimiaoNumber, kRecordCount);
}
