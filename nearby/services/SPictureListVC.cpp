/*
 * Loads a store's picture list and shows it as a table with two thumbnails in each row.
 * viewDidLoad builds the table and then starts the request, so the store id and picNum must be set
 * before the view loads. The reply replaces m_arrayPicture and reloads the table, which maps
 * picture i to row i / 2 and column i % 2. A tap runs that mapping backwards from the tags on the
 * cell and the square, and passes the whole list with the index to the pager.
 */
#include "nearby/services/SPictureListVC.h"

#include "core/net/NetOperation.h"
#include "core/shell/RemoteImage.h"
#include "nearby/services/SPictureVC.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/ui/Color.h"

#include <QUrl>

using namespace platform;

SPictureListVC::SPictureListVC(QObject* parent) : OtherBaseViewController(parent) {}

SPictureListVC::~SPictureListVC()
{
    // The table holds this screen as its data source and delegate, so both links are cut before
    // the screen is gone. The view may already have been destroyed, hence the check.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    NetOperation::cancelSlot(m_requestPictures);
}

void SPictureListVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const QRectF full = root->bounds();
    navigationItem()->setTitle(QStringLiteral("商家相册"));
    store_pages::addBackButton(this, [this] { goBack(); });
    store_pages::addBackdrop(root, full);

    m_tableView = new TableView(full, TableViewStyle::Plain);
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setContentInsetTop(64);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    root->addSubview(m_tableView);
    requestPictureStart();
}

void SPictureListVC::goBack() { store_pages::pop(this, true); }

void SPictureListVC::requestPictureStart()
{
    // A new start drops the request still running, so one reply at most can fill the list.
    NetOperation::cancelSlot(m_requestPictures);
    QPointer<SPictureListVC> self(this);
    m_requestPictures = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("store/pics"),
        QVariantMap{{QStringLiteral("storeId"), m_storeId}, {QStringLiteral("start"), 0},
                    {QStringLiteral("num"), m_picNum}},
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // The callback may run after the screen is gone or after a newer request took its
            // place; comparing the operation keeps an old reply from overwriting newer data or
            // clearing the newer handle.
            if (!self || self->m_requestPictures.get() != &op)
                return;
            // Cleared before the reply is judged, so a refused reply does not leave a request that
            // looks unfinished.
            self->m_requestPictures.reset();
            const QVariant images = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("images"));
            if (code != 0 || images.typeId() != QMetaType::QVariantList)
                return;
            self->m_arrayPicture = images.toList();
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](HttpOperation& op, const HttpError&) {
            if (self && self->m_requestPictures.get() == &op)
                self->m_requestPictures.reset();
        });
}

int SPictureListVC::numberOfRowsInSection(TableView*, int)
{
    const int n = int(m_arrayPicture.size());
    // Rounds up so that an odd last picture gets its own row: 5 pictures give 2 + 1 = 3 rows, none
    // give 0.
    return n / 2 + n % 2;
}

TableViewCell* SPictureListVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Color::clearColor());
    }
    setupCellSubs(cell, indexPath.row);
    return cell;
}

void SPictureListVC::setupCellSubs(TableViewCell* cell, int row)
{
    View* content = cell->contentView();
    // Cells are reused for other rows, so the tag is rewritten on each setup; picturePressed reads
    // the row from it.
    cell->setTag(row);
    for (int column = 0; column < 2; ++column) {
        auto* square = qobject_cast<ImageView*>(content->viewWithTag(column + 1));
        // The two squares are made once per cell and found again by their tags, 1 and 2. Their tap
        // handlers stay valid across reuse because they look up the row at tap time instead of
        // capturing it.
        if (!square) {
            square = new ImageView(QRectF(kColumnX[column], 0, kSide, kSide));
            square->setTag(column + 1);
            square->setContentMode(ContentMode::ScaleToFill);
            square->setClipsToBounds(true);
            QPointer<SPictureListVC> self(this);
            new TapGestureRecognizer(square, [self](GestureRecognizer* tap) {
                if (self)
                    self->picturePressed(qobject_cast<ImageView*>(tap->view()));
            });
            content->addSubview(square);
        }
        const int index = 2 * row + column;
        const Image placeholder = Image::named(QStringLiteral("commonDefaultBaseImg"));
        // With 5 pictures, row 2 column 1 asks for index 5, which does not exist. A reused square
        // may still be loading another row's picture, so that load is cancelled before the
        // placeholder is set, and taps are turned off.
        if (index >= m_arrayPicture.size()) {
            RemoteImage::cancelImageRequestOperation(square);
            square->setImage(placeholder);
            square->setUserInteractionEnabled(false);
            continue;
        }
        // Undoes the disabling above for a square that was an empty slot before its cell was
        // reused.
        square->setUserInteractionEnabled(true);
        const QString url = textFor(mapAt(m_arrayPicture, index), QStringLiteral("smallPicPath"));
        RemoteImage::setImageWithURL(square, QUrl(url), placeholder);
    }
}

void SPictureListVC::picturePressed(ImageView* square)
{
    if (!square || !square->superview() || square->tag() < 1 || square->tag() > 2)
        return;
    // The square's cell carries its row.
    View* cell = square->superview();
    // The square sits in the cell's content view, not directly in the cell, so the search climbs
    // until it meets the cell itself.
    while (cell && !qobject_cast<TableViewCell*>(cell))
        cell = cell->superview();
    if (!cell)
        return;
    // The reverse of setupCellSubs: row 2 with square tag 1 gives 2 * 2 + 0 = 4. The list may have
    // been replaced since the cell was filled, so the range is checked again.
    const int index = 2 * cell->tag() + (square->tag() - 1);
    if (index < 0 || index >= m_arrayPicture.size())
        return;
    auto* pager = new SPictureVC;
    pager->setArrayImage(m_arrayPicture);
    pager->setSelectedIndex(index);
    // Without a navigation controller nothing takes the pager over, so it is discarded here.
    if (NavigationController* navi = navigationController())
        navi->pushViewController(pager, true);
    else
        pager->deleteLater();
}
