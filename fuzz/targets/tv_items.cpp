// Pet TV items: the feed reader, each item measured by the list's measuring
// row and then configured and shown at that height.
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"
#include "wall/tv/PoboTVCell.h"
#include "wall/tv/VBPoboTV.h"

// Reads the feed into items, gathers their follow flags, then takes the first six rows through
// measuring and showing. An empty reply ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.isEmpty())
        return 0;
    const auto items = VBPoboTV::arrayFromDictionary(reply);
    // One set of flags is shared by the measuring row and the shown cells, and is filled from the
    // whole feed before any row is configured.
    auto follows = std::make_shared<TvFollowFlags>();
    for (const auto& item : items)
        if (item)
            follows->setFromFeed(platform::toInteger(item->woid), platform::toInteger(item->isMyFriend) != 0, 1);
    static PoboTVCell* measure = BNNibCell::create<PoboTVCell>(QStringLiteral("PoboTVCell"));
    for (int row = 0; row < items.size() && row < 6; ++row) {
        // Simulate is on only while the measuring row is configured; its height is read
        // afterwards, so it belongs to this row and not the one before.
        measure->setSimulate(true);
        measure->configCellWithTVArray(items, follows, row);
        measure->setSimulate(false);
        const qreal height = measure->cellHeight() + 10;
        std::unique_ptr<PoboTVCell> cell(BNNibCell::create<PoboTVCell>(QStringLiteral("PoboTVCell")));
        cell->setCurIndexPath(platform::IndexPath{0, row});
        cell->configCellWithTVArray(items, follows, row);
        fuzz::showOffscreen(cell.get(), 320, height);
    }
    fuzz::drain();
    return 0;
}
