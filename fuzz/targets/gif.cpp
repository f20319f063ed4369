// Picture bytes from outside (an item's GIF, an emoji picture): decoded into
// frames within the decode budget, then shown by a GIF view.
#include "fuzz/FuzzSupport.h"
#include "widgets/BNGifView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    // The detail page fits a GIF to its 640-pixel-wide media, the emoji to
    // their cells; a plain picture is read whole.
    static const QSize fits[] = {QSize(640, 640), QSize(48, 48), QSize()};
    const QSize fit = fits[size % 3];
    const BNFrameItemsRef items = BNGifView::decode(bytes, fit);
    if (!items)
        return 0;
    const auto& frames = items->frameImages;
    if (frames.isEmpty() || frames.size() > BNGifView::kMaxFrames)
        abort();
    if (items->frameStartTimes.size() != frames.size() + 1)
        abort();
    for (int i = 1; i < items->frameStartTimes.size(); ++i)
        if (!(items->frameStartTimes[i] >= items->frameStartTimes[i - 1]))
            abort();
    BNGifView view(QRectF(0, 0, 64, 64));
    view.setFrameItems(items);
    view.start();
    fuzz::showOffscreen(&view, 64, 64);
    view.stop();
    return 0;
}
