#pragma once
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "wall/plaza/AlbumPhotosCell.h"
#include "wall/plaza/PagedItems.h"
#include "widgets/BNPullTableView.h"

// A member's grid of pictures and videos (the favourites, the album): three
// to a row, eighteen a page by item offset, a tap opens the item unless it
// is under review. The subclass names the page's path and its member.
//
// One request runs at a time; a cancelled request's callback changes
// nothing. Only an accepted reply (code 0 with its "photos") changes the
// items and the paging position, so a refused or failed page keeps the grid
// and the next pull asks the same page again.
class PhotoGridVC : public MainBaseViewController, public BNPullTableViewDelegate, public AlbumPhotosCellDelegate {
    Q_OBJECT
public:
    static constexpr int kCountPerPage = 18;
    static constexpr int kColNum = 3;
    static constexpr qreal kRowHeight = 107;

    ~PhotoGridVC() override;

    BNPullTableView* tableView() const { return m_tableView; }
    const QVariantList& photoInfos() const { return m_pages.items(); }
    int currentIndex() const { return m_pages.currentIndex(); }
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
    explicit PhotoGridVC(QObject* parent = nullptr);
    // Lays the grid over the whole view, `emptyText` on its empty view, and
    // asks for the first page.
    void showGrid(const QString& emptyText);
    // The path a page is asked from; adds the parameters beside "index" and "num".
    virtual QString pagePath(QVariantMap& params) = 0;
    // The page request running now (null when none).
    platform::HttpOperationPtr pageRequest() const { return m_pages.request(); }
    // The logged-in member's own grid (his album, his favourites): another
    // member, or nobody, finds it empty, and its next load is his.
    virtual bool isSessionMembersGrid() const { return false; }

private:
    QPointer<BNPullTableView> m_tableView;
    QList<QPointer<AlbumPhotosCell>> m_cells;
    PagedItems m_pages;
};
