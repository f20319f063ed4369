#pragma once
#include <QRectF>
#include <QString>
#include <functional>

#include "platform/ui/View.h"

namespace platform {
class Button;
class ImageView;
class ScrollView;
class ViewController;
} // namespace platform

// What the store's small pages (reviews, album, forms) share: the picture
// buttons of their navigation bar and the backdrop under their content.
namespace store_pages {

enum class BarSide { Left, Right };

// A picture button of `width` x 44 on that side of the screen's bar,
// calling `action` on a tap.
platform::Button* addBarButton(platform::ViewController* screen, BarSide side, qreal width, const QString& picture,
                               const QString& highlighted, std::function<void()> action);
// The back button ("navigationBack.png") calling `action`.
platform::Button* addBackButton(platform::ViewController* screen, std::function<void()> action);
// "view_bg.png" filling `frame` (aspect fill) under a white layer of alpha 0.7 over `cover`.
void addBackdrop(platform::View* root, const QRectF& frame, const QRectF& cover);
inline void addBackdrop(platform::View* root, const QRectF& frame) { addBackdrop(root, frame, frame); }
// A form's root view: a scroll view of the app's size whose page starts
// under the bar, as a root scroll view's does on the platform.
platform::ScrollView* makeFormRoot();
// The backdrop of such a root, over the whole screen (under the bar too).
void addFormBackdrop(platform::View* root);
// Pops the screen off its stack (nothing when it has none).
void pop(platform::ViewController* screen, bool animated);

// The width of a star strip `fullWidth` wide filled to a store's rate: rate / 50
// of it, the rate held to 0 … 50.
qreal filledStarsWidth(double rate, qreal fullWidth);

// Stars over their empty track, both centred in the frame: the filled
// picture shows rate / 50 of the frame's width (ten points a star).
class RateStars : public platform::View {
    Q_OBJECT
public:
    RateStars(const QRectF& frame, const QString& track, const QString& filled);
    double rate() const { return m_rate; }
    void setRate(double rate);
    // The width of the filled part shown.
    qreal filledWidth() const;

private:
    double m_rate = 0;
    platform::View* m_clip = nullptr;
};

} // namespace store_pages
