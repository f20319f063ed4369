/*
 * Runs the paging shared by the member lists: a subclass builds the table with buildList() and
 * overrides the two table actions to call load() with its path. Replies are turned into entries by
 * entriesFrom(), replace or extend m_array, and finish in endLoad(), which tells the table how the
 * load went. A serial number ties each callback to its request, so late replies are dropped.
 */
#include "accounts/social/VBMemberListVC.h"

#include "core/net/NetOperation.h"
#include "core/shell/MemberTimeline.h"
#include "widgets/NoneView.h"

using namespace platform;

VBMemberListVC::VBMemberListVC(QObject* parent) : MainBaseViewController(parent) {}

VBMemberListVC::~VBMemberListVC()
{
    // Raises the serial as well, so a callback arriving during destruction is ignored; the table
    // then loses its delegate because it may outlive this object.
    cancelRequest();
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
}

void VBMemberListVC::buildList(const QRectF& frame, const QString& emptyText)
{
    m_tableView = new BNPullTableView(frame, view());
    m_tableView->setDelegate(this);
    // The table gets the address of m_array, not a copy, so load() has to change that same list in
    // place.
    m_tableView->setDataSourceArray(&m_array);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    NoneView* none = NoneView::create();
    none->setText(emptyText);
    m_tableView->setNothingView(none);
}

void VBMemberListVC::refresh()
{
    if (m_tableView)
        m_tableView->refreshAnimated(true);
}

// Empty here: a subclass that overrides neither action never loads anything.
void VBMemberListVC::tableRefreshAction() {}
void VBMemberListVC::tableNextPageLoadingAction() {}

void VBMemberListVC::cancelRequest()
{
    // Raised before the cancel, so a callback fired from within it already counts as outdated.
    ++m_requestSerial;
    NetOperation::cancelSlot(m_request);
}

QList<std::shared_ptr<VBMyFriendsAndFans>> VBMemberListVC::entriesFrom(const QVariantList& friends) const
{
    return VBMyFriendsAndFans::entitiesFromJsonArray(friends);
}

void VBMemberListVC::load(const QString& path, QVariantMap params, int type)
{
    // A next page waits for the first page: it would cancel it and append to
    // the rows the first page is about to replace.
    if (type == 2 && m_request && m_requestType == 1) {
        // Nothing was sent, but the table still has to be told that its next-page load is over.
        endLoad(type, false, 0);
        return;
    }
    cancelRequest();
    m_requestType = type;
    const quint64 serial = m_requestSerial;
    // With 24 members held, a next page asks for index 24; a refresh asks for 0.
    params.insert(QStringLiteral("index"), type == 1 ? 0 : int(m_array.size()));
    params.insert(QStringLiteral("num"), m_tableView ? m_tableView->countPerPage() : kCountPerPage);
    QPointer<VBMemberListVC> self(this);
    m_request = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self, serial, type](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_request.reset();
            const QVariant friends = reply.value(QStringLiteral("friends"));
            if (code != 0 || friends.typeId() != QMetaType::QVariantList) {
                self->endLoad(type, false, 0);
                return;
            }
            const auto page = self->entriesFrom(friends.toList());
            // Cleared only once a valid page is in hand, so a failed refresh keeps the old rows.
            if (type == 1)
                self->m_array.clear();
            self->m_array += page;
            self->endLoad(type, true, page.size());
        },
        [self, serial, type](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_request.reset();
            self->endLoad(type, false, 0);
        });
}

void VBMemberListVC::endLoad(int type, bool finished, qint64 count)
{
    if (!m_tableView)
        return;
    if (type == 1)
        m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
    else
        m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
}

void VBMemberListVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    if (p.row < 0 || p.row >= m_array.size())
        return;
    member_timeline::open(this, m_array.at(p.row)->ID);
}
