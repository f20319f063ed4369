// The header rows of a timeline: both member cards with their age texts,
// the own card's account heads and city, the follow toggle of another
// member's card against the service, the login rows and the count row.
#include "tests/timemachine/TimelineViewsTestSupport.h"

#include "core/net/NetLayer.h"
#include "tests/support/FollowOutcomes.h"
#include "timemachine/cells/VBMyTMLoginCell.h"
#include "timemachine/cells/VBMyTMNotLoginCell.h"
#include "timemachine/cells/VBUserInfoForHisTimeCell.h"
#include "timemachine/cells/VBUserInfoForMyTimeCell.h"
#include "timemachine/cells/VBWonderCountView.h"
#include "timemachine/timeline/TimelineRows.h"

using namespace platform;
using namespace timeline_views_test;

namespace {

// Tests the header cells by configuring them directly, tapping their controls and reading labels,
// images and frames. CardScreen stands in for the screen and notes which delegate calls arrive, in
// order. The follow tests go further and talk to the fixture service: the tap changes the shared
// VBTimeUser and the button, and the service's answer then confirms or reverts both. member() and
// account() supply the data, and cell() puts a fresh cell on show, which the taps need.
std::shared_ptr<VBTimeUser> member(qint64 id, int ageMonth = 14, bool isFriend = false)
{
    auto user = std::make_shared<VBTimeUser>();
    user->ID = id;
    user->nickname = QStringLiteral("旺财");
    user->familyName = QStringLiteral("金毛");
    user->agemonth = ageMonth;
    user->isMale = true;
    user->cityName = QStringLiteral("杭州");
    user->isFriend = isFriend;
    return user;
}

std::shared_ptr<VBUserStoreEntity> account(qint64 id)
{
    auto row = std::make_shared<VBUserStoreEntity>();
    row->setWoID(id);
    row->setValue(VBUserStoreEntity::Icon, QString());
    return row;
}

// One delegate for the four kinds of view, so that a single list shows both which call was made
// and in what order.
class CardScreen : public QObject,
                   public VBUserInfoForMyTimeCellDelegate,
                   public VBMyTMNotLoginCellDelegate,
                   public VBMyTMLoginCellDelegate,
                   public VBWonderCountViewDelegate {
public:
    QStringList heard;
    // The row from the latest account tap. It is the same shared object the card was given, so
    // comparing pointers identifies the head that was tapped.
    std::shared_ptr<VBUserStoreEntity> account;
    void myTimelineCityInfoButtonPressed() override { heard << "city"; }
    void myTimelineHeaderIVTapped() override { heard << "head"; }
    void myTimelineIconIVTappedWith(const std::shared_ptr<VBUserStoreEntity>& row) override
    {
        heard << "account";
        account = row;
    }
    void myTimelineIconMoreTapped() override { heard << "more"; }
    void myTMNotLoginCellLoginButtonPressed() override { heard << "notLoginCell"; }
    void myTMLoginCellLoginButtonPressed() override { heard << "loginCell"; }
    void wonderCountViewRecordButtonAction() override { heard << "record"; }
};

} // namespace

class TimelineHeaderCellsTest : public TimelineViewsTest {
protected:
    // Creates the cell from its nib, shows it and moves it to the origin. The size from the nib is
    // kept, which lets a test compare it with the row height constants.
    template <class C>
    C* cell()
    {
        auto* c = shown(BNNibCell::create<C>());
        c->setFrame(QRectF(QPointF(0, 0), c->frame().size()));
        return c;
    }
};

TEST_F(TimelineHeaderCellsTest, BothCardsShowSexNameAndAgeTheSameWay)
{
    logIn(1001, {{"cityname", QStringLiteral("杭州")}});
    struct Case {
        const char* name;
        int ageMonth;
        QString line;
    };
    // Ages below a year are given in months, with 0 shown as 1; from 12 on they are whole years
    // rounded down, so 35 months read 2岁.
    const Case cases[] = {
        {"newborn", 0, "金毛 | 1个月"},   {"eleven months", 11, "金毛 | 11个月"},
        {"one year", 12, "金毛 | 1岁"},   {"almost three", 35, "金毛 | 2岁"},
    };
    auto* mine = cell<VBUserInfoForMyTimeCell>();
    auto* his = cell<VBUserInfoForHisTimeCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mine->configWithUserInfo(member(1001, c.ageMonth), {});
        his->configWithUserInfo(member(1003, c.ageMonth));
        // Both cells derive from TimeCardCell, and the casts let one set of checks run on the two
        // of them.
        for (TimeCardCell* card : {static_cast<TimeCardCell*>(mine), static_cast<TimeCardCell*>(his)}) {
            EXPECT_EQ(card->familyAgeLabel()->text(), c.line);
            EXPECT_EQ(card->nicknameLabel()->text(), QStringLiteral("旺财"));
            EXPECT_TRUE(shows(card->sexIV(), "userSexMale"));
            EXPECT_EQ(card->locationButton()->currentTitle(), QStringLiteral("杭州"));
            EXPECT_EQ(card->backgroundColor().qcolor().rgb(), QColor(0xF8, 0xF8, 0xF8).rgb());
        }
    }
    auto female = member(1003);
    female->isMale = false;
    his->configWithUserInfo(female);
    EXPECT_TRUE(shows(his->sexIV(), "userSexFemale"));
    // No member: the texts stay.
    const QString line = his->familyAgeLabel()->text();
    // An empty line would make the next comparison pass without showing anything.
    ASSERT_FALSE(line.isEmpty());
    his->configWithUserInfo(nullptr);
    EXPECT_EQ(his->familyAgeLabel()->text(), line);
    // The card keeps the member it had as well as the texts, so a null member leaves it as it was.
    EXPECT_EQ(his->userInfo(), female);
}

// At most two heads are shown, but extraAccounts() keeps the full list. The sign after them is
// accountPlus1 for none or one account and accountPlus2 from two on.
TEST_F(TimelineHeaderCellsTest, TheOwnCardShowsUpToTwoOtherAccountsAndPutsTheCityAfterTheFamilyLine)
{
    logIn(1001, {{"cityname", QStringLiteral("杭州")}});
    struct Case {
        const char* name;
        int accounts;
        bool icon1, icon2;
        const char* more;
    };
    const Case cases[] = {
        {"none", 0, false, false, "accountPlus1"},
        {"one", 1, true, false, "accountPlus1"},
        {"two", 2, true, true, "accountPlus2"},
        {"three", 3, true, true, "accountPlus2"},
    };
    auto* card = cell<VBUserInfoForMyTimeCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBUserInfoForMyTimeCell::Accounts rows;
        for (int i = 0; i < c.accounts; ++i)
            rows << account(2001 + i);
        card->configWithUserInfo(member(1001), rows);
        EXPECT_EQ(visible(card->iconIV1()), c.icon1);
        EXPECT_EQ(visible(card->iconIV2()), c.icon2);
        EXPECT_TRUE(shows(card->iconIVMore(), c.more));
        EXPECT_EQ(card->extraAccounts().size(), c.accounts);
    }
    // A nil member refreshes only the account heads.
    card->configWithUserInfo(nullptr, {account(2001)});
    EXPECT_EQ(card->nicknameLabel()->text(), QStringLiteral("旺财"));
    EXPECT_FALSE(visible(card->iconIV2()));

    const Label* line = card->familyAgeLabel();
    ASSERT_TRUE(visible(card->locationIconIV()));
    // The city follows the end of the family line, so its position is checked relative to that
    // label and not as fixed numbers. The button sits 6 above the icon, which puts it 5 above the
    // label's top.
    EXPECT_EQ(card->locationIconIV()->x(), line->x() + line->width() + 5);
    EXPECT_EQ(card->locationIconIV()->y(), line->y() + 1);
    EXPECT_EQ(card->locationButton()->x(), card->locationIconIV()->x() + card->locationIconIV()->width() + 1);
    EXPECT_EQ(card->locationButton()->y(), card->locationIconIV()->y() - 6);
}

TEST_F(TimelineHeaderCellsTest, TheOwnCardsTapsReachTheScreenWithTheTappedAccount)
{
    logIn(1001, {{"cityname", QStringLiteral("杭州")}});
    CardScreen screen;
    auto* card = cell<VBUserInfoForMyTimeCell>();
    card->setDelegate(&screen);
    const auto rows = VBUserInfoForMyTimeCell::Accounts{account(2001), account(2002)};
    card->configWithUserInfo(member(1001), rows);
    tap(card->headerIV());
    // The second head is tapped before the first, so a card that reported its first row for both,
    // or went by the order of taps, would fail.
    tap(card->iconIV2());
    EXPECT_EQ(screen.account, rows.at(1));
    tap(card->iconIV1());
    EXPECT_EQ(screen.account, rows.at(0));
    tap(card->iconIVMore());
    tap(card->locationButton());
    EXPECT_EQ(screen.heard, QStringList({"head", "account", "account", "more", "city"}));
}

// Calls the locating callbacks directly, so no real position is needed. A failure changes just the
// button's text; a titled place becomes the button's text, the signed-in member's city and a
// request to the service.
TEST_F(TimelineHeaderCellsTest, TheOwnCardTakesALocatedCityAsTheMembersAndSaysSoWhenLocatingFails)
{
    logIn(1001);
    auto* card = cell<VBUserInfoForMyTimeCell>();
    card->locationControllerDidFailWithError(LocationController::sharedInstance(), 0);
    EXPECT_EQ(card->locationButton()->currentTitle(), QStringLiteral("设置城市"));
    // A place without a title is a failure too.
    card->locationControllerDidUpdateToCity(LocationController::sharedInstance(), QVariantMap{});
    EXPECT_EQ(card->locationButton()->currentTitle(), QStringLiteral("设置城市"));
    // The prompt text on the button must not end up as the member's city.
    EXPECT_TRUE(VovePortal::share().user()->city().isEmpty());

    card->locationControllerDidUpdateToCity(LocationController::sharedInstance(),
                                            QVariantMap{{"title", QStringLiteral("宁波")}});
    EXPECT_EQ(card->locationButton()->currentTitle(), QStringLiteral("宁波"));
    EXPECT_EQ(VovePortal::share().user()->city(), QStringLiteral("宁波"));
    ASSERT_TRUE(testing_support::waitFor([&] { return count(QStringLiteral("user/setCity")) == 1; }));
    EXPECT_EQ(service().requests(QStringLiteral("user/setCity")).last().business.value("cityName").toString(),
              QStringLiteral("宁波"));
}

// Runs one follow per outcome on the same card and member. The tap shows the follow at once, and
// the answer decides whether it stays.
TEST_F(TimelineHeaderCellsTest, AFollowFromAnotherMembersCardKeepsOnlyWhatTheServiceTook)
{
    logIn(1001);
    auto* card = cell<VBUserInfoForHisTimeCell>();
    // A card without a member has nobody to follow, so the button is hidden until it is
    // configured.
    EXPECT_FALSE(visible(card->smellButton()));
    auto shownMember = member(1003);
    card->configWithUserInfo(shownMember);
    ASSERT_TRUE(visible(card->smellButton()));
    int sent = 0;
    for (const testing_support::FollowOutcome& c : testing_support::followOutcomes()) {
        SCOPED_TRACE(c.name);
        fixture::Reply reply = c.reply;
        // The delay of 150 ms leaves time to see the state set by the tap before the answer can
        // change it.
        service().enqueue(QStringLiteral("friend/addFrnd"), reply.withDelay(150));
        // Each round has to start from not followed, and nothing in the loop unfollows. An outcome
        // that keeps the follow can therefore only be the last in the list.
        ASSERT_FALSE(shownMember->isFriend);
        tap(card->smellButton());
        // At once, before the answer.
        EXPECT_TRUE(shownMember->isFriend);
        EXPECT_EQ(card->smellButton()->currentBackgroundImage(), Image::named(QStringLiteral("poboUnTaBut")));
        // The count runs over all rounds, so the wait is for one request more than those already
        // sent.
        ASSERT_TRUE(testing_support::waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == sent + 1; }));
        ++sent;
        // The request is gone from NetLayer once it has been answered; the short spin after it
        // lets the card take in the result.
        ASSERT_TRUE(testing_support::waitFor(
            [] { return !NetLayer::sharedInstance().followRequestFor(QStringLiteral("1003")); }));
        testing_support::spin(50);
        EXPECT_EQ(shownMember->isFriend, c.kept);
        EXPECT_EQ(card->smellButton()->currentBackgroundImage(),
                  Image::named(c.kept ? QStringLiteral("poboUnTaBut") : QStringLiteral("poboTaBut")));
    }
    EXPECT_EQ(service().requests(QStringLiteral("friend/addFrnd")).last().business.value("friendWoId").toString(),
              QStringLiteral("1003"));
}

// Covers two orders of events: a follow tapped while logged out, which is sent after the login,
// and a refusal that arrives after a newer tap.
TEST_F(TimelineHeaderCellsTest, ALaterTapWinsAndALoggedOutFollowWaitsForTheLoginAndItsAnswer)
{
    auto* card = cell<VBUserInfoForHisTimeCell>();
    auto shownMember = member(1003);
    card->configWithUserInfo(shownMember);
    tap(card->smellButton());
    // The logged-out tap brings up a prompt, sends nothing and leaves the member as it was, unlike
    // a tap with a member signed in.
    EXPECT_EQ(m_prompts->shown.count(QStringLiteral("tips")), 1);
    testing_support::spin(100);
    EXPECT_EQ(count(QStringLiteral("friend/addFrnd")), 0);
    EXPECT_FALSE(shownMember->isFriend);

    fixture::Reply taken = fixture::Reply::code(0);
    service().enqueue(QStringLiteral("friend/addFrnd"), taken.withDelay(300));
    logIn(1001);
    // Passing the id here sends the follow that the tap couldn't. It isn't shown in advance:
    // isFriend is still false while the answer is held back for 300 ms, and turns true with it.
    NetLayer::sharedInstance().loginSuccess(QStringLiteral("1003"));
    ASSERT_TRUE(testing_support::waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == 1; }));
    EXPECT_FALSE(shownMember->isFriend);
    ASSERT_TRUE(testing_support::waitFor([&] { return shownMember->isFriend; }));
    EXPECT_EQ(card->smellButton()->currentBackgroundImage(), Image::named(QStringLiteral("poboUnTaBut")));

    // Unfollow refused, but a newer tap follows again before the refusal
    // lands: the newer state stays.
    fixture::Reply refused = fixture::Reply::code(3, QStringLiteral("失败"));
    // The refusal takes 400 ms and the newer follow 100 ms, so the older answer would come last.
    // Undoing the unfollow on its own terms must not disturb what the later tap set.
    service().enqueue(QStringLiteral("friend/delFrnd"), refused.withDelay(400));
    service().enqueue(QStringLiteral("friend/addFrnd"), taken.withDelay(100));
    tap(card->smellButton());
    EXPECT_FALSE(shownMember->isFriend);
    tap(card->smellButton());
    EXPECT_TRUE(shownMember->isFriend);
    // The second addFrnd is the one from the latest tap; the first was sent by the login above.
    ASSERT_TRUE(testing_support::waitFor([&] { return count(QStringLiteral("friend/addFrnd")) == 2; }));
    ASSERT_TRUE(testing_support::waitFor(
        [] { return !NetLayer::sharedInstance().followRequestFor(QStringLiteral("1003")); }));
    // Waits longer than the refusal's 400 ms, so that a late change to the state or the button
    // would show in the checks below.
    testing_support::spin(500);
    EXPECT_TRUE(shownMember->isFriend);
    EXPECT_EQ(card->smellButton()->currentBackgroundImage(), Image::named(QStringLiteral("poboUnTaBut")));
}

TEST_F(TimelineHeaderCellsTest, TheLoginRowsAndTheCountRowReportTheirButtons)
{
    CardScreen screen;
    auto* notLogin = cell<VBMyTMNotLoginCell>();
    auto* login = cell<VBMyTMLoginCell>();
    // The table takes its row heights from these constants, so a nib of another height would be
    // cut off or leave a gap.
    EXPECT_EQ(notLogin->height(), timeline_rows::kNotLoginCardRowHeight);
    EXPECT_EQ(login->height(), timeline_rows::kLoginRowHeight);
    // The two login cells are searched for the button by its object name, so one lookup serves
    // both.
    auto loginButton = [](View* c) { return c->findChild<Button*>(QStringLiteral("loginButton")); };
    // This tap must pass without a delegate and leave no trace: the final list has notLoginCell
    // once, from the second tap.
    tap(loginButton(notLogin)); // no delegate yet: nothing to tell
    notLogin->setDelegate(&screen);
    login->setDelegate(&screen);
    tap(loginButton(notLogin));
    tap(loginButton(login));

    auto* count = shown(BNNibView::create<VBWonderCountView>());
    EXPECT_EQ(count->height(), timeline_rows::kCountRowHeight);
    count->setDelegate(&screen);
    tap(count->recordButton());
    EXPECT_EQ(screen.heard, QStringList({"notLoginCell", "loginCell", "record"}));

    struct Case {
        int moments;
        QString text;
    };
    // The same view is reused from 12 down to -3, so zero has to clear the text left by 1. A
    // negative count is treated like zero.
    const Case cases[] = {{12, "12 个精彩瞬间"}, {1, "1 个精彩瞬间"}, {0, ""}, {-3, ""}};
    for (const Case& c : cases) {
        count->configWithWonderCount(c.moments);
        EXPECT_EQ(count->countLabel()->text(), c.text) << c.moments;
    }
}
