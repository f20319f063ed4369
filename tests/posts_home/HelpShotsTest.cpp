// The help pages drawn offscreen at both screen sizes, kept for a look when
// BOBOWO_SHOTS_DIR is set: the help home, its guide, the kind pop-up and an
// expert page folded and expanded.
#include "HelpHomeTestSupport.h"

#include "posts/help/VBExpertHomepageVC.h"
#include "tests/support/ShotSupport.h"
#include "tools/fixture-service/demo/posts2.h"

using namespace platform;
using namespace posts_home_test;

namespace {

class HelpShotsTest : public HelpHomeTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    QImage shot(const char* name)
    {
        testing_support::spin(100);
        return testing_support::keptShot(m_window.get(), QString::fromLatin1(name), GetParam());
    }
    static int brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }
};

} // namespace

TEST_P(HelpShotsTest, TheHelpHomeItsGuideAndThePopUp)
{
    guidesSeen(false);
    platform::UserDefaults::standard().setObject2(QString::fromLatin1(VBHelpOnlineVC::kUseGuideKey), true);
    VBHelpOnlineVC* page = open();
    const QImage guided = shot("help-guide");
    page->helpPublishTrainingIVPressed(QPointF(300, 20)); // opens the pop-up
    ASSERT_TRUE(page->chooser());
    const QImage popup = shot("help-popup");
    page->chooser()->tapHideViewAction();
    testing_support::spin(400);
    const QImage home = shot("help-home");
    // The card's white beside the dimmed copies of it.
    const QColor card = testing_support::shotPixel(home, 20, 80);
    EXPECT_GT(brightness(card), brightness(testing_support::shotPixel(guided, 20, 80)) + 100);
    EXPECT_GT(brightness(card), brightness(testing_support::shotPixel(popup, 20, 80)) + 100);
}

TEST_P(HelpShotsTest, AnExpertPageFoldedAndExpanded)
{
    auto* page = new VBExpertHomepageVC;
    page->setGroupID(fixture::posts2_demo::kStylistGroup);
    m_navi->pushViewController(page, false);
    page->view()->layoutIfNeeded();
    ASSERT_TRUE(testing_support::waitFor([page] { return page->topCell() && page->expert(); }));
    testing_support::spin(300);
    shot("expert-folded");
    const qreal folded = page->topCell()->laidHeight();
    page->topCell()->expandBtnPressed();
    testing_support::spin(300);
    shot("expert-expanded");
    EXPECT_GT(page->topCell()->laidHeight(), folded);
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpShotsTest, ::testing::Values(568, 480));
