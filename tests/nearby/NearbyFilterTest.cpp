// The advanced filter: what each control writes and sends, the race wheel
// clearing the family, the prompt before a race, the marks, cancel and the
// wheel rows, and the reply that goes back (or, refused, stays).
#include "tests/nearby/NearbyMembersSupport.h"

#include "core/session/VovePortal.h"
#include "nearby/members/AdvancedSiftVC.h"
#include "platform/interaction/TouchSynthesizer.h"
#include "tests/support/SessionTestSupport.h"

using namespace platform;
using namespace nearby_test;
using testing_support::waitFor;

namespace {

// Drives the filter through its buttons and wheels. The choices are kept in the DataCenter
// singleton, outside the screen, which is why tests can read them there and why they can outlast
// one filter.
class NearbyFilterTest : public NearbyMembersTest {
protected:
    // The filter pushed from the sift menu's "高级", logged in.
    AdvancedSiftVC* openFilter(NearbyViewController* page)
    {
        // Tag 4 opens the filter, while the quick filters used in the last test (0, 2 and 3)
        // search at once. If the push fails the result is null, so callers check it before use.
        page->siftMenuPressed(4);
        EXPECT_TRUE(waitFor([this] { return qobject_cast<AdvancedSiftVC*>(top()) != nullptr; }));
        auto* filter = qobject_cast<AdvancedSiftVC*>(top());
        if (filter) {
            filter->view()->layoutIfNeeded();
            // Taps wait for the push to end.
            EXPECT_TRUE(waitFor([this] { return !m_navi->isTransitioning(); }));
            QCoreApplication::processEvents();
        }
        return filter;
    }
    // A tap 40 below the middle of the wheel moves the choice one row down, so two calls from row
    // 0 reach row 2. The sheet must be open.
    void turnDown(PetChooserSheet* sheet)
    {
        PickerView* picker = sheet->picker();
        TouchSynthesizer(m_window.get()).tap(QPointF(picker->width() / 2, picker->height() / 2 + 40), picker);
        QCoreApplication::processEvents();
    }
    QJsonObject searchFrom(AdvancedSiftVC* filter)
    {
        // Counted before the press, so that searchAfter can tell the new request from earlier
        // ones. Callers still wait for the effect of the reply themselves.
        const int before = searchCount();
        filter->rightButtonTapAction();
        return searchAfter(before);
    }
};

} // namespace

TEST_F(NearbyFilterTest, EachControlWritesTheRecordsTheSearchSends)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    AdvancedSiftVC* filter = openFilter(page);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->navigationItem()->title(), QStringLiteral("高级筛选"));
    EXPECT_EQ(filter->nearbyMap(), page->mapView());
    EXPECT_EQ(filter->raceButton()->frame(), QRectF(28, 46, 265, 35));
    EXPECT_EQ(filter->sexButtons().at(2)->frame(), QRectF(218, 225, 75, 35));
    // Marks follow the records: "G G" and no distance limit on a fresh screen.
    EXPECT_TRUE(AdvancedSiftVC::isShownChosen(filter->sexButtons().at(1)));
    EXPECT_FALSE(AdvancedSiftVC::isShownChosen(filter->sexButtons().at(0)));
    EXPECT_TRUE(AdvancedSiftVC::isShownChosen(filter->cityButtons().at(1)));

    // Nothing has been touched yet, so these are the defaults: -1 stands for no limit. Race and
    // family go out as text, sex and an unlimited distance as numbers.
    QJsonObject sent = searchFrom(filter);
    EXPECT_EQ(sent.value("raceId").toString(), "-1");
    EXPECT_EQ(sent.value("familyId").toString(), "-1");
    EXPECT_EQ(sent.value("sex").toInt(), 1);
    EXPECT_EQ(sent.value("distance").toInt(), -1);
    EXPECT_EQ(sent.value("tId").toInt(), 902);
    // An accepted search closes the filter. The next openFilter needs the page on top again.
    ASSERT_TRUE(waitFor([this, page] { return top() == page; }));

    filter = openFilter(page);
    ASSERT_NE(filter, nullptr);
    // The family waits for a race.
    m_prompts->shown.clear();
    tap(filter->familyButton());
    EXPECT_TRUE(m_prompts->shown.contains("text:要先选择种族哦"));
    EXPECT_EQ(filter->pickerView(), nullptr);

    tap(filter->sexButtons().at(0));
    tap(filter->cityButtons().at(0));
    EXPECT_TRUE(AdvancedSiftVC::isShownChosen(filter->sexButtons().at(0)));
    EXPECT_FALSE(AdvancedSiftVC::isShownChosen(filter->sexButtons().at(1)));
    tap(filter->raceButton());
    ASSERT_NE(filter->pickerView(), nullptr);
    EXPECT_EQ(filter->pickerView()->titles().first(), QStringLiteral("全部"));
    // Row 0 is "全部", so the two turns end on row 2, the row used for the ids and titles below.
    turnDown(filter->pickerView());
    turnDown(filter->pickerView());
    const int race = filter->raceId(2);
    // Turning alone already writes the race record, before the choice is confirmed. That is why
    // cancel has something to put back.
    EXPECT_EQ(DataCenter::singleton().raceRecord(), race);
    filter->pickerView()->confirm();
    EXPECT_EQ(filter->raceButton()->titleForState(ControlStateNormal), filter->raceTitles().at(2));
    tap(filter->familyButton());
    ASSERT_NE(filter->pickerView(), nullptr);
    // The family wheel is filled by the row of the chosen race, not by its id.
    EXPECT_EQ(filter->pickerView()->titles(), filter->familyTitles(2));
    turnDown(filter->pickerView());
    filter->pickerView()->confirm();
    EXPECT_EQ(DataCenter::singleton().familyBtnTitle(), filter->familyTitles(2).at(1));
    sent = searchFrom(filter);
    EXPECT_EQ(sent.value("raceId").toString(), QString::number(race));
    EXPECT_EQ(sent.value("familyId").toString(), QString::number(filter->familyId(2, 1)));
    // The default of -5 matters: a missing sex would otherwise read as 0, which is the expected
    // value, and the check would pass wrongly.
    EXPECT_EQ(sent.value("sex").toInt(-5), 0);
    // With the limit chosen the distance is a text range instead of the number -1 sent before.
    EXPECT_EQ(sent.value("distance").toString(), "0,40000");
    shot(QStringLiteral("nearby-filter"));
}

TEST_F(NearbyFilterTest, ARaceChangeClearsTheFamilyAndCancelPutsBackWhatTheWheelChanged)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    NearbyViewController* page = openLocated();
    AdvancedSiftVC* filter = openFilter(page);
    ASSERT_NE(filter, nullptr);
    DataCenter& dc = DataCenter::singleton();
    tap(filter->raceButton());
    turnDown(filter->pickerView());
    filter->pickerView()->confirm();
    tap(filter->familyButton());
    turnDown(filter->pickerView());
    turnDown(filter->pickerView());
    filter->pickerView()->confirm();
    const int family = dc.familyRecord();
    // The record holds the family's id and currentFamily its row in the wheel. Both must change
    // together, here to row 2 of race row 1.
    EXPECT_EQ(family, filter->familyId(1, 2));
    EXPECT_EQ(dc.currentFamily(), 2u);

    // Turned then cancelled: race, family and titles as before.
    tap(filter->raceButton());
    turnDown(filter->pickerView());
    // The old family belongs to the old race, so it is cleared as soon as the wheel turns, without
    // waiting for confirm.
    EXPECT_EQ(dc.familyRecord(), -1);
    EXPECT_EQ(dc.familyBtnTitle(), QStringLiteral("全部"));
    shot(QStringLiteral("nearby-filter-wheel"));
    filter->pickerView()->cancel();
    EXPECT_EQ(filter->pickerView(), nullptr);
    // Cancel must restore all four values: the race, the family's id, its row and its title.
    // Restoring only some would make the button, the wheel and the search disagree.
    EXPECT_EQ(dc.raceRecord(), filter->raceId(1));
    EXPECT_EQ(dc.familyRecord(), family);
    EXPECT_EQ(dc.currentFamily(), 2u);
    EXPECT_EQ(dc.familyBtnTitle(), filter->familyTitles(1).at(2));

    // Confirming a race, even unturned, clears the family.
    tap(filter->raceButton());
    // The wheel still stands on the same race, so the family is cleared by the confirm itself and
    // not by a change.
    filter->pickerView()->confirm();
    EXPECT_EQ(dc.familyRecord(), -1);
    EXPECT_EQ(dc.currentFamily(), 0u);
    EXPECT_EQ(filter->familyButton()->titleForState(ControlStateNormal), QStringLiteral("全部"));

    // A stored family row beyond its list opens on the last row.
    dc.setCurrentFamily(999);
    tap(filter->familyButton());
    ASSERT_NE(filter->pickerView(), nullptr);
    // Row 999 is brought down to the last valid index, the number of titles minus one.
    EXPECT_EQ(filter->pickerView()->selectedRow(), int(filter->familyTitles(1).size()) - 1);
}

TEST_F(NearbyFilterTest, AnAcceptedReplyGoesBackAndRedrawsARefusedOneStays)
{
    VovePortal::share().setUser(testing_support::demoMember(901));
    NearbyViewController* page = openLocated();
    // A next page, then the filter: paging starts again from its page.
    tap(page->moreButton());
    ASSERT_TRUE(waitFor([] { return DataCenter::singleton().nearbyUsers().size() == 40; }));
    AdvancedSiftVC* filter = openFilter(page);
    ASSERT_NE(filter, nullptr);
    service().enqueue(QStringLiteral("nearby/search"), fixture::Reply::code(3, QStringLiteral("忙")));
    searchFrom(filter);
    // A refusal changes neither the screen nor the members, so the end of the search is the only
    // thing to wait for.
    ASSERT_TRUE(waitFor([filter] { return !filter->isSearching(); }));
    EXPECT_EQ(top(), filter);
    EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 40);

    service().enqueue(QStringLiteral("nearby/search"), membersReply(20));
    searchFrom(filter);
    ASSERT_TRUE(waitFor([this, page] { return top() == page; }));
    // The 20 new members replace the 40 held before. Appending them would have given 60.
    EXPECT_EQ(DataCenter::singleton().nearbyUsers().size(), 20);
    // Paging returns to page 0, and after a reply of 20 members a next page is still offered.
    EXPECT_EQ(page->pageNum(), 0);
    EXPECT_TRUE(page->canNextPage());
    // The pins follow with the rebuild at the end of the second.
    EXPECT_TRUE(waitFor([page] { return page->pins().size() == 20; }));
}

TEST_F(NearbyFilterTest, TitlesWheelRowsAndSentValuesFollowOneChoice)
{
    // A member with a cat ("猫", race 2) of family 18 ("美国短毛猫").
    VovePortal::share().setUser(testing_support::demoMember(1001, {{"raceId", 2}, {"familyId", 18}}));
    NearbyViewController* page = openLocated();
    ASSERT_NE(page, nullptr);
    AdvancedSiftVC* filter = openFilter(page);
    ASSERT_NE(filter, nullptr);
    tap(filter->raceButton());
    turnDown(filter->pickerView());
    turnDown(filter->pickerView());
    filter->pickerView()->confirm();
    ASSERT_EQ(filter->raceButton()->titleForState(ControlStateNormal), filter->raceTitles().at(2));
    auto back = [this] {
        m_navi->popViewController(false);
        QCoreApplication::processEvents();
    };
    // Leaves by popping, so the race was confirmed but not sent. The new screen opened next must
    // not show it.
    back();

    // A new nearby screen starts over: titles, wheel rows and what is sent.
    NearbyViewController* next = openNearby();
    filter = openFilter(next);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->raceButton()->titleForState(ControlStateNormal), QStringLiteral("全部"));
    tap(filter->raceButton());
    ASSERT_NE(filter->pickerView(), nullptr);
    EXPECT_EQ(filter->pickerView()->selectedRow(), 0);
    filter->pickerView()->confirm();
    EXPECT_EQ(filter->raceButton()->titleForState(ControlStateNormal), QStringLiteral("全部"));
    EXPECT_EQ(searchFrom(filter).value("raceId").toString(), "-1");
    ASSERT_TRUE(waitFor([this, next] { return top() == next; }));

    // The quick filters show on the filter what they send.
    struct Case {
        int tag;
        const char* race;
        const char* family;
        int raceRow, familyRow;
    };
    // Tag 2 takes the member's race and tag 3 the family alone, with the race left at "全部". Tag 0
    // comes last and shows that the family set by tag 3 is gone again.
    for (const Case c : {Case{2, "猫", "全部", 2, 0}, Case{3, "全部", "美国短毛猫", 0, 0}, Case{0, "全部", "全部", 0, 0}}) {
        SCOPED_TRACE(c.tag);
        next->siftMenuPressed(c.tag);
        // The quick filter runs its own search, which has to end before the filter opens and sends
        // another.
        ASSERT_TRUE(waitFor([next] { return !next->isSearching(); }));
        filter = openFilter(next);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->raceButton()->titleForState(ControlStateNormal), QString::fromUtf8(c.race));
        EXPECT_EQ(filter->familyButton()->titleForState(ControlStateNormal), QString::fromUtf8(c.family));
        tap(filter->raceButton());
        ASSERT_NE(filter->pickerView(), nullptr);
        EXPECT_EQ(filter->pickerView()->selectedRow(), c.raceRow);
        // Cancelled, not confirmed: confirming would clear the family, and tag 3 must still send
        // family 18 below.
        filter->pickerView()->cancel();
        m_prompts->shown.clear();
        tap(filter->familyButton());
        // With a race chosen the family wheel opens on that race's families.
        EXPECT_EQ(filter->pickerView() != nullptr, c.raceRow != 0);
        EXPECT_EQ(m_prompts->shown.contains("text:要先选择种族哦"), c.raceRow == 0);
        if (filter->pickerView()) {
            EXPECT_EQ(filter->pickerView()->titles(), filter->familyTitles(c.raceRow));
            EXPECT_EQ(filter->pickerView()->selectedRow(), c.familyRow);
            filter->pickerView()->cancel();
        }
        const QJsonObject sent = searchFrom(filter);
        EXPECT_EQ(sent.value("raceId").toString(), c.tag == 2 ? "2" : "-1");
        EXPECT_EQ(sent.value("familyId").toString(), c.tag == 3 ? "18" : "-1");
        ASSERT_TRUE(waitFor([this, next] { return top() == next; }));
    }
}
