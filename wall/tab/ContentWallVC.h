#pragma once
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/ui/Controls.h"
#include "wall/tab/BNBannerScrollView.h"
#include "wall/tab/MengPetShowCell.h"
#include "wall/tab/PhotoWallMenu.h"
#include "wall/tab/PhotosCell.h"
#include "wall/tab/VBBanner.h"
#include "widgets/BNPullTableView.h"

// The first home tab: the photo wall in three filters (all, photos, videos)
// with a banner row over each, the stars grid and the following feed, under
// one title control; the camera button publishes, a thumbnail opens the item.
class ContentWallVC : public TabBarMainBaseVC,
                      public BNPullTableViewDelegate,
                      public PhotosCellDelegate,
                      public MengPetShowCellDelegate,
                      public PhotoWallMenuDelegate {
    Q_OBJECT
public:
    // Page types: the three filters, the stars grid, the following feed.
    enum PageType { AllItems = 0, PhotosOnly = 1, VideosOnly = 2, StarShow = 3, Following = 4 };
    static constexpr int kCountPerPage = 18;
    static constexpr qreal kBannerRowHeight = 125;
    static constexpr int kGuideTouchLeft = 260;
    static constexpr int kGuideTouchBottom = 60;
    static inline const QString kGuideShownKey = QStringLiteral("KEY_BOOTED_CONTENT_PUBLISH_TRAINING");
    static inline const QString kUnderReviewPrompt = QStringLiteral("视频正在审核中\n请稍后刷新");

    explicit ContentWallVC(QObject* parent = nullptr);
    ~ContentWallVC() override;

    Q_INVOKABLE void refresh();

    int pageType() const { return m_pageType; }
    int lastMengChongType() const { return m_lastMengChongType; }
    bool isVideoOnly() const { return m_isVideoOnly; }
    // The items held for a grid page type (0 to 3), or null.
    const QVariantList* arrayWithPageType(int pageType) const;
    // The grid list of a page type, without showing it; null for 4 and above.
    BNPullTableView* tableForPageType(int pageType) const;
    // The page's list if it has been made; never makes it.
    BNPullTableView* madeTableForPageType(int pageType) const
    {
        return pageType >= 0 && pageType < m_tables.size() ? m_tables.at(pageType).data() : nullptr;
    }
    // Shows that page and returns its list (null for 4 and above).
    BNPullTableView* tableWithPageType(int pageType);
    BNPullTableView* currentTable() const { return tableForPageType(m_pageType); }
    BNBannerScrollView* bannerScrollView(int index) const { return m_bannerScrollViews.value(index); }
    QList<std::shared_ptr<VBBanner>> bannerArray() const { return m_bannerArray; }
    // Made when the "关注" page first shows.
    platform::ViewController* partnerVC() const;
    PhotoWallMenu* menu() const { return m_menu; }
    qreal menuHeight() const { return m_menuHeight; }
    platform::SegmentedControl* segment() const { return m_segment; }
    platform::Button* titleButton() const { return m_titleButton; }
    platform::ImageView* triangleDownIV() const { return m_triangleDownIV; }
    platform::ImageView* guideView() const { return m_guideView; }
    // Whether the title button and the segments take touches.
    bool titleControlEnabled() const;
    bool isGridRequestRunning() const { return bool(m_gridRequest); }

    // Requests: 1 a refresh (the first page), 2 the next page.
    void mengChongRequestActionWithType(int type);
    void starShowRequestActionWithType(int type);
    void bannerRequestAction();

    void segmentChanged();
    void titleButtonPressed();
    void menuPresentAction();
    void menuHideAction();
    void rightButtonTapAction() override;
    void contentPublishTraining();
    // A tap on the guide at that point of the guide's own coordinates.
    void contentPublishTrainingIVPressed(const QPointF& at);
    void publishCompleteAction();

    // PhotoWallMenuDelegate
    void menuAllPressed() override;
    void menuPicOnlyPressed() override;
    void menuVideoOnlyPressed() override;

    // BNPullTableViewDelegate
    void BNPullTableViewDidTriggerRefreshment() override;
    void BNPullTableViewDidTriggerNextPageLoading() override;
    int numberOfRowsInSection(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override;

    void photosCellImageViewPressedWithContentID(qint64 contentID, const platform::Image& image,
                                                 int reviewStatus) override;
    void MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const platform::Image& image,
                                                      int reviewStatus) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildTitleControl();
    void buildMenu();
    void pageHideShownJudgementWithPageType(int pageType);
    int pageTypeOfTable(const platform::TableView* table) const;
    void tableRefreshAction();
    void tableNextPageLoadingAction();
    void chooseFilter(int pageType);
    void setTitleControlEnabled(bool enabled);
    void markTitleRed(bool red);
    void sendGridRequest(const QString& path, int pageType, int type, QVariantMap params);
    void endGridLoad(int pageType, int type, bool finished, qint64 count);
    void fillCell(int pageType, const QPointer<platform::TableViewCell>& cell, int row);
    void openItem(qint64 contentID, const platform::Image& image, int reviewStatus, bool fromPhotosCell);

    int m_pageType = AllItems;
    int m_lastMengChongType = AllItems;
    bool m_isVideoOnly = false;
    QVariantList m_arrays[4];
    QList<std::shared_ptr<VBBanner>> m_bannerArray;
    mutable QList<QPointer<BNPullTableView>> m_tables;
    BNPullTableView* makeTable(int pageType);
    void layUnderOverlays(platform::View* content);
    // The carousels, title control, menu and shown list, and the first
    // request; once, when the first frame is up or a page is asked for.
    void buildContent();
    bool m_contentBuilt = false;
    QList<QPointer<BNBannerScrollView>> m_bannerScrollViews;
    mutable QPointer<platform::ViewController> m_partnerVC;
    QPointer<PhotoWallMenu> m_menu;
    qreal m_menuHeight = 0;
    QPointer<platform::SegmentedControl> m_segment;
    QPointer<platform::Button> m_titleButton;
    QPointer<platform::ImageView> m_triangleDownIV;
    QPointer<platform::ImageView> m_guideView;
    // One grid request (wall or stars) at a time; a newer one makes the
    // callbacks of the older one change nothing.
    platform::HttpOperationPtr m_gridRequest;
    quint64 m_gridSerial = 0;
    platform::HttpOperationPtr m_bannerRequest;
    quint64 m_bannerSerial = 0;
    QList<QPointer<platform::TableViewCell>> m_cells;
    bool m_observing = false;
};
