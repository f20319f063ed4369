#pragma once
#include "posts/cells/VBPost1stFloorCell.h"

// The question's floor tells its thread what the post's first floor does.
using VBHelpOnlineFloorCellDelegate = VBPost1stFloorCellDelegate;

// A help question as floor 1: the first floor with the question's title in
// black over its body.
class VBHelpOnlineFloorCell : public VBPost1stFloorCell {
    Q_OBJECT
public:
    static const Look& questionLook();
    static VBHelpOnlineFloorCell* create() { return BNNibCell::create<VBHelpOnlineFloorCell>(); }
    explicit VBHelpOnlineFloorCell(const QString& reuseIdentifier = QStringLiteral("VBHelpOnlineFloorCell"));

    platform::Label* postContent() const { return m_postContent; }

protected:
    void awakeFromLayout() override;
    qreal layoutBody(const VBPost& post, qreal y) override;

private:
    QPointer<platform::Label> m_postContent;
};
