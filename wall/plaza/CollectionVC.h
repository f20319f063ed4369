#pragma once
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "wall/plaza/AlbumPhotosCell.h"
#include "wall/plaza/PagedItems.h"
#include "widgets/BNPullTableView.h"

// A member's favourites: the own ("我的收藏") or another member's ("TA的收藏",
// with `mfriendId`), three to a row, eighteen a page by item offset. The
// opener sets the title (and the member) before the push.
//
// One request runs at a time; a cancelled request's callback changes
// nothing. Only an accepted reply (code 0 with its "photos") changes the
// items and the paging position, so a refused or failed page keeps the grid
// and the next pull asks the same page again.
class CollectionVC : public MainBaseViewController, public BNPullTableViewDelegate, public AlbumPhotosCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString collectTitle READ collectTitle WRITE setCollectTitle)
    Q_PROPERTY(QVariant mfriendId READ mfriendId WRITE setMfriendId)
public:
    static constexpr int kCountPerPage = 18;
    static constexpr int kColNum = 3;
    static constexpr qreal kRowHeight = 107;

    explicit CollectionVC(QObject* parent = nullptr);
    ~CollectionVC() override;

    QString collectTitle() const { return m_collectTitle; }
    void setCollectTitle(const QString& title) { m_collectTitle = title; }
    QVariant mfriendId() const { return m_mfriendId; }
    void setMfriendId(const QVariant& id) { m_mfriendId = id; }

    BNPullTableView* tableView() const { return m_tableView; }
    const QVariantList& photoInfos() const { return m_pages.items(); }
    int currentIndex() const { return m_pages.currentIndex(); }
    platform::HttpOperationPtr myCollectionRequest() const { return m_pages.request(); }
    QList<AlbumPhotosCell*> cells() const;

    void requestAction();
    void tableRefreshAction();
    void tableNextPageLoadingAction();

    void BNPullTableViewDidTriggerRefreshment() override { tableRefreshAction(); }
    void BNPullTableViewDidTriggerNextPageLoading() override { tableNextPageLoadingAction(); }
    int numberOfRowsInSection(platform::TableView*, int) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int pictureType, const platform::Image& image,
                                                      int reviewStatus) override;

protected:
    void viewDidLoad() override;

private:
    bool isOwn();

    QString m_collectTitle;
    QVariant m_mfriendId;
    QPointer<BNPullTableView> m_tableView;
    QList<QPointer<AlbumPhotosCell>> m_cells;
    PagedItems m_pages;
};
