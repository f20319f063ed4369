/*
 * Places the parts of a composer page around the keyboard and builds the page itself. The two
 * layout functions work out all frames first and then set them in one block, run at once or inside
 * an animation, so both ways end in the same place. startObserving and stopObserving form a pair
 * keyed by the page pointer, and the handlers given there are where a page can call the layout
 * functions. buildPage makes the root view, whose destructor reports back to the composer.
 */
#include "publish/ComposerPanel.h"

#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ComposerPanel {

// On a page 568 high without a keyboard, the content gets 568 - 64 - 209 = 295 and the panel
// starts at 359. With a keyboard of 216, the content gets 288 and the panel starts at 352, behind
// the keyboard.
void layoutForKeyboard(platform::View* page, platform::View* content, platform::View* panel, qreal keyboardHeight,
                       bool animated)
{
    if (!page || !content || !panel)
        return;
    const qreal height = page->height();
    const qreal width = page->width();
    const qreal below = keyboardHeight > 0 ? keyboardHeight : kBarHeight;
    // Never negative: on a page too short for both areas the content shrinks to nothing and the
    // panel starts right under the top bars.
    const qreal contentHeight = qMax<qreal>(0, height - kTopBars - below);
    // Under a keyboard the panel only moves and keeps its height; without one it returns to 209.
    const qreal panelHeight = keyboardHeight > 0 ? panel->height() : kBarHeight;
    // Guarded pointers, so a view deleted before the block runs is skipped.
    QPointer<platform::View> c(content), p(panel);
    auto apply = [c, p, width, contentHeight, panelHeight] {
        if (c)
            c->setFrame(QRectF(0, kTopBars, width, contentHeight));
        if (p)
            p->setFrame(QRectF(0, kTopBars + contentHeight, width, panelHeight));
    };
    if (animated)
        platform::animate(kDuration, apply);
    else
        apply();
}

// Any of the three views may be null and is left out. With barTop 303 and a bar 56 high, the panel
// starts at 359; without a bar it starts at barTop itself.
void placeBar(platform::View* text, qreal textTop, qreal textHeight, platform::View* bar, qreal barTop,
              platform::View* panel, qreal pageWidth, bool panelShown, bool animated)
{
    QPointer<platform::View> t(text), b(bar), p(panel);
    const qreal barHeight = bar ? bar->height() : 0;
    auto apply = [t, b, p, textTop, textHeight, barTop, barHeight, pageWidth] {
        if (t)
            t->setFrame(QRectF(t->x(), textTop, t->width(), qMax<qreal>(0, textHeight)));
        if (b)
            b->setFrame(QRectF(0, barTop, pageWidth, barHeight));
        if (p)
            p->setFrame(QRectF(0, barTop + barHeight, pageWidth, kBarHeight));
    };
    if (animated)
        platform::animate(kDuration, apply);
    else
        apply();
    // Set outside the block, so the panel appears or vanishes at once while the frames may still
    // be moving.
    if (p)
        p->setHidden(!panelShown);
}

void startObserving(QObject* page, KeyboardHandler willShow, KeyboardHandler willHide, KeyboardHandler didShow)
{
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->disableContentSwipGestures();
    // Old registrations go first, so a second start for the same page replaces its handlers
    // instead of having each notification handled twice.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(page, platform::kKeyboardWillShowNotification);
    center.removeObserver(page, platform::kKeyboardWillHideNotification);
    center.removeObserver(page, platform::kKeyboardDidShowNotification);
    center.addObserver(page, platform::kKeyboardWillShowNotification, std::move(willShow));
    center.addObserver(page, platform::kKeyboardWillHideNotification, std::move(willHide));
    center.addObserver(page, platform::kKeyboardDidShowNotification, std::move(didShow));
}

void stopObserving(QObject* page)
{
    if (auto* sideBar = BNPointers::singleton().sideBarAs<VBSideBarVC>())
        sideBar->enableContentSwipGestures();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(page, platform::kKeyboardWillShowNotification);
    center.removeObserver(page, platform::kKeyboardWillHideNotification);
    center.removeObserver(page, platform::kKeyboardDidShowNotification);
}

PageView::~PageView()
{
    // A derived destructor's body runs before the base class takes the view apart, so the callback
    // still finds the views inside.
    if (onGone)
        onGone();
}

void PageView::touchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event)
{
    platform::endEditing(this);
    platform::View::touchesBegan(touches, event);
}

PageView* buildPage(const QString& layoutName, std::function<void()> gone)
{
    // Both text classes must be known before the layout is applied below; the check keeps a second
    // page from registering them again.
    if (!platform::Layout::isRegistered(QStringLiteral("platform::TextView")))
        platform::Layout::registerClass<platform::TextView>(QStringLiteral("platform::TextView"));
    if (!platform::Layout::isRegistered(QStringLiteral("platform::TextField")))
        platform::Layout::registerClass<platform::TextField>(QStringLiteral("platform::TextField"));
    const QSizeF screen = ShellOverlay::screenSize();
    auto* root = new PageView(QRectF(QPointF(0, 0), screen));
    applyNibLayout(layoutName, root);
    // The layout is applied to the root itself and may change its frame, so the screen size is set
    // once more.
    root->setFrame(QRectF(QPointF(0, 0), screen));
    root->onGone = std::move(gone);
    return root;
}

} // namespace ComposerPanel
