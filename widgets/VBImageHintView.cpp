/*
 * Covers the screen with a centred picture and removes itself at a tap.
 */
#include "widgets/VBImageHintView.h"

#include "core/session/DataCenter.h"
#include "core/shell/ImageCategory.h"
#include "platform/interaction/Gestures.h"

using namespace platform;

VBImageHintView::VBImageHintView(const QRectF&, QWidget* parent)
    : View(QRectF(QPointF(0, 0), DataCenter::screenSize()), parent)
{
    new TapGestureRecognizer(this, [this](GestureRecognizer*) { tapped(); });
    m_imageView = new ImageView(bounds());
    addSubview(m_imageView);
}

void VBImageHintView::setImageName(const QString& name)
{
    m_imageName = name;
    const Image picture = Image::named(name);
    // A picture 600 wide at scale 2 on a screen of scale 3 gets 600 x 2 / 3 = 400. A null picture
    // gets size 0.
    const qreal f = picture.isNull() ? 0 : picture.scale() / BrindleAdd::screenScale();
    m_imageView->setBounds(QRectF(0, 0, f * picture.width(), f * picture.height()));
    m_imageView->setCenter(QPointF(width() / 2, height() / 2));
    m_imageView->setImage(picture);
}

// Deletion is deferred because the call comes from this view's own tap recognizer.
void VBImageHintView::tapped() { removeFromSuperview(); deleteLater(); }
