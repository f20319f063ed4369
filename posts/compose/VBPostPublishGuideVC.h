#pragma once
#include <QList>
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/models/VBUserGroupSimplify.h"
#include "platform/screens/TableView.h"
#include "posts/compose/VBPostPublishCell.h"

class NetLayer_Group;

// "将帖子发布在": before writing a post away from a group page the member
// picks one of the groups joined, two to a row; a half opens the composer
// for its group with the group's tags. The group tab's write button opens
// it by class name after setting the publish entrance. Leaving it backwards
// abandons the publish flow: the publish flags return to 0.
class VBPostPublishGuideVC : public MainBaseViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public VBPostPublishCellDelegate {
    Q_OBJECT
public:
    static constexpr qreal kSpacerHeight = 45;

    explicit VBPostPublishGuideVC(QObject* parent = nullptr);
    ~VBPostPublishGuideVC() override;

    const QList<std::shared_ptr<VBUserGroupSimplify>>& array() const { return m_array; }
    platform::TableView* tableView() const { return m_tableView; }
    NetLayer_Group* netLayer() const { return m_netLayer; }

    void requestAction();
    void postPublishWithGroupID(const QVariant& groupID, const QList<std::shared_ptr<VBGroupTag>>& groupTags) override;

    int numberOfRowsInSection(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QList<std::shared_ptr<VBUserGroupSimplify>> m_array;
    QPointer<platform::TableView> m_tableView;
    NetLayer_Group* m_netLayer = nullptr;
    bool m_loading = false;
};
