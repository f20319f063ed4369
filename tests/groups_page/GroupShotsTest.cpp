// The group page drawn at both screen heights: the sixteen-tag header, the
// open order menu, the post rows and the reply bar in its three modes (kept
// as pictures with BOBOWO_SHOTS_DIR set).
#include "tests/groups_page/GroupPageTestSupport.h"
#include "tests/support/ShotSupport.h"

#include "widgets/BNEmojiBoard.h"

using namespace platform;
using namespace groups_page_test;
using testing_support::drawnOnWindow;
using testing_support::keptShot;
using testing_support::shotPixel;

namespace {

class GroupShotsTest : public GroupPageTest, public testing::WithParamInterface<qreal> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(VBGroupDetailVC* page, const QString& name)
    {
        testing_support::spin(300); // pictures from the service
        settle(page);
        return keptShot(m_window.get(), name, int(screenHeight()));
    }
    // Where a view's centre lands in the window.
    static QPointF centreOf(View* v) { return v->convertPointToView(v->bounds().center(), nullptr); }
};

bool pinkish(const QColor& c) { return c.red() > 200 && c.green() < 160 && c.blue() < 160; }

} // namespace

TEST_P(GroupShotsTest, SixteenTagsOpenMenuAndRows)
{
    logIn(kOwnAuthor);
    auto* page = open(kSixteenTagsGroup);
    QImage image = shot(page, QStringLiteral("group-16-tags"));
    const auto& tags = page->headView()->tagButtons();
    ASSERT_EQ(tags.size(), 17);
    // "全部" is chosen (pink), the others grey; the last row holds two tags.
    const QPointF chosen = centreOf(tags.first());
    EXPECT_TRUE(pinkish(shotPixel(image, chosen.x() - 20, chosen.y() - 20)));
    const QPointF other = centreOf(tags.at(16));
    EXPECT_FALSE(pinkish(shotPixel(image, other.x() - 20, other.y() - 20)));
    EXPECT_LT(tags.at(16)->convertRectToView(tags.at(16)->bounds(), nullptr).right(), 320);

    m_navi->popViewController(false);
    page = open(kMainGroup);
    page->titleButtonPressed();
    image = shot(page, QStringLiteral("group-menu"));
    EXPECT_TRUE(drawnOnWindow(page->menu()->menuEssence(), m_window.get()));
    const QPointF essence = centreOf(page->menu()->menuEssence());
    EXPECT_GT(essence.y(), 69);
    EXPECT_LT(essence.y(), 69 + page->menuHeight());

    page->titleButtonPressed();
    VBGroupDetailTableCell* third = row(page, 3);
    shot(page, QStringLiteral("group-rows"));
    ASSERT_TRUE(third);
    EXPECT_TRUE(drawnOnWindow(third, m_window.get()));
    TableView* table = page->tableView()->tableView();
    table->setContentOffset(QPointF(0, 900));
    shot(page, QStringLiteral("group-rows-more"));
    // The rows 900 points down the list, drawn.
    EXPECT_EQ(table->contentOffset().y(), 900);
    const QList<IndexPath> shown = table->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.isEmpty());
    for (const IndexPath& p : shown)
        EXPECT_TRUE(drawnOnWindow(table->cellForRowAtIndexPath(p), m_window.get())) << p.row;
}

TEST_P(GroupShotsTest, TheReplyBarsThreeModes)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    tap(row(page, 1)->replyButton());
    PostReplyBar* bar = page->replyBar();
    ASSERT_TRUE(bar && bar->isBuilt());
    QImage image = shot(page, QStringLiteral("reply-keyboard"));
    EXPECT_TRUE(drawnOnWindow(bar->sendButton(), m_window.get()));
    // The send button's frame sits on the bar above the keyboard.
    const QPointF send = centreOf(bar->sendButton());
    EXPECT_LT(send.y(), screenHeight() - 216);

    bar->phizButtonPressed();
    image = shot(page, QStringLiteral("reply-emoji"));
    EXPECT_TRUE(drawnOnWindow(bar->emojiBoard(), m_window.get()));
    EXPECT_LT(centreOf(bar->emojiBoard()).y(), screenHeight());

    bar->cameraButtonPressed();
    image = shot(page, QStringLiteral("reply-media"));
    EXPECT_TRUE(drawnOnWindow(bar->cameraMenu(), m_window.get()));
    const QPointF menu = centreOf(bar->cameraMenu());
    EXPECT_LT(menu.y(), screenHeight());
    EXPECT_GT(menu.y(), centreOf(bar->toolbar()).y());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, GroupShotsTest, testing::Values(568.0, 480.0));
