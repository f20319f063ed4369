// Banners: the wall's banner list shown in the banner strip, each banner's
// page looked up; the group tab's left and right banners shown in its row.
#include "fuzz/FuzzSupport.h"
#include "groups/models/VBGroupBanner.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "groups/tab/VBGroupBannerCell.h"
#include "platform/foundation/Values.h"
#include "wall/tab/BNBannerScrollView.h"
#include "wall/tab/VBBanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.isEmpty())
        return 0;
    // The two halves are independent: a reply may carry "list", "data", both or neither.
    const QVariant list = reply.value(QStringLiteral("list"));
    if (list.typeId() == QMetaType::QVariantList) {
        const auto banners = VBBanner::entitiesFromJsonArray(list.toList());
        // Null entries are skipped only for the lookup; the strip below receives the list
        // unfiltered.
        for (const auto& banner : banners)
            if (banner)
                (void)BNBannerScrollView::targetClassFor(*banner);
        BNBannerScrollView strip(QRectF(0, 0, BNBannerScrollView::kWidth, BNBannerScrollView::kHeight));
        strip.setBannerWithArray(banners);
        // Called directly, so the timer's step runs without waiting for a tick.
        strip.timerAction();
        fuzz::showOffscreen(&strip, BNBannerScrollView::kWidth, BNBannerScrollView::kHeight);
        // The strip is a local that ends with this block, so its timer is stopped while it still
        // exists.
        strip.stopTimer();
    }
    const QVariantMap groupData = platform::mapFor(reply, QStringLiteral("data"));
    // Only a side's first entry counts. An empty side gives null, and an entry that is no map,
    // such as the 5 in [5], reaches objectFromDic as an empty map.
    auto first = [&groupData](const char* side) -> std::shared_ptr<VBGroupBanner> {
        const QVariantList sideList = platform::listFor(groupData, QLatin1String(side));
        return sideList.isEmpty() ? nullptr : VBGroupBanner::objectFromDic(sideList.first().toMap());
    };
    if (!groupData.isEmpty()) {
        std::unique_ptr<VBGroupBannerCell> cell(VBGroupBannerCell::create());
        cell->configWithLeftBannerModel(first("left"), first("right"));
        fuzz::showOffscreen(cell.get(), 320, VBAllGroupsVC::kBannerRowHeight);
    }
    // The cell is gone by now, so deletes it deferred run before the next input.
    fuzz::drain();
    return 0;
}
