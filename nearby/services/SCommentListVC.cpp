/*
 * Shows a store's reviews as a paged table and keeps an expanded flag for each row beside the
 * paged items. A refresh or a next-page pull sets m_currentIndex, requestAction() sends it as the
 * start, and acceptPage() checks the reply, resizes the flags and moves the index on. Heights and
 * cells both come from SCommentCell, given the same flag and width. The add button pushes a form,
 * and the notification of an accepted review starts the list again. The header is built when the
 * view loads, so its values must be set before that.
 */
#include "nearby/services/SCommentListVC.h"

#include "nearby/services/SCommentCell.h"
#include "nearby/services/SCommentVC.h"
#include "nearby/services/StorePages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

using namespace platform;

SCommentListVC::SCommentListVC(QObject* parent)
    : OtherBaseViewController(parent),
      m_pages([this](const ServiceReply& reply) { return acceptPage(reply); },
              [](const QVariantMap&) { return QString(); })
{
}

SCommentListVC::~SCommentListVC()
{
    // Cells and table may outlive this controller, so the ways back into it are cut while its
    // members still exist.
    for (const QPointer<SCommentCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->onExpand = nullptr;
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // Not yet (or no longer) in the table: nothing else frees it.
    if (m_headerView && !m_headerView->superview())
        delete m_headerView;
}

void SCommentListVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const QRectF full = root->bounds();
    navigationItem()->setTitle(QStringLiteral("啵友评论"));
    store_pages::addBackButton(this, [this] { goBack(); });
    m_addButton = store_pages::addBarButton(this, store_pages::BarSide::Right, 50, QStringLiteral("btn_add.png"),
                                            QStringLiteral("btn_add_press.png"), [this] { commentStart(); });
    store_pages::addBackdrop(root, full);

    // Grouped, so the header scrolls with the reviews.
    m_tableView = new BNPullTableView(full, TableViewStyle::Grouped, root);
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setDelegate(this);
    // Passes the address of the paged items, not a copy, so the table and this class look at one
    // list.
    m_tableView->setDataSourceArray(&m_pages.items());
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(kCountPerRow);
    m_pages.setList(m_tableView);
    m_headerView = makeHeader(full.width());

    // Comes after the delegate, the item list and the header are in place, since a refresh can
    // call back into them.
    m_tableView->refreshAnimated(false);
    QPointer<SCommentListVC> self(this);
    // The service lists newest first: a new review is at the top, so the
    // list starts again from there instead of asking past what it holds.
    NotificationCenter::defaultCenter().addObserver(this, kCommentSuccessNotification, [self](const Notification&) {
        if (self)
            self->tableRefreshAction();
    });
}

View* SCommentListVC::makeHeader(qreal width)
{
    auto* header = new View(QRectF(0, 0, width, kHeaderHeight));
    const Image pattern = Image::named(QStringLiteral("comment_head_bg.png"));
    header->setBackgroundColor(pattern.isNull() ? Color(QColor(0xF3, 0xF3, 0xF3))
                                                : Color::colorWithPatternImage(pattern.pixels(), pattern.scale()));

    auto* title = new Label(QRectF(20, 0, 55, kHeaderHeight), Font::helveticaLight(18), QStringLiteral("总评分"));
    title->setTextColor(Color::darkGrayColor());
    header->addSubview(title);
    auto* stars = new store_pages::RateStars(QRectF(80, 0, 75, kHeaderHeight), QStringLiteral("star5_bg.png"),
                                             QStringLiteral("star5.png"));
    stars->setRate(m_rate);
    header->addSubview(stars);

    const QString count = QStringLiteral("%1条评论").arg(toText(m_commentNum));
    const QSizeF countSize = sizeOfText(count, Font::systemFont(14), QSizeF(kTextNoLimit, kTextNoLimit));
    m_countLabel = new Label(QRectF(), Font::helveticaLight(14), count);
    m_countLabel->setTextColor(Color::darkGrayColor());
    header->addSubview(m_countLabel);
    // A price whose integer value is below 1 counts as none: the count label takes the whole
    // header height and no price label is made.
    if (toInteger(m_price) < 1) {
        m_countLabel->setFrame(QRectF(width - 20 - countSize.width(), 0, countSize.width(), kHeaderHeight));
        return header;
    }
    const QString price = QStringLiteral("￥%1").arg(toText(m_price));
    const QSizeF priceSize = sizeOfText(price, Font::systemFont(16), QSizeF(kTextNoLimit, kTextNoLimit));
    // Price and count both end 20 points from the right edge: at width 320 a price 60 wide starts
    // at 240. The count goes 5 points below the price.
    m_priceLabel = new Label(QRectF(width - 20 - priceSize.width(), 10, priceSize.width(), priceSize.height()),
                             Font::helveticaLight(16), price);
    m_priceLabel->setTextColor(colorWithHex(0xD34456));
    header->addSubview(m_priceLabel);
    m_countLabel->setFrame(QRectF(width - 20 - countSize.width(), m_priceLabel->frame().bottom() + 5,
                                  countSize.width(), countSize.height()));
    return header;
}

View* SCommentListVC::viewForHeaderInSection(TableView* table, int)
{
    // The table lets a header go when a reload hides it before the next
    // layout; the same header is made again.
    if (!m_headerView)
        m_headerView = makeHeader(table->bounds().width());
    return m_headerView;
}

void SCommentListVC::goBack() { store_pages::pop(this, true); }

void SCommentListVC::rightButtonTapAction()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

void SCommentListVC::commentStart()
{
    auto* form = new SCommentVC;
    form->setStoreId(m_storeId);
    form->setPrice(m_price);
    // Only a navigation controller takes the form over; without one nothing would own it, so it is
    // freed here.
    if (NavigationController* navi = navigationController())
        navi->pushViewController(form, true);
    else
        form->deleteLater();
}

void SCommentListVC::tableRefreshAction()
{
    // A start of 0 gets past the check in requestAction(), so a refresh goes out even after
    // m_isMore was cleared.
    m_currentIndex = 0;
    requestAction();
}

void SCommentListVC::tableNextPageLoadingAction()
{
    // Starts count from 0, so the number of reviews held is the start of the next page: 20 held
    // ask from 20.
    m_currentIndex = int(m_pages.items().size());
    m_isMore = true;
    requestAction();
}

void SCommentListVC::requestAction()
{
    // Stops a further page once all reviews are held, but never a refresh.
    if (!m_isMore && m_currentIndex != 0)
        return;
    // Recorded before the load, because acceptPage() reads it to tell a refresh from a further
    // page.
    m_pages.setRequestIndex(m_currentIndex);
    m_pages.load(QStringLiteral("store/comments"), QVariantMap{{QStringLiteral("storeId"), m_storeId},
                                                               {QStringLiteral("start"), m_currentIndex},
                                                               {QStringLiteral("num"), kNum}});
}

std::optional<QVariantList> SCommentListVC::acceptPage(const ServiceReply& reply)
{
    const QVariant comments = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("comments"));
    // Refuses the page before the flags or the index are touched, so the rows held stay as they
    // were.
    if (comments.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList page = comments.toList();
    // Only the running request's reply comes here, sent from the page's
    // start. A refresh collapses every row; rows already held keep theirs.
    if (m_pages.requestIndex() == 0)
        m_arrayIsExpand.clear();
    else
        m_arrayIsExpand.resize(m_pages.items().size(), false);
    // Counts flags, not items, because the new page is not in m_pages yet and a refresh still
    // finds the old reviews there. With 20 held, a page of 15 gives 35 flags, the new ones folded,
    // and a next start of 35.
    const qsizetype held = m_arrayIsExpand.size() + page.size();
    m_arrayIsExpand.resize(held, false);
    m_currentIndex = int(held);
    // Only an exact match with the count set from outside clears the flag: with a count of 35, the
    // page that brings the total to 35 does.
    if (toInteger(m_commentNum) == held)
        m_isMore = false;
    return page;
}

qreal SCommentListVC::heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // Flag and width must be the ones cellForRowAtIndexPath() uses, or a row's height would not
    // fit its layout. value() gives an empty review for a row out of range.
    return SCommentCell::setupCellSubs(nullptr, m_pages.items().value(indexPath.row).toMap(),
                                       isExpanded(indexPath.row), table->bounds().width());
}

TableViewCell* SCommentListVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<SCommentCell*>(table->dequeueReusableCellWithIdentifier(SCommentCell::kReuseIdentifier));
    if (!cell) {
        cell = new SCommentCell;
        QPointer<SCommentListVC> self(this);
        cell->onExpand = [self](int row) {
            if (self)
                self->expandStart(row);
        };
        // Kept so that the destructor can clear onExpand; the entry turns null if the cell is
        // freed earlier.
        m_cells << cell;
    }
    cell->setRow(indexPath.row);
    SCommentCell::setupCellSubs(cell, m_pages.items().value(indexPath.row).toMap(), isExpanded(indexPath.row),
                                table->bounds().width());
    return cell;
}

void SCommentListVC::expandStart(int row)
{
    // The row number comes from a cell that may have been laid out before the list became shorter.
    if (row < 0 || row >= m_pages.items().size())
        return;
    // The write below needs a flag at this row. qMax never shortens the list, so the flags already
    // set stay.
    m_arrayIsExpand.resize(qMax(m_arrayIsExpand.size(), m_pages.items().size()), false);
    m_arrayIsExpand[row] = true;
    // The open row needs a new height, which the table asks for on a reload.
    if (m_tableView)
        m_tableView->reloadData();
}
