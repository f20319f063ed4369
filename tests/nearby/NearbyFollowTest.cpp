// Following a nearby member from its row and from its pin's callout: shown
// at once, put back when refused or failed, kept when a newer call takes
// over; row, pin and member record agree, also after a pin rebuild. The
// callout's other side opens the member's timeline.
#include "tests/nearby/NearbyMembersSupport.h"

#include "core/net/NetLayer.h"
#include "core/session/VovePortal.h"
#include "nearby/members/BNHeadAnnotationView.h"
#include "nearby/members/MapCalloutAccessoryView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/support/SessionTestSupport.h"
#include "widgets/SegControl.h"

using namespace platform;
using namespace nearby_test;
using testing_support::spin;
using testing_support::waitFor;

namespace {

// One round of a follow test. Both looping tests run the rounds on the state the last round left,
// without resetting it, so a round may be a follow or an unfollow.
struct Outcome {
    const char* name;
    // Answers the first call. In a round with a newer call, that second call gets its own
    // accepting reply.
    fixture::Reply reply;
    bool newerCall; // the same follow goes out again meanwhile
    // Whether the flipped state is still there once every reply has landed.
    bool kept;
};

// The order matters because each round starts where the last ended. For a member not followed at
// first: accepted ends followed, refused and failed each try an unfollow and end followed again,
// superseded unfollows and ends not followed. In the superseded round the first reply is a
// refusal, so the kept state shows that the overtaken call undoes nothing.
const Outcome kOutcomes[] = {
    {"accepted", fixture::Reply::code(0), false, true},
    {"refused", fixture::Reply::code(1, QStringLiteral("不行")), false, false},
    {"failed", fixture::Reply::dropConnection(), false, false},
    {"superseded", fixture::Reply::code(1), true, true},
};

// The helpers that return a pointer use EXPECT, since a gtest ASSERT needs a void function; their
// callers check the pointer themselves. An ASSERT in settle or rebuildPins leaves just that
// helper, and the test goes on.
class NearbyFollowTest : public NearbyMembersTest {
protected:
    // The located screen opens on the map, so this selects segment 0 and runs the change handler
    // itself, then waits until the table shows.
    NearbyViewController* openInList()
    {
        NearbyViewController* page = openLocated();
        page->segment()->setSegSelectedIndex(0);
        page->changeSegmentValue(page->segment());
        EXPECT_TRUE(waitFor([page] { return !page->tableView()->isHidden(); }));
        return page;
    }
    // Row 0 once its member has been handed over.
    NearbyFriendCell* firstRow(NearbyViewController* page)
    {
        // Rows are laid out first so that there is a cell to find. The cell is looked up again on
        // each poll, because it gets its member later than it appears.
        page->tableView()->layoutVisibleRows();
        NearbyFriendCell* cell = nullptr;
        EXPECT_TRUE(waitFor([&] {
            cell = qobject_cast<NearbyFriendCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
            return cell && cell->user();
        }));
        return cell;
    }
    // Judges by the button's picture, not by the member, so the tests can compare the two. Any
    // other picture counts as not followed.
    static bool rowShowsFollowed(NearbyFriendCell* cell)
    {
        return cell->watchButton()->backgroundImageForState(ControlStateNormal)
               == Image::named(QStringLiteral("poboUnTaBut"));
    }
    // Looks in the pins of the moment and gives null when none carries the id. A pin fetched
    // before a rebuild may no longer be one of the page's, so look it up again afterwards.
    static std::shared_ptr<PoboPin> pinOf(NearbyViewController* page, const QString& id)
    {
        for (const auto& pin : page->pins())
            if (pin->record().ID == id)
                return pin;
        return nullptr;
    }
    // Waits for the call of the member to end and a cancelled call's late reply to land.
    void settle(qint64 member)
    {
        ASSERT_TRUE(waitFor([member] { return !NetLayer::sharedInstance().followRequestFor(member); }));
        // 500 outlasts the 300 delay the tests put on the first reply, so an overtaken reply has
        // landed before the final checks.
        spin(500);
    }
    // A pin rebuild after a change reaches the pins within the second.
    static void rebuildPins(NearbyViewController* page)
    {
        // Read before the post: the rebuild may run inside it, and a date taken afterwards would
        // then leave the wait with no change to see.
        const auto before = page->lastUpdateDate();
        NotificationCenter::defaultCenter().post(NearbyViewController::kNearbyUsersChanged);
        ASSERT_TRUE(waitFor([page, before] { return page->lastUpdateDate() != before; }));
    }
};

} // namespace

TEST_F(NearbyFollowTest, ARowShowsItsFollowAtOnceAndFollowsTheOutcome)
{
    // The member must be logged in before the tap; logged out, the row only raises the tips, as
    // the next test shows.
    VovePortal::share().setUser(testing_support::demoMember(901));
    NearbyViewController* page = openInList();
    ASSERT_NE(page, nullptr);
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.name);
        NearbyFriendCell* row = firstRow(page);
        ASSERT_NE(row, nullptr);
        const std::shared_ptr<PoboUser> member = row->user();
        const qint64 id = toInteger(member->ID);
        // The starting state is read, not assumed, and the path and the expected values follow
        // from it.
        const bool before = member->isfriend;
        EXPECT_EQ(rowShowsFollowed(row), before);
        const QString path = before ? QStringLiteral("friend/delFrnd") : QStringLiteral("friend/addFrnd");
        fixture::Reply reply = o.reply;
        // The delay holds the answer back, so the checks after the tap see the state shown ahead
        // of it and a newer call can overlap the first.
        service().enqueue(path, reply.withDelay(300));
        const int sent = service().requestCount(path);
        tap(row->watchButton());
        EXPECT_EQ(member->isfriend, !before);
        EXPECT_EQ(rowShowsFollowed(row), !before);
        if (o.newerCall) {
            // The first call must have reached the service before the next reply is queued.
            // Otherwise the newer call could take the refusal meant for the first.
            ASSERT_TRUE(waitFor([this, path, sent] { return service().requestCount(path) == sent + 1; }));
            service().enqueue(path, fixture::Reply::code(0));
            // Asks for the same target state as the tap but goes straight to the net layer, so the
            // row has no part in the newer call.
            NetLayer::followFriendWithTaId(!before, id, {}, {}, {});
        }
        settle(id);
        // With before false, a kept outcome ends true and one that is put back ends false.
        const bool after = o.kept ? !before : before;
        EXPECT_EQ(member->isfriend, after);
        EXPECT_EQ(rowShowsFollowed(firstRow(page)), after);
        // A pin made from the record afterwards shows the same.
        rebuildPins(page);
        const auto pin = pinOf(page, member->ID);
        ASSERT_TRUE(pin);
        EXPECT_EQ(pin->record().isfriend, after);
    }
}

TEST_F(NearbyFollowTest, LoggedOutARowChangesNothingUntilTheLoginIsAccepted)
{
    NearbyViewController* page = openInList();
    ASSERT_NE(page, nullptr);
    NearbyFriendCell* row = firstRow(page);
    ASSERT_NE(row, nullptr);
    const std::shared_ptr<PoboUser> member = row->user();
    const bool before = member->isfriend;
    tap(row->watchButton());
    EXPECT_EQ(member->isfriend, before);
    EXPECT_EQ(rowShowsFollowed(row), before);
    ASSERT_TRUE(m_prompts->shown.contains("tips"));
    // Checked here because it is called below.
    ASSERT_TRUE(m_prompts->tipsConfirm);
    // The tips' login, then the follow goes out.
    service().enqueue(before ? QStringLiteral("friend/delFrnd") : QStringLiteral("friend/addFrnd"),
                      fixture::Reply::code(0));
    // Confirming does not log in by itself here. The test plays the login's part in its order:
    // first the user is set, then the callback runs, so that the waiting follow finds a logged-in
    // member.
    m_prompts->tipsConfirm();
    VovePortal::share().setUser(testing_support::demoMember(901));
    VovePortal::share().loginCallback().invoke(VovePortal::share().objectForLoginSEL());
    ASSERT_TRUE(waitFor([member, before] { return member->isfriend != before; }));
    settle(toInteger(member->ID));
    EXPECT_EQ(member->isfriend, !before);
    EXPECT_EQ(rowShowsFollowed(firstRow(page)), !before);
}

TEST_F(NearbyFollowTest, TheCalloutFollowsThroughTheSameRuleAndOpensTheTimeline)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    MapView* map = page->mapView();
    const QString memberId = DataCenter::singleton().nearbyUsers().first()->ID;
    const qint64 id = toInteger(memberId);
    // A search answered meanwhile (the callout may move the map) brings new
    // records and pins: both are looked up by the member's id.
    auto record = [memberId] { return DataCenter::poboUserWithID(memberId); };
    // Goes from id to pin to view to button on every call, and gives null if a step is missing, as
    // when the pin has no view.
    auto followButton = [page, map, memberId]() -> Button* {
        const auto pin = pinOf(page, memberId);
        AnnotationView* v = pin ? map->viewForAnnotation(pin) : nullptr;
        return v ? qobject_cast<Button*>(v->leftCalloutAccessoryView()) : nullptr;
    };
    // The callout has its own pair of pictures, different from the row's. A missing button counts
    // as a mismatch for either state.
    auto shows = [followButton](bool followed) {
        Button* b = followButton();
        return b && b->backgroundImageForState(ControlStateNormal)
                        == Image::named(followed ? QStringLiteral("cancelPoTA") : QStringLiteral("poTa"));
    };
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.name);
        ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
        const auto pin = pinOf(page, memberId);
        ASSERT_TRUE(pin);
        map->selectAnnotation(pin, false);
        ASSERT_TRUE(waitFor([map] { return map->calloutView() && map->calloutView()->isVisible(); }));
        // Selecting may have moved the map and started another search, so this waits a second time
        // before taking the button, which new pins would replace.
        ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
        Button* follow = followButton();
        ASSERT_NE(follow, nullptr);
        const bool before = pinOf(page, memberId)->record().isfriend;
        ASSERT_TRUE(record());
        // Pin and member record must agree before the tap, or the checks after it would prove
        // nothing about their changing together.
        EXPECT_EQ(before, record()->isfriend);
        const QString path = before ? QStringLiteral("friend/delFrnd") : QStringLiteral("friend/addFrnd");
        fixture::Reply reply = o.reply;
        service().enqueue(path, reply.withDelay(300));
        const int sent = service().requestCount(path);
        tap(follow);
        EXPECT_EQ(pinOf(page, memberId)->record().isfriend, !before);
        EXPECT_EQ(record()->isfriend, !before);
        EXPECT_TRUE(shows(!before));
        if (o.newerCall) {
            ASSERT_TRUE(waitFor([this, path, sent] { return service().requestCount(path) == sent + 1; }));
            service().enqueue(path, fixture::Reply::code(0));
            NetLayer::followFriendWithTaId(!before, id, {}, {}, {});
        }
        settle(id);
        const bool after = o.kept ? !before : before;
        EXPECT_EQ(record()->isfriend, after);
        // Rebuilt pins agree with the record.
        map->deselectAnnotation(pinOf(page, memberId), false);
        rebuildPins(page);
        ASSERT_TRUE(pinOf(page, memberId));
        EXPECT_EQ(pinOf(page, memberId)->record().isfriend, after);
    }

    // The arrow side opens the member's timeline.
    ASSERT_TRUE(waitFor([page] { return !page->isSearching(); }));
    const auto pin = pinOf(page, memberId);
    map->selectAnnotation(pin, false);
    ASSERT_TRUE(waitFor([map] { return map->calloutView() && map->calloutView()->isVisible(); }));
    auto* head = qobject_cast<BNHeadAnnotationView*>(map->viewForAnnotation(pin));
    ASSERT_NE(head, nullptr);
    auto* accessory = qobject_cast<MapCalloutAccessoryView*>(head->rightCalloutAccessoryView());
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->calloutTitleLabel()->text(), pin->record().aTitle);
    shot(QStringLiteral("nearby-callout"));
    tap(accessory);
    ASSERT_TRUE(waitFor([this] { return ScreenRegistry::isExactly(top(), "HisTimeMachineVC"); }));
    // The opened screen must carry this member's id, not just be of the right kind.
    EXPECT_EQ(toInteger(top()->property("taId")), id);
}

TEST(NearbyRowTexts, DistanceReadsInMetresBelowAKilometreAndWholeKilometresFromIt)
{
    struct Case {
        // A variant, so that a missing distance and one given as text can be tried as well.
        QVariant metres;
        const char* text;
    };
    // From 1000 on, kilometres round to the nearest: 1499 is 1.499 and reads 1, 2500.1 is just
    // past the half and reads 3. A missing value reads as 0 metres, and the text "1200" counts as
    // a number.
    const Case cases[] = {{0, "距您0米"},          {999, "距您999米"},     {1000, "距您1km"},
                          {1499, "距您1km"},       {2500.1, "距您3km"},    {40000, "距您40km"},
                          {QVariant(), "距您0米"}, {"1200", "距您1km"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NearbyFriendCell::distanceText(c.metres), QString::fromUtf8(c.text));
    }
}

TEST(NearbyCallout, TheTextsTakeAtMostAHundredPointsAndTheArrowFollowsThem)
{
    MapCalloutAccessoryView accessory;
    accessory.setCalloutTitles({{"title", QStringLiteral("啵")}, {"subtitle", QStringLiteral("泰迪 | 1岁")}});
    // The wider of the two texts on one line, in the title's 17 and the subtitle's 13 points.
    auto oneLine = [](const QString& text, qreal points) {
        return sizeOfText(text, Font::systemFont(points), QSizeF(kTextNoLimit, kTextNoLimit), LineBreakMode::Clip, 1)
            .width();
    };
    const qreal w = std::max(oneLine(QStringLiteral("啵"), 17), oneLine(QStringLiteral("泰迪 | 1岁"), 13));
    // Guards the premise: with the subtitle wider, a title label of width w shows that both labels
    // take the wider text's width.
    ASSERT_GT(oneLine(QStringLiteral("泰迪 | 1岁"), 13), oneLine(QStringLiteral("啵"), 17));
    // Below the limit of 100, so the widths checked next are the measured ones, not the cap.
    EXPECT_LT(w, 100);
    EXPECT_EQ(accessory.calloutSubtitleLabel()->width(), w);
    EXPECT_EQ(accessory.calloutTitleLabel()->width(), w);
    EXPECT_EQ(accessory.calloutTitleLabel()->y(), -6);
    EXPECT_EQ(accessory.calloutSubtitleLabel()->y(), 13);
    // The arrow's place depends on the text width: for w = 60 it starts at 52 and the whole
    // accessory is 68 wide.
    EXPECT_EQ(accessory.calloutImageView()->x(), w - 23 + 15);
    EXPECT_EQ(accessory.bounds().size(), QSizeF(w + 8, 26));

    // A title too long for the limit is cut to 100, which with the same 8 extra makes 108. The
    // empty subtitle adds no width and leaves the height at 26.
    accessory.setCalloutTitles({{"title", QStringLiteral("一个名字非常非常非常长的啵啵 ♂")}, {"subtitle", QString()}});
    EXPECT_EQ(accessory.calloutTitleLabel()->width(), 100);
    EXPECT_EQ(accessory.bounds().size(), QSizeF(108, 26));
}
