#pragma once
// Text with emoji tokens drawn as animated pictures, laid out character by
// character inside small margins (6 points at the sides, 2 at the top).
// A surrogate pair is one character. One layout routine serves measuring
// and drawing; the emoji views are placed from it in the layout pass.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

class BNGifView;

class BNEmojiTextView_FULL : public platform::View {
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

    platform::Font font() const { return m_font; }
    void setFont(const platform::Font& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QString emojiString() const { return m_emojiString; }
    void setEmojiString(const QString& text);
    bool heightAutosizing() const { return m_heightAutosizing; }
    void setHeightAutosizing(bool on) { m_heightAutosizing = on; }
    float rowInterval() const { return m_rowInterval; }
    void setRowInterval(float points);
    float characterInterval() const { return m_characterInterval; }
    void setCharacterInterval(float points);

    QPointF nextGlyphCenter() const { return m_nextGlyphCenter; }
    float contentHeight() const { return m_contentHeight; }
    const QList<BNGifView*>& emojiViews() const { return m_emojiViews; }

    void sizeToFit() override;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The layout at the current width, without drawing or placing pictures.
    const Layout& drawRectSimulation();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;

private:
    Layout computeLayout(qreal width) const;
    const Layout& layout();
    void invalidate();
    void placeEmojiViews();

    platform::Font m_font;
    QColor m_textColor;
    QString m_emojiString;
    bool m_heightAutosizing = true;
    float m_rowInterval = 0;
    float m_characterInterval = 2;
    QPointF m_nextGlyphCenter;
    float m_contentHeight = 0;
    QList<BNGifView*> m_emojiViews;
    Layout m_layout;
    qreal m_layoutWidth = -1;
    bool m_layoutValid = false;
    bool m_placed = false;
};
