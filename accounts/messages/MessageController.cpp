/*
 * Shows the message centre: one list whose content follows a control with three segments, and an
 * unread badge on each. Choosing a segment empties the list and asks for the first page, while the
 * pull table asks for further ones. Each request carries a serial number, and a reply with an old
 * one is dropped. m_rowsKind says what the rows now held are, which may differ from the selected
 * segment, and it decides cells, heights and the page a tap opens. Deletes run apart from the list
 * request and find their rows again when they finish.
 */
#include "accounts/messages/MessageController.h"

#include "accounts/messages/MessageRows.h"
#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

namespace {

// Ordered by segment index. Each kind has an identifier of its own, so a reused cell has the class
// that its row needs.
const char* const kReuseIdentifiers[] = {"AroundHotelCell0", "AroundHotelCell1", "AroundHotelCell2"};

// The segment index showing a kind.
int segmentIndexForType(int type)
{
    // The inverse of messageTypeFromSelectedSegmentIndex: kind 2 is segment 1, kind 0 is segment
    // 2, and kind 1 or any unknown kind falls to segment 0.
    switch (type) {
    case 2:
        return 1;
    case 0:
        return 2;
    default:
        return 0;
    }
}

QImage pictureOf(const ImageView* view)
{
    // A missing view gives a null image, so callers can pass the result on without a test.
    return view ? view->image().uprightPixels() : QImage();
}

} // namespace

MessageController::MessageController(QObject* parent) : MainBaseViewController(parent)
{
    DataCenter& dc = DataCenter::singleton();
    // The number passed by the signal is ignored, because the redraw reads all three counts anew.
    // Before the view is loaded there is no segment control and the redraw returns at once.
    auto redraw = [this](int) { unreadMsgCountLabelsAssignValueAndSizeToFit_MSG(); };
    connect(&dc, &DataCenter::unreadNormalMsgNumChanged, this, redraw);
    connect(&dc, &DataCenter::unreadCommentMsgNumChanged, this, redraw);
    connect(&dc, &DataCenter::unreadSystemMsgNumChanged, this, redraw);
    // The former member's messages go with him, before the page shows again.
    connect(&VovePortal::share(), &VovePortal::sessionMemberChanged, this, [this] {
        m_messageArray.clear();
        if (m_tableView)
            m_tableView->reloadData();
    });
}

MessageController::~MessageController()
{
    // While this destructor runs, the weak pointers in the callbacks still find the page. The new
    // serial turns away a list reply that would arrive during the cancel.
    ++m_messageSerial;
    // Only the read goes with the page: a delete on its way still lands, and
    // its reply finds no page to change.
    NetOperation::cancelSlot(m_messageRequest);
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    // This cell serves for measuring and is made without a parent view, so it is released here.
    delete m_mySystemCell;
}

// Segments 0, 1 and 2 ask for kinds 1, 2 and 0. The kind is the number sent to the service, never
// the segment index.
int MessageController::messageTypeFromSelectedSegmentIndex(int index)
{
    switch (index) {
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return 1;
    }
}

int MessageController::messageTypeFromSelectedSegmentIndex() const
{
    // Before the control exists, the first segment's kind is used.
    return messageTypeFromSelectedSegmentIndex(m_segment ? m_segment->selectedSegmentIndex() : 0);
}

// Builds the views from back to front, then lets the segment's own event start the first load. The
// event must come last, because segmentChange uses the table and the control.
void MessageController::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("消息"));

    m_tableView = new BNPullTableView(QRectF(0, 40, 320, DataCenter::appSize().height() - 20), view());
    m_tableView->setDelegate(this);
    // The table is given the address of the list, so the rows must be changed in place in that
    // member.
    m_tableView->setDataSourceArray(&m_messageArray);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);

    if (Button* del = rightNaviButton()) {
        del->setImage(Image::named(QStringLiteral("commonDeletebut.png")), ControlStateNormal);
        del->setImage(Image::named(QStringLiteral("commonDeletebutPress.png")), ControlStateHighlighted);
    }

    // Never shown as a row: heightForRowAtIndexPath lays out each notice's text in it to learn the
    // height.
    m_mySystemCell = new MySystemCell(QStringLiteral("MySystemCell"));

    auto* strip = new View(QRectF(0, 64, 320, 40), view());
    strip->setBackgroundColor(Color::colorWithHex(0xF96B61, 0.9));

    // The order of the titles must match the segment mappings and the order of the badges.
    m_segment = new SegmentedControl({QStringLiteral("消息"), QStringLiteral("评论"), QStringLiteral("系统")}, view());
    m_segment->setFrame(QRectF(15, 69, 290, 30));
    m_segment->setSelectedSegmentIndex(0);
    m_segment->setTintColor(Qt::white);
    TitleTextAttributes white;
    white.font = Font::systemFont(15);
    white.color = QColor(Qt::white);
    m_segment->setTitleTextAttributes(white, ControlStateNormal);
    // The selected segment is filled white: its title takes the strip's colour.
    TitleTextAttributes selected = white;
    selected.color = QColor(0xF9, 0x6B, 0x61);
    m_segment->setTitleTextAttributes(selected, ControlStateSelected);
    m_segment->addTarget(this, [this](Control*) { segmentChange(); }, ControlEventValueChanged);

    // Needs the control, since the badges are placed relative to it.
    createNumLabels();

    // The kind to open with is stored as a service number and has to be turned into a segment
    // index.
    m_segment->setSelectedSegmentIndex(segmentIndexForType(m_messageType_FirstPage));
    // Runs segmentChange just as a tap would, which sends the first request.
    m_segment->sendActionsForControlEvents(ControlEventValueChanged);
}

void MessageController::refresh()
{
    // Returning here avoids a second request right after the one that loading the view sends.
    if (!isViewLoaded()) {
        view(); // loading the view loads the first page
        return;
    }
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

// --- The list ------------------------------------------------------------------------

void MessageController::segmentChange()
{
    // Locked until endListLoad opens it again, so segments cannot be switched while the first page
    // is on its way.
    if (m_segment)
        m_segment->setUserInteractionEnabled(false);
    // Raised before the cancel, so whatever the old request still reports is out of date.
    ++m_messageSerial;
    NetOperation::cancelSlot(m_messageRequest);
    m_messageArray.clear();
    // Set while the list is empty and before the reload, because the table asks for cells and
    // heights by this kind.
    m_rowsKind = messageTypeFromSelectedSegmentIndex();
    if (m_tableView) {
        m_tableView->reloadData();
        // The top of the list lies at minus the inset: with an inset of 64 the offset is -64. An
        // offset of 0 would hide the first 64 points under the inset.
        const EdgeInsets inset = m_tableView->tableView()->contentInset();
        m_tableView->tableView()->setContentOffset(QPointF(0, -inset.top), false);
    }
    PromptManager::showLoadingPromptView();
    requestActionForMessageListWithRefreshFlag(true);
}

void MessageController::requestActionForMessageListWithRefreshFlag(bool refresh)
{
    const int kind = messageTypeFromSelectedSegmentIndex();
    QVariantMap params;
    // The next page starts at the number of rows held: with 20 rows shown it asks from 20. A
    // refresh starts again from 0.
    params.insert(QStringLiteral("start"), refresh ? 0 : int(m_messageArray.size()));
    params.insert(QStringLiteral("num"), m_tableView ? m_tableView->countPerPage() : kCountPerPage);
    params.insert(QStringLiteral("type"), kind);
    // Without a logged-in user the request goes out without these values.
    if (auto user = VovePortal::share().user()) {
        setObject2(params, QStringLiteral("woId"), user->woid());
        setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    // Raised and then copied into the callbacks, so only the latest request can change the page.
    ++m_messageSerial;
    NetOperation::cancelSlot(m_messageRequest);
    const quint64 serial = m_messageSerial;
    QPointer<MessageController> self(this);
    // The member is recorded now, so the reply can be checked against the session as it is by
    // then.
    const auto asker = VovePortal::share().user();
    m_messageRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("message/messageList"), params,
        [self, serial, refresh, kind, asked = asker ? asker->woid() : QVariant()](
            HttpOperation&, const ServiceReply& reply, qint64 code) {
            // Nothing is ended or unlocked here for an old request: the newer one will do that
            // with its own reply.
            if (!self || serial != self->m_messageSerial)
                return;
            self->m_messageRequest.reset();
            const QVariant list = reply.value(QStringLiteral("messageList"));
            // A refused or malformed reply keeps the rows and the counters;
            // one read for a member no longer logged in fills nothing.
            if (code != 0 || list.typeId() != QMetaType::QVariantList || !VovePortal::share().isSessionMember(asked)) {
                self->endListLoad(refresh, false, 0);
                return;
            }
            DataCenter& dc = DataCenter::singleton();
            // The counters cover all three kinds, whichever kind was asked for.
            dc.setUnreadNormalMsgNum(int(toInteger(reply.value(QStringLiteral("unreadNmlMsgNum")))));
            dc.setUnreadCommentMsgNum(int(toInteger(reply.value(QStringLiteral("unreadCmtMsgNum")))));
            dc.setUnreadSystemMsgNum(int(toInteger(reply.value(QStringLiteral("unreadSysMsgNum")))));
            self->unreadMsgCountLabelsAssignValueAndSizeToFit_MSG();
            // The old rows go only once a usable reply is at hand; a next page is added behind
            // them.
            if (refresh)
                self->m_messageArray.clear();
            // The kind captured when the request was sent, not the one selected now, describes
            // these entries.
            self->m_rowsKind = kind;
            const QVariantList entries = list.toList();
            if (kind == 0) {
                for (const auto& m : LRSystem::objectsFromArray(entries))
                    self->m_messageArray << Row(m);
            } else if (kind == 2) {
                // Comments arrive as LRMessage pointers, the same row type as praise messages.
                // Only m_rowsKind tells the two apart later.
                for (const auto& m : LRComment::objectsFromArray(entries))
                    self->m_messageArray << Row(m);
            } else {
                for (const auto& m : LRMessage::objectsFromArray(entries))
                    self->m_messageArray << Row(m);
            }
            // The table gets the number of entries in this reply, not the total held.
            self->endListLoad(refresh, true, entries.size());
        },
        [self, serial, refresh](HttpOperation&, const HttpError&) {
            // A failed request that was already replaced must not end the load of its successor.
            if (!self || serial != self->m_messageSerial)
                return;
            self->m_messageRequest.reset();
            self->endListLoad(refresh, false, 0);
        });
}

// Each list request that is still current ends here, on success or failure. The table is told in
// the form that matches how the load began, and the segments are unlocked even without a table.
void MessageController::endListLoad(bool refresh, bool finished, qint64 count)
{
    if (m_tableView) {
        if (refresh)
            m_tableView->didEndRefreshmentWithRequestFinished(finished, count);
        else
            m_tableView->didEndNextPageLoadingWithRequestFinished(finished, count);
    }
    if (m_segment)
        m_segment->setUserInteractionEnabled(true);
}

// --- Badges --------------------------------------------------------------------------

void MessageController::createNumLabels()
{
    auto make = [this] {
        auto* badge = new Label(QRectF(0, 0, 16, 16), view());
        badge->setTextAlignment(TextAlignment::Center);
        badge->setFont(Font::helveticaLight(10));
        badge->setBackgroundColor(Color::colorWithHex(0xFF0C19));
        badge->setTextColor(Qt::white);
        badge->setCornerRadius(6);
        badge->setClipsToBounds(true);
        return badge;
    };
    m_unreadNormalMsgCountLabel = make();
    m_unreadCommentMsgCountLabel = make();
    m_unreadSystemMsgCountLabel = make();
    // Gives the new labels their text and place at once, from the counts already held.
    unreadMsgCountLabelsAssignValueAndSizeToFit_MSG();
}

// Can be called at any time: it returns without the control and passes over labels that are not
// made yet.
void MessageController::unreadMsgCountLabelsAssignValueAndSizeToFit_MSG()
{
    if (!m_segment)
        return;
    const DataCenter& dc = DataCenter::singleton();
    const struct {
        Label* label;
        int count;
        // The badge's place in thirds of the control's width; 0.5, 1.5 and 2.5 are the middles of
        // the three segments.
        qreal m;
    } badges[] = {{m_unreadNormalMsgCountLabel, dc.unreadNormalMsgNum(), 0.5},
                  {m_unreadCommentMsgCountLabel, dc.unreadCommentMsgNum(), 1.5},
                  {m_unreadSystemMsgCountLabel, dc.unreadSystemMsgNum(), 2.5}};
    for (const auto& b : badges) {
        if (!b.label)
            continue;
        const QString text = b.count != 0 ? VBMethods::fixedCountStringFromCount(b.count) : QString();
        b.label->setText(text);
        const QSizeF fitted = b.label->sizeThatFits(QSizeF());
        // A badge without text has no height, so it shows nothing.
        const qreal height = text.isEmpty() ? 0 : 16;
        // For a control 290 wide, the first badge starts at 290 / 3 * 0.5 + 20, about 68 from its
        // left edge. With the control at (15, 69) that is about (83, 76) in the page's view.
        const QPointF origin =
            m_segment->convertPointToView(QPointF(m_segment->width() / 3 * b.m + 20, 7), view());
        // The width is the text plus 6, but at least 16: a text 14 wide gives 20, one 6 wide gives
        // 16.
        b.label->setFrame(QRectF(origin, QSizeF(std::max<qreal>(16, fitted.width() + 6), height)));
        view()->bringSubviewToFront(b.label);
    }
}

// --- Rows ----------------------------------------------------------------------------

TableViewCell* MessageController::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    // Taken from the rows held, not from the selected segment, so the cell class fits the data.
    const int index = segmentIndexForType(m_rowsKind);
    const QString id = QString::fromLatin1(kReuseIdentifiers[index]);
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(id);
    if (!cell) {
        if (index == 0)
            cell = new MyMessageCell(id);
        else if (index == 1)
            cell = new MyCommentCell(id);
        else
            cell = new MySystemCell(id);
    }
    // A row beyond the list gets an unfilled cell, since the table must be given one in any case.
    if (p.row < 0 || p.row >= m_messageArray.size())
        return cell;
    const Row& row = m_messageArray.at(p.row);
    if (const auto* m = std::get_if<std::shared_ptr<LRMessage>>(&row)) {
        // Messages and comments have the same data type here, so the class of the cell decides how
        // it is filled.
        if (auto* c = qobject_cast<MyMessageCell*>(cell))
            c->configLRMyMessage(**m, p);
        else if (auto* c = qobject_cast<MyCommentCell*>(cell))
            c->configLRMyComment(**m, p);
    } else if (const auto* s = std::get_if<std::shared_ptr<LRSystem>>(&row)) {
        if (auto* c = qobject_cast<MySystemCell*>(cell))
            c->configLRMyMessage(**s, p);
    }
    return cell;
}

// Messages and comments have fixed heights of 70 and 72; a system notice is measured by its text.
qreal MessageController::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    switch (segmentIndexForType(m_rowsKind)) {
    case 0:
        m_heightForRow = 70;
        break;
    case 1:
        m_heightForRow = 72;
        break;
    default:
        // Used when there is no notice to measure, such as a row outside the list.
        m_heightForRow = 70;
        if (p.row >= 0 && p.row < m_messageArray.size() && m_mySystemCell) {
            if (const auto* s = std::get_if<std::shared_ptr<LRSystem>>(&m_messageArray.at(p.row)))
                m_heightForRow = m_mySystemCell->layoutText(**s) - 20;
        }
        break;
    }
    return m_heightForRow;
}

// Works out the page from the type of the row and the kind of list, then pushes it. Paths that
// find no page leave it null and end without a push.
void MessageController::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    if (p.row < 0 || p.row >= m_messageArray.size())
        return;
    const Row& row = m_messageArray.at(p.row);
    // May be null, for instance when the row is not on screen. The detail page then gets an empty
    // thumbnail.
    TableViewCell* cell = table->cellForRowAtIndexPath(p);
    ViewController* page = nullptr;
    auto contentDetail = [](qint64 picId, const QImage& thumbnail) {
        ViewController* detail = ScreenRegistry::create(QStringLiteral("ContentDetailVC"));
        if (detail) {
            ScreenRegistry::set(detail, "contentID", picId);
            ScreenRegistry::set(detail, "smallImage", thumbnail);
        }
        return detail;
    };
    if (const auto* s = std::get_if<std::shared_ptr<LRSystem>>(&row)) {
        const LRSystem& notice = **s;
        // A notice without a picture has no detail page to open.
        if (notice.picUrl.isEmpty())
            return;
        auto* c = qobject_cast<MySystemCell*>(cell);
        page = contentDetail(notice.picId, pictureOf(c ? c->picImage() : nullptr));
    } else {
        // The other row type was ruled out above, so this get cannot throw.
        const LRMessage& m = *std::get<std::shared_ptr<LRMessage>>(row);
        if (m_rowsKind == 2) {
            auto* c = qobject_cast<MyCommentCell*>(cell);
            // Comments on posts (4) and on help requests (5) have pages of their own; all others
            // open the picture they belong to. In both cases picId names the item.
            if (m.normalMsgType == 4 || m.normalMsgType == 5) {
                page = ScreenRegistry::create(m.normalMsgType == 4 ? QStringLiteral("VBPostDetailVC")
                                                                   : QStringLiteral("VBHelpOnlineDetailVC"));
                if (page)
                    ScreenRegistry::set(page, "commentID", m.picId);
            } else {
                page = contentDetail(m.picId, pictureOf(c ? c->commentPicImage() : nullptr));
            }
        } else if (m.normalMsgType == 3) {
            page = member_timeline::screenFor(m.mWoId);
        } else {
            auto* c = qobject_cast<MyMessageCell*>(cell);
            page = contentDetail(m.picId, pictureOf(c ? c->priaseHedImage() : nullptr));
        }
    }
    if (!page)
        return;
    if (NavigationController* navi = navigationController())
        navi->pushViewController(page, true);
    else
        delete page;
}

// --- Deleting ------------------------------------------------------------------------

qint64 MessageController::rowId(const Row& row)
{
    if (const auto* m = std::get_if<std::shared_ptr<LRMessage>>(&row))
        return (*m)->id;
    return std::get<std::shared_ptr<LRSystem>>(row)->id;
}

void MessageController::commitEditingStyle(TableView*, TableViewCellEditingStyle style, const IndexPath& p)
{
    if (style != TableViewCellEditingStyle::Delete || p.row < 0 || p.row >= m_messageArray.size())
        return;
    // The id is passed on, not the row number, because the rows can change before the reply.
    delcurRowData(rowId(m_messageArray.at(p.row)));
}

void MessageController::delcurRowData(qint64 messageId)
{
    PromptManager::showLoadingPromptView();
    QPointer<MessageController> self(this);
    // Kept by the request queue only: neither the page going nor a later
    // delete stops it.
    NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("message/deleteMessage"), QVariantMap{{QStringLiteral("msgId"), messageId}},
        [self, messageId](HttpOperation&, const ServiceReply&, qint64 code) {
            if (self)
                self->deleteOneFinished(messageId, code);
        },
        nullptr);
}

void MessageController::deleteOneFinished(qint64 messageId, qint64 code)
{
    // This code alone is reported to the user. Other failures leave the row in place without a
    // text from here.
    if (code == 252) {
        m_notificationText = QStringLiteral("删除消息失败");
        VBUtility::promptJustText(m_notificationText);
        return;
    }
    if (code != 0)
        return;
    // The rows may have changed since the swipe: the message goes wherever it now is.
    for (int i = 0; i < m_messageArray.size(); ++i) {
        if (rowId(m_messageArray.at(i)) != messageId)
            continue;
        // The list shrinks before the table is told, so the table's row count agrees with the
        // deletion.
        m_messageArray.removeAt(i);
        if (m_tableView) {
            m_tableView->tableView()->deleteRowsAtIndexPaths({IndexPath::forRow(i, 0)}, TableViewRowAnimation::Top);
            m_tableView->reloadData();
        }
        // Stops at the first match. Going on would also skip a row, since the later ones have
        // moved up by one.
        return;
    }
}

void MessageController::rightButtonTapAction()
{
    if (Button* del = rightNaviButton())
        del->setImage(Image::named(QStringLiteral("commonDeleteHighlightbut@2x.png")), ControlStateHighlighted);
    // Nothing is deleted yet; this page is passed along as the delegate, and confirmButtonAction
    // does the work.
    VBPoboOperateTipsView::operateTipsWithText(QStringLiteral("您确定要删除所有信息吗?"), QStringLiteral("取消"),
                                               QStringLiteral("确定"), this);
}

// Asks the service to delete every message of the selected kind, not only the rows loaded so far.
// The rows stay until deleteAllFinished hears of success.
void MessageController::confirmButtonAction()
{
    if (m_messageArray.isEmpty()) {
        VBPoboTipsView::poboTipsWithText(QStringLiteral("已经没有可删除的信息啦~"));
        return;
    }
    // Fixed at sending, so the reply knows which kind was deleted even after a switch of segment.
    const int kind = messageTypeFromSelectedSegmentIndex();
    QVariantMap params{{QStringLiteral("msgType"), kind}};
    if (auto user = VovePortal::share().user())
        setObject2(params, QStringLiteral("woId"), user->woid());
    // One on its way is not sent again, nor cancelled: the service may have
    // taken it.
    if (m_delAllMsgRequest)
        return;
    QPointer<MessageController> self(this);
    m_delAllMsgRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("message/deleteMsgsByType"), params,
        [self, kind](HttpOperation&, const ServiceReply&, qint64 code) {
            if (self)
                self->deleteAllFinished(kind, code);
        },
        [self](HttpOperation&, const HttpError&) {
            if (!self)
                return;
            // Emptying the slot matters as much as enabling the button: while it is filled,
            // another confirmation is ignored.
            self->m_delAllMsgRequest.reset();
            if (Button* del = self->rightNaviButton())
                del->setEnabled(true);
        });
    // Enabled again on each outcome, by deleteAllFinished or by the failure callback.
    if (Button* del = rightNaviButton())
        del->setEnabled(false);
    PromptManager::showLoadingPromptView();
}

void MessageController::deleteAllFinished(int kind, qint64 code)
{
    // Released first and whatever the code, so that a refused delete can be tried again.
    m_delAllMsgRequest.reset();
    // Only the kind still shown is emptied.
    if (code == 0 && kind == m_rowsKind && kind == messageTypeFromSelectedSegmentIndex()) {
        m_messageArray.clear();
        if (m_tableView)
            m_tableView->reloadData();
    }
    if (Button* del = rightNaviButton())
        del->setEnabled(true);
}
