#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// The rows and columns that hold ink in a picture (dark on white).
QRect inkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(FontTest, NamesMapToTheShippedFaces)
{
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica-light"), 14).weight(), Font::Weight::Light);
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica-Bold"), 14).weight(), Font::Weight::Bold);
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Arial"), 14).weight(), Font::Weight::Regular);
    EXPECT_EQ(Font::systemFont(18).weight(), Font::Weight::Regular);
    EXPECT_EQ(Font::boldSystemFont(18).weight(), Font::Weight::Bold);
    EXPECT_EQ(Font::systemFont(18).qfont().pixelSize(), 18);
    // The face really is the CJK one: Han text has glyphs.
    const QFontInfo info(Font::systemFont(14).qfont());
    EXPECT_TRUE(info.family().contains(QStringLiteral("Noto Sans CJK"))) << info.family().toStdString();
    // Bold is wider than light for the same text.
    const QString t = QStringLiteral("Hello 啵啵窝");
    EXPECT_GT(sizeOfText(t, Font::boldSystemFont(14), QSizeF(kTextNoLimit, kTextNoLimit)).width(),
              sizeOfText(t, Font::helveticaLight(14), QSizeF(kTextNoLimit, kTextNoLimit)).width());
}

// Measured height equals the drawn height at the fonts and widths the
// screens use.
TEST(TextMeasureTest, MeasuredHeightEqualsDrawnHeight)
{
    struct Case {
        QString text;
        qreal size;
        qreal width;
    };
    const QString han = QStringLiteral("我家狗狗今天第一次学会了握手，奖励了它一块小饼干，它开心得在地上打滚。");
    const QString mixed = QStringLiteral("Lucky 3岁啦! 今天去公园玩了 2 个小时, very happy 🐶 啵啵窝");
    const Case cases[] = {
        {han, 14, 280}, {han, 12, 200}, {mixed, 14, 280}, {mixed, 15, 150}, {han, 16, 300}, {mixed, 10, 90},
    };
    for (const Case& c : cases) {
        const Font font = Font::helveticaLight(c.size);
        const QSizeF measured = sizeOfText(c.text, font, QSizeF(c.width, kTextNoLimit));
        const qreal line = font.lineHeight();
        // A whole number of lines, more than one for these widths.
        const int lines = int(std::round(measured.height() / line));
        EXPECT_NEAR(measured.height(), lines * line, 1.0) << c.text.toStdString();
        EXPECT_GE(lines, 2);
        EXPECT_LE(measured.width(), c.width);
        // Draw into exactly the measured box: the ink stays inside and its
        // last line lies in the last line's band.
        QImage img(QSize(int(c.width) + 20, int(measured.height()) + 40), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        drawText(p, c.text, font, Qt::black, QRectF(10, 20, c.width, measured.height()));
        p.end();
        const QRect ink = inkBox(img);
        EXPECT_GE(ink.top(), 20) << c.text.toStdString();
        EXPECT_LE(ink.bottom(), 20 + measured.height()) << c.text.toStdString();
        EXPECT_GT(ink.bottom(), 20 + measured.height() - line) << c.text.toStdString();
        EXPECT_LE(ink.right(), 10 + c.width + 1);
    }
}

TEST(TextMeasureTest, LineLimitsAndBreakModes)
{
    const Font font = Font::systemFont(14);
    const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    const qreal line = font.lineHeight();
    const QSizeF all = sizeOfText(text, font, QSizeF(100, kTextNoLimit));
    EXPECT_NEAR(all.height(), 5 * line, 1.0);  // 7 characters a line
    EXPECT_NEAR(sizeOfText(text, font, QSizeF(100, kTextNoLimit), LineBreakMode::WordWrap, 2).height(), 2 * line, 1.0);
    EXPECT_NEAR(sizeOfText(text, font, QSizeF(100, 3 * line + 5)).height(), 3 * line, 1.0);
    TextStyle style;
    style.font = font;
    style.numberOfLines = 2;
    style.lineBreakMode = LineBreakMode::TruncateTail;
    TextLayout cut(AttributedString(text), style, QSizeF(100, kTextNoLimit));
    EXPECT_TRUE(cut.truncated());
    EXPECT_EQ(cut.lineCount(), 2);
    style.numberOfLines = 0;
    TextLayout whole(AttributedString(text), style, QSizeF(100, kTextNoLimit));
    EXPECT_FALSE(whole.truncated());
    // Word wrap keeps Latin words whole; character wrap splits them.
    const QString words = QStringLiteral("pawprints everywhere");
    const qreal narrow = sizeOfText(QStringLiteral("everywhere "), font, QSizeF(kTextNoLimit, kTextNoLimit)).width() + 2;
    EXPECT_NEAR(sizeOfText(words, font, QSizeF(narrow, kTextNoLimit)).height(), 2 * line, 1.0);
    EXPECT_GE(sizeOfText(words, font, QSizeF(narrow, kTextNoLimit), LineBreakMode::CharWrap).height(), 2 * line - 1);
    EXPECT_EQ(sizeOfText(QString(), font, QSizeF(100, 100)), QSizeF(0, 0));
}

TEST(TextMeasureTest, AttributedRangesDrawInTheirColours)
{
    AttributedString s;
    s.append(QStringLiteral("啵啵"), std::nullopt, QColor(255, 0, 0));
    s.append(QStringLiteral("窝窝"), Font::boldSystemFont(20), QColor(0, 0, 255));
    Label label(QRectF(0, 0, 200, 40));
    label.setBackgroundColor(Color::whiteColor());
    label.setFont(Font::systemFont(20));
    label.setAttributedText(s);
    const QImage img = label.renderImage(1.0);
    int red = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 180 && c.blue() < 80 && c.green() < 80)
                red = qMax(red, x);
            if (c.blue() > 180 && c.red() < 80 && c.green() < 80)
                blue = qMax(blue, x);
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, red);  // the blue part follows the red one
}

TEST(LabelTest, ShrinksToFitWidthAndHighlights)
{
    Label label(QRectF(0, 0, 60, 20));
    label.setFont(Font::systemFont(20));
    label.setText(QStringLiteral("一二三四五六"));
    EXPECT_EQ(label.effectiveFont().pointSize(), 20);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(8);
    EXPECT_LE(label.effectiveFont().pointSize(), 10);
    EXPECT_GE(label.effectiveFont().pointSize(), 8);
    label.setAdjustsFontSizeToFitWidth(false);
    label.setBackgroundColor(Color::blackColor());
    label.setTextColor(Qt::black);
    label.setHighlightedTextColor(QColor(Qt::white));
    label.setHighlighted(true);
    const QImage img = label.renderImage(1.0);
    bool white = false;
    for (int x = 0; x < img.width() && !white; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) > 200)
                white = true;
    EXPECT_TRUE(white);
    // sizeToFit of a multi-line label wraps within its width.
    label.setNumberOfLines(0);
    label.setFrame(QRectF(0, 0, 45, 10));
    label.sizeToFit();
    EXPECT_LE(label.width(), 45);
    EXPECT_NEAR(label.height(), 3 * label.font().lineHeight(), 1.0);
}

TEST(LabelTest, DrawnTextFollowsEveryChangeAfterADraw)
{
    // What is drawn is laid once and kept; each change that moves the text
    // must show on the next draw.
    Label label(QRectF(0, 0, 200, 40));
    label.setBackgroundColor(Color::whiteColor());
    label.setFont(Font::systemFont(14));
    label.setText(QStringLiteral("狗"));
    const QRect one = inkBox(label.renderImage(1.0));
    ASSERT_FALSE(one.isEmpty());

    label.setText(QStringLiteral("狗狗狗狗"));
    const QRect four = inkBox(label.renderImage(1.0));
    EXPECT_GT(four.width(), one.width() * 3);

    label.setFont(Font::systemFont(24));
    const QRect big = inkBox(label.renderImage(1.0));
    EXPECT_GT(big.height(), four.height());
    EXPECT_GT(big.width(), four.width());

    label.setTextAlignment(TextAlignment::Right);
    const QRect right = inkBox(label.renderImage(1.0));
    EXPECT_GT(right.left(), 100);

    // Narrower: the tail is cut to an ellipsis within the new width.
    label.setTextAlignment(TextAlignment::Left);
    label.setFrame(QRectF(0, 0, 60, 40));
    const QImage narrow = label.renderImage(1.0);
    EXPECT_LE(inkBox(narrow).right(), 60);
    EXPECT_LT(label.textRect().height(), 40);

    // Taller with two lines allowed: the text wraps onto a second line.
    label.setFrame(QRectF(0, 0, 60, 80));
    label.setNumberOfLines(2);
    const QRect wrapped = inkBox(label.renderImage(1.0));
    EXPECT_GT(wrapped.height(), big.height() * 1.5);
}

TEST(LabelTest, SmallConstructorsAreTransparentWithWhiteHighlight)
{
    const QRectF frame(5, 6, 100, 20);
    const Font font = Font::helveticaLight(13);
    const struct {
        std::unique_ptr<Label> label;
        bool hasFont;
        QString text;
        int tag;
    } cases[] = {
        {std::make_unique<Label>(frame, font, QStringLiteral("旺财")), true, QStringLiteral("旺财"), 0},
        {std::make_unique<Label>(frame, font, 7), true, QString(), 7},
        {std::make_unique<Label>(frame, QStringLiteral("豆豆"), 8), false, QStringLiteral("豆豆"), 8},
        {std::make_unique<Label>(frame, font, QStringLiteral("小白"), 9), true, QStringLiteral("小白"), 9},
    };
    const Font plain = Label().font();
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->frame(), frame) << c.tag;
        EXPECT_TRUE(c.label->backgroundColor().isClear()) << c.tag;
        EXPECT_EQ(c.label->highlightedTextColor(), std::optional<QColor>(QColor(Qt::white))) << c.tag;
        EXPECT_EQ(c.label->text(), c.text) << c.tag;
        EXPECT_EQ(c.label->tag(), c.tag);
        EXPECT_EQ(c.label->font().pointSize(), c.hasFont ? font.pointSize() : plain.pointSize()) << c.tag;
    }
}

// Member texts carry emoji (the rating request's stars among them): they draw
// in colour, not as empty boxes.
TEST(LabelTest, EmojiDrawInColour)
{
    Label label(QRectF(0, 0, 120, 40), Font::helveticaLight(24), QStringLiteral("⭐⭐"));
    label.setBackgroundColor(Color::whiteColor());
    label.setTextColor(Qt::black);
    const QImage img = label.renderImage(2.0);
    int coloured = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.saturation() > 120 && c.value() > 120)
                ++coloured;
        }
    EXPECT_GT(coloured, 100) << "the stars drew without colour: no colour emoji font";
}
