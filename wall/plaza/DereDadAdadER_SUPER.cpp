/*
 * Runs a two-column picture grid by turning list events into page requests. A pull or a next-page
 * event sets the position in m_pages and calls requestAction, which asks with the path and
 * parameters that the virtual hooks give. The reply comes back through the itemsFromReply and
 * prefetchKey hooks, and the rows are cut from the items it leaves. A row is handed to the table
 * before its pictures are set, and cellLoad fills it on a later pass.
 */
#include "wall/plaza/DereDadAdadER_SUPER.h"

#include "core/shell/VBPoboTipsViews.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

// Both lambdas call the virtual hooks only when a reply is handled, not during construction, so a
// subclass's overrides are the ones that run.
DereDadAdadER_SUPER::DereDadAdadER_SUPER(QObject* parent)
    : MainBaseViewController(parent),
      m_pages([this](const ServiceReply& reply) { return itemsFromReply(reply); },
              [this](const QVariantMap& item) {
                  // Lists that name no separate prefetch picture have the thumbnail.
                  return item.value(prefetchKey(), item.value(QStringLiteral("smallpath"))).toString();
              })
{
}

// The cells and the list are only watched through weak pointers and may outlive the page, so each
// one still there is told to forget it.
DereDadAdadER_SUPER::~DereDadAdadER_SUPER()
{
    for (const QPointer<MengPetShowCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void DereDadAdadER_SUPER::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵萌宠秀父类"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    view()->setBackgroundColor(Color::clearColor());

    // Must come before refresh(), which does nothing while there is no list.
    m_tableView = m_pages.makeList(view(), this, kCountPerPage, kColNum);

    if (Button* right = rightNaviButton()) {
        right->setImage(Image::named(QStringLiteral("commonNavigationRefresh.png")), ControlStateNormal);
        right->setImage(Image::named(QStringLiteral("commonNavigationRefreshselect.png")), ControlStateHighlighted);
    }
    refresh();
}

void DereDadAdadER_SUPER::refresh()
{
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

void DereDadAdadER_SUPER::rightButtonTapAction()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

void DereDadAdadER_SUPER::tableRefreshAction()
{
    m_pages.setRequestIndex(0);
    requestAction();
}

void DereDadAdadER_SUPER::tableNextPageLoadingAction()
{
    // With the last accepted page at position 10 this asks for 20. If that page fails,
    // currentIndex() is still 10, so the next try asks for 20 again.
    m_pages.setRequestIndex(nextPageIndex());
    requestAction();
}

QString DereDadAdadER_SUPER::requestPath() const { return QStringLiteral("pic/getGjList"); }

QVariantMap DereDadAdadER_SUPER::requestParams(int index) const
{
    return {{QStringLiteral("start"), QString::number(index)},
            {QStringLiteral("num"), kCountPerPage},
            {QStringLiteral("itemtype"), QStringLiteral("pic,gif")}};
}

std::optional<QVariantList> DereDadAdadER_SUPER::itemsFromReply(const ServiceReply& reply) const
{
    // A missing "images", or one that is not a list, gives nullopt and the load ends as failed. An
    // empty list is still an accepted page, with no items.
    const QVariant images = reply.mapFor(QStringLiteral("data")).value(QStringLiteral("images"));
    if (images.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return images.toList();
}

QString DereDadAdadER_SUPER::prefetchKey() const { return QStringLiteral("smallpicpath"); }

void DereDadAdadER_SUPER::requestAction() { m_pages.load(requestPath(), requestParams(m_pages.requestIndex())); }

int DereDadAdadER_SUPER::numberOfRowsInSection(TableView*, int)
{
    // Rounds up so that an odd last item gets a row: 5 items give (5 + 1) / 2 = 3 rows.
    return int((m_pages.items().size() + kColNum - 1) / kColNum);
}

TableViewCell* DereDadAdadER_SUPER::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    auto* cell = qobject_cast<MengPetShowCell*>(table->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new MengPetShowCell(TableViewCellStyle::Default, identifier);
        cell->setDelegate(this);
        // Recorded once, when made; a cell from the reuse queue was given its delegate and its
        // place here earlier.
        m_cells << cell;
    } else if (!cell->contents().isEmpty()) {
        // Until its fill, a reused row shows nothing of the row it was.
        cell->configWithContents({}, kColNum);
    }
    // Filled on the next pass, from the items held then.
    QPointer<DereDadAdadER_SUPER> self(this);
    // The page or the cell may be destroyed before the queued block runs, so both are held weakly
    // and checked there.
    QPointer<MengPetShowCell> guard(cell);
    asyncMain([self, guard, indexPath] {
        if (self && guard)
            self->cellLoad(guard, indexPath);
    });
    return cell;
}

void DereDadAdadER_SUPER::cellLoad(MengPetShowCell* cell, const IndexPath& indexPath)
{
    // The items may have shrunk since the row was asked for. Row 3 starts at item 6, so with 6
    // items or fewer there is nothing to fill it with.
    const int first = indexPath.row * kColNum;
    if (!cell || indexPath.row < 0 || first >= m_pages.items().size())
        return;
    // mid() returns fewer items at the end: with 5 items, row 2 gets just item 4.
    cell->configWithContents(m_pages.items().mid(first, kColNum), kColNum);
}

void DereDadAdadER_SUPER::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
}

QList<MengPetShowCell*> DereDadAdadER_SUPER::cells() const
{
    QList<MengPetShowCell*> out;
    for (const QPointer<MengPetShowCell>& cell : m_cells)
        if (cell)
            out << cell;
    return out;
}

void DereDadAdadER_SUPER::MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const Image& image,
                                                                      int reviewStatus)
{
    wall::openItemDetail(this, contentID, image, reviewStatus);
}

bool DereDadAdadER_SUPER::showFirstUseTip(const QString& keyPrefix, const QString& marker, const QString& text)
{
    UserDefaults& defaults = UserDefaults::standard();
    const QVariant stored = defaults.objectForKey(QStringLiteral("promptCount"));
    // Before any tip the key ends in "(null)", as the first client wrote it.
    const QString key = keyPrefix + (stored.isValid() && !stored.isNull() ? stored.toString() : QStringLiteral("(null)"));
    // The stored marker changes only after a tip showed. Otherwise the next call builds the same
    // key again.
    if (!VBPoboTipsView::poboTipsOnce(key, text))
        return false;
    defaults.setObject2(QStringLiteral("promptCount"), marker);
    defaults.synchronize();
    return true;
}
