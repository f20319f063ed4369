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
    m_headImageView->setClipsToBounds(true);
    // The round head keeps its picture while the member stays: cutting it
    // round again for every pin on every frame made a pan slow.
    m_headImageView->setShouldRasterize(true);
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
