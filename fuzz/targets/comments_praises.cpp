// Comments and praises of an item and of a pet TV item: the readers of the
// lists, each comment measured and shown as its row (item detail and TV
// comment list), each praise shown as a row of the praise list.
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"
#include "wall/detail/CommentCell.h"
#include "wall/detail/PraiseViewCell.h"
#include "wall/detail/VBContentComment.h"
#include "wall/detail/VBContentPraise.h"
#include "widgets/BNEmojiTextView_LITE.h"

namespace {

template <class Cell, class Comment>
void showComments(const QList<std::shared_ptr<Comment>>& comments)
{
    static BNEmojiTextView_LITE* measure =
        CommentRowCell::makeMeasuringView(Cell::style().textOrigin, Cell::style().textWidth);
    int shown = 0;
    for (const auto& comment : comments) {
        if (!comment || ++shown > 8)
            break;
        const qreal height = CommentRowCell::heightForContent(comment->content, measure);
        std::unique_ptr<Cell> cell(BNNibCell::create<Cell>());
        cell->configWithDictionary(comment);
        fuzz::showOffscreen(cell.get(), 320, height);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    if (reply.isEmpty())
        return 0;
    // An item's lists sit in its "obj"; the TV comment list is the reply.
    const QVariantMap obj = platform::mapFor(reply, QStringLiteral("obj"));
    const QVariantMap item = obj.isEmpty() ? reply : obj;
    showComments<CommentCell>(VBContentComment::arrayFromDictionary(item));
    showComments<CommentViewCell>(VBTvComment::arrayFromDictionary(reply));
    (void)VBContentPraise::arrayFromDictionary(item);
    (void)VBPicLog::picLogFromDictionary(platform::mapFor(reply, QStringLiteral("picLog")));

    // The praise list keeps the entries as they came and shares one follow
    // state per member among its rows.
    const QVariantList entries =
        platform::listFor(platform::mapFor(reply, QStringLiteral("data")), QStringLiteral("items"));
    auto follows = std::make_shared<QVariantMap>();
    int shown = 0;
    for (const QVariant& entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap || ++shown > 8)
            continue;
        const QVariantMap praise = entry.toMap();
        const QVariant isMyFriend = platform::valueFor(praise, QStringLiteral("isMyFriend"));
        const QVariant pwoid = platform::valueFor(praise, QStringLiteral("pwoid"));
        if (!platform::isNil(isMyFriend) && !platform::isNil(pwoid))
            follows->insert(platform::toText(pwoid), isMyFriend);
        std::unique_ptr<PraiseViewCell> cell(BNNibCell::create<PraiseViewCell>(QStringLiteral("PraiseViewCell")));
        cell->configCellWithPraiseDic(praise, follows);
        fuzz::showOffscreen(cell.get(), 320, 60);
    }
    fuzz::drain();
    return 0;
}
