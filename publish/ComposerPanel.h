#pragma once
#include <QtGlobal>
#include <functional>

#include "platform/ui/View.h"

class QObject;
class QString;
namespace platform { struct Notification; }

// The composers' two areas under the top bars: the content (text, picture)
// and the bottom panel (tags, media, emoji), 209 points high while no
// keyboard shows. A keyboard takes the panel's place: the content ends
// where the keyboard begins and the panel follows it down out of sight.
namespace ComposerPanel {

constexpr qreal kBarHeight = 209;
// The navigation and status bars over the page.
constexpr qreal kTopBars = 64;
constexpr double kDuration = 0.25;

// Frames for a keyboard of that height (0: none), over 0.25 s when animated.
void layoutForKeyboard(platform::View* page, platform::View* content, platform::View* panel, qreal keyboardHeight,
                       bool animated);

// Composers whose tool bar rides on the keyboard or on the panel: the text
// from `textTop`, `textHeight` high, the bar (its own height) across the
// page at `barTop` and the panel right under the bar, shown or hidden;
// over 0.25 s when animated.
void placeBar(platform::View* text, qreal textTop, qreal textHeight, platform::View* bar, qreal barTop,
              platform::View* panel, qreal pageWidth, bool panelShown, bool animated);

// While a composer shows: the keyboard's will-show, will-hide and did-show
// go to the page, and the side bar's swipes are off. Both undone on leaving.
using KeyboardHandler = std::function<void(const platform::Notification&)>;
void startObserving(QObject* page, KeyboardHandler willShow, KeyboardHandler willHide, KeyboardHandler didShow);
void stopObserving(QObject* page);

// A composer's root view: a touch that no control takes closes the
// keyboard; `onGone` is told before the views inside go, so that nothing
// lays them out then.
class PageView : public platform::View {
public:
    using platform::View::View;
    ~PageView() override;
    std::function<void()> onGone;

protected:
    void touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
};

// A composer's root view, the size of the screen, built from the layout
// resource `layoutName` (the text views it may hold known to the layout
// reader); `gone` is told as the page's views go.
PageView* buildPage(const QString& layoutName, std::function<void()> gone);

} // namespace ComposerPanel
