#pragma once
#include <QPointer>
#include <array>
#include <memory>

#include "timemachine/choosers/RecordChooserVC.h"
#include "timemachine/choosers/VBVaccineOptionCommonCell.h"
#include "timemachine/choosers/VBVaccineOptionTitleCell.h"
#include "widgets/BNPullTableView.h"

// The vaccines, on a dog tab and a cat tab. Each tab keeps its last list and
// the time of its last successful refresh: within 60 seconds of it, coming
// back to the tab shows the kept list without asking the service.
class VBVaccineOptionVC : public RecordChooserVC,
                          public BNPullTableViewDelegate,
                          public VBVaccineOptionTitleCellDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kReuseMs = 60 * 1000;

    explicit VBVaccineOptionVC(QObject* parent = nullptr);
    ~VBVaccineOptionVC() override;

    int selectedIndex() const { return m_selectedIndex; }
    const QList<std::shared_ptr<VBCategory>>& tabArray(int index) const { return m_motherArray.at(index); }
    BNPullTableView* table() const { return m_table; }
    VBVaccineOptionTitleCell* titleCell() const { return m_titleCell; }

    void refresh();
    // Flag 1 refreshes the current tab; anything else would append.
    void requestActionWithRefreshFlag(int flag);
    // Redraws the kept list within 60 seconds of the tab's refresh, else refreshes.
    void refreshPullTableAnimated(bool animated);
    void swipLeftOnTableAction();
    void swipRightOnTableAction();

    void vaccineOptionTitleTappedWithIndex(int index) override;

    void BNPullTableViewDidTriggerRefreshment() override { requestActionWithRefreshFlag(1); }
    void BNPullTableViewDidTriggerNextPageLoading() override {}
    int numberOfRowsInSection(platform::TableView*, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    void buildList() override;
    void startLoading() override { refresh(); }

private:
    void switchToTab(int index, bool animated);
    std::shared_ptr<VBCategory> categoryAtRow(int row) const;

    int m_selectedIndex = 0;
    std::array<QList<std::shared_ptr<VBCategory>>, 2> m_motherArray;
    std::array<qint64, 2> m_lastRefreshDateArray; // ms; the distant past at first
    QPointer<BNPullTableView> m_table;
    QPointer<VBVaccineOptionTitleCell> m_titleCell;
    std::unique_ptr<VBVaccineOptionCommonCell> m_vaccneOptionCell; // measures only
};
