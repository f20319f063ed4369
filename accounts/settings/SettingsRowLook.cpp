/*
 * Gives settings rows a common look: two functions create labels for profile rows, and a third
 * restyles an existing list cell and its title.
 */
#include "accounts/settings/SettingsRowLook.h"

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

void applyListRowLook(TableViewCell* cell, Label* title, qreal titleSize)
{
    cell->setBackgroundColor(Color::white(1.0, 0.3));
    cell->contentView()->setBackgroundColor(Color::clearColor());
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // The title may be null; then only the cell itself is styled.
    if (title) {
        title->setTextColor(colorWithHex(0xFF8188).qcolor());
        title->setFont(Font::helveticaLight(titleSize));
    }
}

Label* profileValueLabel(const QRectF& frame)
{
    // Starts from the title label, so font and clear background stay the same, and replaces just
    // the colour after adding the tag.
    Label* label = profileTitleLabel(frame);
    label->setTag(2);
    label->setTextColor(Color::darkGrayColor());
    return label;
}
