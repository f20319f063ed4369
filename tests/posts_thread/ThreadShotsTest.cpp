// The threads drawn at both screen heights: the post thread with its title,
// first floor and floors, its open order menu, the open reply bar and the
// question thread (kept as pictures with BOBOWO_SHOTS_DIR set).
#include "tests/posts_thread/ThreadTestSupport.h"
#include "tests/support/ShotSupport.h"

using namespace platform;
using namespace posts_thread_test;
using testing_support::drawnOnWindow;
using testing_support::keptShot;
using testing_support::shotPixel;

namespace {

class ThreadShotsTest : public ThreadTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(VBPostDetailVC* page, const QString& name)
    {
        testing_support::spin(300); // pictures from the service
        settle(page);
        return keptShot(m_window.get(), name, int(screenHeight()));
    }
    static QPointF centreOf(View* v) { return v->convertPointToView(v->bounds().center(), nullptr); }
};

bool greenish(const QColor& c) { return c.green() > 150 && c.red() < 180 && c.blue() < 160; }

} // namespace

TEST_P(ThreadShotsTest, ThreadMenuBarAndQuestion)
{
    logIn(fixture::groups_demo::kDemoMember);
    auto* page = open(kThreadPost);
    QImage image;
    // The first floor's badge is drawn green, the bar sits at the foot.
    auto* first = rowAs<VBPost1stFloorCell>(page, 1);
    ASSERT_TRUE(first);
    page->tableView()->tableView()->setContentOffset(QPointF(0, -page->tableView()->tableView()->contentInset().top));
    image = shot(page, QStringLiteral("thread"));
    const QRectF badge = first->floorNumLabel()->convertRectToView(first->floorNumLabel()->bounds(), nullptr);
    EXPECT_TRUE(greenish(shotPixel(image, badge.left() + 1, badge.center().y())));
    const QRectF bar = page->floatView()->convertRectToView(page->floatView()->bounds(), nullptr);
    EXPECT_EQ(bar.bottom(), screenHeight());

    page->titleButtonPressed();
    image = shot(page, QStringLiteral("thread-menu"));
    EXPECT_TRUE(drawnOnWindow(page->menu()->menuEssence(), m_window.get()));
    const QPointF essence = centreOf(page->menu()->menuEssence());
    EXPECT_GT(essence.y(), 69);
    page->titleButtonPressed();

    platform::TableViewCell* floor = row(page, 4);
    shot(page, QStringLiteral("thread-floors"));
    EXPECT_TRUE(drawnOnWindow(floor, m_window.get()));
    tap(page->floatView()->replyButton());
    ASSERT_TRUE(page->replyBar()->isBuilt());
    shot(page, QStringLiteral("thread-reply-bar"));
    EXPECT_TRUE(drawnOnWindow(page->replyBar()->sendButton(), m_window.get()));
    page->replyBar()->hideEmojiBoardSystem();

    m_navi->popViewController(false);
    auto* question = open<VBHelpOnlineDetailVC>(kQuestionPost);
    platform::TableViewCell* asked = row(question, 1);
    shot(question, QStringLiteral("question-thread"));
    EXPECT_TRUE(drawnOnWindow(asked, m_window.get()));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ThreadShotsTest, testing::Values(568.0, 480.0));
