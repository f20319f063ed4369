#include "wall/detail/CommentInput.h"

#include "core/shell/PromptManager.h"

namespace wall {

bool refuseBlankComment(const QString& text)
{
    // Blank counts every kind of space, the full-width one and line breaks too.
    if (!text.trimmed().isEmpty())
        return false;
    PromptManager::showTextPromptView(QStringLiteral("回复内容不能为空"), 70);
    return true;
}

} // namespace wall
