/*
 * Offers up to ten recommended members at the end of sign-up and follows the chosen ones together.
 * viewDidLoad asks for the members, and requestFinished marks them all as chosen and reveals the
 * table. The tick button then sends the ids still chosen in one request, and its reply, whatever
 * the code, posts kNoteRegisterSuccess once. The rows hold the page as their delegate, so the page
 * keeps track of them and detaches them when it is destroyed.
 */
#include "accounts/social/RecomFriendController.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/ServiceReply.h"
#include "core/session/VBUser.h"
#include "core/session/VovePortal.h"
#include "core/shell/BNNibView.h"
#include "core/shell/PromptManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Color.h"

using namespace platform;

RecomFriendController::RecomFriendController(QObject* parent) : MainBaseViewController(parent) {}

RecomFriendController::~RecomFriendController()
{
    // The rows outlive nothing of the page: they forget it.
    for (const QPointer<RecomFriendInfoCell>& cell : std::as_const(m_cells))
        if (cell)
            cell->setDelegate(nullptr);
    if (m_poFriendView) {
        m_poFriendView->setDataSource(nullptr);
        m_poFriendView->setDelegate(nullptr);
    }
}

void RecomFriendController::loadView()
{
    registerPlainTableLayoutClass();
    setView(screenRootFromLayout(QStringLiteral("RecomFriendController")));
}

void RecomFriendController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("啵啵你可能感兴趣的TA"));
    m_poFriendView = layoutTableView(view(), QStringLiteral("poFriendView"));
    m_poFriendView->setFrame(view()->bounds());
    m_poFriendView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_poFriendView->setBackgroundColor(Color::clearColor());
    m_poFriendView->setDataSource(this);
    m_poFriendView->setDelegate(this);
    // Stays hidden until requestFinished accepts a reply; after a refusal there is no empty table
    // to see.
    m_poFriendView->setHidden(true);
    m_poFriendView->setContentInset(EdgeInsets{64, 0, 0, 0});
    // Goes with the inset above: an offset of -64 puts the first row 64 points below the top edge,
    // where 0 would start it at the very top.
    m_poFriendView->setContentOffset(QPointF(0, -64));
    if (Button* tick = rightNaviButton()) {
        tick->setImage(Image::named(QStringLiteral("commonChooseNormal.png")), ControlStateNormal);
        tick->setImage(Image::named(QStringLiteral("commonChooseHighlighted.png")), ControlStateHighlighted);
    }

    QVariantMap params{{QStringLiteral("wType"), QStringLiteral("4")},
                       {QStringLiteral("start"), QStringLiteral("0")},
                       {QStringLiteral("num"), QStringLiteral("10")}};
    if (const auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    // A reply can arrive after the page has been destroyed; the QPointer is null by then and the
    // reply is dropped.
    QPointer<RecomFriendController> self(this);
    m_recomFriendRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pobo/poboList"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64) {
            if (self)
                self->requestFinished(op, reply);
        },
        nullptr);
    PromptManager::showLoadingPromptView();
}

void RecomFriendController::requestFinished(HttpOperation& op, const ServiceReply& reply)
{
    // The reply's own code counts, not the one handed in.
    if (!m_recomFriendRequest || &op != m_recomFriendRequest.get())
        return;
    const QVariantMap status = reply.mapFor(QStringLiteral("bstatus"));
    // A missing code counts as a failure, just like any code other than 0.
    if (!status.contains(QStringLiteral("code")) || toInteger(status.value(QStringLiteral("code"))) != 0)
        return;
    // Without a list the table shows empty; a list of another type is no list
    // at all and changes nothing.
    const QVariant list = reply.value(QStringLiteral("poboList"));
    if (list.isValid() && !list.isNull() && list.typeId() != QMetaType::QVariantList)
        return;
    // An absent or null list becomes an empty one here, so the table appears without rows; a
    // string in its place has already returned above, leaving the table hidden.
    m_array.append(VBRecommendPobo::objectsFromArray(list.toList()));
    // Everyone starts out chosen, so a tap on the tick without any other touch follows the whole
    // list.
    for (const auto& member : std::as_const(m_array))
        member->ifFriend = true;
    m_poFriendView->setHidden(false);
    m_poFriendView->reloadData();
}

// The ids of the members still chosen, in list order: with 11, 12 and 13 listed and 12 no longer
// chosen, the result is "11,13". With nobody chosen it is empty.
QString RecomFriendController::friendWoIds() const
{
    QStringList ids;
    for (const auto& member : m_array)
        if (member->ifFriend)
            ids << toText(member->woID);
    return ids.join(QLatin1Char(','));
}

void RecomFriendController::rightButtonTapAction()
{
    // One request at a time, and none after a reply has ended sign-up; otherwise a second tap
    // could post the notification twice.
    if (m_followPending || m_signUpEnded)
        return;
    QVariantMap params;
    if (const auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    const QString ids = friendWoIds();
    // With nobody chosen the key is left out, but the request still goes out, since its reply is
    // what ends sign-up.
    if (!ids.isEmpty())
        params.insert(QStringLiteral("friendWoIds"), ids);
    m_followPending = true;
    QPointer<RecomFriendController> self(this);
    m_addFriendsRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("friend/addFriends"), params,
        [self](HttpOperation& op, const ServiceReply&, qint64) {
            if (!self || !self->m_addFriendsRequest || &op != self->m_addFriendsRequest.get())
                return;
            // Whatever the code, sign-up ends here, once.
            self->m_followPending = false;
            // Both flags are settled before the post, so whatever it sets off finds the page in
            // its final state.
            self->m_signUpEnded = true;
            NotificationCenter::defaultCenter().post(kNoteRegisterSuccess);
        },
        [self](HttpOperation& op, const HttpError&) {
            // m_signUpEnded stays false here: a request that got no reply does not end sign-up.
            if (self && self->m_addFriendsRequest && &op == self->m_addFriendsRequest.get())
                self->m_followPending = false; // may be tapped again
        });
    PromptManager::showLoadingPromptView();
}

TableViewCell* RecomFriendController::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    auto* cell =
        qobject_cast<RecomFriendInfoCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("RecomFriendInfoCell")));
    if (!cell) {
        cell = RecomFriendInfoCell::create();
        cell->setDelegate(this);
        // Noted once, when made; a reused row is already in the list and already has its delegate.
        // The destructor relies on finding every row here.
        m_cells << cell;
    }
    if (p.row < m_array.size())
        cell->configWithDictionaryEntity(m_array.at(p.row), p);
    return cell;
}

void RecomFriendController::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    // Selecting a row has no effect of its own, so the highlight is taken off at once.
    table->deselectRowAtIndexPath(p, true);
}
