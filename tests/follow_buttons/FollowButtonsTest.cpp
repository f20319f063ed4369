// Every screen's follow button follows its call's own outcome: shown at
// once, put back when the service refuses or the call fails, kept when a
// newer call for the member (from any screen) cancels it; the nearby member
// of that id shows the same.
#include "accounts/social/AddFreindsVC.h"
#include "accounts/social/StarFriendCell.h"
#include "core/net/NetLayer.h"
#include "core/session/PoboUser.h"
#include "tests/wall_detail/DetailTestSupport.h"
#include "tools/fixture-service/demo/tv.h"
#include "wall/detail/PraiseViewController.h"
#include "wall/tv/PoboTVViewController.h"

#include <functional>

using namespace platform;
using namespace wall_detail_test;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// One follow button on a shown screen: the member it follows, its tap and
// what it shows now.
struct Button_ {
    qint64 member = 0;
    // Both functions look the button up again whenever they are called, so they work on the cell
    // shown at that moment and not on one kept from the opening of the screen.
    std::function<void()> tap;
    std::function<bool()> shown;
};

struct Outcome {
    const char* name;
    fixture::Reply reply;
    bool cancelledByANewerCall; // another screen follows the member the same way meanwhile
    bool keepsTheTap;           // the button still shows the tapped state once all has ended
};

// Each screen, given by name as the parameter, runs the same four outcomes. The nearby member in
// the shared DataCenter is the second place where a follow has to show.
class FollowButtonTest : public DetailTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DetailTest::SetUp();
        platform::vendors::setOutsideBaseUrl(QUrl(baseUrl()));
        logIn(1001);
        // One object serves all outcomes: the test gives it the button's member id and starting
        // state before each tap.
        m_nearby = std::make_shared<PoboUser>();
        DataCenter::singleton().nearbyUsers() = {m_nearby};
    }
    void TearDown() override
    {
        // The DataCenter is a singleton and outlives the test; a member left in its list would be
        // there for the next one.
        DataCenter::singleton().nearbyUsers().clear();
        DetailTest::TearDown();
    }

    // Opens the screen named by the parameter and finds a follow button on it.
    Button_ openScreen(const QString& name)
    {
        // Runs once per outcome, so the page of the outcome before is still on the stack.
        while (m_navi->viewControllers().size() > 1)
            m_navi->popViewController(false);
        if (name == QLatin1String("item detail")) {
            ContentDetailVC* page = open(kPictureItem);
            return {1002, [this, page] { tap(head(page)->isFriendBut()); },
                    [this, page] {
                        settle(page);
                        return head(page)->isFriend();
                    }};
        }
        if (name == QLatin1String("praise list")) {
            auto* page = new PraiseViewController;
            page->setPicId(kPictureItem);
            m_navi->pushViewController(page, false);
            page->view()->layoutIfNeeded();
            // The first row can only be fetched once the list has loaded.
            EXPECT_TRUE(waitFor([page] { return page->praiseArray().size() == 7; }));
            auto row = [page] {
                page->praisetableView()->layoutVisibleRows();
                return qobject_cast<PraiseViewCell*>(page->praisetableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
            };
            return {1003, [this, row] { tap(row()->poboBtn()); }, [row] { return row()->isFriend(); }};
        }
        if (name == QLatin1String("pet TV")) {
            auto* page = new PoboTVViewController;
            m_navi->pushViewController(page, false);
            page->view()->layoutIfNeeded();
            EXPECT_TRUE(waitFor([page] { return !page->tableArray().isEmpty(); }));
            // Rows are configured on the pass after their layout.
            auto row = [page] {
                TableView* table = page->tableView()->tableView();
                // Brings the second row into view, so that there is a cell for it to return.
                table->scrollToRowAtIndexPath(IndexPath{0, 1}, TableViewScrollPosition::Top, false);
                spin(30);
                table->layoutVisibleRows();
                spin(30);
                auto* cell = qobject_cast<PoboTVCell*>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
                EXPECT_TRUE(cell);
                return cell;
            };
            // Ties the button to the author of the row it stands on; the nearby member gets this
            // id, and with another one the two could not change together.
            EXPECT_EQ(toInteger(page->tableArray().at(1)->woid), fixture::tv_demo::kFollowedAuthor);
            return {fixture::tv_demo::kFollowedAuthor, [this, row] { tap(row()->isFriendBut()); },
                    [row] { return row()->isFriend(); }};
        }
        // Any name not matched above ends up here, which for the listed parameters is "add
        // friends".
        auto* page = new AddFreindsVC;
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        EXPECT_TRUE(waitFor([page] { return page->starFriendsArray().size() == 10; }));
        auto row = [page] {
            page->addFriendsTableView()->layoutVisibleRows();
            return qobject_cast<StarFriendCell*>(page->addFriendsTableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        };
        return {page->starFriendsArray().first()->woID.toLongLong(), [row] { row()->poboTaBut(); },
                [row] {
                    // The flag and the picture must agree: a cell whose flag has changed but whose
                    // button still has the old picture does not count as showing the follow.
                    StarFriendCell* cell = row();
                    return cell->isfriend() && cell->poboTaButton()->backgroundImageForState(ControlStateNormal)
                                                   == Image::named(QStringLiteral("poboUnTaBut"));
                }};
    }

    std::shared_ptr<PoboUser> m_nearby;
};

TEST_P(FollowButtonTest, ShowsAtOnceAndFollowsItsOwnOutcome)
{
    const Outcome outcomes[] = {
        {"accepted", fixture::Reply::code(0), false, true},
        {"refused", fixture::Reply::code(1, QStringLiteral("no")), false, false},
        {"failed", fixture::Reply::dropConnection(), false, false},
        {"cancelled by a newer call", fixture::Reply::code(0), true, true},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(std::string(GetParam()) + ", " + o.name);
        Button_ button = openScreen(QString::fromLatin1(GetParam()));
        // Read anew for each outcome, so the test does not depend on what the outcome before left
        // behind. It also picks the call: a followed member is unfollowed, another one followed.
        const bool before = button.shown();
        m_nearby->ID = QString::number(button.member);
        m_nearby->isfriend = before;
        const QString path = before ? QStringLiteral("friend/delFrnd") : QStringLiteral("friend/addFrnd");
        fixture::Reply reply = o.reply;
        // The delay keeps the answer away while the checks right after the tap run, so they see
        // the state the tap alone made. The 500 ms spin further down is longer than it, so a late
        // reply has landed by then.
        service().enqueue(path, reply.withDelay(400));
        // Earlier outcomes may have used the same path, so requests are counted from here.
        const int sent = service().requestCount(path);

        button.tap();
        EXPECT_EQ(button.shown(), !before);
        EXPECT_EQ(m_nearby->isfriend, !before);
        // The tap's request must have reached the service, and taken its delayed reply, before
        // another is queued; otherwise the newer call could take the reply meant for the tap.
        ASSERT_TRUE(waitFor([&] { return service().requestCount(path) == sent + 1; }));
        if (o.cancelledByANewerCall) {
            service().enqueue(path, fixture::Reply::code(0));
            // Goes the same way as the tap but not through its button. The tap's call is
            // cancelled, yet the tapped state is right, so putting it back would be wrong.
            NetLayer::followFriendWithTaId(!before, button.member, {}, {}, {});
        }
        ASSERT_TRUE(waitFor([&] { return !NetLayer::sharedInstance().followRequestFor(button.member); }));
        spin(500); // a cancelled call's late reply lands and is dropped
        // For a member not followed at first, "accepted" ends followed, while "refused" and
        // "failed" end unfollowed again.
        const bool after = o.keepsTheTap ? !before : before;
        EXPECT_EQ(button.shown(), after);
        EXPECT_EQ(m_nearby->isfriend, after);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, FollowButtonTest,
                         ::testing::Values("item detail", "praise list", "pet TV", "add friends"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain spaces: "item detail" becomes
                             // "itemdetail".
                             QString name = QString::fromLatin1(info.param);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

} // namespace
