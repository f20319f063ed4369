#pragma once
// The rules of emoji tokens in typed text, shared by the emoji board and the
// composers' own emoji pads: a token is "[" + a two-character name + "]",
// four UTF-16 units; a bracketed name outside the emoji table is plain text.
// Texts are kept within 140 units, never cutting a token or a surrogate
// pair in two.

#include <QString>
#include <limits>
#include <optional>

namespace BNEmojiTokens {

constexpr int kTokenLength = 4;
constexpr int kMaxTextLength = 140;
// For texts that are never cut.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// "[name]".
QString token(const QString& name);
// The start of the four-unit bracket token ("[", two units, "]") that ends
// right before `end`, or -1.
int tokenStartEndingAt(const QString& text, int end);
// `text` cut to `maxLength` units when longer; the cut moves back to the
// start of an emoji token or a surrogate pair it would split.
QString limited(const QString& text, int maxLength = kMaxTextLength);
// `text` with the token of `name` appended at its end, within the limit.
QString appending(const QString& text, const QString& name, int maxLength = kMaxTextLength);

struct Edit {
    QString text;
    int cursor = 0;
};
// The delete key: removes a token at the end of the text; nothing otherwise.
std::optional<Edit> deletingTrailingToken(const QString& text, int maxLength = kMaxTextLength);
// A backspace (an empty replacement of `location`..`location + length`):
// when the deleted range ends at a token's closing "]", the whole token
// goes (with the rest of the range) and the cursor lands where it began.
// Nothing for any other deletion, which goes ahead as typed.
std::optional<Edit> deletingTokenAt(const QString& text, int location, int length,
                                    int maxLength = kMaxTextLength);

} // namespace BNEmojiTokens
