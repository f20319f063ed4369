#pragma once
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/tab/VBAllGroupsTableCell.h"
#include "groups/tab/VBGroupBannerCell.h"
#include "widgets/BNPullTableView.h"
#include "widgets/ScrollSegmentedControl.h"

// All groups by category (地区, 狗狗, 猫咪, 小宠), ten a page, under the two
// group banners, with a join button on every group. The category bar rides
// on the list's second row and stays pinned under the top bar once the rows
// scroll up. Each category keeps its list and the time of its last first
// page: within a minute of it, coming back only reloads the rows.
class VBAllGroupsVC : public MainBaseViewController,
                      public BNPullTableViewDelegate,
                      public ScrollSegmentedControlDelegate,
                      public VBAllGroupsTableCellDelegate,
                      public VBGroupBannerCellDelegate,
                      public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
public:
    static constexpr int kCategoryCount = 4;
    static constexpr int kCountPerPage = 10;
    static constexpr qreal kBannerRowHeight = 135;
    static constexpr qreal kBarRowHeight = 45;
    static constexpr qreal kGroupRowHeight = 61;
    // The bar's highest place: under the top bar.
    static constexpr qreal kBarTopY = 64;
    static constexpr qint64 kReuseMs = 60 * 1000;
    // The "gtype" of each category.
    static constexpr std::array<quint32, kCategoryCount> kGroupTypes{1, 2, 3, 4};

    explicit VBAllGroupsVC(QObject* parent = nullptr);
    ~VBAllGroupsVC() override;

    // The banners and the first page of the selected category.
    Q_INVOKABLE void refresh();
    // The group tab's way in: a refresh of the list, past the minute rule.
    Q_INVOKABLE void refreshAnimated(bool animated);
    // Within a minute of the selected category's last first page only the
    // rows reload; otherwise the list refreshes.
    void refreshPullTableAnimated(bool animated);
    void bannerRefresh();
    void requestActionWithRefreshFlag(bool firstPage);

    void scrollSegmentedControlDidSelectIndex(unsigned index) override;
    void swipLeftOnTableAction();
    void swipRightOnTableAction();

    void leftBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner) override;
    void rightBannerTapedWithModel(const std::shared_ptr<VBGroupBanner>& banner) override;
    void bannerPressedWithBannerModel(const std::shared_ptr<VBGroupBanner>& banner);
    void groupJoinButtonPressedWithGroupID(platform::Button* button, const QVariant& groupID,
                                           VBAllGroupsTableCell* cell) override;

    void commonPoboTipsView();
    void confirmButtonAction() override;
    // The list refreshes on the login note instead.
    void LoginSuccessed() {}

    void BNPullTableViewDidTriggerRefreshment() override { refresh(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionWithRefreshFlag(false); }
    int numberOfRowsInSection(platform::TableView*, int) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* table, const platform::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;

    static QStringList titles();
    BNPullTableView* table() const { return m_table; }
    ScrollSegmentedControl* ssc() const { return m_ssc; }
    platform::View* sectionOneHeaderView() const { return m_sectionOneHeaderView; }
    // The selected category (0 before the bar is built).
    unsigned selectedCategory() const;
    // The category whose kept list the list shows.
    unsigned dataSourceCategory() const { return m_dataSourceCategory; }
    const QList<std::shared_ptr<VBUserGroup>>& keptList(int category) const { return m_motherArray.at(category); }
    // When the category's last first page arrived (ms since 1970; the distant past before).
    qint64 lastRefreshMs(int category) const { return m_lastRefreshDateArray.at(category); }
    std::shared_ptr<VBGroupBanner> leftBannerModel() const { return m_leftBannerModel; }
    std::shared_ptr<VBGroupBanner> rightBannerModel() const { return m_rightBannerModel; }
    NetLayer_Group* netLayer() const { return m_netLayer; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildCategoryBar();
    void showCategoryList(unsigned index);

    std::array<QList<std::shared_ptr<VBUserGroup>>, kCategoryCount> m_motherArray;
    std::array<qint64, kCategoryCount> m_lastRefreshDateArray{};
    // The category whose kept list the list counts.
    unsigned m_dataSourceCategory = 0;
    QPointer<ScrollSegmentedControl> m_ssc;
    QPointer<platform::View> m_sectionOneHeaderView;
    QPointer<BNPullTableView> m_table;
    std::shared_ptr<VBGroupBanner> m_leftBannerModel;
    std::shared_ptr<VBGroupBanner> m_rightBannerModel;
    QList<QPointer<VBGroupBannerCell>> m_bannerCells;
    QList<QPointer<VBAllGroupsTableCell>> m_allGroupsCells;
    NetLayer_Group* m_netLayer = nullptr;
};
