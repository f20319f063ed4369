#pragma once
#include <QString>

namespace wall {

// The check every comment and reply bar makes before sending: true when the
// text is empty or all blank, after showing "回复内容不能为空" moved up 70
// points (the bar stays open and nothing is sent).
bool refuseBlankComment(const QString& text);

} // namespace wall
