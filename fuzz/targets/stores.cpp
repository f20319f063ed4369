// Stores and reviews: a search page's stores (positions converted for the
// map) shown as the store list's rows, a store's detail record, and a page
// of reviews each measured and shown collapsed and expanded.
#include "core/session/ServiceReply.h"
#include "fuzz/FuzzSupport.h"
#include "nearby/services/SCommentCell.h"
#include "nearby/services/StoreDetailRecord.h"
#include "nearby/services/StoreListCell.h"
#include "nearby/services/StoreRecord.h"
#include "platform/foundation/Values.h"

#include <QJsonDocument>
#include <QJsonObject>

// Wraps a JSON object as a service reply and reads it as a store page, a store detail and a review
// page. The three readings do not depend on each other, so a reply without stores still reaches
// the detail and the reviews.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = fuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return 0;
    const ServiceReply reply(QJsonValue(doc.object()));

    if (const auto stores = store_record::storesOf(reply)) {
        (void)store_record::totalNumOf(reply);
        int row = 0;
        for (const QVariant& entry : *stores) {
            // The count goes up before the test, so rows are numbered 1 to 4 and a fifth entry
            // ends the loop.
            if (++row > 4)
                break;
            // From here on the converted record is used, both for the readings and for the cell.
            const QVariantMap record = store_record::withMapPosition(entry.toMap());
            (void)store_record::position(record);
            (void)store_record::firstTag(record);
            (void)store_record::distanceText(platform::valueFor(record, QStringLiteral("distance")));
            std::unique_ptr<StoreListCell> cell(new StoreListCell);
            cell->setupCellWithData(record);
            fuzz::showOffscreen(cell.get(), 320, StoreListCell::kHeight);
        }
    }

    const QVariantMap dataMap = reply.mapFor(QStringLiteral("data"));
    (void)StoreDetailRecord::fromMap(dataMap);

    const QVariant comments = dataMap.value(QStringLiteral("comments"));
    if (comments.typeId() == QMetaType::QVariantList) {
        int row = 0;
        for (const QVariant& entry : comments.toList()) {
            if (++row > 4)
                break;
            // Each review is shown twice under the same row number, collapsed first and then
            // expanded.
            for (const bool expanded : {false, true}) {
                // With a null cell the call serves only to get the height. The call below fills a
                // real cell and must be given the same entry, expanded flag and width, or the
                // height would not belong to what is shown.
                const qreal height = SCommentCell::setupCellSubs(nullptr, entry.toMap(), expanded, 320);
                std::unique_ptr<SCommentCell> cell(new SCommentCell);
                cell->setRow(row);
                SCommentCell::setupCellSubs(cell.get(), entry.toMap(), expanded, 320);
                fuzz::showOffscreen(cell.get(), 320, height);
            }
            (void)SCommentCell::timeText(entry.toMap().value(QStringLiteral("createtime")));
        }
    }
    fuzz::drain();
    return 0;
}
