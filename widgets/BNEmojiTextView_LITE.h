#pragma once
// Text with emoji tokens drawn as animated pictures, laid out run by run:
// plain text between tokens is measured as whole runs and broken into rows
// by a count of Han-character widths; each emoji is one row high.
//
// One layout routine serves measuring (`sizeToFit`, unattached measuring
// views) and drawing, so a measured height is the drawn height. The emoji
// views are placed from that layout in the layout pass, never while painting.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

#include "platform/ui/Font.h"
#include "platform/ui/PixelCache.h"
#include "platform/ui/View.h"

class BNGifView;

class BNEmojiTextView_LITE : public platform::View {
    Q_OBJECT
public:
    // Intermediate records of the layout.
    struct Section {
        bool isEmoji = false;
        QString text;  // the text, or the emoji name
    };
    struct Row {
        QPointF start;
        QString text;
        qreal endX = 0;
    };
    struct Layout {
        QList<Row> rows;
        QList<QPair<QString, QRectF>> emoji;  // name and place
        QPointF nextGlyphCenter;
        qreal contentHeight = 0;
    };

    explicit BNEmojiTextView_LITE(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~BNEmojiTextView_LITE() override;

    platform::Font font() const { return m_font; }
    void setFont(const platform::Font& font);
    // An invalid colour counts as none: nothing is laid out then.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QString emojiString() const { return m_emojiString; }
    // Stores the text; in a superview it then sizes itself (with
    // `heightAutosizing`) and redraws. Unattached views wait for sizeToFit.
    void setEmojiString(const QString& text);
    bool heightAutosizing() const { return m_heightAutosizing; }
    void setHeightAutosizing(bool on) { m_heightAutosizing = on; }
    float rowInterval() const { return m_rowInterval; }
    void setRowInterval(float points);
    float characterInterval() const { return m_characterInterval; }
    void setCharacterInterval(float points);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    QPointF nextGlyphCenter() const { return m_nextGlyphCenter; }
    float contentHeight() const { return m_contentHeight; }
    // The emoji views of the last placement, in text order.
    const QList<BNGifView*>& emojiViews() const { return m_emojiViews; }

    // Lays out at the bounds width and sets the height, keeping origin and width.
    void sizeToFit() override;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The layout at the current width, without drawing or placing pictures.
    const Layout& simulationDrawRect();

    // The layout steps, for hosts and tests.
    QList<Section> sectionsAfterAnalyzeString(const QString& text, const QString& pattern) const;
    QList<Row> textRowsFromPoint(const QPointF& point, const QString& text);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;

private:
    struct Metrics {
        qreal hanWidth = 0;
        qreal hanHeight = 0;
        qreal ascent = 0;
    };
    const Layout& layout();
    Layout computeLayout(qreal width) const;
    void textRows(qreal x, qreal y, QStringView text, const Metrics& m, qreal maxWidth, QList<Row>& out) const;
    Metrics metrics() const;
    void invalidate();
    void placeEmojiViews();

    platform::Font m_font;
    QColor m_textColor;
    QString m_emojiString;
    bool m_heightAutosizing = true;
    float m_rowInterval = 0;
    float m_characterInterval = 2;
    QString m_pattern;
    QRegularExpression m_regex;
    QPointF m_nextGlyphCenter;
    float m_contentHeight = 0;
    QList<BNGifView*> m_emojiViews;

    // The last layout and the width it was made at.
    Layout m_layout;
    qreal m_layoutWidth = -1;
    bool m_layoutValid = false;
    // The layout the emoji views were placed from.
    bool m_placed = false;
    void drawRows(QPainter& painter, const QRectF& rect) const;
    // A list draws the same rows on every frame of a scroll: they are drawn
    // once into a picture, from the first paint on.
    platform::PixelCache m_drawn{platform::PixelCache::Start::FirstPaint};
};
