/*
 * Shows the pictures of one group as a paged table with several thumbnails to a row. Loading the
 * view builds the table and asks for the first page; pulling the table asks for the first or the
 * next page through the same request method. m_photoInfos is one flat list that paging works on,
 * and each row cuts its own slice from it. A tap on a thumbnail comes back through the cell
 * delegate and opens the thread screen.
 */
#include "groups/album/VBGroupPictureVC.h"

#include "core/shell/ScreenRegistry.h"
#include "groups/data/GroupPaging.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

// What the album row reads of an item: the post or reply that holds it, and
// where it sits.
QVariantMap rowItem(const VBPostPicture& picture)
{
    return {{QStringLiteral("picId"), picture.itemID},
            {QStringLiteral("smallPath"), picture.smallPath},
            {QStringLiteral("itemtype"), picture.itemType},
            {QStringLiteral("status"), picture.status},
            {QStringLiteral("pictureType"), picture.pictureType}};
}

} // namespace

VBGroupPictureVC::VBGroupPictureVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
}

VBGroupPictureVC::~VBGroupPictureVC()
{
    // The cells and the table hold this screen as their delegate and may still exist when it goes,
    // so the link is cut here. Cells that are already destroyed read as null in the QPointer list.
    for (const QPointer<AlbumPhotosCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void VBGroupPictureVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("相册"));
    // The table has to exist before the request, because requestActionWithType returns at once
    // without one.
    m_tableView = group_paging::makeList(view(), this, &m_photoInfos, kCountPerPage, kColNum);
    requestActionWithType(1);
}

void VBGroupPictureVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    // loadPage works out the start offset and supplies both callbacks; the lambda only adds the
    // group and the page size. m_groupID is read when the request goes out.
    group_paging::loadPage(this, m_tableView, m_photoInfos, type, [this](int start, auto complete, auto failure) {
        m_netLayer->groupPictureWithGroupID(m_groupID, start, kCountPerPage, complete, failure);
    });
}

int VBGroupPictureVC::numberOfRowsInSection(TableView*, int)
{
    return AlbumPhotosCell::rowsFor(m_photoInfos.size(), kColNum);
}

TableViewCell* VBGroupPictureVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    AlbumPhotosCell* cell = AlbumPhotosCell::dequeueFrom(table, this, m_cells);
    cell->setReviewStatuses({4}); // here only status 4 shows the strip; 5 still does not open
    // Row r starts at picture r * 3. With 7 pictures, row 1 takes 3 to 5 and row 2 starts at 6 and
    // takes that one only, as the loop also stops at the end of the list. A negative row gives an
    // empty slice instead of a negative index.
    const int first = indexPath.row * kColNum;
    QVariantList items;
    for (int i = first; indexPath.row >= 0 && i < first + kColNum && i < m_photoInfos.size(); ++i)
        items << rowItem(*m_photoInfos.at(i));
    cell->configWithContent(items, kColNum);
    return cell;
}

QList<AlbumPhotosCell*> VBGroupPictureVC::cells() const
{
    QList<AlbumPhotosCell*> out;
    for (const QPointer<AlbumPhotosCell>& cell : m_cells)
        if (cell)
            out << cell;
    return out;
}

void VBGroupPictureVC::albumPhotosCellImageViewPressedWithContentID(qint64 contentID, int pictureType,
                                                                    const Image& image, int reviewStatus)
{
    if (wall::promptIfUnderReview(reviewStatus))
        return;
    ViewController* thread = ScreenRegistry::create(QStringLiteral("VBPostDetailVC"));
    if (!thread)
        return;
    // contentID is a post's ID when pictureType is 1 and a reply's ID otherwise, so just one of
    // the two properties is set.
    ScreenRegistry::set(thread, pictureType == 1 ? "postID" : "commentID", contentID);
    ScreenRegistry::set(thread, "postImage", QVariant::fromValue(image.pixels()));
    wall::pushScreen(this, thread);
}
