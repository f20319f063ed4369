/*
 * Builds a black strip with a mark and a caption, attaches it to a picture, and decides from an
 * item's kind and status whether it shows.
 */
#include "widgets/ReviewStrip.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using namespace platform;

// The picture's height is read once, here: a height of 100 puts the strip at y 75, and a later
// change needs keepAtBottomOf.
ReviewStrip::ReviewStrip(View* picture, qreal markX, qreal cornerRadius)
    : View(QRectF(0, picture->height() - kHeight, picture->width(), kHeight))
{
    setBackgroundColor(Color::blackColor());
    setCornerRadius(cornerRadius);
    // Stays hidden until showFor meets a matching video.
    setHidden(true);
    auto* mark = new ImageView(QRectF(markX, 5, 20, 15));
    mark->setImage(Image::named(QStringLiteral("reviewVideomark@2x.png")));
    addSubview(mark);
    auto* words = new Label(QRectF(markX + 20, 2, 50, 20));
    words->setText(QStringLiteral("审核中"));
    words->setFont(Font::helveticaLight(13));
    words->setTextColor(colorWithHex(0x36D0FC));
    words->setTextAlignment(TextAlignment::Left);
    words->setBackgroundColor(Color::clearColor());
    addSubview(words);
    picture->addSubview(this);
}

bool ReviewStrip::marks(bool video, int status, const QList<int>& statuses)
{
    return video && statuses.contains(status);
}
