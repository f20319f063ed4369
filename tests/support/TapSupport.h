#pragma once
// A finger tapping the middle of a view as the member would (tests that
// include this link platform_interaction).
#include "platform/interaction/TouchSynthesizer.h"
#include "platform/ui/View.h"

namespace testing_support {

inline void tapView(platform::View* view)
{
    platform::TouchSynthesizer touch(view);
    touch.setStepDelay(20);
    touch.tap(view->convertPointToView(view->bounds().center(), nullptr));
}

} // namespace testing_support
