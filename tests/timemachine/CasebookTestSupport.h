#pragma once
// The case book, its pager and the record detail page pushed on a shown
// stack against the fixture service: open one, wait for its load, turn the
// pager's pages, play a page's video.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "core/session/DataCenter.h"
#include "platform/media/MoviePlayer.h"
#include "publish/NetLayer_Publish.h"
#include "tests/support/ViewTestSupport.h"
#include "timemachine/casebook/VBCaseDetailVC.h"
#include "timemachine/casebook/VBCasebookVC.h"
#include "timemachine/casebook/VBRecordDetailVC.h"
#include "tools/fixture-service/demo/publish.h"
#include "tools/fixture-service/demo/records_book.h"

namespace casebook_test {

constexpr qint64 kOwner = 1001;
inline const QString kBook = QStringLiteral("entity/medicalBook");
inline const QString kRecords = QStringLiteral("entity/getMedicalRecords");
inline const QString kEntity = QStringLiteral("entity/getEntity");
inline const QString kDelete = QStringLiteral("entity/delEntity");

class CasebookScreensTest : public timeline_screens_test::TimelineScreensTest {
protected:
    // The registered screen, as the drawers open it, once its card has come.
    VBCasebookVC* openBook(qint64 member)
    {
        const int before = count(kBook);
        auto* book = qobject_cast<VBCasebookVC*>(ScreenRegistry::create(QStringLiteral("VBCasebookVC")));
        EXPECT_TRUE(book);
        if (!book)
            return nullptr;
        ScreenRegistry::set(book, "userID", member);
        open(book);
        EXPECT_TRUE(testing_support::waitFor([&] {
            return count(kBook) >= before + 1 && !book->layer()->request(NetLayer_TimeMachine::CasesBook);
        }));
        return book;
    }
    // The pager once its first batch has come.
    VBCaseDetailVC* openPager(qint64 member)
    {
        const int before = count(kRecords);
        auto* pager = new VBCaseDetailVC;
        pager->setUserID(member);
        open(pager);
        EXPECT_TRUE(testing_support::waitFor([&] { return count(kRecords) >= before + 1 && pagerIdle(pager); }));
        return pager;
    }
    // The registered detail page, as a timeline row opens it, once its record has come.
    VBRecordDetailVC* openDetail(int ecode, qint64 entityId, qint64 member, const QImage& smallImage = QImage())
    {
        const int before = count(kEntity);
        auto* detail = qobject_cast<VBRecordDetailVC*>(ScreenRegistry::create(QStringLiteral("VBRecordDetailVC")));
        EXPECT_TRUE(detail);
        if (!detail)
            return nullptr;
        ScreenRegistry::set(detail, "ecode", ecode);
        ScreenRegistry::set(detail, "smallImage", smallImage);
        ScreenRegistry::set(detail, "entityId", entityId);
        ScreenRegistry::set(detail, "userID", member);
        open(detail);
        EXPECT_TRUE(testing_support::waitFor([&] {
            return count(kEntity) >= before + 1 && !detail->layer()->request(NetLayer_TimeMachine::RecordDetail);
        }));
        return detail;
    }
    static bool pagerIdle(VBCaseDetailVC* pager)
    {
        return !pager->layer()->request(NetLayer_TimeMachine::CasesBookDetail);
    }
    // Moves the pager to `page` as a finished swipe does.
    static void turnTo(VBCaseDetailVC* pager, int page)
    {
        platform::ScrollView* scroll = pager->scrollView();
        scroll->setContentOffset(QPointF(scroll->width() * page, scroll->contentOffset().y()));
        pager->scrollViewDidEndDecelerating(scroll);
    }
    // Taps the page's still and waits until its video plays in its place.
    bool playing(VBCaseDetailView* page)
    {
        tap(page->recordImageView());
        return testing_support::waitFor(
            [&] {
                return page->moviePlayer() && !page->moviePlayer()->contentUrl().isEmpty() &&
                       page->recordImageView()->alpha() == 0;
            },
            10000);
    }
};

} // namespace casebook_test
