#pragma once
#include "timemachine/cells/VBTimePointView.h"

// The placeholder the own timeline shows beside a lone point: its hour and
// the layout's line.
class VBTMFakeView : public VBTimePointView {
    Q_OBJECT
public:
    platform::Label* label1() const { return m_label1; }

protected:
    friend class BNNibView;
    VBTMFakeView() = default;
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_label1;
};
