/*
 * Fills a table row with two tappable pictures. The image views are looked up when the layout
 * wakes and get a placeholder look and a tap handler; a later call hands over two banners and
 * starts loading their pictures. A tap passes the banner kept for that side to the delegate.
 * Either image view may be missing, so the code checks each before using it.
 */
#include "groups/tab/VBGroupBannerCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"

#include <QUrl>

using namespace platform;

VBGroupBannerCell::VBGroupBannerCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

VBGroupBannerCell::~VBGroupBannerCell()
{
    for (ImageView* side : {m_leftIV.data(), m_rightIV.data()})
        if (side)
            RemoteImage::cancelImageRequestOperation(side);
}

void VBGroupBannerCell::awakeFromLayout()
{
    m_leftIV = outlet<ImageView>("leftIV");
    m_rightIV = outlet<ImageView>("rightIV");
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    const Image fallback = Image::named(QStringLiteral("photoWallDefault"));
    for (ImageView* side : {m_leftIV.data(), m_rightIV.data()}) {
        if (!side)
            continue;
        // Centring keeps the small placeholder at its own size on the grey.
        // configWithLeftBannerModel switches to a filling mode, where the clipping cuts what
        // overflows.
        side->setImage(fallback);
        side->setContentMode(ContentMode::Center);
        side->setBackgroundColor(colorWithHex(0xEBEBEB));
        side->setClipsToBounds(true);
        side->setUserInteractionEnabled(true);
    }
    if (m_leftIV)
        new TapGestureRecognizer(m_leftIV, [this](GestureRecognizer*) { leftBannerTaped(); });
    if (m_rightIV)
        new TapGestureRecognizer(m_rightIV, [this](GestureRecognizer*) { rightBannerTaped(); });
}

void VBGroupBannerCell::configWithLeftBannerModel(const std::shared_ptr<VBGroupBanner>& left,
                                                  const std::shared_ptr<VBGroupBanner>& right)
{
    m_leftBannerModel = left;
    m_rightBannerModel = right;
    const QList<QPair<ImageView*, std::shared_ptr<VBGroupBanner>>> sides{{m_leftIV, left}, {m_rightIV, right}};
    for (const auto& [view, banner] : sides) {
        // Both models are stored before this check, so a side without a picture address still
        // reports its own banner when tapped.
        if (!view || !banner || banner->path.isEmpty())
            continue;
        view->setContentMode(ContentMode::ScaleAspectFill);
        RemoteImage::setImageWithURL(view, QUrl(banner->path), Image());
    }
}

void VBGroupBannerCell::leftBannerTaped()
{
    // lock() gives null when no banner was set or its owner has dropped it, and the delegate is
    // called all the same.
    if (auto* d = delegate())
        d->leftBannerTapedWithModel(m_leftBannerModel.lock());
}

void VBGroupBannerCell::rightBannerTaped()
{
    if (auto* d = delegate())
        d->rightBannerTapedWithModel(m_rightBannerModel.lock());
}
