#pragma once
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBCategory.h"

// A vaccine category: its title and a description of any length. The row
// grows with the description; one row, set aside, measures the others.
class VBVaccineOptionCommonCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kContentWidth = 280;
    // Title and margins around the description.
    static constexpr qreal kExtraHeight = 44 + 15;
    static constexpr qreal kLineOffset = 57;

    explicit VBVaccineOptionCommonCell(const QString& reuseIdentifier = QStringLiteral("VBVaccineOptionCommonCell"));

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* contentLabel() const { return m_contentLabel; }
    platform::View* hLine() const { return m_hLine; }

    void configWithCate(const std::shared_ptr<VBCategory>& cate);
    // The description's height in a 280-point box, unlimited lines.
    qreal contentLabHeightWithCate(const std::shared_ptr<VBCategory>& cate) const;
    qreal heightWithEntity(const std::shared_ptr<VBCategory>& cate) const;

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_titleLabel, m_contentLabel;
    QPointer<platform::View> m_hLine;
};
