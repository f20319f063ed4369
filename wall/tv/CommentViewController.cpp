/*
 * Shows the comments of one picture id in a table and lets the member reply to them or delete an
 * own one. Loading the view builds the table, a view that measures row heights and the input bar,
 * then asks for the list, whose answer fills m_array, the source of the rows. A tap stores the
 * comment in m_tvComment and leads to the login tips, the delete question or the bar. Sending and
 * deleting later work on that stored comment, and both refresh the table from m_array.
 */
#include "wall/tv/CommentViewController.h"

#include "core/net/NetOperation.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/OptimisticDelete.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "wall/detail/CommentInput.h"
#include "widgets/CommentBar.h"
#include "wall/detail/ItemActions.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

namespace {

// Dequeuing and creating must use the same identifier, or scrolled-off cells would not be found
// again.
const QString kCommentCellID = QStringLiteral("commentViewCell");

// False for a guest. A nil id is refused before the conversion, so it cannot match through
// whatever number it would convert to.
bool isMember(const QVariant& id)
{
    auto user = VovePortal::share().user();
    return user && !isNil(id) && toInteger(id) == toInteger(user->woid());
}

} // namespace

CommentViewController::CommentViewController(QObject* parent) : MainBaseViewController(parent) {}

CommentViewController::~CommentViewController()
{
    // The keyboard observer captures this page, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The list holds guarded pointers, so cells that have already been destroyed read as null and
    // are skipped.
    for (const auto& cell : m_cells)
        if (cell)
            cell->setDelegate(nullptr);
    // Only the read goes with the page: a reply or delete the member has
    // seen take effect still lands, and no longer calls back.
    NetOperation::cancelSlot(m_getCommentListRequest);
    if (m_commenttableView) {
        m_commenttableView->setDelegate(nullptr);
        m_commenttableView->setDataSource(nullptr);
    }
    if (m_deleteTips)
        m_deleteTips->setDelegate(nullptr);
    // This view is held by a plain pointer and is not added to any parent here, so the page frees
    // it itself.
    delete m_emojiView_LITE;
}

void CommentViewController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("评论"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    m_commenttableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Plain);
    // The table starts at the top of the page, but its rows begin 64 lower and can scroll up
    // through that strip.
    m_commenttableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_commenttableView->setBackgroundColor(Color::clearColor());
    m_commenttableView->setSeparatorColor(Qt::transparent);
    m_commenttableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_commenttableView->setDataSource(this);
    m_commenttableView->setDelegate(this);
    view()->addSubview(m_commenttableView);
    // Built with the cell's own text origin and width, so that text wraps here as it does in the
    // row. heightForRowAtIndexPath needs it as soon as m_array has rows, so it is made before the
    // list is asked for.
    m_emojiView_LITE = CommentRowCell::makeMeasuringView(CommentViewCell::style().textOrigin,
                                                         CommentViewCell::style().textWidth);
    m_bar = new TVCommentBar(view(), [this] { commentSend(); }, this);
    getCommentListInfo();
    PromptManager::showLoadingPromptView();
}

void CommentViewController::viewDidAppear(bool animated)
{
    MainBaseViewController::viewDidAppear(animated);
    auto& center = NotificationCenter::defaultCenter();
    // Appearing again without this would leave two observers, and the bar would be moved twice for
    // one keyboard.
    center.removeObserver(this, kKeyboardWillShowNotification);
    center.addObserver(this, kKeyboardWillShowNotification, [this](const Notification& note) {
        m_bar->keyboardWillShow(note.userInfo.value(kKeyboardFrameEndKey).toRectF());
    });
}

void CommentViewController::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    // While another page is in front, its keyboard must not move this page's bar. viewDidAppear
    // registers again on return.
    NotificationCenter::defaultCenter().removeObserver(this, kKeyboardWillShowNotification);
}

// --- The list ---------------------------------------------------------------------------

void CommentViewController::getCommentListInfo()
{
    QVariantMap params;
    params.insert(QStringLiteral("start"), QStringLiteral("0"));
    // There is no paging: one request asks for up to 10000 comments from the start.
    params.insert(QStringLiteral("num"), QStringLiteral("10000"));
    setObject2(params, QStringLiteral("picId"), m_picId);
    // A guest can load the list too; the request then goes without woId.
    if (auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    params.insert(QStringLiteral("lang"), QString());
    QPointer<CommentViewController> self(this);
    m_getCommentListRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pic/commentList"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (self && self->m_getCommentListRequest.get() == &op)
                self->requestFinished(reply, code);
        },
        {});
}

void CommentViewController::requestFinished(const ServiceReply& reply, qint64 code)
{
    // Only an accepted answer that carries the list adds rows.
    const QVariantMap data = reply.mapFor(QStringLiteral("data"));
    // Rows are appended, so a reply sent while the list was still loading stays on top. The type
    // test also turns away an answer with code 0 whose items are missing or not a list.
    if (code == 0 && data.value(QStringLiteral("items")).typeId() == QMetaType::QVariantList)
        m_array << VBTvComment::arrayFromDictionary(reply.toMap());
    if (m_commenttableView)
        m_commenttableView->reloadData();
}

TableViewCell* CommentViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<CommentViewCell*>(table->dequeueReusableCellWithIdentifier(kCommentCellID));
    if (!cell) {
        cell = BNNibCell::create<CommentViewCell>(kCommentCellID);
        // Set once at creation and kept through reuse. The cell is also noted in m_cells so that
        // the destructor can detach it.
        cell->setDelegate(this);
        m_cells << cell;
    }
    if (indexPath.row >= 0 && indexPath.row < m_array.size())
        cell->configWithDictionary(m_array.at(indexPath.row));
    return cell;
}

qreal CommentViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_array.size())
        return 0;
    // One measuring view serves the whole table, so its text is replaced for each row asked about.
    // A text that starts at y 30 and grows 20 high gives a row of 65.9.
    m_emojiView_LITE->setEmojiString(m_array.at(indexPath.row)->content);
    m_emojiView_LITE->sizeToFit();
    return m_emojiView_LITE->y() + m_emojiView_LITE->height() + 15.9;
}

void CommentViewController::scrollToTop()
{
    if (m_commenttableView)
        m_commenttableView->scrollRectToVisible(QRectF(0, 0, 1, 1), true);
}

// --- Taps ---------------------------------------------------------------------------------

void CommentViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_array.size())
        return;
    // The reply and the delete act on this comment, whatever the rows do meanwhile.
    m_tvComment = m_array.at(indexPath.row);
    if (!VovePortal::share().isLogin()) {
        // This value tells confirmButtonAction what is being confirmed: 2 is the login, 1 the
        // delete. It must be set before the tips are shown.
        m_alertViewType = 2;
        QPointer<CommentViewController> self(this);
        // The tips may be answered after the page has gone or after a later tap has changed the
        // type, so both are checked again.
        corePrompts().showLoginTips([self] {
            if (self && self->m_alertViewType == 2)
                self->confirmButtonAction();
        });
        return;
    }
    // An own comment leads to the delete question, another member's to the reply bar.
    if (isMember(m_tvComment->cwoid)) {
        // An own reply made here has no id until its answer gives one;
        // without an id there is nothing to delete.
        if (isNil(m_tvComment->cid))
            return;
        m_alertViewType = 1;
        m_deleteTips = VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("您确定要删除此条评论吗?"),
                                                                  QStringLiteral("取消"), QStringLiteral("删除"), this);
        return;
    }
    m_bar->publishInfoInputTextView();
}

void CommentViewController::confirmButtonAction()
{
    // LoginSuccessed is empty, so the tap is not replayed after the login; the member taps the
    // comment again.
    if (m_alertViewType == 2)
        VovePortal::share().loginConfigDelegate(LoginCallback(this, &CommentViewController::LoginSuccessed));
    else if (m_alertViewType == 1)
        delReComment();
}

void CommentViewController::commentCellHeadTimeMachine(const QVariant& cwoid)
{
    member_timeline::open(this, cwoid);
}

// --- Delete -------------------------------------------------------------------------------

void CommentViewController::delReComment()
{
    const std::shared_ptr<VBTvComment> comment = m_tvComment;
    // The list compares shared pointers, so this looks for the very object that was tapped. A
    // comment already taken out, for example by a second confirmation, sends no further request.
    if (!comment || isNil(comment->cid) || !m_array.contains(comment))
        return;
    const QVariantMap params = wall::deleteCommentParams(VovePortal::share().user().get(), comment->cid);
    QPointer<CommentViewController> self(this);
    optimistic_delete::removeRow(
        this, &m_array, comment,
        [self, params](std::function<void()> failed) {
            // The same callback reports a refused answer and a failed connection, while a
            // cancelled request does not count as a failure. The lambda does not need the page to
            // send; it only stores the operation if the page is still there.
            auto op = NetOperation::operationStartImmediatelyWithPath(
                QStringLiteral("share/delComment"), params, NetOperation::codeZeroOr({}, failed),
                NetOperation::failureUnlessCancelled(failed));
            if (self)
                self->m_delRecommentRequest = op;
        },
        [self] {
            if (!self)
                return;
            if (self->m_commenttableView)
                self->m_commenttableView->reloadData();
            self->scrollToTop();
        });
}

// --- Reply --------------------------------------------------------------------------------

void CommentViewController::commentSend()
{
    const QString text = m_bar->text();
    if (CommentBar::refuseBlankComment(text))
        return;
    // Holding the comment here keeps it alive for the whole send, whatever m_tvComment points to
    // later.
    const std::shared_ptr<VBTvComment> target = m_tvComment;
    auto user = VovePortal::share().user();
    // Without a comment to answer or a member to answer as, nothing is sent and the bar just
    // closes.
    if (!target || !user) {
        m_bar->hideEmojiBoardSystem();
        return;
    }
    // The list and the answer's callback share this object, so an id that arrives later reaches
    // the row already on show. The callback holds no pointer to the page and can therefore finish
    // after it has closed.
    auto local = std::make_shared<VBTvComment>();

    m_replyRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/commentReply"), wall::replyParams(*user, target->cid, text),
        [local](HttpOperation&, const ServiceReply& reply, qint64 code) {
            // The new reply's id, so that it can be deleted.
            const QVariantMap obj = reply.mapFor(QStringLiteral("obj"));
            if (code == 0 && !isNil(obj.value(QStringLiteral("id"))))
                local->cid = obj.value(QStringLiteral("id"));
        },
        {});
    m_bar->hideEmojiBoardSystem();

    wall::fillSentComment(*local, *user, text, target.get());
    // The reply is shown at once, without waiting for the answer. It goes in front, which is why
    // the table is then scrolled to the top.
    m_array.prepend(local);
    if (m_commenttableView)
        m_commenttableView->reloadData();
    scrollToTop();
}
