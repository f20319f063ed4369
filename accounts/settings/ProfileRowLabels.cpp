/*
 * Builds the two labels of a profile row, the value label being a title label with another colour
 * and a tag.
 */
#include "accounts/settings/ProfileRowLabels.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

Label* profileTitleLabel(const QRectF& frame)
{
    auto* label = new Label(frame, Font::systemFont(13), QString(), 1);
    label->setFont(Font::helveticaLight(15));
    label->setTextColor(colorWithHex(0xFD8188).qcolor());
    label->setBackgroundColor(Color::clearColor());
    return label;
}

Label* profileValueLabel(const QRectF& frame)
{
    // The font and clear background come from here, so changing the title's changes both.
    Label* label = profileTitleLabel(frame);
    label->setTag(2);
    label->setTextColor(QColor(Qt::darkGray));
    return label;
}
