/*
 * Draws two lines of text and an arrow inside a button and sizes the button to the text. The
 * constructor fixes the fonts, colours and arrow size with provisional frames; setCalloutTitles
 * then fills both labels, measures them and sets the final positions and bounds, so it can be
 * called again whenever the texts change.
 */
#include "nearby/members/MapCalloutAccessoryView.h"

#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

MapCalloutAccessoryView::MapCalloutAccessoryView(const QRectF& frame) : Button(ButtonType::Custom)
{
    setFrame(frame);
    m_calloutTitleLabel = new Label(this);
    m_calloutTitleLabel->setFrame(QRectF(-m_leftOffset, 0, kMaxTextWidth, 30));
    m_calloutTitleLabel->setFont(Font::systemFont(17));
    m_calloutTitleLabel->setTextColor(Qt::black);
    m_calloutSubtitleLabel = new Label(this);
    m_calloutSubtitleLabel->setFrame(QRectF(-m_leftOffset, 0, kMaxTextWidth, 20));
    m_calloutSubtitleLabel->setFont(Font::systemFont(13));
    m_calloutSubtitleLabel->setTextColor(Qt::black);
    m_calloutImageView = new ImageView(this);
    m_calloutImageView->setFrame(QRectF(0, 0, 16, 26));
    m_calloutImageView->setImage(Image::named(QStringLiteral("arrow")));
}

void MapCalloutAccessoryView::setCalloutTitles(const QVariantMap& titles)
{
    m_calloutTitles = titles;
    m_calloutTitleLabel->setText(titles.value(QStringLiteral("title")).toString());
    m_calloutTitleLabel->sizeToFit();
    m_calloutTitleLabel->setFrame(QRectF(-m_leftOffset, -6, m_calloutTitleLabel->width(), m_calloutTitleLabel->height()));
    m_calloutSubtitleLabel->setText(titles.value(QStringLiteral("subtitle")).toString());
    m_calloutSubtitleLabel->sizeToFit();
    m_calloutSubtitleLabel->setFrame(
        QRectF(-m_leftOffset, 13, m_calloutSubtitleLabel->width(), m_calloutSubtitleLabel->height()));
    // Both labels take the wider text's width, capped at 100. With w = 100 the arrow stands at 100
    // - 23 + 15 = 92 and, being 16 wide, ends at 108, which is the width the bounds get.
    const qreal w = std::min(std::max(m_calloutTitleLabel->width(), m_calloutSubtitleLabel->width()), kMaxTextWidth);
    m_calloutTitleLabel->setWidth(w);
    m_calloutSubtitleLabel->setWidth(w);
    const qreal arrowWidth = m_calloutImageView->width();
    m_calloutImageView->setX(w - m_leftOffset + 15);
    setBounds(QRectF(0, 0, w + arrowWidth - m_leftOffset + 15, 26));
}
