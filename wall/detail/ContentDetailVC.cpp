/*
 * Shows one wall item as a table, with the item itself in row 0 and one comment in each row below.
 * requestPhotoDetail() reads the item, and an accepted reply fills m_photoDic and m_contetDetail
 * and hands the comments to reloadComments(), which redraws the table. Praise, follow and share
 * counts are changed directly in m_contetDetail and the rows reloaded, with no wait for a reply.
 * The item is null until the first accepted reply, so the handlers that change it test for that
 * first. The measuring views made in viewDidLoad() have to exist before the table asks for row
 * heights.
 */
#include "wall/detail/ContentDetailVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "wall/detail/ItemActions.h"
#include "widgets/BNEmojiTextView_LITE.h"

using namespace platform;

namespace {

int g_quietReload = 0;

const QString kHeadIdentifier = QStringLiteral("ContentDetailCell");
const QString kCommentIdentifier = QStringLiteral("CommentCell");

void setIfPresent(QVariantMap& map, const QString& key, const QVariant& value)
{
    // A nil value leaves its key out altogether, so a guest's request carries no "woId" instead of
    // an empty one.
    if (!isNil(value))
        map.insert(key, value);
}

QVariant memberWoid()
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

} // namespace

int ContentDetailVC::quietReloadFlag() { return g_quietReload; }
void ContentDetailVC::setQuietReloadFlag(int flag) { g_quietReload = flag; }

ContentDetailVC::ContentDetailVC(QObject* parent) : MainBaseViewController(parent)
{
    NotificationCenter::defaultCenter().addObserver(this, kNoteWXShareSent, [this](const Notification& note) {
        weixinShareSent(note.userInfo.value(QStringLiteral("picId")));
    });
    // Whichever road led to the login (the comment, praise or follow tips),
    // the item is read again with the member's own praises.
    for (const QString& note : {kNoteLoginSuccess, kNoteRegisterSuccess})
        NotificationCenter::defaultCenter().addObserver(this, note, [this](const Notification&) {
            // Before the view is loaded there is nothing to refresh, and viewDidLoad() sends the
            // first request anyway.
            if (isViewLoaded())
                requestPhotoDetail();
        });
}

ContentDetailVC::~ContentDetailVC()
{
    // The observers capture this page by plain pointer, so they must be gone before its members
    // are destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Cells may live longer than the page, and a tap on one would then call a deleted delegate.
    // Entries whose cell is already destroyed read as null and are skipped.
    for (const auto& cell : m_contentDetailCells)
        if (cell)
            cell->setDelegate(nullptr);
    for (const auto& cell : m_commentCells)
        if (cell)
            cell->setDelegate(nullptr);
    // The table gets the same treatment: it must not ask a half-destroyed page for rows.
    if (m_detailTable) {
        m_detailTable->setDelegate(nullptr);
        m_detailTable->setDataSource(nullptr);
    }
    if (TextView* input = inputTextView())
        input->setDelegate(nullptr);
    // The measuring views are not added to the page's view, so no parent frees them. Both are null
    // if the view was never loaded, and deleting null does nothing.
    delete m_demojiView;
    delete m_cemojiView;
}

QList<ContentDetailCell*> ContentDetailVC::contentDetailCells() const
{
    // The list keeps guarded pointers to the head cells made so far; those already destroyed are
    // left out here, so callers need no null test.
    QList<ContentDetailCell*> out;
    for (const auto& c : m_contentDetailCells)
        if (c)
            out << c;
    return out;
}

void ContentDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    view()->setBackgroundColor(Color::clearColor());
    // Made before the table, whose height queries use them. The comment view takes the origin and
    // width of CommentCell's own style; with other values the measured heights would not fit the
    // text as drawn.
    m_demojiView = ContentDetailCell::makeMeasuringView();
    m_cemojiView = CommentRowCell::makeMeasuringView(CommentCell::style().textOrigin, CommentCell::style().textWidth);

    m_detailTable = new TableView(view()->bounds(), TableViewStyle::Plain);
    m_detailTable->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_detailTable->setContentInset(EdgeInsets{64, 0, 0, 0});
    m_detailTable->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_detailTable->setBackgroundColor(Color::clearColor());
    m_detailTable->setShowsVerticalScrollIndicator(false);
    m_detailTable->setDelegate(this);
    m_detailTable->setDataSource(this);
    view()->addSubview(m_detailTable);
    // The bar follows only its own editing; closing fades its cover.
    m_bar = new CommentBar(view(), [this] { commentSend(); }, {true, true}, this);
    navigationItem()->setTitle(QStringLiteral("详情"));
    requestPhotoDetail();
    PromptManager::showLoadingPromptView();
    // No reply has been handled yet, so m_array is normally empty and this draws a single row, the
    // head with m_smallImage.
    m_detailTable->reloadData();
}

// --- The detail request -------------------------------------------------------------------

void ContentDetailVC::requestPhotoDetail()
{
    // The same request serves the first load, a retry from the head row and the reading again
    // after a login.
    QVariantMap params;
    setIfPresent(params, QStringLiteral("id"), m_contentID);
    setIfPresent(params, QStringLiteral("woId"), memberWoid());
    QPointer<ContentDetailVC> self(this);
    m_photoDetaiRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("pic/getPicByid"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            // Only the newest request may fill the page. A login can start two in a row, one from
            // LoginSuccessed() and one from the login notification; the reply to the first is then
            // dropped, because m_photoDetaiRequest already holds the second.
            if (!self || self->m_photoDetaiRequest.get() != &op)
                return;
            const QVariantMap dic = QVariant(reply).toMap();
            // Only an accepted reply that carries the item replaces what is shown.
            if (code == 0 && dic.value(QStringLiteral("obj")).typeId() == QMetaType::QVariantMap) {
                // The raw reply is kept beside the parsed item because ownerId(), shareToWeChat()
                // and the head height read from it.
                self->m_photoDic = dic;
                self->m_contetDetail = VBContentDetail::contentForDictionary(dic);
                if (self->m_detailTable)
                    self->m_detailTable->setHidden(false);
                // This sets m_array and redraws, so the item must already be in place.
                self->reloadComments(self->m_contetDetail->commentList);
            }
            // Cleared after a refused reply too, but not by an outdated one, which has returned
            // above, nor by a failed request, which has no handler.
            g_quietReload = 0;
        },
        {});
    if (g_quietReload != 1)
        PromptManager::showLoadingPromptView();
}

void ContentDetailVC::photoDataReRequest() { requestPhotoDetail(); }

// --- Rows -----------------------------------------------------------------------------------

TableViewCell* ContentDetailVC::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<ContentDetailCell*>(table->dequeueReusableCellWithIdentifier(kHeadIdentifier));
        if (!cell) {
            cell = BNNibCell::create<ContentDetailCell>(kHeadIdentifier);
            cell->setDelegate(this);
            // Each head cell made is remembered, so that the destructor can detach it and
            // backButtonTapAction() can stop its movie.
            m_contentDetailCells << cell;
        }
        if (!m_contetDetail) {
            // Without an item the cell is set up at once, so the small image shows while the
            // request runs.
            cell->configWithDictionary(nullptr, m_smallImage);
        } else {
            // Configured on the next turn of the main loop.
            QPointer<ContentDetailCell> guard(cell);
            // By the next turn the cell or the page may be gone, so both are guarded. The item is
            // held by shared pointer, which keeps it alive even if a new load replaces
            // m_contetDetail before then.
            QPointer<ContentDetailVC> self(this);
            auto item = m_contetDetail;
            asyncMain([guard, self, item] {
                if (guard && self)
                    guard->configWithDictionary(item, self->m_smallImage);
            });
        }
        return cell;
    }
    auto* cell = qobject_cast<CommentCell*>(table->dequeueReusableCellWithIdentifier(kCommentIdentifier));
    if (!cell) {
        cell = BNNibCell::create<CommentCell>(kCommentIdentifier);
        cell->setDelegate(this);
        m_commentCells << cell;
    }
    // Row 1 shows comment 0. A row past the end of m_array still returns a cell, as the table
    // needs one, but leaves it unconfigured.
    const int n = indexPath.row - 1;
    if (n >= 0 && n < m_array.size()) {
        QPointer<CommentCell> guard(cell);
        // Copying the shared pointer keeps the comment alive if it is deleted from the list before
        // the queued block runs.
        auto comment = m_array.at(n);
        asyncMain([guard, comment] {
            if (guard)
                guard->configWithDictionary(comment);
        });
    }
    return cell;
}

qreal ContentDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        // Unlike comment heights, this one is worked out on every call, because praise and follow
        // change the item in place and a stored height could go stale.
        m_headCellHight = ContentDetailCell::heightForItem(m_contetDetail.get(),
                                                           m_photoDic.contains(QStringLiteral("obj")),
                                                           DataCenter::appSize().height(), m_demojiView);
        return m_headCellHight;
    }
    const int n = indexPath.row - 1;
    // An index outside the list takes no space.
    if (n < 0 || n >= m_array.size())
        return 0;
    // A comment's text does not change: it is measured once, not at every
    // reload (a praise reloads all rows). The text is still compared, as a
    // later comment may be given the address of one deleted.
    const VBContentComment* comment = m_array.at(n).get();
    const QString& content = comment->content;
    const auto it = m_commentHeights.constFind(comment);
    // A stored text normally shares its buffer with the comment's, so comparing two addresses
    // settles most lookups. The characters are compared only when the buffers differ.
    if (it != m_commentHeights.cend()
        && (it->content.constData() == content.constData() || it->content == content))
        return it->height;
    const qreal h = CommentRowCell::heightForContent(content, m_cemojiView);
    // The stored copy of the text also keeps its buffer alive, so an equal address above means the
    // same text and not reused memory.
    m_commentHeights.insert(comment, CommentHeight{content, h});
    return h;
}

// --- Praise --------------------------------------------------------------------------------

QVariant ContentDetailVC::ownerId() const
{
    // Each missing step yields an empty value, so before the first accepted reply this returns a
    // nil id and does not fail.
    return m_photoDic.value(QStringLiteral("obj")).toMap().value(QStringLiteral("woid"));
}

void ContentDetailVC::mengButtonPressed(ContentDetailCell*) { praise(Kind::Meng); }
void ContentDetailVC::shuaiButtonPressed(ContentDetailCell*) { praise(Kind::Shuai); }
void ContentDetailVC::xihuanButtonPressed(ContentDetailCell*) { praise(Kind::Xihuan); }

void ContentDetailVC::praise(Kind kind)
{
    if (!m_contetDetail)
        return;
    // A guest has no user, and a null pointer is then passed on to praiseParams() and
    // applyPraise().
    auto user = VovePortal::share().user();
    // The reply is not read.
    m_praiseRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("share/praise"), wall::praiseParams(user.get(), ownerId(), m_contentID, kind), {}, {});
    // The next detail request, which would otherwise show the loading prompt, stays quiet after a
    // praise.
    g_quietReload = 1;
    // The praise is entered in the held item right away, and the reload shows it without waiting
    // for the service.
    wall::applyPraise(*m_contetDetail, user.get(), kind);
    m_detailTable->reloadData();
}

// --- Follow ---------------------------------------------------------------------------------

void ContentDetailVC::poboButtonPressed(ContentDetailCell*)
{
    if (!m_contetDetail)
        return;
    // Only the held item is marked and redrawn here; no request goes out from this method.
    m_contetDetail->isMyFriend = 1;
    m_detailTable->reloadData();
}

void ContentDetailVC::cancelPoboButtonPressed(ContentDetailCell*)
{
    if (!m_contetDetail)
        return;
    m_contetDetail->isMyFriend = 0;
    m_detailTable->reloadData();
}

// --- Share ----------------------------------------------------------------------------------

void ContentDetailVC::shareButtonPressedWithCell(ContentDetailCell*, const Image& image)
{
    // The choice on the sheet comes later, in another call, so the picture is kept in a member
    // until shareToWeChat() needs it.
    m_sharingImage = image;
    m_shareSheet = wall::showShareSheet(this, view());
}

void ContentDetailVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    // Both share paths dereference the item, so its absence ends here, as does the cancel button.
    if (!m_contetDetail || index == sheet->cancelButtonIndex())
        return;
    const int first = sheet->firstOtherButtonIndex();
    // Counting from the first ordinary button keeps the choices independent of where cancel sits.
    // If that button has index 1, index 3 gives choice 2 and calls shareToWeChat(0); a choice
    // beyond 2 does nothing.
    const int choice = index - first;
    if (choice == 0) {
        wall::openShareScreen(this, *m_contetDetail, ownerId(), m_contentID);
    } else if (choice == 1) {
        shareToWeChat(1);
    } else if (choice == 2) {
        shareToWeChat(0);
    }
}

void ContentDetailVC::shareToWeChat(int scene)
{
    m_shareScene = scene;
    // This id comes from the reply's own "obj", while m_contentID is the id the page was opened
    // with; both are passed on. The caller has to make sure the item exists.
    const QString itemId = VBUtility::stringFromNumber(m_photoDic.value(QStringLiteral("obj")).toMap().value(QStringLiteral("id")));
    wall::shareToWeChat(scene, *m_contetDetail, ownerId(), m_contentID, m_sharingImage, itemId);
}

void ContentDetailVC::weixinShareSent(const QVariant& picId)
{
    // The notification reaches each open detail page, so only the one showing the shared item may
    // count it. A nil id matches no page.
    if (!m_contetDetail || isNil(picId) || toInteger(picId) != toInteger(m_contentID))
        return;
    m_contetDetail->sharetimes = countPlus(m_contetDetail->sharetimes, 1);
    if (m_detailTable)
        m_detailTable->reloadData();
}

// --- Pages opened from here -------------------------------------------------------------------

void ContentDetailVC::praiseheadImagePressed(qint64 woId) { member_timeline::open(this, woId); }
void ContentDetailVC::headImagePressed(const QVariant& woId) { member_timeline::open(this, toInteger(woId)); }

void ContentDetailVC::headerImageViewPressed(GestureRecognizer* tap)
{
    // The member's id travels in the tag of the tapped view.
    if (tap && tap->view())
        member_timeline::open(this, qint64(tap->view()->tag()));
}

QUrl ContentDetailVC::eventPageUrl(const QString& baseUrl, const QString& wapurl)
{
    // The closing slash matters when resolving: with a base path "/app/", "a/b" becomes
    // "/app/a/b", but with "/app" the last part would be replaced and give "/a/b".
    const QUrl base(baseUrl.endsWith(QLatin1Char('/')) ? baseUrl : baseUrl + QLatin1Char('/'));
    if (!base.isValid() || base.host().isEmpty() || wapurl.isEmpty())
        return QUrl();
    QString relative = wapurl;
    // A path from the root stays under the base's own path, as the base
    // followed by the path would.
    while (relative.startsWith(QLatin1Char('/')) && !relative.startsWith(QLatin1String("//")))
        relative.remove(0, 1);
    const QUrl url = base.resolved(QUrl(relative));
    // Compared after resolving, because a full address or one starting with a double slash
    // replaces the base's host. A port left out counts as the scheme's default, so https with and
    // without 443 are equal.
    if (url.scheme() != base.scheme() || url.host() != base.host() ||
        url.port(url.scheme() == QLatin1String("https") ? 443 : 80) !=
            base.port(base.scheme() == QLatin1String("https") ? 443 : 80))
        return QUrl();
    return url;
}

void ContentDetailVC::eventWapPagePressed(const QString& wapurl)
{
    const QUrl url = eventPageUrl(DataCenter::singleton().baseUrlString(), wapurl);
    // An empty result means the address was refused, and without a navigation controller there is
    // nowhere to push the page.
    if (url.isEmpty() || !navigationController())
        return;
    if (ViewController* page = ScreenRegistry::create(QStringLiteral("ActivityPageVC"))) {
        ScreenRegistry::set(page, "urlString", url.toString());
        wall::pushScreen(this, page);
    }
}

void ContentDetailVC::backButtonTapAction()
{
    // Movies are stopped before the pop, because the page stays alive during the animation and
    // could go on playing. All head cells still alive are visited, including any the table has set
    // aside for reuse.
    for (ContentDetailCell* cell : contentDetailCells()) {
        if (MoviePlayer* player = cell->moviePlayer()) {
            player->stop();
            player->setContentUrl(QUrl());
        }
    }
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
