/*
 * Paints a placeholder over an empty text view and asks for a redraw wherever the answer of
 * showsPlaceHolder() may change: a new placeholder, setText() or an edit. It also turns content
 * insets into text container insets.
 */
#include "widgets/PHTextView.h"

#include "platform/ui/Text.h"

using namespace platform;

PHTextView::PHTextView(const QRectF& frame, QWidget* parent) : TextView(frame, parent)
{
    // Kept once, so that repeated setContentInset() calls add to the original insets and do not
    // pile up.
    m_baseContainerInset = textContainerInset();
    connect(this, &TextView::textChanged, this, &PHTextView::textDidChanged);
}

void PHTextView::setPlaceHolder(const QString& placeHolder)
{
    m_placeHolder = placeHolder;
    setNeedsDisplay();
}

void PHTextView::setText(const QString& text)
{
    TextView::setText(text);
    setNeedsDisplay();
}

void PHTextView::textDidChanged() { setNeedsDisplay(); }

void PHTextView::setContentInset(const EdgeInsets& inset)
{
    // A top of 5 and a bottom of 10 both become 0, while a bottom of 8 stays.
    m_contentInset = EdgeInsets{0, inset.left, inset.bottom > 8 ? 0 : inset.bottom, inset.right};
    // The text view has no scroll insets of its own: the text moves in by them.
    setTextContainerInset(EdgeInsets{m_baseContainerInset.top + m_contentInset.top,
                                     m_baseContainerInset.left + m_contentInset.left,
                                     m_baseContainerInset.bottom + m_contentInset.bottom,
                                     m_baseContainerInset.right + m_contentInset.right});
}

void PHTextView::drawRect(QPainter& painter, const QRectF& rect)
{
    TextView::drawRect(painter, rect);
    if (!showsPlaceHolder())
        return;
    // Drawn after the base class, so it lies above the background; its margins are fixed and
    // ignore the content inset.
    drawText(painter, m_placeHolder, font(), Color::white(0.7, 1.0),
             QRectF(10, 8, width() - 20, height() - 16));
}
