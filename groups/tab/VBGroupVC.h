#pragma once
#include <QList>
#include <QPointer>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/ui/Controls.h"

// The group tab: a three-item control in the bar flips between the feed of
// the member's groups, the member's groups and all groups. Each entry into
// the tab picks one by the login state and the first-login flag. The right
// button opens the post-publish guide; the first load lays a guide picture
// over the window pointing at it.
//
// The children answer `refreshAnimated(bool)`, the refresh of their list.
class VBGroupVC : public TabBarMainBaseVC, public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    static constexpr int kFeedIndex = 0;
    static constexpr int kMineIndex = 1;
    static constexpr int kAllIndex = 2;
    static constexpr double kFlipDuration = 0.5;
    // The guide's close zone, in its own points: x above, y below.
    static constexpr qreal kGuideCloseMinX = 260;
    static constexpr qreal kGuideCloseMaxY = 60;
    static inline const QString kGuideShownKey = QStringLiteral("KEY_ENTERED_POST_PUBLISH_GUIDE");
    static inline const QString kEnteredAfterLoginKey = QStringLiteral("KEY_AFTER_LOGIN_GROUP_ENTERED");

    explicit VBGroupVC(QObject* parent = nullptr);
    ~VBGroupVC() override;

    // Each entry into the tab: all groups logged out; logged in, the
    // member's groups the first time (once per installation), else the feed.
    Q_INVOKABLE void everyEnterPage();
    Q_INVOKABLE void changeSegementSelectedIndex(int index); // the children ask for a segment by name
    void segmentChanged(platform::SegmentedControl* control);
    void showMyGroupDynamicView();
    void showMyGroupsView();
    void showAllGroupsView();
    void refreshMyGroupIfSelected();

    void rightButtonTapAction() override;
    void commonPoboTipsView();
    void confirmButtonAction() override;
    void LoginSuccessed() { jumpPostPublishGuideVC(); }
    void jumpPostPublishGuideVC();

    void postPublishTraining();
    void postPublishTrainingIVPressed(const QPointF& location);

    platform::SegmentedControl* segment() const { return m_segment; }
    int lastSelectedSegmentIndex() const { return m_lastSelectedSegmentIndex; }
    platform::ViewController* myGroupDynamicVC() const { return m_myGroupDynamicVC; }
    platform::ViewController* myGroupsVC() const { return m_myGroupsVC; }
    platform::ViewController* allGroupsVC() const { return m_allGroupsVC; }
    // Feed, mine, all: a segment index finds its screen.
    QList<platform::ViewController*> threeVCs() const;
    // The guide picture while it is on the window.
    platform::ImageView* trainingImageView() const { return m_trainingIV; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showChild(int index);
    void showSelectedTitleInBarColour();

    QPointer<platform::SegmentedControl> m_segment;
    int m_lastSelectedSegmentIndex = kAllIndex;
    QPointer<platform::ViewController> m_myGroupDynamicVC;
    QPointer<platform::ViewController> m_myGroupsVC;
    QPointer<platform::ViewController> m_allGroupsVC;
    QPointer<platform::ImageView> m_trainingIV;
};
