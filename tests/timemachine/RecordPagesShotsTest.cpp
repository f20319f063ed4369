// The case book, pager pages with a picture and a video, and a record's
// detail page on both screens: the pages fill what is below the bars and the
// shots are kept to be looked at.
#include "tests/timemachine/CasebookTestSupport.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/ShotSupport.h"
#include "tools/fixture-service/demo/timemachine.h"

using namespace platform;
using namespace casebook_test;
namespace book = fixture::records_book_demo;

namespace {

class RecordPagesShots : public CasebookScreensTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    // A page's view fills the window's width down to its bottom.
    void expectFilled(View* view)
    {
        const QRectF onWindow = view->convertRectToView(view->bounds(), nullptr);
        EXPECT_EQ(onWindow.bottom(), GetParam());
        EXPECT_EQ(onWindow.width(), 320);
    }
    void shot(const QString& name)
    {
        testing_support::spin(100);
        testing_support::keptShot(m_window.get(), name, GetParam());
    }
};

} // namespace

TEST_P(RecordPagesShots, TheCaseBookItsPagesAndARecord)
{
    // The first visit's tip has its own test; here the pages show bare.
    UserDefaults::standard().setBool(VBCasebookVC::kEnteredKey, true);
    VBCasebookVC* casebook = openBook(kOwner);
    casebook->view()->layoutIfNeeded();
    expectFilled(casebook->casebookScrollView());
    shot(QStringLiteral("casebook"));
    m_navi->popToRootViewController(false);

    VBCaseDetailVC* pager = openPager(kOwner);
    ASSERT_GE(pager->detailViews().size(), book::kReviewVideoRecord);
    for (VBCaseDetailView* page : pager->detailViews())
        EXPECT_EQ(page->height(), GetParam() - 89);
    shot(QStringLiteral("casebook-pager-picture"));
    turnTo(pager, book::kReviewVideoRecord - 1);
    EXPECT_EQ(pager->pageNumberLab()->text(), QStringLiteral("2 / 25"));
    shot(QStringLiteral("casebook-pager-video"));
    m_navi->popToRootViewController(false);

    logIn(kOwner);
    VBRecordDetailVC* detail = openDetail(1, fixture::timemachine_demo::recordId(kOwner, book::kPictureRecord), kOwner);
    ASSERT_TRUE(detail->recordDetail());
    EXPECT_FALSE(detail->recordDeleteButton()->isHidden());
    detail->view()->layoutIfNeeded();
    expectFilled(detail->body());
    shot(QStringLiteral("record-detail"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, RecordPagesShots, ::testing::Values(568, 480));
