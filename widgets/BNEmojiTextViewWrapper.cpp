/*
 * Fits a clipping frame and its drawing view to each other after a new text. With rolling on, the
 * wrapper keeps its size and the inner view slides; with it off, the wrapper takes the size of an
 * autosizing drawing view.
 */
#include "widgets/BNEmojiTextViewWrapper.h"

BNEmojiTextViewWrapper::BNEmojiTextViewWrapper(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_maxHeight(int(frame.height()))
{
    setClipsToBounds(true);
    m_drawingView = new BNEmojiTextView_FULL(bounds());
    addSubview(m_drawingView);
}

QPointF BNEmojiTextViewWrapper::nextGlyphCenter() const
{
    return m_drawingView->convertPointToView(m_drawingView->nextGlyphCenter(), this);
}

void BNEmojiTextViewWrapper::setEmojiString(const QString& text)
{
    m_drawingView->setEmojiString(text);
    if (!superview())
        return;
    if (m_autoRolling) {
        const qreal content = qreal(m_drawingView->contentHeight());
        // For a height and maximum of 100 and a content of 160, top is -60: the first 60 points
        // are clipped and the last rows show.
        const qreal top = content > m_maxHeight ? height() - content : 0;
        m_drawingView->setFrame(QRectF(0, top, m_drawingView->width(), content));
    } else if (m_drawingView->heightAutosizing()) {
        setBoundsKeepOrigin(QRectF(QPointF(0, 0), m_drawingView->bounds().size()));
        m_drawingView->setOrigin(QPointF(0, 0));
    }
}

void BNEmojiTextViewWrapper::sizeToFit()
{
    m_drawingView->sizeToFit();
    setBoundsKeepOrigin(QRectF(QPointF(0, 0), m_drawingView->bounds().size()));
    m_drawingView->setOrigin(QPointF(0, 0));
}
