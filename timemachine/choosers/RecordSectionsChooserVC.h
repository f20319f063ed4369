#pragma once
#include <QPointer>
#include <optional>

#include "platform/screens/TableView.h"
#include "timemachine/choosers/RecordChooserVC.h"
#include "timemachine/choosers/VBExtendHeadCell.h"

// The medicine and disease choosers: one section per category, its head row
// opening the sub-categories under it. At most one section is open.
class RecordSectionsChooserVC : public RecordChooserVC,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 65;
    static constexpr qreal kTopInset = 64;

    ~RecordSectionsChooserVC() override;

    const QList<std::shared_ptr<VBCategory>>& array() const { return m_array; }
    int type() const { return m_type; }
    bool isOpen() const { return m_isOpen; }
    std::optional<platform::IndexPath> selectIndex() const { return m_selectIndex; }
    platform::TableView* tableView() const { return m_tableView; }

    void requestAction();
    // Opens (or closes) the section of selectIndex: its head's colour, its
    // sub-category rows in one update, and the open head scrolled to the top.
    void didSelectCellRowFirstDo(bool firstDoInsert, bool nextDoInsert);

    int numberOfSectionsInTableView(platform::TableView*) override { return int(m_array.size()); }
    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    qreal heightForHeaderInSection(platform::TableView*, int) override { return 0; }
    qreal heightForFooterInSection(platform::TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    explicit RecordSectionsChooserVC(const RecordChooserMember& member, QObject* parent = nullptr);
    void buildList() override;
    void startLoading() override { requestAction(); }
    // A sub-category row of this chooser, made or reused.
    virtual RecordSubCategoryCell* subCategoryCell(platform::TableView* table) = 0;

private:
    bool isOpenSection(int section) const;

    QList<std::shared_ptr<VBCategory>> m_array;
    int m_type = 0;
    bool m_isOpen = false;
    std::optional<platform::IndexPath> m_selectIndex;
    QPointer<platform::TableView> m_tableView;
};

// The medicines.
class VBDrugSelectionVC : public RecordSectionsChooserVC {
    Q_OBJECT
public:
    explicit VBDrugSelectionVC(QObject* parent = nullptr)
        : RecordSectionsChooserVC(RecordChooserMember::drug(), parent)
    {
    }

protected:
    RecordSubCategoryCell* subCategoryCell(platform::TableView* table) override;
};

// The diseases.
class VBDiseaseSelectionVC : public RecordSectionsChooserVC {
    Q_OBJECT
public:
    explicit VBDiseaseSelectionVC(QObject* parent = nullptr)
        : RecordSectionsChooserVC(RecordChooserMember::disease(), parent)
    {
    }

protected:
    RecordSubCategoryCell* subCategoryCell(platform::TableView* table) override;
};
