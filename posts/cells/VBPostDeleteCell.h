/*
 * Declares a row of fixed height that shows a deleted reply's floor number, taking its views from
 * the layout.
 */
#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBPostComment.h"
#include "platform/ui/Label.h"

// The place of a deleted reply floor: its number and the text of the layout.
class VBPostDeleteCell : public BNNibCell {
    Q_OBJECT
public:
    // The row is not measured: configWithPostComment computes no height, so the table has to use
    // this value.
    static constexpr qreal kHeight = 54;
    static VBPostDeleteCell* create() { return BNNibCell::create<VBPostDeleteCell>(); }
    explicit VBPostDeleteCell(const QString& reuseIdentifier = QStringLiteral("VBPostDeleteCell"));

    void configWithPostComment(const std::shared_ptr<VBPostComment>& comment);

    platform::Label* floorNumLabel() const { return m_floorNumLabel; }
    platform::View* bgView() const { return m_bgView; }
    platform::Label* deleteTitleLab() const { return m_deleteTitleLab; }

protected:
    void awakeFromLayout() override;

private:
    // The pointers turn null if their view is destroyed, so callers of the getters should test
    // them.
    QPointer<platform::Label> m_floorNumLabel;
    QPointer<platform::View> m_bgView;
    QPointer<platform::Label> m_deleteTitleLab;
};
