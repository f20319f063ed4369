// The praise list against the fixture service: the request, the rows, the
// follow buttons shared by every row of a member, and the timelines.
#include "tests/wall_detail/DetailTestSupport.h"

#include "core/net/NetLayer.h"
#include "core/session/PoboUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "wall/detail/PraiseViewController.h"

#include <QJsonArray>

using namespace platform;
using namespace wall_detail_test;
using testing_support::waitFor;

namespace {

// A praiser as the service lists it, with defaults for what a test leaves out: 14 months old, sex
// 1, menttimes 1, not followed. insert replaces a key that is already there, so extra overrides
// the defaults.
QJsonObject entry(qint64 pwoid, const QJsonObject& extra = {})
{
    QJsonObject e{{"pwoid", pwoid}, {"nickName", QStringLiteral("啵友%1").arg(pwoid)}, {"familyName", "柯基"},
                  {"agemonth", 14}, {"sex", 1}, {"menttimes", 1}, {"isMyFriend", 0}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

fixture::Reply listReply(const QJsonArray& items)
{
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"items", items}}}});
}

Image named(const char* name) { return Image::named(QString::fromLatin1(name)); }

class PraiseListTest : public DetailTest {
protected:
    // Pushes the page and waits for the row count. With rows at 0 the wait is met at once, before
    // an answer has come, so callers that expect an empty list must wait for the request
    // themselves.
    PraiseViewController* openList(qint64 picId, int rows)
    {
        auto* page = new PraiseViewController;
        // Set before the push, because the request names the item and goes out when the view
        // loads.
        page->setPicId(picId);
        m_navi->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        EXPECT_TRUE(waitFor([page, rows] { return page->praiseArray().size() == rows; })) << picId;
        page->praisetableView()->layoutVisibleRows();
        return page;
    }
    // Lays the table out before the lookup, so that cells exist after a reload as well. A row
    // without a cell gives null. IndexPath{0, r} takes the section first, the other way round from
    // forRow.
    PraiseViewCell* row(PraiseViewController* page, int r)
    {
        page->praisetableView()->layoutVisibleRows();
        return qobject_cast<PraiseViewCell*>(page->praisetableView()->cellForRowAtIndexPath(IndexPath{0, r}));
    }
};

} // namespace

TEST_F(PraiseListTest, AsksForTheWholeListOnceAndShowsTheRowsInOrder)
{
    logIn(1001);
    // Nothing is queued here, so the seven praisers come from the demo data.
    auto* page = openList(kPictureItem, 7);
    EXPECT_EQ(page->navigationItem()->title(), QStringLiteral("表扬的啵啵"));
    EXPECT_EQ(page->maskView()->superview(), nullptr);
    TableView* table = page->praisetableView();
    EXPECT_EQ(table->frame(), QRectF(0, 0, 320, DataCenter::appSize().height() + 20));
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_EQ(table->separatorStyle(), TableViewCellSeparatorStyle::None);

    const auto requests = service().requests(QStringLiteral("pic/praiseList"));
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject b = requests[0].business;
    // start and num are strings. The two ids below have to be numbers, as toInt gives 0 for a
    // string.
    EXPECT_EQ(b.value("start"), QJsonValue("0"));
    EXPECT_EQ(b.value("num"), QJsonValue("10000"));
    EXPECT_EQ(b.value("picId").toInt(), kPictureItem);
    EXPECT_EQ(b.value("woId").toInt(), 1001);

    // The detail page's praisers, in the answer's order, each row 61 high.
    const qint64 order[] = {1003, 1004, 1005, 1006, 1007, 1008, 1009};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(toInteger(page->praiseArray().at(r).value("pwoid")), order[r]) << r;
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, r}).height(), 61) << r;
    }
    PraiseViewCell* first = row(page, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->praiseNameLab()->text(), page->praiseArray().at(0).value("nickName").toString());
    EXPECT_FALSE(first->praiseNameLab()->text().isEmpty());
    // The first three rows were praised in three different ways, so they cover the three marks.
    EXPECT_EQ(first->praiseMarkImageView()->image(), named("meng_mark_highlighted"));
    EXPECT_EQ(row(page, 1)->praiseMarkImageView()->image(), named("shuai_mark_highlighted"));
    EXPECT_EQ(row(page, 2)->praiseMarkImageView()->image(), named("xihuan_mark_highlighted"));
    // Half a point high at the bottom of the 61 high row, and 10 in from both sides of the 320
    // wide table.
    EXPECT_EQ(first->separatorView()->frame(), QRectF(10, 60, 300, 0.5));
    // The member follows thirty of the community at start: 球球 and the
    // members from 1005 on, not 1003.
    EXPECT_FALSE(first->isFriend());
    // Row 2 is 1005 in the order above.
    PraiseViewCell* followed = row(page, 2);
    ASSERT_NE(followed, nullptr);
    EXPECT_TRUE(followed->isFriend());
    EXPECT_EQ(followed->poboBtn()->backgroundImageForState(ControlStateNormal), named("poboUnTaBut"));
}

TEST_F(PraiseListTest, LoggedOutTheRequestNamesNoMemberAndAnUnknownItemShowsNothing)
{
    auto* page = openList(kPictureItem, 7);
    // The key is left out altogether, not sent as 0 or as an empty string.
    EXPECT_FALSE(service().requests(QStringLiteral("pic/praiseList"))[0].business.contains("woId"));
    // With nobody looking nobody is followed.
    EXPECT_FALSE(row(page, 0)->isFriend());
    m_navi->popViewController(false);

    page = openList(424242, 0);
    // The table is empty from the start, so that alone would prove nothing. The count shows that
    // the request arrived, and the pause after it lets the answer be handled.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/praiseList")) == 2; }));
    testing_support::spin(150);
    EXPECT_EQ(page->praisetableView()->numberOfRowsInSection(0), 0);
    m_navi->popViewController(false);

    page = openList(kBareItem, 0);
    // The count is 3 because it runs over the whole test: the full list, the unknown item and this
    // one.
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("pic/praiseList")) == 3; }));
    testing_support::spin(150);
    EXPECT_EQ(page->praisetableView()->numberOfRowsInSection(0), 0);
}

TEST_F(PraiseListTest, StaleRefusedAndMalformedAnswersChangeNothing)
{
    logIn(1001);
    auto* page = openList(kPictureItem, 7);
    // An answer overtaken by a newer request is dropped.
    fixture::Reply slow = listReply(QJsonArray{entry(1040)});
    // The first request gets one row after 400 ms, the second gets two rows without delay. If the
    // old answer were still taken, a single row of 1040 would be left.
    slow.delayMs = 400;
    service().enqueue(QStringLiteral("pic/praiseList"), slow);
    page->getPraiseListInfo();
    service().enqueue(QStringLiteral("pic/praiseList"), listReply(QJsonArray{entry(1041), entry(1042)}));
    page->getPraiseListInfo();
    ASSERT_TRUE(waitFor([page] { return page->praiseArray().size() == 2; }));
    testing_support::spin(600);
    // The 600 ms are past the delayed answer. The size is asserted before at(0) reads from the
    // list.
    ASSERT_EQ(page->praiseArray().size(), 2);
    EXPECT_EQ(toInteger(page->praiseArray().at(0).value("pwoid")), 1041);

    // A refusal, an answer without the list and a cut connection keep the rows.
    service().enqueue(QStringLiteral("pic/praiseList"), fixture::Reply::code(5, QStringLiteral("busy")));
    service().enqueue(QStringLiteral("pic/praiseList"),
                      fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"items", "none"}}}}));
    service().enqueue(QStringLiteral("pic/praiseList"), fixture::Reply::dropConnection());
    // Each pass uses up one of the three queued answers. The rows are expected to stay as they
    // are, so there is no change to wait for and a fixed pause gives the answer time to arrive.
    for (int i = 0; i < 3; ++i) {
        const int before = service().requestCount(QStringLiteral("pic/praiseList"));
        page->getPraiseListInfo();
        ASSERT_TRUE(waitFor([&] { return service().requestCount(QStringLiteral("pic/praiseList")) == before + 1; }));
        testing_support::spin(150);
        EXPECT_EQ(page->praiseArray().size(), 2) << i;
        // The table's own count is checked besides the stored list, since the two could drift
        // apart on a bad reload.
        EXPECT_EQ(page->praisetableView()->numberOfRowsInSection(0), 2) << i;
    }
}

TEST_F(PraiseListTest, RowContents)
{
    // extra is what differs from the defaults of entry; family, mark and sex are what the row must
    // then show.
    struct Case {
        const char* name;
        QJsonObject extra;
        const char* family;
        const char* mark; // nullptr: none set
        const char* sex;
    };
    // 14 months show as 1岁 and 5 months as 5个月. An empty city adds no trailing bar. In
    // meng_and_love two kinds of praise are set and the meng mark wins.
    const Case cases[] = {
        {"city", {{"cityName", "上海"}}, "柯基 | 1岁 | 上海", "meng_mark_highlighted", "userSexMale"},
        {"empty_city", {{"cityName", ""}, {"agemonth", 5}}, "柯基 | 5个月", "meng_mark_highlighted", "userSexMale"},
        {"meng_and_love", {{"lovetimes", 1}, {"sex", 2}}, "柯基 | 1岁", "meng_mark_highlighted", "userSexFemale"},
        {"shuai", {{"menttimes", 0}, {"dashingtimes", 1}}, "柯基 | 1岁", "shuai_mark_highlighted", "userSexMale"},
        {"love", {{"menttimes", 0}, {"lovetimes", 1}}, "柯基 | 1岁", "xihuan_mark_highlighted", "userSexMale"},
        {"no_kind", {{"menttimes", 0}}, "柯基 | 1岁", nullptr, "userSexMale"},
    };
    QJsonArray items;
    // The rows share one id and still stay separate: the list does not merge entries of the same
    // praiser.
    for (const Case& c : cases)
        items << entry(1040, c.extra);
    // Sex missing reads as female.
    QJsonObject noSex = entry(1041);
    // Taken out of a complete entry, since the defaults would set it to 1. It becomes row 6, after
    // the six cases in rows 0 to 5.
    noSex.remove("sex");
    items << noSex;
    service().enqueue(QStringLiteral("pic/praiseList"), listReply(items));
    auto* page = openList(kPictureItem, int(items.size()));
    for (int r = 0; r < int(std::size(cases)); ++r) {
        PraiseViewCell* cell = row(page, r);
        ASSERT_NE(cell, nullptr) << cases[r].name;
        EXPECT_EQ(cell->praiseFamliyAndAgeLab()->text(), QString::fromUtf8(cases[r].family)) << cases[r].name;
        if (cases[r].mark) {
            EXPECT_EQ(cell->praiseMarkImageView()->image(), named(cases[r].mark)) << cases[r].name;
        }
        EXPECT_EQ(cell->praiseSexImage()->image(), named(cases[r].sex)) << cases[r].name;
    }
    EXPECT_EQ(row(page, 6)->praiseSexImage()->image(), named("userSexFemale"));
}

TEST_F(PraiseListTest, OwnRowHasNoFollowButtonAndRowsOpenTheirTimelines)
{
    // 1003 is the first praiser of this item, so row 0 is the member's own.
    logIn(1003);
    auto* page = openList(kPictureItem, 7);
    EXPECT_TRUE(row(page, 0)->poboBtn()->isHidden());
    EXPECT_FALSE(row(page, 1)->poboBtn()->isHidden());

    tap(row(page, 0));
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "MyTimeMachineVC"); }));
    // Back to the list, as the next tap goes to one of its rows.
    m_navi->popViewController(false);
    tap(row(page, 1));
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "HisTimeMachineVC"); }));
    // The page is given the id of the member in the tapped row, here 1004.
    EXPECT_EQ(toInteger(top()->property("taId")), 1004);
    m_navi->popViewController(false);

    // Logged out, the own id is just another member.
    VovePortal::share().setUser(nullptr);
    // The list is not loaded again in between: which page opens depends on who is logged in at the
    // time of the tap.
    tap(row(page, 0));
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "HisTimeMachineVC"); }));
    EXPECT_EQ(toInteger(top()->property("taId")), 1003);
}

TEST_F(PraiseListTest, TwoRowsOfOnePraiserFollowTogetherAndFlipBackOnARefusal)
{
    logIn(1001);
    // Rows 0 and 2 are the same praiser with different marks. Row 1 is someone else who is
    // followed already, to show that the change does not spread.
    service().enqueue(QStringLiteral("pic/praiseList"),
                      listReply(QJsonArray{entry(1040), entry(1050, {{"isMyFriend", 1}}), entry(1040, {{"menttimes", 0}, {"lovetimes", 1}})}));
    auto* page = openList(kPictureItem, 3);
    ASSERT_FALSE(row(page, 0)->isFriend());
    ASSERT_TRUE(row(page, 1)->isFriend());

    // The state is read right after this without waiting, so the rows have to change on the tap
    // and not on the answer.
    tap(row(page, 0)->poboBtn());
    // Both rows of 1040 show the follow at once; the other row keeps its state.
    EXPECT_EQ(page->isFriends()->value("1040").toInt(), 1);
    EXPECT_TRUE(row(page, 0)->isFriend());
    EXPECT_TRUE(row(page, 2)->isFriend());
    EXPECT_EQ(row(page, 2)->poboBtn()->backgroundImageForState(ControlStateNormal), named("poboUnTaBut"));
    EXPECT_TRUE(row(page, 1)->isFriend());
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("friend/addFrnd")) == 1; }));
    EXPECT_EQ(service().requests(QStringLiteral("friend/addFrnd"))[0].business.value("friendWoId").toString(),
              QStringLiteral("1040"));
    // Time for the service's acceptance to come in, which must not flip the rows again.
    testing_support::spin(200);
    EXPECT_TRUE(row(page, 2)->isFriend());

    // An unfollow the service refuses puts both rows back.
    fixture::Reply refused = fixture::Reply::code(1, QStringLiteral("no"));
    // 300 ms leave room to see both rows unfollowed before the refusal arrives. isFriends is keyed
    // by member id, so one value going back to 1 stands for both rows.
    refused.delayMs = 300;
    service().enqueue(QStringLiteral("friend/delFrnd"), refused);
    tap(row(page, 2)->poboBtn());
    EXPECT_FALSE(row(page, 0)->isFriend());
    EXPECT_FALSE(row(page, 2)->isFriend());
    ASSERT_TRUE(waitFor([page] { return page->isFriends()->value("1040").toInt() == 1; }));
    EXPECT_TRUE(row(page, 0)->isFriend());
    EXPECT_TRUE(row(page, 2)->isFriend());

    // A tap overtaken by a newer one for the same member: only the newer counts.
    fixture::Reply slow = fixture::Reply::code(1, QStringLiteral("no"));
    slow.delayMs = 400;
    // Queued for the unfollow path, so it goes to the first of the two taps. The second tap is a
    // follow, which gets the service's usual answer.
    service().enqueue(QStringLiteral("friend/delFrnd"), slow);
    tap(row(page, 0)->poboBtn()); // unfollow, slow refusal
    tap(row(page, 0)->poboBtn()); // follow again, accepted
    // Longer than the 400 ms of the old refusal, so an effect of it would be visible by now.
    testing_support::spin(700);
    EXPECT_EQ(page->isFriends()->value("1040").toInt(), 1);
    EXPECT_TRUE(row(page, 2)->isFriend());
}

TEST_F(PraiseListTest, LoggedOutFollowWaitsForItsOwnCallAndTellsTheNearbyMember)
{
    service().enqueue(QStringLiteral("pic/praiseList"), listReply(QJsonArray{entry(1040), entry(1040)}));
    auto* page = openList(kPictureItem, 2);
    // Held by the test as well as by the shared list, so that isfriend can be read at the end.
    auto nearby = std::make_shared<PoboUser>();
    nearby->ID = QStringLiteral("1040");
    DataCenter::singleton().nearbyUsers() = {nearby};

    // The prompt appears instead of a request. Unlike a tap while logged in, this one leaves both
    // rows unchanged.
    tap(row(page, 0)->poboBtn());
    EXPECT_EQ(m_prompts->shown, QStringList{"tips"});
    EXPECT_FALSE(row(page, 0)->isFriend());
    EXPECT_FALSE(row(page, 1)->isFriend());
    // Another member's follow elsewhere says nothing to these rows.
    NotificationCenter::defaultCenter().post(kNoteLoginPass);
    testing_support::spin(50);
    EXPECT_FALSE(row(page, 1)->isFriend());
    EXPECT_EQ(service().requestCount(QStringLiteral("friend/addFrnd")), 0);

    // The member logs in: the waiting follow goes, and its acceptance shows.
    logIn(1001);
    // The id passed is that of the member to be followed, not of the one who logs in, who is 1001.
    NetLayer::sharedInstance().loginSuccess(QStringLiteral("1040"));
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("friend/addFrnd")) == 1; }));
    // The request count rises before the answer is in, so the new state is waited for separately.
    ASSERT_TRUE(waitFor([page] { return page->isFriends()->value("1040").toInt() == 1; }));
    EXPECT_TRUE(row(page, 0)->isFriend());
    EXPECT_TRUE(row(page, 1)->isFriend());
    EXPECT_TRUE(nearby->isfriend);
    // The list belongs to a singleton and would otherwise carry this member into later tests.
    DataCenter::singleton().nearbyUsers().clear();
}

TEST_F(PraiseListTest, TheServiceRemembersAFollowMadeFromTheList)
{
    logIn(1001);
    auto* page = openList(kPictureItem, 7);
    // Row 2 has to be followed at the start for the tap to be an unfollow.
    ASSERT_TRUE(row(page, 2)->isFriend()); // 1005
    tap(row(page, 2)->poboBtn());
    ASSERT_TRUE(waitFor([this] { return service().requestCount(QStringLiteral("friend/delFrnd")) == 1; }));
    // Lets the answer arrive before the page is popped.
    testing_support::spin(150);
    m_navi->popViewController(false);
    // A new page with its own request, so the state read below comes from the service and not from
    // what the old page held.
    page = openList(kPictureItem, 7);
    EXPECT_FALSE(row(page, 2)->isFriend());
    // Row 3 is 1006, also followed at the start; it shows that the unfollow removed just the one
    // member.
    EXPECT_TRUE(row(page, 3)->isFriend());
}

TEST_F(PraiseListTest, TheClientRegistersThePage)
{
    registerAppScreens();
    // Made by name alone, so the cast below gives null unless registerAppScreens has registered
    // the page under it.
    ViewController* screen = ScreenRegistry::create(QStringLiteral("PraiseViewController"));
    ASSERT_NE(qobject_cast<PraiseViewController*>(screen), nullptr);
    // Given by property name, and before the push, since the request for the item goes out when
    // the view loads.
    ScreenRegistry::set(screen, "picId", kPictureItem);
    m_navi->pushViewController(screen, false);
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(waitFor([screen] { return qobject_cast<PraiseViewController*>(screen)->praiseArray().size() == 7; }));
}
