#include "widgets/BNEmojiMetrics.h"

#include <QHash>

#include "platform/ui/Text.h"

namespace BNEmojiMetrics {

Han hanSize(const platform::Font& font)
{
    static QHash<QPair<int, qreal>, Han> cache;
    const QPair<int, qreal> key(int(font.weight()), font.pointSize());
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // Measured as the platform measures any text, so a row is as high as a
    // label line of the same font.
    const QSizeF size = platform::sizeOfText(QStringLiteral("字"), font, QSizeF(platform::kTextNoLimit, platform::kTextNoLimit));
    // Never below one point: rows are counted by dividing by the width.
    const Han han{qMax<qreal>(size.width(), 1), qMax<qreal>(size.height(), 1), font.metrics().ascent()};
    cache.insert(key, han);
    return han;
}

} // namespace BNEmojiMetrics
