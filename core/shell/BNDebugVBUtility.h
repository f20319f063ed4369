#pragma once
#include <QString>

namespace platform {
class View;
}

// Debugging aid: the class names of a view tree.
class BNDebugVBUtility {
public:
    // Prints the class name of the view and, depth first, of every subview to
    // standard output, each line after one "-" per level; returns the text.
    static QString exploreSubviewsOnView(const platform::View* view, int level = 0);
};
