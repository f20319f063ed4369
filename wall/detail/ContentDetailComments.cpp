// The item detail page's comment flow (comment, reply, delete with their input
// bar and emoji board), its praise list and its full-size picture.
#include "wall/detail/ContentDetailVC.h"

#include <QSet>

#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/CoreHooks.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/OptimisticDelete.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextInput.h"
#include "wall/detail/CollectVC.h"
#include "wall/detail/CollectZoomAnimationController.h"
#include "wall/detail/CommentInput.h"
#include "widgets/CommentBar.h"
#include "widgets/BNEmojiBoard.h"

using namespace platform;

// --- Appearing ----------------------------------------------------------------------------

void ContentDetailVC::viewWillAppear(bool animated)
{
    // The observer is removed before it is added, so appearing twice without disappearing in
    // between still leaves one keyboard handler, not two.
    MainBaseViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter().removeObserver(this, kKeyboardWillShowNotification);
    NotificationCenter::defaultCenter().addObserver(this, kKeyboardWillShowNotification,
                                                    [this](const Notification& note) { keyboardWillShow(note); });
}

void ContentDetailVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    // Only the keyboard handler goes. The share and login observers set in the constructor stay,
    // as they must still work while another page covers this one.
    NotificationCenter::defaultCenter().removeObserver(this, kKeyboardWillShowNotification);
}

// --- Who may comment ---------------------------------------------------------------------------

void ContentDetailVC::showLoginTips()
{
    // Set before the tip opens, because confirmButtonAction() reads it to tell a login from a
    // deletion. The tip may outlive the page, hence the guarded pointer in its callback.
    m_alertViewType = LoginTip;
    QPointer<ContentDetailVC> self(this);
    corePrompts().showLoginTips([self] {
        if (self)
            self->confirmButtonAction();
    });
}

void ContentDetailVC::cellComment(ContentDetailCell*)
{
    if (!VovePortal::share().isLogin()) {
        showLoginTips();
        return;
    }
    // With 0 here, commentSend() writes a plain comment even if m_curComment still holds the
    // target of an earlier reply.
    m_isReply = 0;
    publishInfoInputTextView();
}

void ContentDetailVC::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Row 0 is the head, so row 3 is comment 2, and a tap on the head gives -1 and ends here.
    const int n = indexPath.row - 1;
    if (n < 0 || !m_contetDetail || n >= m_contetDetail->commentList.size())
        return;
    const VovePortal& portal = VovePortal::share();
    if (!portal.isLogin()) {
        showLoginTips();
        return;
    }
    // The tapped comment itself is the target, whatever the list does meanwhile.
    m_curComdelIndex = n;
    m_curComment = m_contetDetail->commentList.at(n);
    // Whose comment it is decides the action: another member's opens the bar for a reply, the
    // member's own goes on to the delete tip.
    if (toInteger(m_curComment->cwoid) != toInteger(portal.user()->woid())) {
        m_isReply = 1;
        publishInfoInputTextView();
        return;
    }
    // An own comment sent on this visit whose answer brought no id cannot be
    // deleted until the page loads again.
    if (isNil(m_curComment->cid))
        return;
    // The tip reports back to this page as its delegate. confirmButtonAction() then finds
    // DeleteCommentTip and deletes m_curComment, so both must be set before the tip shows.
    m_alertViewType = DeleteCommentTip;
    VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("您确定要删除此条评论吗？"), QStringLiteral("取消"),
                                               QStringLiteral("删除"), this);
}

void ContentDetailVC::confirmButtonAction()
{
    // Both tips end here, and the last value written to m_alertViewType picks the branch.
    if (m_alertViewType == LoginTip)
        VovePortal::share().loginConfigDelegate(LoginCallback(this, &ContentDetailVC::LoginSuccessed));
    else if (m_alertViewType == DeleteCommentTip)
        delReComment();
}

void ContentDetailVC::LoginSuccessed()
{
    // The rows are redrawn at once from the data already held; the reply to the request below
    // redraws them again.
    if (m_detailTable)
        m_detailTable->reloadData();
    // The member's own praise log comes with the item read again.
    requestPhotoDetail();
}

// --- The input bar -----------------------------------------------------------------------------

void ContentDetailVC::publishInfoInputTextView()
{
    // Asking for the view runs viewDidLoad() if it has not run yet, and that is where m_bar is
    // made. Without this call an early use would find no bar and do nothing.
    view(); // the bar comes with the view
    if (m_bar)
        m_bar->publishInfoInputTextView();
}

void ContentDetailVC::keyboardWillShow(const Notification& note)
{
    if (m_bar)
        m_bar->keyboardWillShow(note.userInfo.value(kKeyboardFrameEndKey).toRectF());
}

void ContentDetailVC::phizButtonPressed()
{
    if (m_bar)
        m_bar->phizButtonPressed();
}

void ContentDetailVC::bgControlPressed() { hideEmojiBoardSystem(); }

void ContentDetailVC::hideEmojiBoardSystem()
{
    if (m_bar)
        m_bar->hideEmojiBoardSystem();
}

// --- Sending -----------------------------------------------------------------------------------

void ContentDetailVC::reloadComments(QList<std::shared_ptr<VBContentComment>> comments)
{
    // The item's list and m_array are set together because rows are drawn from m_array while taps
    // and new comments read commentList; if they differed, a tap could pick the wrong comment. The
    // item must exist. The list is taken by value, since callers pass one of these two lists
    // themselves.
    m_contetDetail->commentList = comments;
    m_array = std::move(comments);
    // Heights of comments no longer shown go, so the measures do not grow
    // with every reload.
    QSet<const VBContentComment*> shown;
    for (const auto& comment : m_array)
        shown.insert(comment.get());
    // The keys are compared as addresses and not dereferenced, so an entry whose comment is
    // already freed can be dropped too.
    m_commentHeights.removeIf([&shown](auto it) { return !shown.contains(it.key()); });
    if (m_detailTable)
        m_detailTable->reloadData();
}

void ContentDetailVC::commentSend()
{
    // A non-null inputTextView() also proves that m_bar exists, which the next line relies on.
    if (!inputTextView() || !m_contetDetail)
        return;
    const QString text = m_bar->text();
    // The bar stays open with its text.
    if (CommentBar::refuseBlankComment(text))
        return;
    // Without a member there is nobody to send as: the bar closes, and neither a request nor a row
    // is made.
    auto user = VovePortal::share().user();
    if (!user) {
        hideEmojiBoardSystem();
        return;
    }
    // Comment or reply and whose item are as they are now, not when the answer comes.
    const bool reply = m_isReply == 1 && m_curComment;
    const QVariant owner = m_contetDetail->woid;
    // A reply is addressed by the id of the tapped comment, a plain comment by the item's owner
    // and the item id.
    const QVariantMap params = reply ? wall::replyParams(*user, m_curComment->cid, text)
                                     : wall::commentParams(*user, owner, m_contentID, text);
    // The list and the reply handler share this one object. An id written to it later therefore
    // reaches the row already on screen, with no search through the list.
    auto record = std::make_shared<VBContentComment>();
    wall::fillSentComment(*record, *user, text, reply ? m_curComment.get() : nullptr);

    // The handlers capture the record and the owner but not the page, so an answer that comes
    // after the page is closed touches nothing that is gone.
    m_commentRequest = NetOperation::operationStartImmediatelyWithPath(
        reply ? QStringLiteral("share/commentReply") : QStringLiteral("share/comment"), params,
        [record, reply, owner](HttpOperation&, const ServiceReply& answer, qint64 code) {
            if (code != 0)
                return;
            // The row keeps the id the service gave the new comment, so that
            // it can be deleted on this visit.
            const QVariant obj = answer.value(QStringLiteral("obj"));
            // Only a positive id is taken over: 57 becomes the row's cid, while 0 or a missing id
            // leaves cid as it was.
            if (obj.typeId() == QMetaType::QVariantMap) {
                const QVariant id = obj.toMap().value(QStringLiteral("id"));
                if (!isNil(id) && toInteger(id) > 0)
                    record->cid = id;
            }
            // Only a plain comment earns the award, not a reply.
            if (!reply)
                CoinAward::awardAt(CoinAwardPlace::WallComment, owner);
        },
        [](HttpOperation&, const HttpError& error) {
            // A cancelled request is no failure to the member, so it shows no message.
            if (!error.isCancellation())
                VBUtility::promptJustText(QStringLiteral("评论发布失败了"));
        });

    hideEmojiBoardSystem();
    // The new row goes on top without waiting for the answer, and the count rises with it, for
    // example from 4 to 5. The change is made on a copy, which reloadComments() then puts in both
    // lists.
    auto comments = m_contetDetail->commentList;
    comments.prepend(record);
    m_contetDetail->commenttimes = countPlus(m_contetDetail->commenttimes, 1);
    reloadComments(std::move(comments));
}

// --- Deleting ----------------------------------------------------------------------------------

void ContentDetailVC::delReComment()
{
    // The target is emptied once a deletion starts, so a second confirmation finds nothing to
    // delete.
    if (m_curComment)
        deletecurRowCommentData(m_curComment);
}

void ContentDetailVC::deletecurRowCommentData(const std::shared_ptr<VBContentComment>& comment)
{
    // The id is copied first, as the matching and the request below both work from it. Without an
    // id the method ends before any count or row has changed.
    const QVariant cid = comment->cid;
    if (isNil(cid))
        return;
    if (comment == m_curComment)
        m_curComment.reset();
    // The row itself, or the same comment from a newer load of the item.
    auto matches = [comment, id = toInteger(cid)](const std::shared_ptr<VBContentComment>& c) {
        return c == comment || (!isNil(c->cid) && toInteger(c->cid) == id);
    };
    // Holding the item itself, not just the page, lets a late failure tell whether the page still
    // shows the same load.
    const std::shared_ptr<VBContentDetail> detail = m_contetDetail;
    const bool listed = detail && std::any_of(m_array.cbegin(), m_array.cend(), matches);
    // The count falls only when the row is in the list, and stops at 0 rather than going to -1.
    if (listed)
        detail->commenttimes = qMax<qint64>(0, countPlus(detail->commenttimes, -1));
    const QVariantMap params = wall::deleteCommentParams(VovePortal::share().user().get(), toInteger(cid));
    QPointer<ContentDetailVC> self(this);
    // Sending is kept apart from what happens on failure, because it is used in two ways: handed
    // to optimistic_delete::remove() for a listed row, or called directly at the end.
    auto send = [self, params, detail, listed](std::function<void()> failed) {
        // The count comes back with the row, unless a newer load replaced the item.
        auto undo = [self, detail, listed, failed] {
            if (self && listed && self->m_contetDetail == detail)
                detail->commenttimes = countPlus(detail->commenttimes, 1);
            failed();
        };
        // The undo step goes to both the reply handler and the failure handler, so a refusal and a
        // network error restore the count in the same way.
        auto op = NetOperation::operationStartImmediatelyWithPath(
            QStringLiteral("share/delComment"), params, NetOperation::codeZeroOr({}, undo),
            NetOperation::failureUnlessCancelled(undo));
        if (self)
            self->m_delRecommentRequest = op;
    };
    // When remove() returns true it has taken over the sending, so the method must stop or the
    // request would go out twice. It works on m_array alone; the callback passes that list to
    // reloadComments(), which brings commentList back in line.
    if (listed && optimistic_delete::remove(this, &m_array, matches, send, [self] {
            if (self && self->m_contetDetail)
                self->reloadComments(self->m_array);
        }))
        return;
    // Reached when the row is not listed or remove() declined. The request still goes out, and a
    // failure is only reported as text.
    send([self] {
        if (self)
            corePrompts().promptJustText(optimistic_delete::kFailedText);
    });
}

// --- The praise list ---------------------------------------------------------------------------

void ContentDetailVC::praisesButtonPressed(ContentDetailCell*)
{
    // The screen is made by its registered name and gets its item id as a property, so this page
    // needs no header of it. An unknown name opens nothing.
    ViewController* list = ScreenRegistry::create(QStringLiteral("PraiseViewController"));
    if (!list)
        return;
    ScreenRegistry::set(list, "picId", m_contentID);
    wall::pushScreen(this, list);
}

// --- The full-size picture ---------------------------------------------------------------------

void ContentDetailVC::contentImagePressed(ImageView* imageView)
{
    if (!imageView)
        return;
    // One full-size picture at a time: a tap while it zooms in reaches the
    // page's picture again.
    ViewController* root = this;
    // The climb goes to the outermost controller because a containing controller may be the one
    // that holds the presentation; looking at this page alone could miss it.
    while (root->parentViewController())
        root = root->parentViewController();
    if (root->presentedViewController())
        return;
    // Kept before presenting, since both animation methods below read it: the picture zooms out of
    // this view and back into it.
    m_collentImage = imageView;
    imageView->setContentMode(ContentMode::ScaleAspectFill);
    auto* collect = new CollectVC(imageView->image());
    collect->setTransitioningDelegate(this);
    collect->setTaId(ownerId());
    collect->setPicId(m_contentID);
    presentViewController(collect, false);
    // Refused while another presentation runs (a second quick tap).
    if (!collect->presentingViewController())
        delete collect;
}

std::shared_ptr<TransitionAnimator> ContentDetailVC::animationControllerForPresentedController(ViewController* presented,
                                                                                           ViewController*,
                                                                                           ViewController*)
{
    // Any other screen presented through this delegate gets an empty pointer, so no zoom is
    // supplied for it.
    if (!qobject_cast<CollectVC*>(presented))
        return {};
    return std::make_shared<CollectZoomAnimationController>(m_collentImage);
}

std::shared_ptr<TransitionAnimator> ContentDetailVC::animationControllerForDismissedController(ViewController* dismissed)
{
    if (!qobject_cast<CollectVC*>(dismissed))
        return {};
    // The pointer is guarded: if the picture's view was destroyed in the meantime, the controller
    // is given null, not a dangling address.
    return std::make_shared<CollectZoomAnimationController>(m_collentImage);
}
