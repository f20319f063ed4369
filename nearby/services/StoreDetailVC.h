#pragma once
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/shell/BaseScreens.h"
#include "core/shell/VBPoboTipsViews.h"
#include "nearby/services/StoreDetailRecord.h"
#include "platform/foundation/Http.h"
#include "platform/interaction/Alerts.h"
#include "platform/screens/TableView.h"

namespace platform {
class Control;
class ScrollView;
} // namespace platform

// One store of the pet-services directory: its banner, kinds, likes,
// address and telephone, rating and a review, hours, description and the
// business line, with a tool bar sliding in from the right for a review, a
// like and a correction. The store list sets the three properties before
// the push.
class StoreDetailVC : public MainBaseViewController,
                      public platform::TableViewDataSource,
                      public platform::TableViewDelegate,
                      public platform::ActionSheetDelegate,
                      public VBPoboOperateTipsViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(QString storeName READ storeName WRITE setStoreName)
    Q_PROPERTY(QVariant distance READ distance WRITE setDistance)
public:
    static constexpr qreal kBannerHeight = 125;
    static constexpr qreal kBarWidthClosed = 40;
    static constexpr qreal kBarWidthOpen = 170;
    static constexpr double kBarSeconds = 0.3;
    // The rows' views found again by their tags.
    enum Tag {
        TagLikeStrip = 100,
        TagLikers = 101,
        TagLikeIcon = 102,
        TagLikeText = 103,
        TagRateArea = 104,
        TagRateTitle = 105,
        TagStars = 107,
        TagCommentNum = 108,
        TagComment = 109,
        TagCommentArrow = 110,
    };

    explicit StoreDetailVC(QObject* parent = nullptr);
    ~StoreDetailVC() override;

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& id) { m_storeId = id; }
    QString storeName() const { return m_storeName; }
    void setStoreName(const QString& name) { m_storeName = name; }
    // Metres from the list's search centre, a number or its text; nil or -1: none.
    QVariant distance() const { return m_distance; }
    void setDistance(const QVariant& distance) { m_distance = distance; }

    // The accepted record; nothing before the first.
    const std::optional<QVariantMap>& dicDetail() const { return m_dicDetail; }
    const StoreDetailRecord& record() const { return m_record; }
    bool isBuilt() const { return m_tableView != nullptr; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::ImageView* imageView() const { return m_imageView; }
    platform::ImageView* extendView() const { return m_extendView; }
    platform::Button* extendButton() const { return m_extendButton; }
    platform::Button* commentButton() const { return m_commentButton; }
    platform::Button* favourButton() const { return m_favourButton; }
    platform::Button* correctionButton() const { return m_correctionButton; }
    // The number the last tap on the telephone offered.
    QString storeTel() const { return m_storeTel; }
    platform::ActionSheet* telSheet() const { return m_telSheet; }
    bool isRequestingDetail() const { return m_requestDetail != nullptr; }
    bool isRequestingFavour() const { return m_requestFavour != nullptr; }
    // The business line's address (settings.json, "outside"/"storeBusinessEmail").
    static QString businessEmail();

    void requestDetailStart();
    void requestFavourStart();

    // Row builders: given a content view they add the row's views; given
    // none they only measure. Both answer the row's height for the width.
    void setupCellSubs(platform::View* content);
    qreal setupCell0Subs(platform::View* content, qreal width);
    qreal setupCell1Subs(platform::View* content, qreal width);
    qreal setupCell2Subs(platform::View* content, qreal width);
    qreal setupCell3Subs(platform::View* content, qreal width);
    qreal setupCell4Subs(platform::View* content, qreal width);
    qreal setupCell5Subs(platform::View* content, qreal width);
    qreal setupCell6Subs(platform::View* content, qreal width);
    // The banner row's height: the banner in points of this screen, under the bar.
    static qreal bannerRowHeight();

    // Actions.
    void extendStart();
    void commentStart();
    void favourStart();
    void correctionStart();
    void pictureStart();
    void addressStart();
    void telStart();
    void commentListStart();
    void descriptionStart();
    void tapLoverHeader(qint64 woId);
    void updateImg();

    void confirmButtonAction() override;
    // The login gate calls it once the member has logged in: the like or
    // review that asked is not resumed, the member taps again.
    void LoginSuccessed() {}

    int numberOfSectionsInTableView(platform::TableView*) override { return 2; }
    int numberOfRowsInSection(platform::TableView*, int section) override { return section == 0 ? 1 : 7; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& path) override;
    void scrollViewDidScroll(platform::ScrollView*) override { updateImg(); }
    void actionSheetClickedButtonAtIndex(platform::ActionSheet* sheet, int index) override;

protected:
    void viewDidLoad() override;

private:
    void setupContentView(platform::View* root);
    void detailFinished(const QVariantMap& data);
    void applyRecord(const QVariantMap& data);
    qreal rowHeight(int row, platform::View* content, qreal width);
    void push(platform::ViewController* screen);
    void pushNamed(const char* className, const QList<QPair<const char*, QVariant>>& properties);
    void commonPoboTipsView();

    QString m_storeId;
    QString m_storeName;
    QVariant m_distance;
    std::optional<QVariantMap> m_dicDetail;
    StoreDetailRecord m_record;
    // Counts record changes: a reused row built from an older one is built again.
    int m_generation = 0;
    QString m_storeTel;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::ImageView> m_imageView;
    QPointer<platform::ImageView> m_extendView;
    QPointer<platform::Button> m_extendButton;
    QPointer<platform::Button> m_commentButton;
    QPointer<platform::Button> m_favourButton;
    QPointer<platform::Button> m_correctionButton;
    QPointer<platform::ActionSheet> m_telSheet;
    platform::HttpOperationPtr m_requestDetail;
    platform::HttpOperationPtr m_requestFavour;
};
