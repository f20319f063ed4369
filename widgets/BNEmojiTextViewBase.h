#pragma once
// What the two emoji text views share: the text and its look, the layout kept
// for one width (measuring and drawing read the same one), and the emoji
// views placed from it in the layout pass. Each view brings its own layout.

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

class BNGifView;

class BNEmojiTextViewBase : public platform::View {
    Q_OBJECT
public:
    ~BNEmojiTextViewBase() override;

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

    QPointF nextGlyphCenter() const { return m_nextGlyphCenter; }
    float contentHeight() const { return m_contentHeight; }
    // The emoji views of the last placement, in text order.
    const QList<BNGifView*>& emojiViews() const { return m_emojiViews; }

    // Lays out at the bounds width and sets the height, keeping origin and width.
    void sizeToFit() override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    // keepSameText: handing the same text again keeps the layout and placed
    // pictures (for views a list hands its rows' texts on every reload).
    BNEmojiTextViewBase(const QRectF& frame, QWidget* parent, bool keepSameText);

    void layoutSubviews() override;

    struct Outcome {
        QPointF nextGlyphCenter;
        qreal contentHeight = 0;
    };
    // Lays out at the bounds width unless the kept layout is of that width.
    void ensureLayout();
    void invalidate();

    // Makes and keeps the layout at a width.
    virtual Outcome relayout(qreal width) = 0;
    // The content height at a width, leaving the kept layout alone.
    virtual qreal heightAt(qreal width) const = 0;
    // The emoji of the kept layout: name and place.
    virtual QList<QPair<QString, QRectF>> emojiPlaces() const = 0;
    // The kept layout is gone (whatever was drawn from it too).
    virtual void layoutDropped() {}

    platform::Font m_font;
    QColor m_textColor;
    QString m_emojiString;
    float m_rowInterval = 0;
    float m_characterInterval = 2;

private:
    bool m_keepSameText;
    bool m_heightAutosizing = true;
    QPointF m_nextGlyphCenter;
    float m_contentHeight = 0;
    QList<BNGifView*> m_emojiViews;
    qreal m_layoutWidth = -1;
    bool m_layoutValid = false;
    // The emoji views were placed from the kept layout.
    bool m_placed = false;
};
