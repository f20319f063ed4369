// The group page drawn at both screen heights: the sixteen-tag header, the
// open order menu, the post rows and the reply bar in its three modes (kept
// as pictures with BOBOWO_SHOTS_DIR set).
#include "tests/groups_page/GroupPageTestSupport.h"
#include "tests/support/ShotSupport.h"

#include "widgets/BNEmojiBoard.h"

using namespace platform;
using namespace groups_page_test;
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
    const QPointF essence = centreOf(page->menu()->menuEssence());
    EXPECT_GT(essence.y(), 69);
    EXPECT_LT(essence.y(), 69 + page->menuHeight());

    page->titleButtonPressed();
    row(page, 3);
    shot(page, QStringLiteral("group-rows"));
    page->tableView()->tableView()->setContentOffset(QPointF(0, 900));
    shot(page, QStringLiteral("group-rows-more"));
}

TEST_P(GroupShotsTest, TheReplyBarsThreeModes)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    tap(row(page, 1)->replyButton());
    PostReplyBar* bar = page->replyBar();
    ASSERT_TRUE(bar && bar->isBuilt());
    QImage image = shot(page, QStringLiteral("reply-keyboard"));
    // The send button's frame sits on the bar above the keyboard.
    const QPointF send = centreOf(bar->sendButton());
    EXPECT_LT(send.y(), screenHeight() - 216);

    bar->phizButtonPressed();
    image = shot(page, QStringLiteral("reply-emoji"));
    EXPECT_LT(centreOf(bar->emojiBoard()).y(), screenHeight());

    bar->cameraButtonPressed();
    image = shot(page, QStringLiteral("reply-media"));
    const QPointF menu = centreOf(bar->cameraMenu());
    EXPECT_LT(menu.y(), screenHeight());
    EXPECT_GT(menu.y(), centreOf(bar->toolbar()).y());
}

INSTANTIATE_TEST_SUITE_P(BothScreens, GroupShotsTest, testing::Values(568.0, 480.0));
