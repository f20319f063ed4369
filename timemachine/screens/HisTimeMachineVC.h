#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "timemachine/cells/VBUserInfoForHisTimeCell.h"
#include "timemachine/drawer/VBHisTimeDrawer.h"
#include "timemachine/timeline/TimelineList.h"

// Another member's time machine ("TA的时光机"): the same list as the own
// one, read-only, for anybody, with the follow toggle on the card and eight
// shortcuts in the drawer. Each opened timeline has its own requests, so
// stacked timelines never cancel each other's loads.
class HisTimeMachineVC : public MainBaseViewController, public TimelineListHost, public VBHisTimeDrawerDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant taId READ taId WRITE setTaId)
public:
    explicit HisTimeMachineVC(QObject* parent = nullptr);
    ~HisTimeMachineVC() override;

    // A number or its text.
    QVariant taId() const { return m_taId; }
    void setTaId(const QVariant& id) { m_taId = id; }

    Q_INVOKABLE void refresh();

    TimelineList* timeline() const { return m_timeline; }
    BNPullTableView* tableView() const { return m_timeline ? m_timeline->tableView() : nullptr; }
    VBHisTimeDrawer* drawer() const { return m_drawer; }
    VBUserInfoForHisTimeCell* userInfoCell() const { return m_userInfoCell; }
    std::shared_ptr<VBTimeUser> hisUserInfo() const { return m_hisUserInfo; }
    const VBTimelineStatusNum& statusNum() const { return m_statusNum; }

    // The list.
    platform::TableViewCell* timelineCardCell(platform::TableView* table) override;
    void timelineRowsCounted() override;
    QString timelineBigIcon() const override;
    QVariant timelineMemberId() const override { return m_taId; }
    void timelineRequest(NetLayer_TimeMachine* layer, int start, int count,
                         NetLayer_TimeMachine::TimelineSuccess success, NetLayer_TimeMachine::Callback failure) override;
    void timelineRefreshed(const std::shared_ptr<VBTimelineStatusNum>& status,
                           const std::shared_ptr<VBTimeUser>& card) override;

    // The drawer.
    void hisTimeDrawerTappedToFansAction() override;
    void hisTimeDrawerTappedToCoinAction() override;
    void hisTimeDrawerTappedToPostAction() override;
    void hisTimeDrawerTappedToIllnessAction() override;
    void hisTimeDrawerTappedToFriendAction() override;
    void hisTimeDrawerTappedToAlbumAction() override;
    void hisTimeDrawerTappedToCollectionAction() override;
    void hisTimeDrawerTappedToGroupAction() override;

protected:
    void viewDidLoad() override;

private:
    void open(const QString& name, const QVariantMap& properties);

    QVariant m_taId;
    TimelineList* m_timeline = nullptr;
    std::shared_ptr<VBTimeUser> m_hisUserInfo;
    VBTimelineStatusNum m_statusNum;
    QPointer<VBHisTimeDrawer> m_drawer;
    QPointer<VBUserInfoForHisTimeCell> m_userInfoCell;
};
