/*
 * Builds, finds, cuts and removes emoji tokens in plain strings, with no state kept between calls.
 * The cut and both deletions rest on the same backward bracket check. Appending and deleting pass
 * their result through the cut last, and the deletions then clamp the cursor to what is left.
 */
#include "widgets/BNEmojiTokens.h"

#include "core/session/VBUtilityText.h"
#include "widgets/BNEmojiCache.h"

namespace BNEmojiTokens {

QString token(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

int tokenStartEndingAt(const QString& text, int end)
{
    // Must come first: it keeps both index reads below inside the text.
    if (end < kTokenLength || end > text.size())
        return -1;
    const int start = end - kTokenLength;
    if (text[end - 1] != QLatin1Char(']') || text[start] != QLatin1Char('['))
        return -1;
    return start;
}

QString limited(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // With a limit of 140, starts 137 to 139 are tried; a known token at 138 would end at 142, so
    // the cut moves back to 138.
    int cut = maxLength;
    // A known emoji token that straddles the cut goes as a whole.
    for (int start = qMax(0, cut - kTokenLength + 1); start < cut; ++start) {
        if (start + kTokenLength > cut && tokenStartEndingAt(text, start + kTokenLength) == start
            && BNEmojiCache::isEmojiName(text.mid(start + 1, 2))) {
            cut = start;
            break;
        }
    }
    return VBUtility::cutText(text, cut);
}

QString appending(const QString& text, const QString& name, int maxLength)
{
    return limited(text + token(name), maxLength);
}

std::optional<Edit> deletingTrailingToken(const QString& text, int maxLength)
{
    const int start = tokenStartEndingAt(text, int(text.size()));
    if (start < 0)
        return std::nullopt;
    // A text over the limit is cut too: the cursor stays inside it.
    const QString rest = limited(text.left(start), maxLength);
    return Edit{rest, qMin(start, int(rest.size()))};
}

std::optional<Edit> deletingTokenAt(const QString& text, int location, int length, int maxLength)
{
    const int end = location + length;
    if (location < 0 || length <= 0 || end > text.size())
        return std::nullopt;
    const int start = tokenStartEndingAt(text, end);
    if (start < 0)
        return std::nullopt;
    // Backspacing unit 5 of "ab[xy]c" gives end 6 and start 2, leaving "abc" with the cursor at 2;
    // a selection that begins before the token keeps its own start.
    const int from = qMin(start, location);
    QString rest = text;
    rest.remove(from, end - from);
    rest = limited(rest, maxLength);
    return Edit{rest, qMin(from, int(rest.size()))};
}

} // namespace BNEmojiTokens
