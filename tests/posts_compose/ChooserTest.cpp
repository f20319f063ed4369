// The group chooser against the fixture service: the member's groups two to
// a row, a half opening the composer for its group with the group's tags,
// a refused or empty list, and leaving backwards abandoning the flow.
#include "tests/posts_compose/PostComposeTestSupport.h"

#include "groups/data/NetLayer_Group.h"
#include "groups/tab/VBGroupVC.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;
using namespace posts_compose_test;
using namespace fixture::groups_demo;

namespace {

class ChooserTest : public PostComposeTest {
protected:
    // Opens the chooser and returns once its list has been answered and laid out. The result is
    // null when the push fails, so callers assert it. The waits use EXPECT because an ASSERT can't
    // be used in a function that returns a value.
    VBPostPublishGuideVC* openChooser()
    {
        auto* page = push<VBPostPublishGuideVC>("VBPostPublishGuideVC");
        if (page) {
            EXPECT_TRUE(waitFor([&] { return service().requestCount("group/userGroupsSimplify") > 0; }));
            // The service having seen the request isn't enough: the page must also have let go of
            // it, which is when the answer has been dealt with.
            EXPECT_TRUE(waitFor([page] { return !page->netLayer()->request(NetLayer_Group::UserGroupSimplify); }));
            testing_support::spin(30);
            page->tableView()->layoutIfNeeded();
        }
        return page;
    }
    // Row 0 is the spacer, so groups start at row 1. The cast gives null for a cell of another
    // type, and callers assert the result before using it.
    static VBPostPublishCell* rowCell(VBPostPublishGuideVC* page, int row)
    {
        return qobject_cast<VBPostPublishCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

} // namespace

TEST_F(ChooserTest, FiveGroupsMakeFourRowsAndTheRightHalfOfRowTwoOpensTheFourthGroup)
{
    auto* page = openChooser();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("将帖子发布在"));
    const QJsonObject sent = service().requests("group/userGroupsSimplify").last().business;
    EXPECT_EQ(toInteger(sent.value("woId").toVariant()), kComposer);
    ASSERT_EQ(page->array().size(), fixture::postcompose_demo::kComposerGroupCount);
    TableView* table = page->tableView();
    // One spacer and five groups at two to a row: 1 + 3 = 4. Row r holds groups 2(r - 1) and 2(r -
    // 1) + 1 counted from zero, so the right half of row 2 is index 3, the fourth group.
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 45);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 130);
    EXPECT_EQ(table->contentInset().top, 64);

    // Row 1: the first two groups; row 3: the fifth on the left alone.
    VBPostPublishCell* first = rowCell(page, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->leftTitleLab()->text(), page->array()[0]->name);
    EXPECT_EQ(first->rightTitleLab()->text(), page->array()[1]->name);
    EXPECT_FALSE(first->rightbgView()->isHidden());
    EXPECT_EQ(first->leftImageView()->cornerRadius(), first->leftImageView()->height() / 2);
    // The last row is brought into view before its cell is asked for.
    table->scrollToRowAtIndexPath(IndexPath{0, 3}, TableViewScrollPosition::Bottom, false);
    VBPostPublishCell* last = rowCell(page, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->leftTitleLab()->text(), page->array()[4]->name);
    EXPECT_FALSE(last->leftbgView()->isHidden());
    EXPECT_TRUE(last->rightbgView()->isHidden());

    // Row 2's right half: the fourth group, with its sixteen tags.
    VBPostPublishCell* second = rowCell(page, 2);
    ASSERT_TRUE(second);
    press(second->rightButton());
    // Both conditions matter: the new page can be on top while the slide is still running, and the
    // pop further down should start from a settled stack.
    ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
    auto* composer = qobject_cast<VBPostPublishVC*>(top());
    // The cast alone would also accept a class derived from the composer, so the exact screen is
    // checked as well.
    ASSERT_TRUE(composer && ScreenRegistry::isExactly(composer, "VBPostPublishVC"));
    EXPECT_EQ(toInteger(composer->groupID()), kSixteenTagsGroup);
    ASSERT_EQ(composer->postTags().size(), 16);
    EXPECT_EQ(composer->butArray().size(), 16);
    EXPECT_EQ(composer->postTags().first()->name, QStringLiteral("日常"));

    // The first group has no tags: its composer has no tag button.
    m_navi->popToViewController(page, false);
    table->scrollToRowAtIndexPath(IndexPath{0, 1}, TableViewScrollPosition::Top, false);
    // The cell is asked for again after the scrolling, because the earlier pointer may no longer
    // stand for row 1.
    first = rowCell(page, 1);
    ASSERT_TRUE(first);
    press(first->leftButton());
    ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
    composer = qobject_cast<VBPostPublishVC*>(top());
    ASSERT_TRUE(composer);
    EXPECT_EQ(toInteger(composer->groupID()), kNoTagsGroup);
    EXPECT_TRUE(composer->postTags().isEmpty());
    EXPECT_TRUE(composer->eventMarkButton()->isHidden());
}

TEST_F(ChooserTest, ARefusedListOrNoGroupsLeaveOnlyTheSpacer)
{
    struct Row {
        const char* name;
        qint64 member;
        bool refused;
    };
    // A refusal and a truly empty list have to look the same: no groups, and a table of 1 + 0
    // rows.
    for (const Row& row : {Row{"refused", kComposer, true}, Row{"a member in no group", kNoGroupsMember, false}}) {
        SCOPED_TRACE(row.name);
        logIn(row.member);
        // The refusal is queued before the page opens, since opening it is what sends the request.
        if (row.refused)
            service().enqueue(QStringLiteral("group/userGroupsSimplify"), fixture::Reply::code(1, QStringLiteral("失败")));
        auto* page = openChooser();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->array().isEmpty());
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
        // The loading prompt has to go after a refusal too, not just after a list that arrived.
        ASSERT_TRUE(waitFor([] { return !PromptManager::sharedInstance()->loadingPromptView(); }));
        m_navi->popToRootViewController(false);
    }
}

TEST_F(ChooserTest, LeavingBackwardsAbandonsTheFlowWhileAComposerOverItDoesNot)
{
    DataCenter& dc = DataCenter::singleton();
    // Neither value is 0, so the reset at the end can be told from flags that were never set.
    dc.setPublishEntrance(3);
    dc.setPublishType(2);
    auto* page = openChooser();
    ASSERT_TRUE(page);
    // Covered by the composer: the flow goes on.
    VBPostPublishCell* row = rowCell(page, 1);
    ASSERT_TRUE(row);
    press(row->rightButton());
    ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
    EXPECT_EQ(dc.publishEntrance(), 3);
    EXPECT_EQ(dc.publishType(), 2);
    // Coming back from the composer uncovers the chooser with the entrance still 3, so being
    // covered and shown again doesn't count as leaving.
    m_navi->popViewController(false);
    ASSERT_EQ(top(), page);
    EXPECT_EQ(dc.publishEntrance(), 3);

    // Back from the chooser: both flags return to 0.
    m_navi->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return top() != page; }));
    EXPECT_EQ(dc.publishEntrance(), 0);
    EXPECT_EQ(dc.publishType(), 0);
}

TEST_F(ChooserTest, TheGroupTabsWriteButtonReachesTheRealChooser)
{
    // Both flags are stored before the tab exists, so they already hold when its view is first
    // laid out.
    UserDefaults::standard().setObject2(VBGroupVC::kGuideShownKey, true);
    UserDefaults::standard().setObject2(QStringLiteral("KEY_MYGROUP_ENTERED"), true);
    auto* tab = new VBGroupVC;
    m_navi->pushViewController(tab, false);
    tab->view()->layoutIfNeeded();
    tab->rightButtonTapAction();
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostPublishGuideVC"); }));
    EXPECT_TRUE(qobject_cast<VBPostPublishGuideVC*>(top()));
    // Nothing in this test sets the entrance, so the 3 belongs to the tab's own path. It is the
    // value that later takes a submitted post to the group page.
    EXPECT_EQ(DataCenter::singleton().publishEntrance(), 3);
    // A filled list shows that the page reached from the tab also makes its request.
    ASSERT_TRUE(waitFor([&] { return !qobject_cast<VBPostPublishGuideVC*>(top())->array().isEmpty(); }));
}
