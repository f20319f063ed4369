#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/models/VBPostPicture.h"
#include "wall/plaza/AlbumPhotosCell.h"
#include "widgets/BNPullTableView.h"

// A group's album ("相册"): the pictures and videos of its posts and replies,
// three to a row, eighteen a page. A thumbnail opens the thread at the post
// or the reply that holds it; a video under review only says so. The opener
// sets `groupID` before the push.
class VBGroupPictureVC : public MainBaseViewController, public BNPullTableViewDelegate, public AlbumPhotosCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant groupID READ groupID WRITE setGroupID)
public:
    static constexpr int kCountPerPage = 18;
    static constexpr int kColNum = 3;
    static constexpr qreal kRowHeight = 107;

    explicit VBGroupPictureVC(QObject* parent = nullptr);
    ~VBGroupPictureVC() override;

    QVariant groupID() const { return m_groupID; }
    void setGroupID(const QVariant& groupID) { m_groupID = groupID; }

    BNPullTableView* tableView() const { return m_tableView; }
    const QList<std::shared_ptr<VBPostPicture>>& photoInfos() const { return m_photoInfos; }
    NetLayer_Group* netLayer() const { return m_netLayer; }
    QList<AlbumPhotosCell*> cells() const;

    // 1 the first page, 2 the next one.
    void requestActionWithType(int type);

    void BNPullTableViewDidTriggerRefreshment() override { requestActionWithType(1); }
    void BNPullTableViewDidTriggerNextPageLoading() override { requestActionWithType(2); }
    int numberOfRowsInSection(platform::TableView*, int) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    void albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int pictureType, const platform::Image& image,
                                                      int reviewStatus) override;

protected:
    void viewDidLoad() override;

private:
    QVariant m_groupID;
    QList<std::shared_ptr<VBPostPicture>> m_photoInfos;
    QList<QPointer<AlbumPhotosCell>> m_cells;
    QPointer<BNPullTableView> m_tableView;
    NetLayer_Group* m_netLayer = nullptr;
};
