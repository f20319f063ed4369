// Coin details: "uscore/current" read as the member's own detail and as
// another member's, the stored detail text read back, each task row and the
// head shown on the coin pages, each task's rule as its detail page shows it.
#include "coins/pages/CoinTasks.h"
#include "coins/pages/GoldDetailView.h"
#include "coins/pages/MyGoldCell.h"
#include "coins/pages/MyGoldHeadView.h"
#include "core/session/VBMyCoinDetail.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = fuzz::bytes(data, size);
    // The stored form is the detail as a JSON text.
    (void)VBMyCoinDetail::myCoinDetailFromJsonString(QString::fromUtf8(json));
    const QVariantMap reply = fuzz::replyObject(json);
    if (reply.value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap detailMap = platform::mapFor(reply, QStringLiteral("data"));
    const auto mine = VBMyCoinDetail::objectFromCurrentDetailDictionary(detailMap);
    const auto his = VBHisCoinDetail::objectFromCurrentDetailDictionary(detailMap);

    std::unique_ptr<MyGoldHeadView> head(MyGoldHeadView::create());
    head->configWithEntity(his);
    fuzz::showOffscreen(head.get(), 320, MyGoldHeadView::kHeight);

    const QList<coin_tasks::Row> rows = coin_tasks::rowsFrom(mine.get());
    for (int i = 0; i < rows.size(); ++i) {
        std::unique_ptr<MyGoldCell> cell(MyGoldCell::create());
        cell->configWithDictionary(rows.at(i));
        fuzz::showOffscreen(cell.get(), 320, MyGoldCell::kRowHeight);
    }
    for (int task = 1; task <= coin_tasks::kCount; ++task) {
        const coin_tasks::Row row = coin_tasks::rowFrom(task, his.get());
        GoldDetailView::Rule rule;
        rule.type = row.kind;
        rule.tips = coin_tasks::ruleText(task, row.once, row.limit);
        rule.score = coin_tasks::scoreIn(task, his.get());
        if (task == 1 + int(size % coin_tasks::kCount)) {
            std::unique_ptr<GoldDetailView> view(GoldDetailView::create());
            view->configWithDictionary(rule);
            fuzz::showOffscreen(view.get(), 320, 400);
        }
    }
    fuzz::drain();
    return 0;
}
