#pragma once
// Text with emoji tokens drawn as animated pictures, laid out run by run:
// plain text between tokens is measured as whole runs and broken into rows
// by a count of Han-character widths; each emoji is one row high.
//
// One layout routine serves measuring (`sizeToFit`, unattached measuring
// views) and drawing, so a measured height is the drawn height. The emoji
// views are placed from that layout in the layout pass, never while painting.

#include <QImage>
#include <QPainter>
#include <QList>
#include <QPointF>
#include <QRegularExpression>
#include <QString>

#include "platform/ui/PixelCache.h"
#include "widgets/BNEmojiTextViewBase.h"

class BNEmojiTextView_LITE : public BNEmojiTextViewBase {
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

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    // The layout at the current width, without drawing or placing pictures.
    const Layout& simulationDrawRect();

    // The layout steps, for hosts and tests.
    QList<Section> sectionsAfterAnalyzeString(const QString& text, const QString& pattern) const;
    QList<Row> textRowsFromPoint(const QPointF& point, const QString& text);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    Outcome relayout(qreal width) override;
    qreal heightAt(qreal width) const override;
    QList<QPair<QString, QRectF>> emojiPlaces() const override;
    void layoutDropped() override;

private:
    struct Metrics {
        qreal hanWidth = 0;
        qreal hanHeight = 0;
        qreal ascent = 0;
    };
    const Layout& layout();
    Layout computeLayout(qreal width) const;
    Layout computeLayoutUncached(qreal width) const;
    void textRows(qreal x, qreal y, QStringView text, const Metrics& m, qreal maxWidth, QList<Row>& out) const;
    Metrics metrics() const;

    QString m_pattern;
    QRegularExpression m_regex;

    // The last layout, at the width the base keeps.
    Layout m_layout;
    void drawRows(QPainter& painter, const QRectF& rect) const;
    // A list draws the same rows on every frame of a scroll: they are drawn
    // once into a picture, from the first paint on.
    platform::PixelCache m_drawn{platform::PixelCache::Start::FirstPaint};
};
