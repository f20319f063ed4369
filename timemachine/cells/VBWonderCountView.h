#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class VBWonderCountViewDelegate {
public:
    virtual ~VBWonderCountViewDelegate() = default;
    virtual void wonderCountViewRecordButtonAction() {}
};

// The count of moments above the points, with the button that opens the
// "+" tray on the own timeline.
class VBWonderCountView : public BNNibView {
    Q_OBJECT
public:
    VBWonderCountViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBWonderCountViewDelegate* delegate) { m_delegate.set(delegate); }

    // No text for a count below 1.
    void configWithWonderCount(int count);

    platform::Label* countLabel() const { return m_countLabel; }
    platform::Button* recordButton() const { return m_recordButton; }

public Q_SLOTS:
    void recordButtonAction();

protected:
    friend class BNNibView;
    VBWonderCountView() = default;
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<VBWonderCountViewDelegate> m_delegate;
    QPointer<platform::Label> m_countLabel;
    QPointer<platform::Button> m_recordButton;
};
