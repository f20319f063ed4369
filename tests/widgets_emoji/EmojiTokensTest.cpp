/*
 * Checks how emoji tokens, names in square brackets inside plain text, are appended, cut and
 * deleted around the 140-unit limit. Texts go through functions that return a result instead of
 * editing in place, and the tests compare that text and, for deletions, the cursor. Lengths and
 * positions are UTF-16 units as QString counts them, so a character outside the basic plane takes
 * two. The tests share only constant helpers and can run in any order.
 */
#include <gtest/gtest.h>

#include "widgets/BNEmojiTokens.h"

namespace T = BNEmojiTokens;

namespace {

QString repeat(const QString& unit, int n)
{
    return unit.repeated(n);
}

// One token is four units, two brackets and two characters. The boundary rows rest on that: 136 +
// 4 = 140 fits, 137 + 4 = 141 does not.
const QString kSmile = QStringLiteral("[微笑]");

} // namespace

TEST(EmojiTokensTest, AppendGoesToTheEndAndKeepsWithin140WithoutSplittingTokensOrPairs)
{
    struct Case {
        const char* what;
        QString text;
        QString name;
        QString expected;
    };
    const QString a138 = repeat(QStringLiteral("a"), 138);
    const QString a137 = repeat(QStringLiteral("a"), 137);
    const QString a136 = repeat(QStringLiteral("a"), 136);
    const QString a139 = repeat(QStringLiteral("a"), 139);
    const std::vector<Case> cases{
        {"empty", QString(), QStringLiteral("微笑"), kSmile},
        {"after a character", QStringLiteral("好"), QStringLiteral("微笑"), QStringLiteral("好") + kSmile},
        {"exactly 140", a136, QStringLiteral("微笑"), a136 + kSmile},
        {"138 plus a token leave 138", a138, QStringLiteral("微笑"), a138},
        {"137 plus a token leave 137", a137, QStringLiteral("微笑"), a137},
        {"139 plus a token leave 139", a139, QStringLiteral("微笑"), a139},
        {"full text stays", repeat(QStringLiteral("好"), 140), QStringLiteral("鲜花"), repeat(QStringLiteral("好"), 140)},
    };
    for (const Case& c : cases) {
        // A token that does not fit leaves the text as it was. With 138 units, a cut at 140 would
        // fall two units into the token, so the result goes back to 138.
        const QString out = T::appending(c.text, c.name);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_LE(out.size(), 140) << c.what;
    }
}

TEST(EmojiTokensTest, TheCutMovesBackToATokenOrSurrogatePairStart)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two units
    struct Case {
        const char* what;
        QString text;
        int expectedLength;
    };
    // With 139 units in front, a cut at 140 would keep only the first half of the pair, so 139
    // remain. With 138 in front, the pair ends exactly at 140 and stays.
    const std::vector<Case> cases{
        {"short text untouched", QStringLiteral("abc"), 3},
        {"plain text cut at 140", repeat(QStringLiteral("a"), 150), 140},
        {"pair across the cut", repeat(QStringLiteral("a"), 139) + face + QStringLiteral("b"), 139},
        {"pair ending at the cut", repeat(QStringLiteral("a"), 138) + face + QStringLiteral("b"), 140},
        {"token across the cut", repeat(QStringLiteral("a"), 139) + kSmile, 139},
        {"token ending at the cut", repeat(QStringLiteral("a"), 136) + kSmile + QStringLiteral("zz"), 140},
        // A bracketed name outside the table is plain text and may be cut.
        {"unknown bracket text", repeat(QStringLiteral("a"), 138) + QStringLiteral("[你好]"), 140},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T::limited(c.text).size(), c.expectedLength) << c.what;
}

TEST(EmojiTokensTest, DeleteKeyAndBackspaceRemoveWholeTokens)
{
    // The delete key: only a token at the very end.
    struct KeyCase {
        QString text;
        // An empty string means the token went and nothing is left; nullopt means no token was
        // removed. QString() in a row still makes a filled optional.
        std::optional<QString> expected;
    };
    const std::vector<KeyCase> keys{
        {QStringLiteral("好") + kSmile, QStringLiteral("好")},
        {kSmile, QString()},
        {QStringLiteral("好a"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("微笑]"), std::nullopt},
        {kSmile + QStringLiteral("a"), std::nullopt},
        {QStringLiteral("[ab]"), QString()},
    };
    for (const KeyCase& c : keys) {
        const auto edit = T::deletingTrailingToken(c.text);
        ASSERT_EQ(edit.has_value(), c.expected.has_value()) << c.text.toStdString();
        if (edit) {
            EXPECT_EQ(edit->text, *c.expected);
            EXPECT_EQ(edit->cursor, edit->text.size());
        }
    }

    // A backspace at the cursor: (text, range location, length) -> (text, cursor) or as typed.
    struct BackCase {
        const char* what;
        QString text;
        int location;
        int length;
        std::optional<std::pair<QString, int>> expected;
    };
    // The token fills positions 2 to 5 here. Range (5, 1) covers only its closing bracket, yet all
    // four units go and the cursor lands at 2; (1, 5) takes the b as well and leaves the cursor at
    // 1.
    const QString mid = QStringLiteral("ab") + kSmile + QStringLiteral("cd");
    const std::vector<BackCase> backs{
        {"token before the cursor in the middle", mid, 5, 1, std::make_pair(QStringLiteral("abcd"), 2)},
        {"token at the end", QStringLiteral("ab") + kSmile, 5, 1, std::make_pair(QStringLiteral("ab"), 2)},
        {"plain character", mid, 7, 1, std::nullopt},
        {"inside a token", mid, 4, 1, std::nullopt},
        {"cursor elsewhere while the text ends with a token", QStringLiteral("ab") + kSmile, 1, 1, std::nullopt},
        {"selection ending at a token", mid, 1, 5, std::make_pair(QStringLiteral("acd"), 1)},
        {"empty range", mid, 6, 0, std::nullopt},
    };
    for (const BackCase& c : backs) {
        const auto edit = T::deletingTokenAt(c.text, c.location, c.length);
        ASSERT_EQ(edit.has_value(), c.expected.has_value()) << c.what;
        if (edit) {
            EXPECT_EQ(edit->text, c.expected->first) << c.what;
            EXPECT_EQ(edit->cursor, c.expected->second) << c.what;
        }
    }
}

TEST(EmojiTokensTest, TheDeleteKeyOnATextOverTheLimitLeavesTheCursorInsideTheText)
{
    // 141 units and a token: what is left is cut to 140, and so is the cursor.
    const QString text = repeat(QStringLiteral("好"), 141) + kSmile;
    // Both ways of deleting remove the last 4 of 145 units. The cursor would then stand at 141,
    // one past the end of the cut text.
    for (const auto& edit : {T::deletingTrailingToken(text), T::deletingTokenAt(text, 141, 4)}) {
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text, repeat(QStringLiteral("好"), 140));
        EXPECT_EQ(edit->cursor, 140);
    }
}
