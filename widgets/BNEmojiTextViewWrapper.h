/*
 * Passes text and look through to one inner view, which does the layout and drawing, and adds only
 * the clipping and the choice of which part shows. The wrapper adjusts its frame or the inner
 * view's position in setEmojiString and sizeToFit alone, so a changed font or interval shows in
 * its geometry only after one of them.
 */
#pragma once
// A clipping frame of fixed maximum height around a character-by-character
// emoji text view; with `autoRolling` it shows the last rows of a text
// taller than itself.

#include "widgets/BNEmojiTextView_FULL.h"

class BNEmojiTextViewWrapper : public platform::View {
    Q_OBJECT
public:
    explicit BNEmojiTextViewWrapper(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool autoRolling() const { return m_autoRolling; }
    // Only stored: the inner view moves at the next setEmojiString.
    void setAutoRolling(bool on) { m_autoRolling = on; }
    int maxHeight() const { return m_maxHeight; }
    void setMaxHeight(int height) { m_maxHeight = height; }
    BNEmojiTextView_FULL* drawingView() const { return m_drawingView; }

    platform::Font font() const { return m_drawingView->font(); }
    void setFont(const platform::Font& font) { m_drawingView->setFont(font); }
    QColor textColor() const { return m_drawingView->textColor(); }
    void setTextColor(const QColor& color) { m_drawingView->setTextColor(color); }
    QString emojiString() const { return m_drawingView->emojiString(); }
    void setEmojiString(const QString& text);
    bool heightAutosizing() const { return m_drawingView->heightAutosizing(); }
    void setHeightAutosizing(bool on) { m_drawingView->setHeightAutosizing(on); }
    float rowInterval() const { return m_drawingView->rowInterval(); }
    void setRowInterval(float points) { m_drawingView->setRowInterval(points); }
    float characterInterval() const { return m_drawingView->characterInterval(); }
    void setCharacterInterval(float points) { m_drawingView->setCharacterInterval(points); }
    // In the wrapper's coordinates.
    QPointF nextGlyphCenter() const;

    void sizeToFit() override;

private:
    // Made in the constructor and added as a subview; the forwarding methods use it without a null
    // test.
    BNEmojiTextView_FULL* m_drawingView = nullptr;
    bool m_autoRolling = true;
    // Taken from the frame's height, with fractions cut off: 80.5 gives 80.
    int m_maxHeight = 0;
};
