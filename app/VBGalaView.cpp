/*
 * Shows one named picture until it is tapped, then records the name in the user defaults and
 * removes itself. The layout is taken up either in awakeFromLayout or, on the first setImageName,
 * in ensureLoaded; both finish in setUp.
 */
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

void VBGalaView::ensureLoaded()
{
    // Set by awakeFromLayout as well, so a view that is already loaded does not go through setUp
    // again and gain a second tap.
    if (m_loaded)
        return;
    // Read here when the view was made with new: the layout connects the tap.
    const bool laidOut = applyNibLayout(layoutName(), this);
    m_loaded = true;
    m_imageView = outlet<ImageView>("imageView");
    setUp(laidOut);
}

void VBGalaView::awakeFromLayout()
{
    m_loaded = true;
    m_imageView = outlet<ImageView>("imageView");
    setUp(isLaidOut());
}

void VBGalaView::setUp(bool laidOut)
{
    // The fallback picture is centred across a 320-point screen: 30 + 260 + 30.
    if (!m_imageView) {
        m_imageView = new ImageView(QRectF(30, 94, 260, 380));
        addSubview(m_imageView);
    }
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    // Touches on the picture fall through to this view, which handles the tap.
    m_imageView->setUserInteractionEnabled(false);
    setUserInteractionEnabled(true);
    // The layout connects its tap; without a layout the view makes its own.
    if (!laidOut)
        new TapGestureRecognizer(this, [this](GestureRecognizer*) { backgroundPressed(); });
}

void VBGalaView::setImageName(const QString& imageName)
{
    ensureLoaded();
    m_imageName = imageName;
    if (m_imageView)
        m_imageView->setImage(Image::named(imageName));
}

void VBGalaView::backgroundPressed()
{
    // A splash without a name just closes and stores nothing.
    if (!m_imageName.isEmpty()) {
        UserDefaults& defaults = UserDefaults::standard();
        if (!defaults.boolForKey(m_imageName)) {
            defaults.setBool(m_imageName, true);
            defaults.synchronize();
        }
    }
    removeFromSuperview();
    // Deferred because this runs inside the tap's own callback, where the view is still in use.
    deleteLater();
}
