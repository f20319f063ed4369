// What the post lists share: the refresh that keeps the replied post loaded
// and the WeChat-sent share count.
#include "core/session/DataCenter.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/PostListActions.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace platform;

namespace {

// These tests drive the paging and share helpers without a network: the load callback handed to
// refreshKeeping answers on the spot or is stored for later, and share reports go through the
// default NotificationCenter. Posts built by this helper carry an id and a share count, which is
// what the checks read back. Ids are QVariants, so a test can mix numbers and text.
std::shared_ptr<VBPost> post(const QVariant& id, int shares = 0)
{
    auto p = std::make_shared<VBPost>();
    p->ID = id;
    p->shareNum = shares;
    return p;
}

} // namespace

TEST(PostLists, TheRefreshAfterAReplyAsksForWholePagesHoldingTheRepliedPost)
{
    struct Case {
        int keep;
        int perPage;
        int asked;
    };
    // The kept row counts from zero, so the answer is one page more than the whole pages before
    // it: row 5 fits in the first 6, while row 6 is the seventh and needs 12. A page size of 0
    // asks for 0.
    const Case cases[] = {{0, 6, 6}, {5, 6, 6}, {6, 6, 12}, {13, 6, 18}, {8, 8, 16}, {7, 8, 8}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(group_paging::keepingCount(c.keep, c.perPage), c.asked) << c.keep << " " << c.perPage;
}

TEST(PostLists, TheKeptRowIsSpentHoweverTheRefreshEndsAndOnlyAnAcceptedOneReplacesTheRows)
{
    struct Case {
        bool accepted;
        int rowsAfter;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 2}}) {
        QObject screen;
        BNPullTableView list(QRectF(0, 0, 320, 480));
        list.setCountPerPage(6);
        QList<std::shared_ptr<VBPost>> rows{post(1), post(2)};
        // Row 13 with pages of 6 lies on the third page, hence the 18 asked below.
        int keep = 13;
        int asked = -1;
        int ran = 0;
        group_paging::refreshKeeping<VBPost>(
            &screen, &list, rows, &keep,
            [&](int count, auto complete, auto failure) {
                asked = count;
                c.accepted ? complete({post(9)}) : failure();
            },
            [&] { ++ran; });
        // The row is back to 0 after a failure too, so the next refresh does not ask for the
        // larger count again. The final callback runs on success alone.
        EXPECT_EQ(asked, 18);
        EXPECT_EQ(keep, 0);
        EXPECT_EQ(rows.size(), c.rowsAfter);
        EXPECT_EQ(ran, c.accepted ? 1 : 0);
    }
}

TEST(PostLists, AnAnswerReachingAGoneScreenChangesNothing)
{
    // The list, rows and row number outlive the screen, so the late answer still has something it
    // could wrongly change.
    BNPullTableView list(QRectF(0, 0, 320, 480));
    list.setCountPerPage(6);
    QList<std::shared_ptr<VBPost>> rows{post(1)};
    int keep = 7;
    std::function<void()> answer;
    {
        QObject screen;
        group_paging::refreshKeeping<VBPost>(&screen, &list, rows, &keep, [&](int, auto complete, auto) {
            answer = [complete] { complete({post(9)}); };
        });
    }
    answer();
    EXPECT_EQ(keep, 7);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->ID, QVariant(1));
}

TEST(PostLists, AShareWeChatReportsSentCountsOnTheShownPostsOfThatIdAndRedrawsThemOnce)
{
    struct Case {
        QVariant topicId;
        QList<int> shares;
        int redraws;
    };
    // Ids match across types: 2 finds both the number 2 and the text "2", taking each from 5 to 6
    // with a single redraw. An unmatched or invalid id redraws nothing.
    const Case cases[] = {
        {2, {0, 6, 6}, 1},
        {QStringLiteral("1"), {1, 5, 5}, 1},
        {9, {0, 5, 5}, 0},
        {QVariant(), {0, 5, 5}, 0},
    };
    for (const Case& c : cases) {
        auto context = std::make_unique<QObject>();
        QList<std::shared_ptr<VBPost>> shown{post(1), post(2, 5), post(QStringLiteral("2"), 5)};
        int redraws = 0;
        post_list::countWeChatShares(context.get(), [&] { return shown; }, [&] { ++redraws; });
        NotificationCenter::defaultCenter().post(kNoteWXShareSent, nullptr, {{QStringLiteral("topicId"), c.topicId}});
        QList<int> shares;
        for (const auto& p : shown)
            shares << p->shareNum;
        EXPECT_EQ(shares, c.shares) << c.topicId.toString().toStdString();
        EXPECT_EQ(redraws, c.redraws);

        // Gone with its context: a later report counts nothing.
        context.reset();
        NotificationCenter::defaultCenter().post(kNoteWXShareSent, nullptr, {{QStringLiteral("topicId"), c.topicId}});
        QList<int> after;
        for (const auto& p : shown)
            after << p->shareNum;
        EXPECT_EQ(after, c.shares);
    }
}
