// Messages: a page of the message centre read as each of its three kinds
// (system, normal, comments) and shown as that kind's rows, a system row
// measured by the measuring row first.
#include "accounts/messages/LRMessage.h"
#include "accounts/messages/MessageRows.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariantMap reply = fuzz::replyObject(fuzz::bytes(data, size));
    const QVariant list = reply.value(QStringLiteral("messageList"));
    if (list.typeId() != QMetaType::QVariantList)
        return 0;
    const QVariantList entries = list.toList();
    static MySystemCell* measure = new MySystemCell(QStringLiteral("MySystemCell"));
    int row = 0;
    for (const auto& message : LRSystem::objectsFromArray(entries)) {
        if (!message || ++row > 4)
            break;
        const qreal height = measure->layoutText(*message) - 20;
        std::unique_ptr<MySystemCell> cell(new MySystemCell(QStringLiteral("MySystemCell")));
        cell->configLRMyMessage(*message, platform::IndexPath{0, row});
        fuzz::showOffscreen(cell.get(), 320, height);
    }
    row = 0;
    for (const auto& message : LRMessage::objectsFromArray(entries)) {
        if (!message || ++row > 4)
            break;
        std::unique_ptr<MyMessageCell> cell(new MyMessageCell(QStringLiteral("MyMessageCell")));
        cell->configLRMyMessage(*message, platform::IndexPath{0, row});
        fuzz::showOffscreen(cell.get(), 320, 72);
        std::unique_ptr<MyCommentCell> comment(new MyCommentCell(QStringLiteral("MyCommentCell")));
        comment->configLRMyComment(*message, platform::IndexPath{0, row});
        fuzz::showOffscreen(comment.get(), 320, 70);
    }
    fuzz::drain();
    return 0;
}
