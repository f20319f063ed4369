#include "app/VBGalaView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Gestures.h"

using namespace platform;

VBGalaView* VBGalaView::galaViewWithImageName(const QString& imageName)
{
    auto* view = BNNibView::create<VBGalaView>();
    view->setImageName(imageName);
    return view;
}

void VBGalaView::awakeFromLayout()
{
    m_imageView = outlet<ImageView>("imageView");
    if (!m_imageView) {
        m_imageView = new ImageView(QRectF(30, 94, 260, 380));
        addSubview(m_imageView);
    }
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setUserInteractionEnabled(false);
    setUserInteractionEnabled(true);
    // The layout connects its tap; without a layout the view makes its own.
    if (!isLaidOut())
        new TapGestureRecognizer(this, [this](GestureRecognizer*) { backgroundPressed(); });
}

void VBGalaView::setImageName(const QString& imageName)
{
    m_imageName = imageName;
    if (m_imageView)
        m_imageView->setImage(Image::named(imageName));
}

void VBGalaView::backgroundPressed()
{
    if (!m_imageName.isEmpty()) {
        UserDefaults& defaults = UserDefaults::standard();
        if (!defaults.boolForKey(m_imageName)) {
            defaults.setBool(m_imageName, true);
            defaults.synchronize();
        }
    }
    removeFromSuperview();
    deleteLater();
}
