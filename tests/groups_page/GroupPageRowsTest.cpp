// What the group page does with its rows and buttons: opening threads,
// timelines, the album, the members and the composer; deleting an own post;
// following an author; sharing a post to the outside networks and WeChat.
#include "tests/groups_page/GroupPageTestSupport.h"
#include "tests/support/FollowOutcomes.h"

#include "app/ClientSetup.h"
#include "tests/support/WeChatShareSupport.h"

using namespace platform;
using namespace groups_page_test;
using testing_support::waitFor;

// Each test logs in as kOwnAuthor, opens the main group through the fixture and acts on the page
// or its cells as a user would, then checks the screen on top, the loaded posts or the last
// request the fixture's service received. Row 0 is the header, so row r shows the post at r - 1 of
// the page's array. Deletes and follows change the array at once and are settled by the service's
// answer, which is why these tests check both before and after waiting. Replies are queued before
// the action that consumes them.
TEST_F(GroupPageTest, RowsHeadsAndButtonsOpenTheirScreens)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    // A null property means that only the class of the opened screen is checked.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* opens;
        const char* property;
        QVariant value;
    };
    // Row 2 is the second post, 3002, because the header takes row 0. The head in row 5 belongs to
    // the logged-in user and leads to a different screen than another member's.
    const Case cases[] = {
        {"a post", [&] { page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 2}); },
         "VBPostDetailVC", "postID", qint64(3002)},
        {"another member's head", [&] { row(page, 1)->headImagePressed(); }, "HisTimeMachineVC", "taId", qint64(1002)},
        {"an author's name", [&] { row(page, 1)->petNamePressedAction(); }, "HisTimeMachineVC", "taId", qint64(1002)},
        {"the own head", [&] { row(page, 5)->headImagePressed(); }, "MyTimeMachineVC", nullptr, {}},
        {"the album", [&] { tap(header(page)->pictureButton()); }, "VBGroupPictureVC", "groupID", qint64(kMainGroup)},
        {"the members", [&] { tap(header(page)->memberButton()); }, "VBGroupMemberVC", "groupID",
         qint64(kMainGroup)},
        {"the composer", [&] { page->rightButtonTapAction(); }, "VBPostPublishVC", "groupID", qint64(kMainGroup)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // The wait also covers the end of the transition, so the pop below does not start while
        // the push is still running.
        ASSERT_TRUE(waitFor([&] { return top() != page && !m_navi->isTransitioning(); }));
        EXPECT_TRUE(ScreenRegistry::isExactly(top(), c.opens)) << top()->metaObject()->className();
        if (c.property) {
            EXPECT_EQ(platform::toInteger(top()->property(c.property)), c.value.toLongLong());
        }
        // The composer receives the group's tags as a list of maps.
        if (QLatin1String(c.opens) == QLatin1String("VBPostPublishVC")) {
            const QVariantList tags = top()->property("postTagArray").toList();
            ASSERT_EQ(tags.size(), 4);
            EXPECT_EQ(tags.first().toMap().value("name").toString(), QStringLiteral("狗狗"));
        }
        m_navi->popToViewController(page, false);
    }
    // The header row opens nothing.
    page->didSelectRowAtIndexPath(page->tableView()->tableView(), IndexPath{0, 0});
    // Nothing is expected to happen, so there is no condition to wait for; the short spin gives an
    // unwanted push time to show.
    testing_support::spin(50);
    EXPECT_EQ(top(), page);
}

TEST_F(GroupPageTest, AConfirmedDeleteRemovesThatPostWhereverItNowStands)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    const qint64 own = kFirstPost + 4; // row 5
    ASSERT_EQ(platform::toInteger(page->array().at(4)->ID), own);
    VBGroupDetailTableCell* cell = row(page, 5);
    ASSERT_TRUE(cell->deleteButton() && !cell->deleteButton()->isHidden());
    // The scroll may have asked for the next page: let it land first.
    ASSERT_TRUE(waitFor([&] { return !page->netLayer()->postsRequest(); }));
    // The expected list is worked out from this copy by the same two removals: without 3001 and
    // the own 3005, it starts 3002, 3003, 3004, 3006.
    QList<qint64> kept = ids(page);
    // A refresh moved the post before the confirmation came: the old row is another post now.
    page->array().removeFirst();
    kept.removeFirst();
    kept.removeOne(own);
    ASSERT_EQ(kept.mid(0, 4), (QList<qint64>{3002, 3003, 3004, 3006}));
    // The cell was fetched before the shift, when its post stood at index 4. That index now holds
    // 3006, so a delete by row number would remove the wrong post.
    cell->deleteBtnPressedAction();
    cell->confirmButtonAction();
    EXPECT_FALSE(ids(page).contains(own));
    EXPECT_EQ(ids(page), kept);
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("topic/delTopic")) == 1; }));
    EXPECT_EQ(lastSent(QStringLiteral("topic/delTopic")).value("id").toInteger(), own);
    EXPECT_EQ(lastSent(QStringLiteral("topic/delTopic")).value("woId").toInteger(), kOwnAuthor);
    // The service took it: the next page no longer lists it.
    const int loads = count(kPosts);
    page->tableRefreshAction();
    waitForPosts(page, loads + 1);
    EXPECT_FALSE(ids(page).contains(own));
}

// A delete the service refuses, or that never arrives, brings the post back
// where it stood, with a prompt.
TEST_F(GroupPageTest, ARefusedOrLostDeleteBringsThePostBackWhereItStood)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    const qint64 own = kFirstPost + 4; // row 5
    const std::pair<const char*, fixture::Reply> cases[] = {
        {"refused", fixture::Reply::code(3, QStringLiteral("不行"))},
        {"dropped", fixture::Reply::dropConnection()},
    };
    // The service's request count runs on across the cases, so the expected number grows with
    // them.
    int sent = 0;
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        VBGroupDetailTableCell* cell = row(page, 5);
        // A next page landing between the copy and the comparison would lengthen the list and make
        // the exact match below impossible.
        ASSERT_TRUE(waitFor([&] { return !page->netLayer()->postsRequest(); }));
        const QList<qint64> before = ids(page);
        ASSERT_EQ(before.indexOf(own), 4);
        m_prompts->shown.clear();
        service().enqueue(QStringLiteral("topic/delTopic"), reply);
        cell->deleteBtnPressedAction();
        cell->confirmButtonAction();
        // The post is gone before the service has answered; the wait below then covers its return
        // at index 4, with the whole order as before.
        EXPECT_FALSE(ids(page).contains(own));
        ++sent;
        ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("topic/delTopic")) == sent && ids(page) == before; }));
        EXPECT_EQ(m_prompts->shown, QStringList{"text:删除失败"});
    }
}

TEST_F(GroupPageTest, AFollowChangesEveryPostOfTheAuthorAndGoesBackOnARefusal)
{
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    // The second page brings in more posts, and the check below requires at least two by this
    // author; with one, a change to a single post would look the same as a change to all.
    page->tableNextPageLoadingAction();
    waitForPosts(page, 2);
    auto flags = [page](qint64 author) {
        QList<bool> out;
        for (const auto& p : page->array())
            if (platform::toInteger(p->createrID) == author)
                out << p->postCreater->isMyFriend;
        return out;
    };
    const qint64 author = 1003;
    ASSERT_GE(flags(author).size(), 2);
    int sent = 0;
    for (const testing_support::FollowOutcome& c : testing_support::followOutcomes()) {
        SCOPED_TRACE(c.name);
        service().enqueue(QStringLiteral("friend/addFrnd"), c.reply);
        // The loop ends with the author's last loaded post, yet the flags of the earlier ones are
        // checked as well.
        std::shared_ptr<VBPost> post;
        for (const auto& p : page->array())
            if (platform::toInteger(p->createrID) == author)
                post = p;
        page->smellButtonPressedWithPost(post);
        // At once, on every loaded post by the author.
        EXPECT_EQ(flags(author), QList<bool>(flags(author).size(), true));
        ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == sent + 1; }));
        ++sent;
        // The request count can rise before the page has handled the answer, so the spin leaves
        // time for the flags to be kept or put back.
        testing_support::spin(300);
        EXPECT_EQ(flags(author), QList<bool>(flags(author).size(), c.kept));
    }
    EXPECT_EQ(lastSent(QStringLiteral("friend/addFrnd")).value("friendWoId").toString(), QStringLiteral("1003"));
    // A followed author's button says so.
    VBGroupDetailTableCell* cell = nullptr;
    // Rows start at 1 for the header, hence r - 1 into the array; the loop stops at the author's
    // first post.
    for (int r = 1; r <= page->array().size() && !cell; ++r)
        if (platform::toInteger(page->array().at(r - 1)->createrID) == author)
            cell = row(page, r);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->followButton()->isHidden());
}

TEST_F(GroupPageTest, ASharedPostGoesToTheSharePageOrToWeChatWhoseSendAloneCounts)
{
    app::ClientSetup client(QSizeF(320, screenHeight()));
    BNPointers::singleton().setHomeNavi(m_navi);
    logIn(kOwnAuthor);
    auto* page = open(kMainGroup);
    // The shared pointer keeps hold of this post, so its share count can be read after the cases
    // below have run.
    auto post = page->array().at(0); // with a picture and the tag 狗狗

    // The outside networks' page gets the post.
    tap(row(page, 1)->shareButton());
    ActionSheet* sheet = page->shareSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消分享"));
    sheet->tapButton(sheet->firstOtherButtonIndex());
    ASSERT_TRUE(waitFor([&] { return ScreenRegistry::isExactly(top(), "VBPostShareVC") && !m_navi->isTransitioning(); }));
    ViewController* share = top();
    EXPECT_EQ(share->property("postTitle").toString(), post->title);
    EXPECT_EQ(share->property("postCreaterName").toString(), QStringLiteral("球球"));
    EXPECT_EQ(platform::toInteger(share->property("postID")), kAllBadgesPost);
    EXPECT_EQ(platform::toInteger(share->property("postCreaterID")), 1002);
    EXPECT_EQ(share->property("postTag").toString(), QStringLiteral("狗狗"));
    EXPECT_FALSE(share->property("thumbnail").value<QImage>().isNull());
    m_navi->popToViewController(page, false);

    const int before = post->shareNum;
    testing_support::runPostWeChatShareCases(
        [&] {
            // A fresh sheet is opened each time the helper asks for one.
            tap(row(page, 1)->shareButton());
            return page->shareSheet();
        },
        [&] { return page->scene(); }, [&] { return qint64(post->shareNum); }, kAllBadgesPost, 1002);
    // Of all the cases run, two add to the count, and the button shows the new total after a
    // leading space.
    EXPECT_EQ(row(page, 1)->shareButton()->currentTitle(), QStringLiteral(" %1").arg(before + 2));
}
