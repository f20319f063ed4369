// Timelines and records: a timeline page (its points, counters and card)
// made into the entries both timelines show, each entry's row view
// configured and shown at its row height; a record list and a record shown
// as the casebook's pages show them.
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"
#include "timemachine/casebook/VBCaseDetailView.h"
#include "timemachine/cells/VBTimePointView.h"
#include "timemachine/cells/VBUserInfoForHisTimeCell.h"
#include "timemachine/models/VBCasesBook.h"
#include "timemachine/models/VBRecordDetail.h"
#include "timemachine/models/VBTimeUser.h"
#include "timemachine/models/VBTimelinePoint.h"
#include "timemachine/models/VBTimelineStatusNum.h"
#include "timemachine/timeline/TimelineEntries.h"
#include "timemachine/timeline/TimelineRows.h"

// Reads the "data" map first as a timeline page and then as casebook records. The timeline part
// needs an array under "timelines"; the casebook part runs either way, so a map without points
// still yields a record page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap dataMap = platform::mapFor(reply, QStringLiteral("data"));

    const QVariant points = platform::valueFor(dataMap, QStringLiteral("timelines"));
    if (points.typeId() == QMetaType::QVariantList) {
        const auto read = VBTimelinePoint::pointsFromJsonArray(points.toList());
        (void)VBTimelineStatusNum::objectFromDictionary(platform::valueFor(dataMap, QStringLiteral("statnum")));
        // The card is read from the whole data map, not from the points, so it is shown even when
        // the array is empty.
        const auto card = VBTimeUser::userFromDictionary(dataMap);
        std::unique_ptr<VBUserInfoForHisTimeCell> cardCell(new VBUserInfoForHisTimeCell);
        cardCell->configWithUserInfo(card);
        fuzz::showOffscreen(cardCell.get(), 320, timeline_rows::kCardRowHeight);

        // Collects the points into the list type that both calls on the entries below take.
        VBTimelinePoints page;
        for (const auto& point : read)
            page << point;
        TimelineEntries entries;
        entries.replaceWithPoints(page, true);
        // The same page is added again after the replacement, so a page of five points is handed
        // over twice, ten in all, and the appending path meets points it already holds.
        entries.appendPoints(page);
        (void)entries.nextStart();
        int row = 0;
        for (const auto& entry : entries.entries()) {
            // A null entry ends the loop; otherwise at most twelve entries are handled.
            if (!entry || ++row > 12)
                break;
            (void)timeline_rows::reuseIdentifierOf(*entry);
            (void)timeline_rows::tapTargetOf(*entry);
            // The kind is tested first because the static cast does no check of its own.
            if (entry->kind() == VBTimelinePointDay::Kind::Pic)
                (void)timeline_rows::reviewStatusForTap(static_cast<const VBTimelinePointPic&>(*entry));
            std::unique_ptr<VBTimePointView> view(VBTimePointView::createFor(timeline_rows::rowViewOf(*entry)));
            // An entry for which no view is made is passed over, but its row number is already
            // used.
            if (!view)
                continue;
            // The three flags come from the row number, to vary how the views are configured: row
            // 1 gives true, false, false; row 2 false, true, false; row 6 false, true, true.
            view->configWithPoint(entry, row == 1, row % 2 == 0, row % 3 == 0);
            fuzz::showOffscreen(view.get(), 320, timeline_rows::heightOf(*entry));
        }
    }

    // The casebook: a record list, or one record.
    const QVariant list = platform::valueFor(dataMap, QStringLiteral("list"));
    QList<std::shared_ptr<VBRecordDetail>> records;
    // With an array each entry becomes a record; without one the data map itself is read as a
    // single record, so the loop below has something to show.
    if (list.typeId() == QMetaType::QVariantList)
        records = VBRecordDetail::entitiesFromJsonArray(list.toList());
    else
        records << VBRecordDetail::entityFromDictionary(dataMap);
    (void)VBCasesBook::entityFromDictionary(dataMap);
    for (int i = 0; i < records.size() && i < 3; ++i) {
        std::unique_ptr<VBCaseDetailView> page(VBCaseDetailView::create(QRectF(0, 0, 320, 440)));
        page->configWithEntity(records.at(i), QVariant(qint64(1002)));
        fuzz::showOffscreen(page.get(), 320, 440);
    }
    fuzz::drain();
    return 0;
}
