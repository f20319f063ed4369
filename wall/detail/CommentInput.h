#pragma once
#include <QString>

namespace wall {
// The one check of every comment and reply box: true when the text is empty
// or all blank, after showing "回复内容不能为空" moved up 70 points (clear of
// the keyboard). Nothing is to be sent then.
bool refuseBlankComment(const QString& text);
} // namespace wall
