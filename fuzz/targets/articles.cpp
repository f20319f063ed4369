// Articles of the small classroom: a list page shown as its rows, and an
// article's detail laid out as its page lays it out (the text measured,
// the card sized to it).
#include "coins/classroom/SmallClassCell.h"
#include "coins/classroom/SmallClassDetailCell.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"
#include "widgets/BNEmojiTextView_FULL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap dataMap = platform::mapFor(reply, QStringLiteral("data"));
    const QVariant items = dataMap.value(QStringLiteral("items"));
    if (items.typeId() == QMetaType::QVariantList) {
        int row = 0;
        for (const QVariant& entry : items.toList()) {
            if (++row > 4)
                break;
            std::unique_ptr<SmallClassCell> cell(SmallClassCell::create());
            cell->setClassDic(entry.toMap());
            fuzz::showOffscreen(cell.get(), 320, SmallClassCell::kHeight);
        }
    }
    static BNEmojiTextView_FULL* measure = SmallClassDetailCell::makeTextView();
    std::unique_ptr<SmallClassDetailCell> detail(SmallClassDetailCell::create());
    detail->setClassDict(dataMap);
    measure->setEmojiString(platform::textFor(dataMap, QStringLiteral("content")));
    measure->sizeToFit();
    const qreal height = measure->y() + measure->height() + 61 + 320 + SmallClassDetailCell::kTextBottom;
    fuzz::showOffscreen(detail.get(), 320, height);
    fuzz::drain();
    return 0;
}
