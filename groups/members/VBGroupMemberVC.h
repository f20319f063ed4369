#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/members/VBGroupMemberTableCell.h"
#include "widgets/BNPullTableView.h"

// The members of a group ("群组成员"), eighteen a page; a row opens the
// member's timeline (the own one for the member). The opener sets `groupID`
// before the push.
class VBGroupMemberVC : public MainBaseViewController, public BNPullTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant groupID READ groupID WRITE setGroupID)
public:
    static constexpr int kCountPerPage = 18;
    static constexpr qreal kRowHeight = 69;

    explicit VBGroupMemberVC(QObject* parent = nullptr);
    ~VBGroupMemberVC() override;

    QVariant groupID() const { return m_groupID; }
    void setGroupID(const QVariant& groupID) { m_groupID = groupID; }

    BNPullTableView* tableView() const { return m_tableView; }
    const QList<std::shared_ptr<VBGroupMember>>& array() const { return m_array; }
    // The start of the last page asked for.
    int currentIndex() const { return m_currentIndex; }
    NetLayer_Group* netLayer() const { return m_netLayer; }

    // 1 the first page, 2 the next one.
    void requestActionWithType(int type);
    void tableRefreshAction() { requestActionWithType(1); }
    void tableNextPageLoadingAction() { requestActionWithType(2); }

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override { return int(m_array.size()); }
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant m_groupID;
    QList<std::shared_ptr<VBGroupMember>> m_array;
    int m_currentIndex = 0;
    QPointer<BNPullTableView> m_tableView;
    NetLayer_Group* m_netLayer = nullptr;
};
