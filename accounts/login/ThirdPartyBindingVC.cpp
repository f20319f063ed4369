/*
 * Runs the page that binds and unbinds three outside accounts. The rows are fixed records built
 * when the view loads, and a list request then marks those that are bound. A tap on a row's button
 * comes in through the delegate call, which picks bind or unbind from the stored status. The three
 * kinds of request share one reply handler that tells them apart by the operation kept in each
 * slot. Binding only opens a web page, and its result arrives by reading the list again.
 */
#include "accounts/login/ThirdPartyBindingVC.h"

#include "accounts/login/BindController.h"
#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"

using namespace platform;

ThirdPartyBindingVC::ThirdPartyBindingVC(QObject* parent) : MainBaseViewController(parent) {}

ThirdPartyBindingVC::~ThirdPartyBindingVC()
{
    // The cells hold this page as a plain pointer and may outlive it. Entries whose cell is
    // already gone read as null and are skipped.
    for (const auto& cell : m_cells)
        if (cell)
            cell->setDelegate(nullptr);
    NetOperation::cancelSlot(m_thirdShareListRequest);
    NetOperation::cancelSlot(m_thirdbdRequest);
    NetOperation::cancelSlot(m_relieveBindRequest);
}

// The service's numbers do not follow the order of the rows: row 1 is type 2 and row 2 is type 1.
// This table, its inverse rowForThirdType and the records built in viewDidLoad must change
// together.
int ThirdPartyBindingVC::thirdTypeForRow(int row)
{
    switch (row) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
    }
}

// An account type without a row gives -1, which the reply handler skips.
int ThirdPartyBindingVC::rowForThirdType(qint64 thirdType)
{
    switch (thirdType) {
    case 0: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
    }
}

void ThirdPartyBindingVC::setExtraCellLineHidden(TableView* table)
{
    hideExtraRowLines(table);
}

void ThirdPartyBindingVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("账号绑定"));
    navigationItem()->setTitle(title());
    View* v = view();
    auto* table = new TableView(v->bounds(), TableViewStyle::Plain);
    table->setObjectName(QStringLiteral("thirdView"));
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    table->setBackgroundColor(Color::clearColor());
    table->setDataSource(this);
    table->setDelegate(this);
    v->addSubview(table);
    m_thirdView = table;
    setExtraCellLineHidden(table);
    // The table covers the whole view, but its rows start 64 points down.
    table->setContentInsetTop(64);

    // Names hold Chinese text and need UTF-8, while the icon names are plain ASCII. A row counts
    // as unbound until the list reply says otherwise.
    const auto record = [](const char* name, const char* icon) {
        return QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("status"), QStringLiteral("0")}};
    };
    // The position in this list is the row number used by both type mappings.
    m_thirdArray = {record("新浪微博", "memberSinaWeibo@2x.png"), record("QQ", "memberLoginQQ@2x.png"),
                    record("豆瓣", "memberdoubanselect@2x.png")};
    // Sent after the records exist, because the reply marks rows in them and setStatus ignores a
    // row that is not there.
    requestBangdingShare();

    QPointer<ThirdPartyBindingVC> self(this);
    // Acting on the Began state alone pops the page once for each drag, not on every movement.
    new PanGestureRecognizer(v, [self](GestureRecognizer* pan) {
        if (self && pan->state() == GestureState::Began)
            if (NavigationController* navi = self->navigationController())
                navi->popViewController(true);
    });
}

TableViewCell* ThirdPartyBindingVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    auto* cell = qobject_cast<ThirdPartyBindingCell*>(
        table->dequeueReusableCellWithIdentifier(QStringLiteral("ThirdPartyBindingCell")));
    if (!cell) {
        // Only a new cell needs the delegate and an entry in the list; a reused one has both from
        // its first use.
        cell = BNNibCell::create<ThirdPartyBindingCell>(QStringLiteral("ThirdPartyBindingCell"));
        cell->setDelegate(this);
        m_cells << cell;
    }
    if (path.row >= 0 && path.row < m_thirdArray.size())
        cell->configWithThirdPartyView(m_thirdArray.at(path.row).toMap(), path);
    return cell;
}

void ThirdPartyBindingVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& path)
{
    table->deselectRowAtIndexPath(path, true);
}

// The reply is routed through requestFinished with its operation, so the caller must store the
// returned pointer in the matching slot, or the reply is ignored. The weak pointer drops a reply
// that comes after the page is gone.
HttpOperationPtr ThirdPartyBindingVC::send(const QString& path, const QVariantMap& params)
{
    QPointer<ThirdPartyBindingVC> self(this);
    HttpOperationPtr op = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self](HttpOperation& o, const ServiceReply& reply, qint64 code) {
            if (self)
                self->requestFinished(o, reply, code);
        },
        {});
    PromptManager::showLoadingPromptView();
    return op;
}

// Without a logged-in user this is an invalid value, and the request still carries the key.
static QVariant memberId()
{
    const auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

void ThirdPartyBindingVC::requestBangdingShare()
{
    // A newer read replaces the one in the slot, so one list reply at most is awaited.
    NetOperation::cancelSlot(m_thirdShareListRequest);
    m_thirdShareListRequest = send(QStringLiteral("pobo/shareList"), {{QStringLiteral("woId"), memberId()}});
}

void ThirdPartyBindingVC::thirdPartybd(int thirdType)
{
    NetOperation::cancelSlot(m_thirdbdRequest);
    m_thirdbdRequest = send(QStringLiteral("user/thirdPartyBind"),
                            {{QStringLiteral("thirdType"), thirdType}, {QStringLiteral("woId"), memberId()}});
}

void ThirdPartyBindingVC::thirdRelieveBind(int thirdType)
{
    NetOperation::cancelSlot(m_relieveBindRequest);
    // Remembered apart from m_indexPath, which the next tap on any row overwrites. If row 0 is
    // being unbound and row 2 is tapped, the unbind reply still resets row 0.
    m_relieveRow = m_indexPath.row;
    m_relieveBindRequest = send(QStringLiteral("user/relieveBind"),
                                {{QStringLiteral("thirdType"), thirdType}, {QStringLiteral("woId"), memberId()}});
}

void ThirdPartyBindingVC::thirdPartyBindingWithIndexRow(const IndexPath& indexPath)
{
    m_indexPath = indexPath;
    const int thirdType = thirdTypeForRow(indexPath.row);
    // The type check turns away rows outside 0 to 2, and the size check covers records that are
    // not loaded yet.
    if (thirdType < 0 || indexPath.row >= m_thirdArray.size())
        return;
    // Any status other than 0 counts as bound, so the same button then unbinds.
    if (platform::integerFor(m_thirdArray.at(indexPath.row).toMap(), QStringLiteral("status")) != 0)
        thirdRelieveBind(thirdType);
    else
        thirdPartybd(thirdType);
}

void ThirdPartyBindingVC::setStatus(int row, int status)
{
    if (row < 0 || row >= m_thirdArray.size())
        return;
    // toMap gives a copy, so the changed record has to be written back into the list.
    QVariantMap record = m_thirdArray.at(row).toMap();
    record.insert(QStringLiteral("status"), status);
    m_thirdArray[row] = record;
}

void ThirdPartyBindingVC::ThirbindingStatus(int row) { setStatus(row, 1); }

void ThirdPartyBindingVC::relieveBindingStatus() { setStatus(m_relieveRow, 0); }

// Compares the address of the operation with each slot. A reply to a request that was since
// replaced matches none of them and leaves the page as it is.
void ThirdPartyBindingVC::requestFinished(HttpOperation& op, const ServiceReply& reply, qint64 code)
{
    if (m_thirdShareListRequest && &op == m_thirdShareListRequest.get()) {
        if (code == 0) {
            for (const QVariant& account : reply.listFor(QStringLiteral("thirdAccounts"))) {
                // The service's type becomes a row first: type 1 marks row 2, and an unknown type
                // marks nothing.
                const int row = rowForThirdType(platform::integerFor(account.toMap(), QStringLiteral("thirdType")));
                if (row >= 0)
                    ThirbindingStatus(row);
            }
        }
    } else if (m_thirdbdRequest && &op == m_thirdbdRequest.get()) {
        const QString url = platform::toText(reply.value(QStringLiteral("bindUrl")));
        // An address only starts the binding, so the row is not marked here. WeibobindRefresh asks
        // for the list again to find out the new state.
        if (code == 0 && !url.isEmpty()) {
            auto* page = new BindController;
            page->setWeibobindVCDelegate(this);
            page->setUrlString(url);
            if (NavigationController* navi = navigationController())
                navi->pushViewController(page, true);
            else
                page->deleteLater();
        }
    } else if (m_relieveBindRequest && &op == m_relieveBindRequest.get()) {
        if (code == 0) {
            relieveBindingStatus();
        } else {
            m_notificationText = QStringLiteral("解绑失败");
            VBUtility::promptJustText(m_notificationText);
        }
    } else {
        return;
    }
    // Reached by each of the three known requests, whatever their result, so the rows are redrawn
    // from the records.
    if (m_thirdView)
        m_thirdView->reloadData();
}

void ThirdPartyBindingVC::WeibobindRefresh(const QVariantMap&) { requestBangdingShare(); }
