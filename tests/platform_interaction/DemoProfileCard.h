/*
 * Fills itself from a named layout when constructed, then ties the layout's named children to
 * typed member pointers that code can use directly.
 */
#pragma once
// A view laid out from "layouts/DemoProfileCard.ui", as the nib-based views
// of the screens will be.

#include <QLineEdit>

#include "platform/interaction/Layout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class DemoProfileCard : public platform::View {
    Q_OBJECT
public:
    explicit DemoProfileCard(QWidget* parent = nullptr) : platform::View(parent)
    {
        // Has to come before the bind() calls, which take the children from the outlets it
        // returns; outletCount is that object's size, not a tally of the binds.
        const platform::Outlets outlets = platform::Layout::loadInto(this, QStringLiteral("DemoProfileCard"));
        outlets.bind("headIV", headIV);
        outlets.bind("nameLabel", nameLabel);
        outlets.bind("followButton", followButton);
        outlets.bind("badge", badge);
        outlets.bind("noteField", noteField);
        outletCount = outlets.size();
    }

    platform::ImageView* headIV = nullptr;
    platform::Label* nameLabel = nullptr;
    platform::Button* followButton = nullptr;
    platform::View* badge = nullptr;
    QLineEdit* noteField = nullptr;
    int outletCount = 0;
};
