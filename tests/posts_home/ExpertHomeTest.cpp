// An expert group's home against the fixture service: the card's heights
// folded, expanded and without an expert, the follow button through the
// call's outcome, the group's questions, and the kind the ask button gives
// the composer, also when opened from a banner without one.
#include "HelpHomeTestSupport.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "posts/help/VBExpertHomepageVC.h"
#include "tests/support/FollowOutcomes.h"
#include "tools/fixture-service/demo/posts2.h"
#include "wall/tab/BNBannerScrollView.h"
#include "wall/tab/VBBanner.h"

using namespace platform;
using namespace posts_home_test;
using namespace fixture::posts2_demo;

namespace {

const QString kGroupOne = QStringLiteral("group/getOne");
const QString kList = QStringLiteral("topic/getList");
const QString kFollow = QStringLiteral("friend/addFrnd");

class ExpertHomeTest : public HelpHomeTest {
protected:
    VBExpertHomepageVC* openExpert(qint64 group, int type = 0)
    {
        // Taken before the push: a test that opens several pages has raised these counts already,
        // so only a rise shows that this page sent its own requests.
        const int groups = count(kGroupOne), lists = count(kList);
        auto* page = new VBExpertHomepageVC;
        page->setGroupID(group);
        page->setType(type);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        // Both halves are needed. Before sending, no request is pending either, so a null
        // request() alone would end the wait too early, while a risen count alone says only that
        // the request went out, not that its reply was taken.
        EXPECT_TRUE(testing_support::waitFor([=, this] {
            return count(kGroupOne) > groups && count(kList) > lists &&
                   !page->netLayer()->request(NetLayer_Group::ExpertGroupDetail) &&
                   !page->netLayer()->request(NetLayer_Group::Posts);
        }));
        settleExpert(page);
        return page;
    }
    void settleExpert(VBExpertHomepageVC* page)
    {
        // Time for work still queued, then the layout, then time again for what the layout itself
        // set off.
        testing_support::spin(30);
        page->tableView()->tableView()->layoutVisibleRows();
        testing_support::spin(30);
    }
    qreal rowHeight(VBExpertHomepageVC* page, int r)
    {
        return page->tableView()->tableView()->rectForRowAtIndexPath(IndexPath{0, r}).height();
    }
};

} // namespace

TEST_F(ExpertHomeTest, TheCardsHeightFollowsItsIntroductionFoldedAndExpanded)
{
    // expands says that the introduction is too long for the fold and so has a button; expert is
    // false for the group whose page ends up without one.
    struct Case {
        const char* name;
        qint64 group;
        bool expands;
        bool expert;
    } cases[] = {
        {"short introduction", kTrainerGroup, false, true},
        {"long introduction", kStylistGroup, true, true},
        {"the doctor's", kExpertGroup, true, true},
        {"no expert", kDietitianGroup, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBExpertHomepageVC* page = openExpert(c.group);
        VBExpertTopCell* card = page->topCell();
        ASSERT_TRUE(card);
        const qreal d = card->defaultHeight();
        const qreal button = card->expandButton()->height();
        EXPECT_EQ(bool(page->expert()), c.expert);
        EXPECT_EQ(card->expandButton()->isHidden(), !c.expands);
        // The default height has room for the expand button, so a card with the button hidden is
        // lower by exactly that button.
        EXPECT_EQ(rowHeight(page, 0), c.expands ? d : d - button);
        EXPECT_EQ(card->laidHeight(), rowHeight(page, 0));
        EXPECT_EQ(card->contentLbl()->width(), 255);
        if (c.expands) {
            EXPECT_EQ(card->contentLbl()->numberOfLines(), 2);
            EXPECT_EQ(card->expandButton()->transform(), QTransform());
            card->expandBtnPressed();
            settleExpert(page);
            // Asked for again, as the redraw may have put another cell into the row.
            card = page->topCell();
            // The whole introduction measured at the label's width of 255 with no limit on lines
            // (the last 0), which gives the expanded height without asking the card.
            const qreal full = sizeOfText(page->expert()->jobInfo->intro, Font::helveticaLight(12),
                                          QSizeF(255, kTextNoLimit), LineBreakMode::WordWrap, 0)
                                   .height();
            // Expanding swaps the folded introduction's height for the full one and leaves the
            // rest alone. With a folded 30 and a full 90, say, the row grows by 60.
            EXPECT_EQ(rowHeight(page, 0), d + full - card->defaultIntroHeight());
            EXPECT_EQ(card->laidHeight(), rowHeight(page, 0));
            EXPECT_EQ(card->expandButton()->transform(), QTransform().rotate(180));
            // A pull-down asks for the group again, which folds it.
            const int groups = count(kGroupOne);
            page->tableRefreshAction();
            EXPECT_TRUE(testing_support::waitFor([&] {
                return count(kGroupOne) > groups && !page->netLayer()->request(NetLayer_Group::ExpertGroupDetail);
            }));
            settleExpert(page);
            EXPECT_EQ(rowHeight(page, 0), d);
        }
        EXPECT_EQ(card->groupNameLbl()->text().isEmpty(), false);
        m_navi->popViewController(false);
        testing_support::spin(30);
    }
}

TEST_F(ExpertHomeTest, TheQuestionsAreTheGroupsListedInQuestionRows)
{
    VBExpertHomepageVC* page = openExpert(kExpertGroup, 6);
    EXPECT_EQ(lastSent(kList).value("groupId").toVariant().toLongLong(), kExpertGroup);
    EXPECT_EQ(lastSent(kList).value("num").toVariant().toInt(), 6);
    ASSERT_EQ(page->array().size(), 6);
    TableView* table = page->tableView()->tableView();
    table->scrollToRowAtIndexPath(IndexPath{0, 1}, TableViewScrollPosition::Top, false);
    settleExpert(page);
    // Row 0 is the card, so question rows start at 1 and row r shows array()[r - 1]; selecting row
    // 1 below therefore opens the post at index 0.
    EXPECT_TRUE(qobject_cast<VBExpertDynamicCell*>(table->cellForRowAtIndexPath(IndexPath{0, 1})));
    page->didSelectRowAtIndexPath(table, IndexPath{0, 1});
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "VBHelpOnlineDetailVC"));
    EXPECT_EQ(top()->property("postID"), page->array().at(0)->ID);
}

TEST_F(ExpertHomeTest, TheFollowButtonFollowsTheCallsOutcomeAndKeepsItThroughAnExpand)
{
    logIn(kDemoMember);
    VBExpertHomepageVC* page = openExpert(kExpertGroup);
    int sent = count(kFollow);
    for (const testing_support::FollowOutcome& c : testing_support::followOutcomes()) {
        SCOPED_TRACE(c.name);
        service().enqueue(kFollow, c.reply);
        // An outcome that was kept leaves the group and the button followed, so both are set back
        // before the next press.
        page->group()->isCreaterMyFriend = false;
        page->topCell()->switchJoinButtonStatusWithFriendFlag(false);
        page->topCell()->smellBtnPressed();
        // The button turns before the reply is in; the outcome only decides whether it stays
        // turned.
        EXPECT_EQ(page->topCell()->smellBtn()->tag(), 1); // at once
        ASSERT_TRUE(testing_support::waitFor([&] { return count(kFollow) == sent + 1; }));
        ++sent;
        // The count rises once the call has reached the service, so this leaves time for the reply
        // to get back and, where the follow is not kept, for the button to return to 0.
        testing_support::spin(300);
        EXPECT_EQ(page->topCell()->smellBtn()->tag(), c.kept ? 1 : 0);
        EXPECT_EQ(page->group()->isCreaterMyFriend, c.kept);
    }
    EXPECT_EQ(lastSent(kFollow).value("friendWoId").toVariant().toLongLong(), kExpert);
    // An expand redraws the card from the group: still followed.
    page->topCell()->expandBtnPressed();
    settleExpert(page);
    // This relies on the last of followOutcomes() being one that is kept: after any other the
    // group's flag would be false and the redrawn button would show 0.
    EXPECT_EQ(page->topCell()->smellBtn()->tag(), 1);
}

TEST_F(ExpertHomeTest, LoggedOutTheFollowAsksForALoginAndChangesNothingYet)
{
    VBExpertHomepageVC* page = openExpert(kExpertGroup);
    const int sent = count(kFollow);
    page->topCell()->smellBtnPressed();
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_EQ(page->topCell()->smellBtn()->tag(), 0);
    EXPECT_FALSE(page->group()->isCreaterMyFriend);
    // Leaves time for a call sent late, which the check of the count would otherwise miss.
    testing_support::spin(100);
    EXPECT_EQ(count(kFollow), sent);
}

TEST_F(ExpertHomeTest, TheAskButtonGivesTheKindAlsoWhenABannerOpenedThePage)
{
    // The first case hands its type to the page and gets the same 7 back. With type 0 the kind
    // comes from the group: 8 for kStylistGroup and 6 for kExpertGroup. kMainGroup has no kind to
    // give, so the composer gets 0.
    const struct {
        qint64 group;
        int type, helpType;
    } cases[] = {{kTrainerGroup, 7, 7}, {kStylistGroup, 0, 8}, {kExpertGroup, 0, 6}, {kMainGroup, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        VBExpertHomepageVC* page = openExpert(c.group, c.type);
        page->rightButtonTapAction();
        ASSERT_TRUE(ScreenRegistry::isExactly(top(), "VBHelpPublishVC"));
        EXPECT_EQ(top()->property("helpType").toInt(), c.helpType);
        EXPECT_EQ(platform::toInteger(top()->property("groupID")), c.group);
        m_navi->popToRootViewController(false);
        testing_support::spin(30);
    }
}

TEST_F(ExpertHomeTest, AWallBannerOfAnExpertGroupOpensItsPageWhoseAskButtonKnowsTheKind)
{
    auto* strip = new BNBannerScrollView(QRectF(0, 0, 320, 125));
    m_window->addSubview(strip);
    auto banner = std::make_shared<VBBanner>();
    banner->ID = 47;
    banner->bannertype = 4;
    banner->dataType = 7;
    banner->clickurl = QString::number(kStylistGroup);
    strip->setBannerWithArray({banner});
    strip->buttonPress(0);
    // The banner opens the page here, not openExpert(), so the test itself waits until the page is
    // on top and the transition is over.
    ASSERT_TRUE(testing_support::waitFor(
        [&] { return ScreenRegistry::isExactly(top(), "VBExpertHomepageVC") && !m_navi->isTransitioning(); }));
    auto* page = qobject_cast<VBExpertHomepageVC*>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(platform::toInteger(page->groupID()), kStylistGroup);
    EXPECT_EQ(page->type(), 0);
    // The banner handed over no kind, so the 8 expected below has to come from the group, which
    // must be loaded before the button is pressed.
    ASSERT_TRUE(testing_support::waitFor([&] { return page->group() && page->expert(); }));
    page->rightButtonTapAction();
    ASSERT_TRUE(ScreenRegistry::isExactly(top(), "VBHelpPublishVC"));
    EXPECT_EQ(top()->property("helpType").toInt(), 8);
    m_navi->popToRootViewController(false);
    delete strip;
}
