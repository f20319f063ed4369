#pragma once
// The size of one Han character ("字") in a font, the unit both emoji text
// views lay out by (measured once per font).

#include "platform/ui/Font.h"

namespace BNEmojiMetrics {

struct Han {
    qreal width = 0;
    qreal height = 0;  // one row; an emoji picture is this square
    qreal ascent = 0;  // from a row's top to its baseline
};

Han hanSize(const platform::Font& font);

} // namespace BNEmojiMetrics
