#pragma once
#include <QRectF>

#include "platform/ui/Label.h"

// The labels of the profile rows on the member's own settings page and on
// another member's: the pink light 15-point title, and the grey value
// (tag 2) beside it.
platform::Label* profileTitleLabel(const QRectF& frame);
platform::Label* profileValueLabel(const QRectF& frame);
