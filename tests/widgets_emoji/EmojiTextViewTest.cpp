/*
 * Checks two emoji text views and a wrapper by comparing their computed layouts with results
 * worked out here from the input text. The LITE view cuts text into rows by the width of a Han
 * character, while the FULL view places every character or bracketed token as an item of its own.
 * checkLiteLayout() holds the rules common to LITE layouts, and many texts, widths and font sizes
 * are run through it. Other tests tie the layout to what is seen: measured heights, picture
 * frames, drawn pixels and the part of a tall text the wrapper shows.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "widgets/BNEmojiCache.h"
#include "widgets/BNEmojiTextViewWrapper.h"
#include "widgets/BNEmojiTextView_FULL.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNGifView.h"

using platform::Font;
using platform::View;
using Lite = BNEmojiTextView_LITE;

namespace {

const QString kTextSmile = QStringLiteral("[微笑]");
const QString kFace = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the basic plane

// One Han character gives the units of both layouts: its height is the row height and the side of
// an emoji, and in LITE its width decides how many characters go in a row.
QSizeF hanSize(const Font& font)
{
    return platform::sizeOfText(QStringLiteral("字"), font, QSizeF(platform::kTextNoLimit, platform::kTextNoLimit));
}

// The text as the layout should hold it: no line breaks, known tokens out.
QString plainPart(const QString& text)
{
    QString out = text;
    for (const QString& name : BNEmojiCache::names())
        out.remove(QLatin1Char('[') + name + QLatin1Char(']'));
    out.remove(QLatin1Char('\n'));
    return out;
}

// Finds the tokens independently of the view, so the view's own splitting can be checked against
// it. A token is "[", a known name of two units and "]"; after a match the index jumps to the
// closing bracket, so the next search starts behind it. In "好[微笑]" the match is at 1 and ends the
// loop.
QStringList knownTokens(const QString& text)
{
    QStringList names;
    for (qsizetype i = 0; i + 3 < text.size(); ++i) {
        if (text[i] == QLatin1Char('[') && text[i + 3] == QLatin1Char(']') && BNEmojiCache::isEmojiName(text.mid(i + 1, 2))) {
            names << text.mid(i + 1, 2);
            i += 3;
        }
    }
    return names;
}

// What every LITE layout keeps: all characters in order, whole surrogate
// pairs, rows on the row grid, emoji one row high and inside the width, and
// the measured height equal to the laid-out height.
void checkLiteLayout(Lite& view, const QString& text, bool narrowCharacters)
{
    view.setEmojiString(text);
    const Lite::Layout& l = view.simulationDrawRect();
    const qreal width = view.width();
    const QSizeF han = hanSize(view.font());
    // Rows and emoji sit on multiples of this step, and the interval counts after the last row
    // too: two rows 18 high with an interval of 4 give a height of 44.
    const qreal step = han.height() + view.rowInterval();
    QString joined;
    qreal bottom = 0;
    for (const Lite::Row& row : l.rows) {
        joined += row.text;
        // A row can be empty, as when the last character overflows a very narrow view, and front()
        // and back() need at least one character.
        if (!row.text.isEmpty()) {
            EXPECT_FALSE(row.text.front().isLowSurrogate()) << "a row starts inside a pair";
            EXPECT_FALSE(row.text.back().isHighSurrogate()) << "a row ends inside a pair";
        }
        const qreal rowsDown = row.start.y() / step;
        EXPECT_NEAR(rowsDown, std::round(rowsDown), 1e-6);
        // Rows are cut by Han widths, so the right edge is certain just for characters no wider
        // than that. A view narrower than one Han character still gets one per row, which may
        // stick out.
        if (narrowCharacters && width >= han.width()) {
            EXPECT_LE(row.endX, width + 1e-6) << row.text.toStdString();
        }
        bottom = qMax(bottom, row.start.y() + step);
    }
    EXPECT_EQ(joined, plainPart(text));
    QStringList names;
    for (const auto& [name, rect] : l.emoji) {
        names << name;
        EXPECT_EQ(rect.size(), QSizeF(han.height(), han.height()));
        // An emoji at x 0 has no better place to go, so it may pass the edge. Elsewhere the room
        // it needs is counted as one Han width, although the picture is as wide as a row is high.
        if (rect.x() > 0) {
            EXPECT_LE(rect.x() + han.width(), width + 1e-6);
        }
        // An emoji may be alone on the last row, so it counts for the height just as text does.
        bottom = qMax(bottom, rect.y() + step);
    }
    // Compared as a list, so both the order of the tokens and repeated ones matter.
    EXPECT_EQ(names, knownTokens(text));
    if (text.isEmpty())
        EXPECT_EQ(view.contentHeight(), 0.0f);
    else
        EXPECT_FLOAT_EQ(view.contentHeight(), float(bottom));
}

QString comment140()
{
    // A 140-unit comment: Han text, Latin, punctuation and ten tokens.
    QString text;
    const QStringList names = BNEmojiCache::names();
    const QString words = QStringLiteral("今天带狗狗去公园玩了一下午，abc它特别开心！");
    int token = 0;
    // Each turn adds up to six units of the phrase and, in the first ten turns, a token. Steps of
    // 7 in a table of 40 pick ten different emoji: 0, 7, 14, up to 63 % 40 = 23. The tenth token
    // ends at unit 93, so the cut at 140 falls in plain words and splits no token.
    while (text.size() < 140) {
        text += words.mid(text.size() % words.size(), 6);
        if (token < 10)
            text += QLatin1Char('[') + names[(token++ * 7) % 40] + QLatin1Char(']');
    }
    return text.left(140);
}

} // namespace

TEST(EmojiTextLiteTest, SectionsSplitKnownTokensFromTextWithHanWordCharacters)
{
    Lite view(QRectF(0, 0, 250, 0));
    // Writes each section as a short string, so that a whole split can be compared in one go.
    auto sections = [&](const QString& text) {
        QStringList out;
        for (const Lite::Section& s : view.sectionsAfterAnalyzeString(text, view.pattern()))
            out << (s.isEmoji ? QStringLiteral("E:") : QStringLiteral("T:")) + s.text;
        return out;
    };
    EXPECT_EQ(sections(QStringLiteral("好") + kTextSmile + QStringLiteral("吗")),
              (QStringList{"T:好", "E:微笑", "T:吗"}));
    // The text before a match is given even when it is empty, but nothing is added after a match
    // that ends the string.
    EXPECT_EQ(sections(kTextSmile), (QStringList{"T:", "E:微笑"}));
    // "[你好]" matches the pattern without being a known name, so it becomes a text section of its
    // own, brackets included. "[abcde]" does not match at all and stays part of the ordinary text.
    EXPECT_EQ(sections(QStringLiteral("[你好]x")), (QStringList{"T:", "T:[你好]", "T:x"}));
    EXPECT_EQ(sections(QStringLiteral("[abcde]")), (QStringList{"T:[abcde]"}));
    EXPECT_EQ(sections(QString()), QStringList());
    // An empty pattern gives no sections, not one section with the whole text.
    EXPECT_TRUE(view.sectionsAfterAnalyzeString(QStringLiteral("x"), QString()).isEmpty());
}

TEST(EmojiTextLiteTest, TextsAtTheCellWidthsAndFonts)
{
    const QString han50 = QStringLiteral("我家狗狗叫豆豆今年三岁了").repeated(5).left(50);
    const QStringList texts{
        QString(),
        QStringLiteral("今天天气很好"),
        han50,
        QStringLiteral("a").repeated(200),
        comment140(),
        QStringLiteral("a\nb"),
        QStringLiteral("a\n") + kTextSmile,
        QStringLiteral("\n\n好\n"),
        kTextSmile.repeated(30),
        QStringLiteral("好[你好]吗[abcde]") + kTextSmile,
        (QStringLiteral("好") + kFace + kTextSmile).repeated(12),
        kFace.repeated(40),
    };
    for (qreal width : {247.0, 250.0, 280.0}) {
        for (qreal size : {12.0, 15.0}) {
            for (float rowInterval : {0.0f, 4.0f}) {
                // One view takes all twelve texts in turn, so anything left over from the previous
                // layout would show up in the next.
                Lite view(QRectF(0, 0, width, 0));
                view.setFont(Font::helveticaLight(size));
                view.setRowInterval(rowInterval);
                for (const QString& text : texts) {
                    SCOPED_TRACE(QStringLiteral("width %1 size %2 interval %3: %4")
                                     .arg(width).arg(size).arg(rowInterval).arg(text).toStdString());
                    // Texts with the face are not held to the right edge, as that character may be
                    // wider than a Han one.
                    checkLiteLayout(view, text, !text.contains(kFace));
                }
            }
        }
    }
}

TEST(EmojiTextLiteTest, TextsAtOneToTwelvePointFonts)
{
    for (qreal width : {247.0, 250.0, 280.0}) {
        for (int size = 1; size <= 12; ++size) {
            Lite view(QRectF(0, 0, width, 0));
            view.setFont(Font::helveticaLight(size));
            // A long mixed text, a break right before tokens, and surrogate pairs: the cases where
            // rounding at small sizes could move a row or split a pair.
            for (const QString& text : {comment140(), QStringLiteral("a\n") + kTextSmile + kTextSmile, kFace.repeated(20)}) {
                SCOPED_TRACE(QStringLiteral("width %1 size %2: %3").arg(width).arg(size).arg(text).toStdString());
                checkLiteLayout(view, text, !text.contains(kFace));
            }
        }
    }
}

TEST(EmojiTextLiteTest, RowsBreakByHanWidthsWhateverTheCharacters)
{
    const Font font = Font::helveticaLight(15);
    const QSizeF han = hanSize(font);
    const QString han50 = QStringLiteral("我家狗狗叫豆豆今年三岁了").repeated(5).left(50);
    for (qreal width : {247.0, 250.0, 280.0}) {
        SCOPED_TRACE(width);
        Lite view(QRectF(0, 0, width, 0));
        // The whole Han characters that fit. If one is 15 points wide, a width of 250 gives 16 a
        // row.
        const int perRow = int(width / han.width());
        view.setEmojiString(han50);
        const auto& rows = view.simulationDrawRect().rows;
        // The division rounds up: at 16 a row, 50 characters make (50 + 15) / 16 = 4 rows.
        ASSERT_EQ(rows.size(), (50 + perRow - 1) / perRow);
        EXPECT_EQ(rows.first().text.size(), perRow);
        // The height is a plain multiple of the Han height, so the row interval is 0 unless it is
        // set.
        EXPECT_FLOAT_EQ(view.contentHeight(), float(rows.size() * han.height()));

        // Latin letters are cut by the same count, so the row ends early.
        view.setEmojiString(QStringLiteral("a").repeated(40));
        const auto& latin = view.simulationDrawRect().rows;
        EXPECT_EQ(latin.first().text.size(), perRow);
        EXPECT_LT(latin.first().endX, width * 0.75);

        // An emoji that would pass the edge starts the next row.
        view.setEmojiString(QStringLiteral("好").repeated(perRow) + kTextSmile);
        const auto& l = view.simulationDrawRect();
        ASSERT_EQ(l.emoji.size(), 1);
        // The first row is filled to its last place, so the token moves to the start of the
        // second.
        EXPECT_EQ(l.emoji.first().second.topLeft(), QPointF(0, han.height()));
    }
}

TEST(EmojiTextLiteTest, AServiceTextOfFortyThousandCharactersIsLaidOutAtOnce)
{
    // A comment's text comes from the service uncut: its rows are found
    // without measuring the rest of the text again for every row, which
    // took many seconds of the main thread for a text this long.
    const Font font = Font::helveticaLight(15);
    const int perRow = int(250 / hanSize(font).width());
    const QString text = QStringLiteral("好").repeated(40000);
    Lite view(QRectF(0, 0, 250, 0));
    view.setEmojiString(text);
    QElapsedTimer clock;
    clock.start();
    const auto& rows = view.simulationDrawRect().rows;
    // The limit is generous on purpose: it has to tell a layout that grows with the text from one
    // that measures the rest again for each row, not to time a machine.
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(rows.size(), (40000 + perRow - 1) / perRow);
    EXPECT_EQ(rows.first().text.size(), perRow);
    // The last row holds what the full rows before it leave over.
    EXPECT_EQ(rows.last().text.size(), 40000 - (rows.size() - 1) * perRow);
}

TEST(EmojiTextLiteTest, PartEdgeCasesAtWidth250)
{
    const Font font = Font::helveticaLight(15);
    const QSizeF han = hanSize(font);
    // The place of an emoji after text follows from the real advance of the characters, which is
    // measured here directly, and not from the Han width used for cutting.
    const QFontMetricsF fm(font.qfont());
    Lite view(QRectF(0, 0, 250, 0));

    view.setEmojiString(QStringLiteral("今天天气很好"));
    EXPECT_EQ(view.simulationDrawRect().rows.size(), 1);
    EXPECT_FLOAT_EQ(view.contentHeight(), float(han.height()));

    // A closing token: one picture after the text, 2 points after it.
    view.setEmojiString(QStringLiteral("好") + kTextSmile);
    auto l = view.simulationDrawRect();
    ASSERT_EQ(l.emoji.size(), 1);
    const qreal textEnd = fm.horizontalAdvance(QStringLiteral("好"));
    EXPECT_EQ(l.emoji.first().second, QRectF(textEnd, 0, han.height(), han.height()));
    // The next glyph starts 2 points after the picture, and its centre is half a row height
    // further on.
    EXPECT_NEAR(view.nextGlyphCenter().x(), textEnd + han.height() + 2 + han.height() / 2, 1e-6);

    // A letter, a break and a letter make two rows.
    view.setEmojiString(QStringLiteral("a\nb"));
    l = view.simulationDrawRect();
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[1].start, QPointF(0, han.height()));
    // A closing break adds no row: the picture follows the letter.
    view.setEmojiString(QStringLiteral("a\n") + kTextSmile);
    l = view.simulationDrawRect();
    ASSERT_EQ(l.emoji.size(), 1);
    EXPECT_NEAR(l.emoji.first().second.x(), fm.horizontalAdvance(QStringLiteral("a")), 1e-6);
    EXPECT_EQ(l.emoji.first().second.y(), 0);

    // Bracketed text outside the table is drawn with its brackets.
    view.setEmojiString(QStringLiteral("[abcde][你好]"));
    l = view.simulationDrawRect();
    EXPECT_TRUE(l.emoji.isEmpty());
    // With a single row its text would be joined to itself, so the check also demands that the two
    // bracketed pieces are kept in separate rows.
    EXPECT_EQ(l.rows.first().text + l.rows.last().text, QStringLiteral("[abcde][你好]"));
}

TEST(EmojiTextLiteTest, NarrowWidthsKeepOneCharacterPerRowAndWholePairs)
{
    for (int width = 1; width <= 12; ++width) {
        SCOPED_TRACE(width);
        Lite view(QRectF(0, 0, width, 0));
        for (const QString& text : {QStringLiteral("好好好"), kFace + kFace, QStringLiteral("a") + kTextSmile + QStringLiteral("b"),
                                    kTextSmile + kTextSmile, QStringLiteral("ab\ncd")}) {
            SCOPED_TRACE(text.toStdString());
            // Passing true is harmless even for the face: the check of the right edge is skipped
            // while the view is narrower than a Han character.
            checkLiteLayout(view, text, true);
            for (const Lite::Row& row : view.simulationDrawRect().rows)
                EXPECT_LE(row.text.size(), 2);
        }
        view.setEmojiString(QStringLiteral("好好好"));
        // The third character overflows as well and opens a fourth, empty row, which counts for
        // the height.
        EXPECT_EQ(view.simulationDrawRect().rows.size(), 4) << "one a row, then the overflow's next row";
    }
}

TEST(EmojiTextLiteTest, MeasuredHeightIsTheDrawnHeightAndPicturesPlayInAWindow)
{
    View window(QRectF(0, 0, 320, 568));
    window.setBackgroundColor(platform::Color::whiteColor());
    window.show();
    const QString text = comment140();
    for (qreal width : {247.0, 250.0, 280.0}) {
        // This view is in no window and measures; the one below is in a window and has to arrive
        // at the same height by itself when its text is set.
        Lite measuring(QRectF(10, 20, width, 0));
        measuring.setEmojiString(text);
        EXPECT_EQ(measuring.height(), 0) << "an unattached view waits for sizeToFit";
        measuring.sizeToFit();
        EXPECT_EQ(measuring.frame().topLeft(), QPointF(10, 20));
        // sizeToFit() changes the height alone; origin and width stay as given.
        EXPECT_EQ(measuring.width(), width);
        EXPECT_GT(measuring.height(), 0);

        auto* shown = new Lite(QRectF(10, 20, width, 0));
        window.addSubview(shown);
        shown->setEmojiString(text);
        EXPECT_EQ(shown->height(), measuring.height());
        // The picture views are made during layout, so it is forced before they are counted.
        shown->layoutIfNeeded();
        ASSERT_EQ(shown->emojiViews().size(), 10);
        const auto& placed = shown->simulationDrawRect().emoji;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(shown->emojiViews()[i]->frame(), placed[i].second);
            // The measured height has to contain the pictures completely, or the last row would be
            // cut off.
            EXPECT_LE(shown->emojiViews()[i]->frame().bottom(), shown->height());
            EXPECT_TRUE(shown->emojiViews()[i]->isAnimating());
        }
        // A new text reuses the pictures it still needs and drops the rest.
        shown->setEmojiString(QStringLiteral("好") + kTextSmile);
        shown->layoutIfNeeded();
        EXPECT_EQ(shown->emojiViews().size(), 1);
        shown->setEmojiString(QString());
        // An empty text brings the height back to 0 at once, while the picture views go with the
        // next layout.
        EXPECT_EQ(shown->height(), 0);
        shown->layoutIfNeeded();
        EXPECT_TRUE(shown->emojiViews().isEmpty());
    }
}

TEST(EmojiTextLiteTest, ScreenshotOfACommentWithEmoji)
{
    View window(QRectF(0, 0, 320, 200));
    window.setBackgroundColor(platform::Color::whiteColor());
    window.show();
    auto* view = new Lite(QRectF(35, 20, 250, 0));
    window.addSubview(view);
    view->setEmojiString(comment140());
    view->layoutIfNeeded();
    // Rendered at scale 2, so the point coordinates below are doubled to find pixels.
    const QImage shot = window.renderImage(2);
    if (!qEnvironmentVariableIsEmpty("BOBOWO_SCREENSHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("BOBOWO_SCREENSHOT_DIR")).filePath(QStringLiteral("emoji-text-lite.png")));
    // Each picture is drawn where the layout put it, and the text is grey.
    for (BNGifView* emoji : view->emojiViews()) {
        // An emoji's frame is relative to the text view, while the picture was taken of the whole
        // window.
        const QRectF r = view->convertRectToView(emoji->frame(), &window);
        int coloured = 0;
        for (int y = int(r.top() * 2); y < int(r.bottom() * 2); ++y)
            for (int x = int(r.left() * 2); x < int(r.right() * 2); ++x) {
                const QColor c = shot.pixelColor(x, y);
                coloured += c.saturation() > 80 ? 1 : 0;
            }
        EXPECT_GT(coloured, 20);
    }
    // Scans points 35 to 150 across and 20 to 40 down, the upper left part of the view. A pixel
    // counts as grey text if it is clearly darker than the white background and its red and blue
    // are almost equal, which leaves out the coloured pictures.
    int grey = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 70; x < 300; ++x) {
            const QColor c = shot.pixelColor(x, y);
            grey += (c.red() < 200 && qAbs(c.red() - c.blue()) < 8) ? 1 : 0;
        }
    EXPECT_GT(grey, 50);
}

TEST(EmojiTextFullTest, CharactersFromTheMarginsAndTokensAsOneItem)
{
    const Font font = Font::helveticaLight(15);
    const qreal rowHeight = hanSize(font).height();
    for (qreal width : {247.0, 250.0, 280.0}) {
        SCOPED_TRACE(width);
        BNEmojiTextView_FULL view(QRectF(0, 0, width, 0));
        const QFontMetricsF fm(font.qfont());
        // Adds the hard cases to the comment: a bracketed name outside the table, a surrogate
        // pair, and an opening bracket that is never closed.
        const QString text = comment140() + QStringLiteral("[你好]") + kFace + QStringLiteral("[a");
        view.setEmojiString(text);
        const auto& l = view.drawRectSimulation();
        ASSERT_FALSE(l.items.isEmpty());
        EXPECT_EQ(l.items.first().origin, QPointF(6, 2));
        QString joined;
        QStringList emoji;
        qreal lastY = 2;
        for (const auto& item : l.items) {
            // An emoji is as wide as a row is high; any other item takes the real width of its
            // text.
            const qreal w = item.isEmoji ? rowHeight : fm.horizontalAdvance(item.text);
            // The first item of a row stands at x 6 whether it fits or not. Later ones must end at
            // least 12 points before the right edge, so at a width of 250 the limit is 238.
            if (item.origin.x() > 6) {
                EXPECT_LE(item.origin.x() + w, width - 12 + 1e-6) << item.text.toStdString();
            }
            // Items come in reading order: a later one is on the same row or further down. This is
            // also why the last y can give the height below.
            EXPECT_GE(item.origin.y(), lastY);
            lastY = item.origin.y();
            EXPECT_FALSE(item.text.front().isLowSurrogate());
            if (item.isEmoji)
                emoji << item.text;
            else
                joined += item.text;
        }
        EXPECT_EQ(joined, plainPart(text));
        EXPECT_EQ(emoji, knownTokens(text));
        // An unknown token is one item; a lone "[" is a character.
        EXPECT_TRUE(std::any_of(l.items.begin(), l.items.end(), [](const auto& i) { return i.text == "[你好]"; }));
        EXPECT_TRUE(std::any_of(l.items.begin(), l.items.end(), [](const auto& i) { return i.text == "["; }));
        EXPECT_TRUE(std::any_of(l.items.begin(), l.items.end(), [](const auto& i) { return i.text == kFace; }));
        // The height runs from the top of the view to the end of the last row. It includes the 2
        // points above the first row and adds none below the last.
        EXPECT_FLOAT_EQ(view.contentHeight(), float(lastY + rowHeight));
    }
}

TEST(EmojiTextFullTest, NarrowWidthsAndSmallFontsKeepAnItemPerRow)
{
    // Five items: a Han character, a letter, a known token, a surrogate pair and an unknown token.
    const QString text = QStringLiteral("好a") + kTextSmile + kFace + QStringLiteral("[你好]");
    for (int width = 1; width <= 12; ++width) {
        SCOPED_TRACE(width);
        BNEmojiTextView_FULL view(QRectF(0, 0, width, 0));
        view.setEmojiString(text);
        const auto& items = view.drawRectSimulation().items;
        ASSERT_EQ(items.size(), 5);
        const qreal rowHeight = hanSize(view.font()).height();
        // No width from 1 to 12 leaves room between the margins, so each item takes a row of its
        // own. The first one must not be pushed down, or the top row would be blank.
        for (qsizetype i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].origin, QPointF(6, 2 + i * rowHeight)) << "one item a row, none left blank";
    }
    for (qreal width : {247.0, 250.0, 280.0}) {
        for (int size = 1; size <= 12; ++size) {
            BNEmojiTextView_FULL view(QRectF(0, 0, width, 0));
            view.setFont(Font::helveticaLight(size));
            view.setEmojiString(comment140());
            view.sizeToFit();
            const auto& items = view.drawRectSimulation().items;
            ASSERT_FALSE(items.isEmpty());
            EXPECT_EQ(items.first().origin, QPointF(6, 2));
            EXPECT_FLOAT_EQ(float(view.height()), float(items.last().origin.y() + hanSize(view.font()).height()));
        }
    }
}

TEST(EmojiTextFullTest, BreaksEmptyTextAndUnattachedSizing)
{
    const qreal rowHeight = hanSize(Font::helveticaLight(15)).height();
    BNEmojiTextView_FULL view(QRectF(20, 10, 280, 0));
    view.setEmojiString(QStringLiteral("a\nb"));
    // Outside a window the text alone does not resize the view; sizeToFit() has to be called.
    EXPECT_EQ(view.height(), 0);
    view.sizeToFit();
    // The 2 points at the top plus two rows; the break itself takes no space and is no item, so
    // "b" is item 1.
    EXPECT_EQ(view.frame(), QRectF(20, 10, 280, 2 + 2 * rowHeight));
    EXPECT_EQ(view.drawRectSimulation().items[1].origin, QPointF(6, 2 + rowHeight));
    view.setEmojiString(QString());
    view.sizeToFit();
    // Without text the 2 points at the top are dropped too.
    EXPECT_EQ(view.height(), 0);

    // A token that does not fit moves to the next row as a whole.
    BNEmojiTextView_FULL narrow(QRectF(0, 0, 60, 0));
    narrow.setEmojiString(QStringLiteral("aaa[你好]"));
    const auto& items = narrow.drawRectSimulation().items;
    // Three letters and one token. Items after the first of a row must end by 60 - 12 = 48, which
    // the token would pass if it stood behind the letters.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[3].origin, QPointF(6, 2 + rowHeight));
}

TEST(EmojiTextWrapperTest, ShowsTheLastRowsOfATallText)
{
    View window(QRectF(0, 0, 320, 568));
    window.show();
    auto* wrapper = new BNEmojiTextViewWrapper(QRectF(10, 100, 250, 40));
    window.addSubview(wrapper);
    // The height given at construction becomes the limit for the visible part.
    EXPECT_EQ(wrapper->maxHeight(), 40);
    EXPECT_TRUE(wrapper->clipsToBounds());

    wrapper->setEmojiString(QStringLiteral("好"));
    EXPECT_EQ(wrapper->drawingView()->y(), 0);

    wrapper->setEmojiString(comment140());
    BNEmojiTextView_FULL* drawing = wrapper->drawingView();
    ASSERT_GT(drawing->contentHeight(), 40);
    EXPECT_EQ(drawing->height(), drawing->contentHeight());
    // The drawing view is moved up by what does not fit: a text 100 high in a wrapper of 40 would
    // sit at y -60, and clipping hides its first rows.
    EXPECT_DOUBLE_EQ(drawing->frame().bottom(), 40) << "the last row ends at the wrapper's bottom";
    EXPECT_EQ(wrapper->frame(), QRectF(10, 100, 250, 40));
    // The point is given in the wrapper's coordinates, so it has to follow the shift of the
    // drawing view.
    EXPECT_EQ(wrapper->nextGlyphCenter(), drawing->nextGlyphCenter() + QPointF(0, drawing->y()));

    // Without rolling the wrapper grows to the text, keeping its origin.
    wrapper->setAutoRolling(false);
    wrapper->setEmojiString(comment140());
    // The earlier limit of 40 no longer holds the wrapper back, and the drawing view returns to
    // the top since nothing has to be hidden.
    EXPECT_EQ(wrapper->frame(), QRectF(10, 100, 250, drawing->contentHeight()));
    EXPECT_EQ(drawing->frame().topLeft(), QPointF(0, 0));
    wrapper->setEmojiString(QStringLiteral("好"));
    wrapper->sizeToFit();
    // The wrapper has to shrink again for a shorter text and not keep the height of the long one.
    EXPECT_EQ(wrapper->height(), drawing->contentHeight());
}
