#pragma once
#include <QRectF>

#include "platform/screens/TableView.h"
#include "platform/ui/Label.h"

// The labels of the profile rows on the member's own settings page and on
// another member's: the pink light 15-point title, and the grey value
// (tag 2) beside it.
platform::Label* profileTitleLabel(const QRectF& frame);
platform::Label* profileValueLabel(const QRectF& frame);

// The rows of the small settings lists (push switches, recommended
// applications): white at 30% over the page, a clear content view, no
// selection look, and a pink light title of the given size.
void applyListRowLook(platform::TableViewCell* cell, platform::Label* title, qreal titleSize);
