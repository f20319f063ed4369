#pragma once
// Text with emoji tokens drawn as animated pictures, laid out character by
// character inside small margins (6 points at the sides, 2 at the top).
// A surrogate pair is one character. One layout routine serves measuring
// and drawing; the emoji views are placed from it in the layout pass.

#include <QList>
#include <QPointF>
#include <QString>

#include "widgets/BNEmojiTextViewBase.h"

class BNEmojiTextView_FULL : public BNEmojiTextViewBase {
    Q_OBJECT
public:
    static constexpr qreal kCapTop = 2;
    static constexpr qreal kCapHorizontal = 6;

    struct Item {
        QPointF origin;  // top-left
        QString text;    // a character (or an unknown token), or the emoji name
        bool isEmoji = false;
    };
    struct Layout {
        QList<Item> items;
        QPointF nextGlyphCenter;
        qreal contentHeight = 0;
    };

    explicit BNEmojiTextView_FULL(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~BNEmojiTextView_FULL() override;

    // The layout at the current width, without drawing or placing pictures.
    const Layout& drawRectSimulation();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    Outcome relayout(qreal width) override;
    qreal heightAt(qreal width) const override;
    QList<QPair<QString, QRectF>> emojiPlaces() const override;

private:
    Layout computeLayout(qreal width) const;
    const Layout& layout();

    Layout m_layout;
};
