/*
 * Brings a host's list of picture views in line with the wanted names and frames, pairing them by
 * position and not by name.
 */
#include "widgets/BNEmojiPlacement.h"

#include "widgets/BNEmojiCache.h"
#include "widgets/BNGifView.h"

namespace BNEmojiPlacement {

void place(platform::View* host, QList<BNGifView*>& views, const QList<QPair<QString, QRectF>>& wanted)
{
    // With 5 views and 3 wanted, the last two go. Deletion is left to the event loop, after the
    // view is stopped and detached.
    while (views.size() > wanted.size()) {
        BNGifView* gone = views.takeLast();
        gone->stop();
        gone->removeFromSuperview();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const BNFrameItemsRef items = BNEmojiCache::frameItemsForKey(wanted[i].first);
        BNGifView* view = nullptr;
        if (i < views.size()) {
            view = views[i];
            // Setting the same frames again is avoided so that an unchanged emoji plays on.
            if (view->frameItems() != items)
                view->setFrameItems(items);
        } else {
            view = BNGifView::initWithFrameItems(items);
            host->addSubview(view);
            views << view;
        }
        view->setFrame(wanted[i].second);
        if (!view->isAnimating())
            view->start();
    }
}

} // namespace BNEmojiPlacement
