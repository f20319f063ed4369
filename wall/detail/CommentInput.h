#pragma once
#include <QString>

namespace wall {

// True when the text is empty or all blank: the prompt "回复内容不能为空"
// has been shown, moved up 70 points, and nothing may be sent. Every comment
// and reply bar of the client asks this before sending.
bool refuseBlankComment(const QString& text);

} // namespace wall
