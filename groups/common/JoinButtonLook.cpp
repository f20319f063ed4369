/*
 * Gives a join button its joined or not-joined look and records that state in its tag.
 */
#include "groups/common/JoinButtonLook.h"

#include "platform/ui/Button.h"

using namespace platform;

void showJoinButtonLook(Button* button, bool joined)
{
    if (!button)
        return;
    button->setTag(joined ? 1 : 0);
    const QString title = joined ? QStringLiteral("已加入") : QStringLiteral("加入");
    const QColor colour = joined ? QColor(123, 123, 123) : QColor(Qt::white);
    const Image back = Image::named(joined ? QStringLiteral("buttonUnselected") : QStringLiteral("buttonSelected"));
    // Both states are set, so a press shows no leftover title, colour or picture from the previous
    // look.
    for (unsigned state : {unsigned(ControlStateNormal), unsigned(ControlStateHighlighted)}) {
        button->setTitle(title, state);
        button->setTitleColor(colour, state);
        button->setBackgroundImage(back, state);
    }
}
