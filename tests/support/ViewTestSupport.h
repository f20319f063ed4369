#pragma once
// Looking up what is on screen (tests that include this link platform_ui).
#include "platform/ui/View.h"

#include <QList>

namespace testing_support {

// The direct subviews of `parent` that are of class T, back to front.
template <class T>
QList<T*> subviewsOfType(const platform::View* parent)
{
    QList<T*> out;
    if (!parent)
        return out;
    for (platform::View* v : parent->subviews())
        if (auto* t = qobject_cast<T*>(v))
            out << t;
    return out;
}

} // namespace testing_support
