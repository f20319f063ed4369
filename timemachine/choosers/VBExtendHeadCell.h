#pragma once
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/ui/Label.h"
#include "timemachine/models/VBCategory.h"

// The head row of a medicine or disease section; red while its section is open.
class VBExtendHeadCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBExtendHeadCell(const QString& reuseIdentifier = QStringLiteral("VBExtendHeadCell"));

    platform::Label* titleLab() const { return m_titleLab; }
    int section() const { return m_section; }
    bool isOpen() const { return m_open; }

    void configWithEntity(const std::shared_ptr<VBCategory>& cate, int section);
    void changeTitleColorWithChoose(bool choose);

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_titleLab;
    int m_section = 0;
    bool m_open = false;
};

// A sub-category row of a section: `configWithEntity` with the row number
// counted from 0 below the head; the shadow line shows on the first only.
class RecordSubCategoryCell : public BNNibCell {
    Q_OBJECT
public:
    platform::Label* titleLab() const { return m_titleLab; }
    platform::View* shadowLineImageView() const { return m_shadowLine; }
    virtual void configWithEntity(const std::shared_ptr<VBCategory>& cate, int currentRow);

protected:
    explicit RecordSubCategoryCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}
    // The outlets under the names each row's layout gives them.
    void findOutlets(const char* titleName);

private:
    QPointer<platform::Label> m_titleLab;
    QPointer<platform::View> m_shadowLine;
};

// A medicine: its picture and a name of up to two lines.
class VBDrugExtendTableViewCell : public RecordSubCategoryCell {
    Q_OBJECT
public:
    // The box the name is fitted into.
    static constexpr QRectF kNameBox{70, 15, 194, 42};

    explicit VBDrugExtendTableViewCell(const QString& reuseIdentifier = QStringLiteral("VBDrugExtendTableViewCell"));
    platform::Label* nameLab() const { return titleLab(); }
    platform::ImageView* drugImageView() const { return m_drugImageView; }
    void configWithEntity(const std::shared_ptr<VBCategory>& cate, int currentRow) override;

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_drugImageView;
};

// A disease: its title only.
class VBDiseaseSelectionTableViewCell : public RecordSubCategoryCell {
    Q_OBJECT
public:
    explicit VBDiseaseSelectionTableViewCell(
        const QString& reuseIdentifier = QStringLiteral("VBDiseaseSelectionTableViewCell"));

protected:
    void awakeFromLayout() override { findOutlets("titleLab"); }
};
