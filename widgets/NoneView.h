#pragma once
#include "core/shell/BNNibView.h"
#include "platform/ui/Label.h"

#include <QPointer>

// The empty-state view that list screens hand to the paged list: one label,
// laid out by its layout resource. Make it with BNNibView::create<NoneView>().
class NoneView : public BNNibView {
    Q_OBJECT
public:
    static NoneView* create() { return BNNibView::create<NoneView>(); }

    platform::Label* label() const { return m_label.data(); }
    QString text() const { return m_label ? m_label->text() : QString(); }
    void setText(const QString& text);

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_label;
};
