/*
 * Shared building blocks for store screens: bar buttons, page backdrops, a scrolling form root,
 * leaving a screen and a star rating. The form helpers belong together, as the root's top inset
 * and the backdrop's extra height use the same bar height. The star view and the free width
 * function share one formula, so ratings drawn by either agree.
 */
#include "nearby/services/StorePages.h"

#include "core/session/DataCenter.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ScrollView.h"
#include "platform/screens/ViewController.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"

using namespace platform;

namespace store_pages {

namespace {
// The status and navigation bars over a page.
constexpr qreal kBarsHeight = 64;
} // namespace

// The action is called unchecked on each tap, so it must not be empty. The new item takes the
// chosen side of the screen's navigation item.
Button* addBarButton(ViewController* screen, BarSide side, qreal width, const QString& picture,
                     const QString& highlighted, std::function<void()> action)
{
    auto* button = new Button(ButtonType::Custom);
    button->setFrame(QRectF(0, 0, width, 44));
    button->setImage(Image::named(picture), ControlStateNormal);
    button->setImage(Image::named(highlighted), ControlStateHighlighted);
    button->addTarget(screen, [action = std::move(action)](Control*) { action(); }, ControlEventTouchUpInside);
    NavigationItem* item = screen->navigationItem();
    auto* barItem = new BarButtonItem(button, item);
    if (side == BarSide::Left)
        item->setLeftBarButtonItem(barItem);
    else
        item->setRightBarButtonItem(barItem);
    return button;
}

Button* addBackButton(ViewController* screen, std::function<void()> action)
{
    return addBarButton(screen, BarSide::Left, 44, QStringLiteral("navigationBack.png"),
                        QStringLiteral("navigationBackHighLighted.png"), std::move(action));
}

// Lays the picture first and a white veil over it, so whatever is added to the root afterwards
// stands above both.
void addBackdrop(View* root, const QRectF& frame, const QRectF& cover)
{
    auto* background = new ImageView(Image::named(QStringLiteral("view_bg.png")));
    background->setFrame(frame);
    background->setContentMode(ContentMode::ScaleAspectFill);
    background->setClipsToBounds(true);
    // Both follow the screen's size; a picture smaller than the cover stays centred.
    background->setAutoresizingMask(frame == cover ? FlexibleWidth | FlexibleHeight
                                                   : FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin
                                                         | FlexibleBottomMargin);
    root->addSubview(background);
    auto* mask = new View(cover);
    // 0.7 of 255 is cut to an alpha of 178, leaving about a third of the picture's strength.
    mask->setBackgroundColor(QColor(255, 255, 255, int(0.7 * 255)));
    mask->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(mask);
}

platform::ScrollView* makeFormRoot()
{
    auto* root = new platform::ScrollView(QRectF(QPointF(0, 0), DataCenter::appSize()));
    // Content starts below the bars yet can scroll beneath them.
    root->setContentInsetTop(kBarsHeight);
    root->setAlwaysBounceVertical(true);
    return root;
}

void addFormBackdrop(View* root)
{
    const QRectF b = root->bounds();
    // The inset exposes 64 points above the content's origin, so the picture starts at -64 and is
    // 64 taller: a root 480 high gets one of 544.
    addBackdrop(root, QRectF(0, -kBarsHeight, b.width(), b.height() + kBarsHeight));
}

// Does nothing for a screen that is in no navigation stack.
void pop(ViewController* screen, bool animated)
{
    if (NavigationController* navi = screen->navigationController())
        navi->popViewController(animated);
}

RateStars::RateStars(const QRectF& frame, const QString& track, const QString& filled) : View(frame)
{
    const QRectF box(QPointF(0, 0), frame.size());
    auto* trackView = new ImageView(Image::named(track));
    trackView->setFrame(box);
    trackView->setContentMode(ContentMode::Center);
    addSubview(trackView);
    // The pictures are as wide as the frame, so the filled stars begin
    // where the track's begin.
    m_clip = new View(QRectF(0, 0, 0, box.height()));
    m_clip->setClipsToBounds(true);
    auto* filledView = new ImageView(Image::named(filled));
    filledView->setFrame(box);
    filledView->setContentMode(ContentMode::Left);
    m_clip->addSubview(filledView);
    addSubview(m_clip);
    // Touches pass through to whatever holds the stars, such as a row.
    setUserInteractionEnabled(false);
}

// The rate is kept as given; limiting happens when the width is worked out.
void RateStars::setRate(double rate)
{
    m_rate = rate;
    m_clip->setWidth(filledWidth());
}

qreal RateStars::filledWidth() const { return filledStarsWidth(m_rate, width()); }

// Rates run from 0 to 50, and values beyond are held at the ends. Over a width of 80, a rate of 35
// fills 56 and a rate of 60 fills all 80.
qreal filledStarsWidth(double rate, qreal fullWidth) { return fullWidth * qBound(0.0, rate, 50.0) / 50; }

} // namespace store_pages
