#include "nearby/members/BNHeadAnnotationView.h"

#include "core/shell/RemoteImage.h"

using namespace platform;

BNHeadAnnotationView::BNHeadAnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    setImage(Image::named(QStringLiteral("MapAnnotation.png")));
    m_headImageView = new ImageView(this);
    m_headImageView->setBounds(QRectF(0, 0, 41, 41));
    m_headImageView->setCenter(QPointF(23, 23));
    m_headImageView->setCornerRadius(41.0 / 2);
    // Rounded clipping draws the picture's own round cut, made once per
    // picture and shared by every pin showing it; the map keeps the pins'
    // picture, so a pin is drawn only when it arrives or changes.
    m_headImageView->setClipsToBounds(true);
}

BNHeadAnnotationView::~BNHeadAnnotationView()
{
    if (m_headImageView)
        RemoteImage::cancelImageRequestOperation(m_headImageView);
}

void BNHeadAnnotationView::prepareForReuse()
{
    AnnotationView::prepareForReuse();
    if (m_headImageView) {
        RemoteImage::cancelImageRequestOperation(m_headImageView);
        m_headImageView->setImage(Image());
    }
}
