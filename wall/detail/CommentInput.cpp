#include "wall/detail/CommentInput.h"

#include "core/shell/PromptManager.h"

namespace wall {

bool refuseBlankComment(const QString& text)
{
    if (!text.trimmed().isEmpty())
        return false;
    PromptManager::showTextPromptView(QStringLiteral("回复内容不能为空"), 70);
    return true;
}

} // namespace wall
