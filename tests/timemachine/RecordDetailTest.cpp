// A record's detail page pushed on a shown stack against the fixture
// service: the kind by the timeline's kind, the row's picture first, a
// record without pictures, the delete button for the owner only, and a
// delete that reaches the service while the page has already gone.
#include "tests/timemachine/CasebookTestSupport.h"

#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"
#include "tools/fixture-service/demo/timemachine.h"

using namespace platform;
using namespace casebook_test;
using testing_support::waitFor;
using fixture::timemachine_demo::recordId;
namespace book = fixture::records_book_demo;

namespace {

// Adds only the row picture to the shared casebook screens fixture, which brings the login, the
// stack and the page helpers.
class RecordDetailTest : public CasebookScreensTest {
protected:
    // Flat red, so a single pixel is enough to tell whether the row's picture is still the one on
    // show.
    static QImage smallPicture()
    {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
};

} // namespace

// Opens the same record under every kind, so the icon, the name and the caption can only come from
// the kind handed in. The record's own title stays the same throughout.
TEST_F(RecordDetailTest, TheKindFollowsTheTimelinesKind)
{
    struct Case {
        int ecode;
        const char* icon; // null: the layout's own
        const char* name;
        const char* caption;
    };
    // Kind 9 is not known to the page: it gets no icon and an empty name and caption.
    const Case cases[] = {
        {1, "myTMDisease", "疾病", "生病时间:"},     {2, "myTMYongYao", "用药", "用药时间:"},
        {3, "myTMYiMiao", "疫苗", "注射时间:"},      {5, "myTMMemorialDay", "纪念日", "时间:"},
        {6, "myTMBirthdy", "生日", "时间:"},         {7, "myTMDogRegistration", "养犬登记证", "办理时间:"},
        {9, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ecode);
        VBRecordDetailVC* detail = openDetail(c.ecode, recordId(kOwner, 4), kOwner);
        ASSERT_TRUE(detail->recordDetail());
        // Reads the id from the last request sent, which shows that the page asked for the record
        // it was opened with.
        EXPECT_EQ(lastBusiness(kEntity).value("entityId").toVariant().toLongLong(), recordId(kOwner, 4));
        EXPECT_EQ(detail->navigationItem()->title(), QStringLiteral("详情"));
        VBCaseDetailView* body = detail->body();
        EXPECT_EQ(body->titleLab()->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(body->timeMarkLab()->text(), QString::fromUtf8(c.caption));
        if (c.icon) {
            EXPECT_TRUE(shows(body->imageView(), c.icon));
        } else {
            EXPECT_TRUE(body->imageView()->image().isNull());
        }
        EXPECT_EQ(body->recordTitleLab()->numberOfLines(), VBRecordDetailVC::kTitleLines);
        EXPECT_EQ(body->recordTitleLab()->text(), QStringLiteral("我的生日"));
        EXPECT_EQ(body->scrollView()->contentInset().top, 64);
        // Content as wide as the page leaves nothing to scroll sideways.
        EXPECT_EQ(body->scrollView()->contentSize().width(), detail->view()->width());
        m_navi->popToRootViewController(false);
    }
}

// Goes through what the picture view shows in turn: before any record has come, after a refused
// request, and after records with no picture, a picture and a video.
TEST_F(RecordDetailTest, TheRowsPictureShowsFirstAndARecordWithoutPicturesHidesIt)
{
    // Refused: the row's picture stays, nothing else changes.
    service().enqueue(kEntity, fixture::Reply::code(4, QStringLiteral("系统繁忙")));
    VBRecordDetailVC* detail = openDetail(1, recordId(kOwner, 1), kOwner, smallPicture());
    // A refused request leaves the record null, so the checks below see the page as it was before
    // any answer.
    EXPECT_FALSE(detail->recordDetail());
    ImageView* picture = detail->body()->recordImageView();
    EXPECT_FALSE(picture->isHidden());
    // The pixel proves that it is the row's own picture, not merely that some picture is visible.
    EXPECT_EQ(picture->image().pixels().pixelColor(1, 1), QColor(Qt::red));
    m_navi->popToRootViewController(false);

    // Without the row's picture none shows before the record.
    service().enqueue(kEntity, fixture::Reply::code(4, QStringLiteral("系统繁忙")));
    detail = openDetail(1, recordId(kOwner, 1), kOwner);
    EXPECT_TRUE(detail->body()->recordImageView()->isHidden());
    m_navi->popToRootViewController(false);

    // A record without pictures hides the picture and the player, though the row had one.
    detail = openDetail(6, recordId(kOwner, book::kBareRecord), kOwner, smallPicture());
    ASSERT_TRUE(detail->recordDetail());
    VBCaseDetailView* body = detail->body();
    EXPECT_TRUE(body->recordImageView()->isHidden());
    EXPECT_TRUE(body->viewPlayIcon()->isHidden());
    // The text moves up to 10 points below the title, so the hidden picture leaves no gap.
    EXPECT_EQ(body->recordContentLab()->y(), body->recordTitleLab()->frame().bottom() + 10);
    m_navi->popToRootViewController(false);

    // A picture record lays its picture at the width of the page.
    detail = openDetail(1, recordId(kOwner, book::kPictureRecord), kOwner, smallPicture());
    ASSERT_TRUE(detail->recordDetail());
    body = detail->body();
    // The width is the page's 320, and 240 is three quarters of it, so a picture of four to three
    // fills the width without being stretched.
    EXPECT_EQ(body->recordImageView()->frame(), QRectF(0, body->recordTitleLab()->frame().bottom() + 10, 320, 240));
    EXPECT_TRUE(body->review()->isHidden());
    m_navi->popToRootViewController(false);

    // A video keeps the row's picture under its play icon until the still comes.
    detail = openDetail(2, recordId(kOwner, book::kReviewVideoRecord), kOwner, smallPicture());
    ASSERT_TRUE(detail->recordDetail());
    body = detail->body();
    EXPECT_FALSE(body->viewPlayIcon()->isHidden());
    EXPECT_FALSE(body->review()->isHidden());
    EXPECT_EQ(body->type(), 4);
    // The row's picture must not be cleared when the record arrives, or the play icon would lie
    // over nothing.
    EXPECT_FALSE(body->recordImageView()->image().isNull());
}

// The button shows when someone is logged in and that account is the record's owner.
TEST_F(RecordDetailTest, OnlyTheOwnerSeesTheDeleteButton)
{
    struct Case {
        qint64 loggedIn; // 0: nobody
        qint64 userID;
        bool shown;
    };
    // The last row uses a second account with a record of its own, so a page that knew only the
    // first owner would fail.
    const Case cases[] = {{kOwner, kOwner, true}, {kOwner, 1005, false}, {0, kOwner, false}, {1005, 1005, true}};
    for (const Case& c : cases) {
        // Puts both ids into one number for the failure message: account 1005 on its own record
        // gives 10051005.
        SCOPED_TRACE(c.loggedIn * 10000 + c.userID);
        if (c.loggedIn)
            logIn(c.loggedIn);
        else
            VovePortal::share().setUser(nullptr);
        VBRecordDetailVC* detail = openDetail(3, recordId(c.userID, 3), c.userID);
        ASSERT_TRUE(detail->recordDetail());
        Button* button = detail->recordDeleteButton();
        EXPECT_EQ(!button->isHidden(), c.shown);
        if (c.shown) {
            // The button is placed 7 points under the record's text, so it moves with the length
            // of that text.
            EXPECT_EQ(button->y(), detail->body()->recordContentLab()->frame().bottom() + 7);
        }
        m_navi->popToRootViewController(false);
    }
}

// Two records are deleted one after the other while the service answers slowly, so the second
// request goes out while the first may still be waiting for its reply.
TEST_F(RecordDetailTest, DeletingLeavesAtOnceAndEveryDeleteReachesTheService)
{
    logIn(kOwner);
    const qint64 first = recordId(kOwner, 5);
    const qint64 second = recordId(kOwner, 6);
    for (qint64 id : {first, second})
        fixture::publish_demo::adopt(service(), false, id, kOwner);
    // Counted before the first delete, so the wait below can ask for exactly two more.
    const int deletes = count(kDelete);
    for (qint64 id : {first, second}) {
        SCOPED_TRACE(id);
        VBRecordDetailVC* detail = openDetail(5, id, kOwner);
        ASSERT_FALSE(detail->recordDeleteButton()->isHidden());
        // The service is slow: the page does not wait for it.
        service().enqueue(kDelete, fixture::Reply::code(0, QStringLiteral("删除成功")).withDelay(300));
        // The page may be destroyed as it leaves. A QPointer then turns null, so the comparison in
        // the wait never uses a dangling address.
        QPointer<VBRecordDetailVC> page(detail);
        detail->recordDeleteButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        ASSERT_TRUE(waitFor([&] { return top() != page.data(); }));
    }
    // Neither delete cancelled the other.
    ASSERT_TRUE(waitFor([&] { return count(kDelete) == deletes + 2; }));
    const auto asked = service().requests(kDelete);
    // The last two requests are read by place, which also checks that they arrived in the order of
    // the presses.
    EXPECT_EQ(asked.at(asked.size() - 2).business.value("entityId").toVariant().toLongLong(), first);
    EXPECT_EQ(asked.last().business.value("entityId").toVariant().toLongLong(), second);
    // Longer than the 300 ms delay, so that both replies come in after their pages have left and
    // before the test ends.
    testing_support::spin(400);
    EXPECT_EQ(service().refusals(), QStringList());
}

// Checks a delete from three sides: the service's own store, the detail page opened again, and the
// pager over the whole book.
TEST_F(RecordDetailTest, ADeletedRecordLeavesTheBookAndItsPage)
{
    logIn(kOwner);
    const qint64 id = book::caseRecordId(kOwner, book::kReviewVideoRecord);
    fixture::publish_demo::adopt(service(), false, id, kOwner);
    VBRecordDetailVC* detail = openDetail(2, id, kOwner);
    ASSERT_TRUE(detail->recordDetail());
    detail->recordDeleteButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    // The store is polled because the page does not wait for the delete to be answered.
    ASSERT_TRUE(waitFor([&] { return fixture::publish_demo::removed(service(), false, id); }));

    // Opened again, the page finds nothing and stays as it was.
    detail = openDetail(2, id, kOwner);
    EXPECT_FALSE(detail->recordDetail());
    // The button stays hidden even for the owner while there is no record to delete.
    EXPECT_TRUE(detail->recordDeleteButton()->isHidden());
    m_navi->popToRootViewController(false);
    VBCaseDetailVC* pager = openPager(kOwner);
    EXPECT_EQ(pager->totalNum(), book::kRecordCount - 1);
    // The total alone would not tell which record went, so the loaded records are searched for the
    // deleted id too.
    for (const auto& record : pager->array())
        EXPECT_NE(record->ID.toLongLong(), id);
}

// Starts from the real timeline instead of building the pages directly, so the row's tap and the
// drawer's entry are tested together with the pages they open.
TEST_F(RecordDetailTest, TheOwnTimelinesRecordRowAndDrawerOpenTheRealPages)
{
    logIn(kOwner);
    const QString mineKind = QStringLiteral("timeline/mine");
    const int before = count(mineKind);
    auto* mine = open(new MyTimeMachineVC);
    TimelineList* list = mine->timeline();
    ASSERT_TRUE(loadsEnded(list, mineKind, before + 1));
    // The records come on a later page.
    for (int page = 1; page <= 4 && rowOf(list, VBTimelinePointDay::Kind::Entity) < 0; ++page) {
        // Asks for one page more. The first load was before + 1, so the extra page number 1 ends
        // at before + 2. The loop stops after four pages, and a record that never comes then fails
        // the row check below instead of hanging the test.
        list->timelineRequestWithRequestType(2);
        ASSERT_TRUE(loadsEnded(list, mineKind, before + 1 + page));
    }
    const int row = rowOf(list, VBTimelinePointDay::Kind::Entity);
    ASSERT_GE(row, 0);
    auto point = std::dynamic_pointer_cast<VBTimelinePoint>(list->entryAtRow(row));
    ASSERT_TRUE(point);
    // Taken after the timeline has loaded and before the row is tapped, so the check below shows
    // that opening the page asks for the record exactly once.
    const int asked = count(kEntity);
    select(list, row);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBRecordDetailVC*>(top()); }));
    auto* detail = qobject_cast<VBRecordDetailVC*>(top());
    ASSERT_TRUE(waitFor([&] { return detail->recordDetail() != nullptr; }));
    EXPECT_EQ(count(kEntity), asked + 1);
    // Both ids are turned into integers first, so the comparison does not depend on the form in
    // which each side keeps its id.
    EXPECT_EQ(toInteger(detail->entityId()), toInteger(point->ID));
    EXPECT_EQ(toInteger(detail->recordDetail()->ID), toInteger(point->ID));
    EXPECT_FALSE(detail->recordDeleteButton()->isHidden());
    // Goes back without animation, so the timeline is on top again before the drawer's action
    // pushes the next page.
    m_navi->popToViewController(mine, false);

    mine->myTimeDrawerTappedToIllnessAction();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<VBCasebookVC*>(top()); }));
    auto* casebook = qobject_cast<VBCasebookVC*>(top());
    // The casebook has to open for the timeline's owner, which the drawer's action must pass on.
    EXPECT_EQ(toInteger(casebook->userID()), kOwner);
    ASSERT_TRUE(waitFor([&] { return casebook->casesBook() != nullptr; }));
}
