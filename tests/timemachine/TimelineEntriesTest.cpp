// The entries of a timeline: separators closing each day, the placeholder
// beside a lone point, and where the next page starts.
#include "platform/foundation/Clock.h"
#include "timemachine/timeline/TimelineEntries.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

// Checks how TimelineEntries turns points into rows: each run of one day is closed by a separator,
// and a lone point may get a placeholder in front. The tests build points with pointOn(), feed
// them through replaceWithPoints() or appendPoints(), and compare the rows as short texts from
// shown(). nextStart() is checked alongside, because the next page is requested from there and
// separators must not count towards it.
std::shared_ptr<VBTimelinePoint> pointOn(const char* day, int id)
{
    auto p = std::make_shared<VBTimelinePointPic>();
    if (day)
        p->createdDay = QString::fromUtf8(day);
    p->ID = id;
    return p;
}

// Each entry as "id" for a point, "|day" for a separator, "*day" for the placeholder.
QStringList shown(const VBTimelineEntries& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        if (e->isSeparator())
            out << QLatin1Char('|') + e->createdDay;
        else if (e->kind() == VBTimelinePointDay::Kind::Fake)
            out << QLatin1Char('*') + e->createdDay;
        else
            out << static_cast<const VBTimelinePoint&>(*e).ID.toString();
    }
    return out;
}

} // namespace

TEST(TimelineEntries, SeparatorsCloseEachDayAndTheNextPageStartsAfterThePoints)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> points;
        QStringList expected;
    };
    // An empty list still yields one separator with no day. Points without a day aren't grouped:
    // two of them get a separator each, whereas two points of the same known day share one.
    const Case cases[] = {
        {"six points over three days",
         {{"09月08日", 1}, {"09月08日", 2}, {"09月07日", 3}, {"09月05日", 4}, {"09月05日", 5}, {"09月05日", 6}},
         {"1", "2", "|09月08日", "3", "|09月07日", "4", "5", "6", "|09月05日"}},
        // The day text has no year: two 8 Septembers of two years run together.
        {"two 8 Septembers", {{"09月08日", 1}, {"09月08日", 2}}, {"1", "2", "|09月08日"}},
        {"none", {}, {"|"}},
        {"days missing", {{nullptr, 1}, {nullptr, 2}, {"09月08日", 3}}, {"1", "|", "2", "|", "3", "|09月08日"}},
    };
    for (const Case& c : cases) {
        VBTimelinePoints points;
        for (const auto& [day, id] : c.points)
            points << pointOn(day, id);
        TimelineEntries list;
        list.replaceWithPoints(points, false);
        EXPECT_EQ(shown(list.entries()), c.expected) << c.name;
        EXPECT_EQ(list.nextStart(), int(c.points.size())) << c.name;
    }
}

// Point 3 belongs to the day that ended the first page, so the separator after 2 has to move
// behind 3. Four points then give a next start of 4, although seven entries are shown.
TEST(TimelineEntries, ANextPageJoinsTheLastDayAndRebuildsItsSeparators)
{
    TimelineEntries list;
    list.replaceWithPoints({pointOn("09月08日", 1), pointOn("09月07日", 2)}, true);
    EXPECT_EQ(shown(list.entries()), (QStringList{"1", "|09月08日", "2", "|09月07日"}));
    list.appendPoints({pointOn("09月07日", 3), pointOn("09月01日", 4)});
    EXPECT_EQ(shown(list.entries()), (QStringList{"1", "|09月08日", "2", "3", "|09月07日", "4", "|09月01日"}));
    EXPECT_EQ(list.nextStart(), 4);
    // A separator left behind by a removed point goes at the next arrival.
    list.entries().removeAt(0);
    // Appending nothing is enough to rebuild the separators: the one for 09月08日, whose point was
    // just removed, disappears.
    list.appendPoints({});
    EXPECT_EQ(shown(list.entries()), (QStringList{"2", "3", "|09月07日", "4", "|09月01日"}));
}

TEST(TimelineEntries, ALonePointGetsThePlaceholderDatedNowOnlyWhenAsked)
{
    const QByteArray oldTz = qgetenv("TZ");
    // The placeholder shows local time, so the zone is pinned to UTC to make the clock's 09:41
    // come out as 09:41 on any machine.
    qputenv("TZ", "UTC");
    tzset();
    {
        // The clock isn't handed to the lists; they pick it up while it exists, hence the block
        // around it.
        platform::ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 41), Qt::UTC));
        TimelineEntries own;
        own.replaceWithPoints({pointOn("01月02日", 1)}, true);
        EXPECT_EQ(shown(own.entries()), (QStringList{"*12月16日", "|12月16日", "1", "|01月02日"}));
        const auto& placeholder = static_cast<const VBTimelinePoint&>(*own.entries().first());
        EXPECT_EQ(placeholder.createdHour, QStringLiteral("09:41"));
        EXPECT_EQ(own.nextStart(), 2); // the placeholder counts

        TimelineEntries others;
        others.replaceWithPoints({pointOn("01月02日", 1)}, false);
        EXPECT_EQ(shown(others.entries()), (QStringList{"1", "|01月02日"}));

        // The placeholder was asked for, but two points are enough to go without it.
        TimelineEntries two;
        two.replaceWithPoints({pointOn("01月02日", 1), pointOn("01月02日", 2)}, true);
        EXPECT_EQ(shown(two.entries()), (QStringList{"1", "2", "|01月02日"}));
    }
    qputenv("TZ", oldTz);
    tzset();
}
