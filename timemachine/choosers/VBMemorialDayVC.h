/*
 * Declares a controller that is data source and delegate of its table and also the delegate of the
 * table's cells. startLoading only starts the request; entries appear once the reply has filled
 * m_array. The rows are computed from that array, so a change to it shows after the table is
 * reloaded.
 */
#pragma once
#include <QPointer>

#include "platform/screens/TableView.h"
#include "timemachine/choosers/RecordChooserVC.h"
#include "timemachine/choosers/VBMemorialDayCell.h"

// The memorial days as a grid of two a row, under an empty first row; the
// first entry is the member's own naming.
class VBMemorialDayVC : public RecordChooserVC,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public VBMemorialDayCellDelegate {
    Q_OBJECT
public:
    static constexpr qreal kBlankRowHeight = 45;
    static constexpr qreal kTopInset = 64;

    explicit VBMemorialDayVC(QObject* parent = nullptr);
    ~VBMemorialDayVC() override;

    // Empty until the first reply; after it, index 0 is the own-naming entry and the service's
    // entries start at 1.
    const QList<std::shared_ptr<VBCategory>>& array() const { return m_array; }
    int type() const { return m_type; }
    platform::TableView* tableView() const { return m_tableView; }

    void requestAction();
    void memorialDayCellPublishWithCateId(const QVariant& cateId, const QString& title) override;

    int numberOfRowsInSection(platform::TableView*, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& p) override;
    qreal heightForHeaderInSection(platform::TableView*, int) override { return 0; }
    qreal heightForFooterInSection(platform::TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    void buildList() override;
    void startLoading() override { requestAction(); }

private:
    QList<std::shared_ptr<VBCategory>> m_array;
    // Stays 0 until requestAction copies the member's ecode.
    int m_type = 0;
    // The table is built inside view(), so the pointer is guarded and turns null if the table is
    // destroyed first.
    QPointer<platform::TableView> m_tableView;
};
