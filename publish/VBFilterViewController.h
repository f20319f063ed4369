#pragma once
#include "core/shell/BaseScreens.h"

// The common base of the filter editor and the crop screen: the navigation
// bar is hidden while the screen shows, and the side menu's swipes are off
// (both screens take horizontal touches of their own).
class VBFilterViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit VBFilterViewController(QObject* parent = nullptr);

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The screen's view from the layout resource named after the class,
    // as high as the screen.
    platform::View* loadLayoutView(const QString& name);
};
