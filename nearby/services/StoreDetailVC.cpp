/*
 * Reads one store's record from the service and shows it as a banner behind a clear table, with a
 * sliding bar of actions at the right edge. The read starts in viewDidLoad, so the store's id must
 * be set before the view loads. Views are built on the first good reply with state 1; later
 * records only reload the table. Each new record, whether read or changed by a like, passes
 * through applyRecord, which raises m_generation so that cells built from an older one are
 * rebuilt. Further screens are pushed from the actions, some of them only for a logged-in member.
 */
#include "nearby/services/StoreDetailVC.h"

#include "core/net/NetOperation.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "nearby/services/SCommentVC.h"
#include "nearby/services/SDescriptionVC.h"
#include "nearby/services/StoreMapVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/screens/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

// Name of the dynamic property in which a cell keeps the generation its contents were built from.
constexpr const char* kBuiltFrom = "builtFrom";

// x counts within the bar. Buttons are 40 wide, so the bar's four stand at 0, 40, 80 and 120.
Button* barButton(View* bar, qreal x, const QString& picture, std::function<void()> action)
{
    auto* button = new Button(ButtonType::Custom);
    button->setFrame(QRectF(x, 0, 40, 40));
    button->setImage(Image::named(picture), ControlStateNormal);
    button->addTarget(bar, [action = std::move(action)](Control*) { action(); }, ControlEventTouchUpInside);
    bar->addSubview(button);
    return button;
}

} // namespace

StoreDetailVC::StoreDetailVC(QObject* parent) : MainBaseViewController(parent) {}

StoreDetailVC::~StoreDetailVC()
{
    // The table refers to the page as data source and delegate. Both links are cut so that it
    // cannot call into a page that is being destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // Only the read goes with the page: a like on its way still lands, and
    // its reply finds no page to change.
    NetOperation::cancelSlot(m_requestDetail);
    if (m_imageView)
        RemoteImage::cancelImageRequestOperation(m_imageView);
}

QString StoreDetailVC::businessEmail() { return Settings::instance().outside(QStringLiteral("storeBusinessEmail")); }

// Height of the clear first row, through which the banner lying behind the table is seen.
qreal StoreDetailVC::bannerRowHeight() { return kBannerHeight / kMainScreenScale + 64; }

void StoreDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    view()->setClipsToBounds(true);
    navigationItem()->setTitle(m_storeName);
    QPointer<StoreDetailVC> self(this);
    // After a review is posted the whole record is read again, so the review and the counts shown
    // are the service's own.
    NotificationCenter::defaultCenter().addObserver(this, kCommentSuccessNotification, [self](const Notification&) {
        if (self)
            self->requestDetailStart();
    });
    requestDetailStart();
}

// --- Requests ----------------------------------------------------------------------------

void StoreDetailVC::requestDetailStart()
{
    // A new read replaces one still running. Both callbacks compare their operation with
    // m_requestDetail, so a late answer to the replaced read can neither apply old data nor clear
    // the handle of the new one.
    NetOperation::cancelSlot(m_requestDetail);
    const QVariantMap params{{QStringLiteral("storeId"), m_storeId}, {QStringLiteral("getType"), QStringLiteral("all")}};
    QPointer<StoreDetailVC> self(this);
    m_requestDetail = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("store/getOne"), params,
        [self](HttpOperation& op, const ServiceReply& reply, qint64 code) {
            if (!self || self->m_requestDetail.get() != &op)
                return;
            self->m_requestDetail.reset();
            // A refused or malformed reply leaves the page as it is.
            if (code == 0 && reply.hasDictionary(QStringLiteral("data")))
                self->detailFinished(reply.mapFor(QStringLiteral("data")));
        },
        [self](HttpOperation& op, const HttpError&) {
            // A failed read only frees the handle; what the page shows stays as it was.
            if (self && self->m_requestDetail.get() == &op)
                self->m_requestDetail.reset();
        });
}

void StoreDetailVC::requestFavourStart()
{
    const std::shared_ptr<VBUser> user = VovePortal::share().user();
    // A like on its way is not sent again: cancelling it could lose a like
    // the service has already counted.
    if (!user || m_requestFavour)
        return;
    QVariantMap params{{QStringLiteral("storeId"), m_storeId}, {QStringLiteral("action"), QStringLiteral("like")}};
    wall::addMember(params, user.get(), QStringLiteral("woId"));
    // The head shown is the one of the member who liked, whoever is logged in
    // when the reply comes.
    const QVariantMap liker{{QStringLiteral("icon"), user->icon()}, {QStringLiteral("woId"), user->woid()}};
    QPointer<StoreDetailVC> self(this);
    m_requestFavour = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("store/addAction"), params,
        [self, liker](HttpOperation& op, const ServiceReply&, qint64 code) {
            if (!self || self->m_requestFavour.get() != &op)
                return;
            // Freed before the code is examined, so that a refused like can be tried again.
            self->m_requestFavour.reset();
            if (code != 0 || !self->m_dicDetail)
                return;
            // The change is made in a copy of the raw map, not in m_record, because the record is
            // derived from the map and the store map screen is handed the map itself. The new
            // liker uses the keys "icon" and "woId" that fromMap reads, so it is parsed like those
            // from the service and comes first in the list.
            QVariantMap copy = *self->m_dicDetail;
            copy.insert(QStringLiteral("likeNum"), countPlus(valueFor(copy, QStringLiteral("likeNum")), 1));
            QVariantList likers = listFor(copy, QStringLiteral("likeUsers"));
            likers.prepend(liker);
            copy.insert(QStringLiteral("likeUsers"), likers);
            self->applyRecord(copy);
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](HttpOperation& op, const HttpError&) {
            if (self && self->m_requestFavour.get() == &op)
                self->m_requestFavour.reset();
        });
}

// Keeps map, record and generation in step; changing one alone would let cells show stale data. It
// does not refresh the table, so callers reload it afterwards.
void StoreDetailVC::applyRecord(const QVariantMap& data)
{
    m_dicDetail = data;
    m_record = StoreDetailRecord::fromMap(data);
    ++m_generation;
}

void StoreDetailVC::detailFinished(const QVariantMap& data)
{
    // Has to come first, since the views built or reloaded below read m_record.
    applyRecord(data);
    // Without a table this is the first usable record, and any state but 1 leaves the page
    // unbuilt. Once the table exists, the state is no longer consulted.
    if (m_tableView)
        m_tableView->reloadData();
    else if (m_record.state == 1)
        setupContentView(view());
}

// --- Page --------------------------------------------------------------------------------

void StoreDetailVC::setupContentView(View* root)
{
    // The order of adding is the stacking order: banner at the back, clear table over it, action
    // bar in front.
    const QRectF full = root->bounds();
    m_imageView = new ImageView(QRectF(0, 0, full.width(), kBannerHeight));
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setClipsToBounds(true);
    RemoteImage::setImageWithURL(m_imageView, QUrl(m_record.storeBanner), Image::named(QStringLiteral("detail_banner.png")));
    root->addSubview(m_imageView);

    m_tableView = new TableView(full);
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The inset keeps the first row clear of the 64 points at the top, and the offset starts the
    // table at that rest position. updateImg relies on the same -64.
    m_tableView->setContentInsetTop(64);
    m_tableView->setContentOffset(QPointF(0, -64));
    root->addSubview(m_tableView);

    // Only the left margin is flexible sideways, so the bar stays on the right edge when the page
    // changes width.
    m_extendView = new ImageView(QRectF(full.width() - kBarWidthClosed, 0.6 * full.height(), kBarWidthClosed, 40));
    // The left 15 points keep their shape while the rest stretches as the bar widens.
    m_extendView->setImage(Image::named(QStringLiteral("extendview_bg.png")).stretchableImage(15, 0));
    m_extendView->setHighlightedImage(Image::named(QStringLiteral("extendview_bg_highlighted.png")).stretchableImage(15, 0));
    m_extendView->setUserInteractionEnabled(true);
    m_extendView->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin | FlexibleBottomMargin);
    root->addSubview(m_extendView);
    m_extendButton = barButton(m_extendView, 0, QStringLiteral("btn_extend.png"), [this] { extendStart(); });
    m_extendButton->setImage(Image::named(QStringLiteral("btn_extend_selected.png")), ControlStateSelected);
    m_commentButton = barButton(m_extendView, 40, QStringLiteral("btn_comment.png"), [this] { commentStart(); });
    m_favourButton = barButton(m_extendView, 80, QStringLiteral("btn_favour.png"), [this] { favourStart(); });
    m_correctionButton = barButton(m_extendView, 120, QStringLiteral("btn_correction.png"), [this] { correctionStart(); });
    // The banner was created at y 0; this call moves it to 64, where it belongs at the table's
    // rest offset.
    updateImg();
}

// Places the banner from the table's scroll offset. From -64 upwards it moves with the rows:
// offset -64 puts it at 64, offset 0 at 0, and offset 100 at -100, partly out of view. Both
// branches give the same frame at -64, so there is no jump between them.
void StoreDetailVC::updateImg()
{
    if (!m_tableView || !m_imageView)
        return;
    const qreal y = m_tableView->contentOffset().y();
    const qreal width = view()->width();
    if (y >= -64) {
        m_imageView->setFrame(QRectF(0, -y, width, kBannerHeight));
        return;
    }
    // Pulled further: the banner stays under the bar and grows about the
    // centre, one point of height a point of pull.
    const qreal pull = -64 - y;
    // The width grows in the same ratio as the height. If the banner were 320 by 160, an offset of
    // -104 would mean a pull of 40, a size of 400 by 200 and an x of -40.
    const qreal height = kBannerHeight + pull;
    const qreal grown = width * height / kBannerHeight;
    m_imageView->setFrame(QRectF((width - grown) / 2, 64, grown, height));
}

// One set of functions serves both measuring and building: without a content view only the height
// is wanted, with one the row is filled too. Both uses must pass the same width, or the contents
// will not fit the height reported for the row. Rows outside 0 to 6 have height 0.
qreal StoreDetailVC::rowHeight(int row, View* content, qreal width)
{
    switch (row) {
    case 0: return setupCell0Subs(content, width);
    case 1: return setupCell1Subs(content, width);
    case 2: return setupCell2Subs(content, width);
    case 3: return setupCell3Subs(content, width);
    case 4: return setupCell4Subs(content, width);
    case 5: return setupCell5Subs(content, width);
    case 6: return setupCell6Subs(content, width);
    default: return 0;
    }
}

qreal StoreDetailVC::heightForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    if (path.section == 0)
        return bannerRowHeight();
    return rowHeight(path.row, nullptr, table->width());
}

TableViewCell* StoreDetailVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    const bool banner = path.section == 0;
    // Each row has its own identifier, so a reused cell was built for that same row and may be
    // kept as it stands.
    const QString identifier = banner ? QStringLiteral("CellImage") : QStringLiteral("Cell%1").arg(path.row);
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Color::clearColor());
        cell->contentView()->setBackgroundColor(banner ? Color::clearColor() : Color::white(1.0, 0.98));
    }
    // A row built from an older record is built again, so that what it shows
    // is what its height was measured from.
    const QVariant builtFrom = cell->property(kBuiltFrom);
    // A new cell has no such property and falls through to be built. A cell marked 3 is returned
    // untouched while the generation is 3, and is emptied and refilled once it is 4.
    if (builtFrom.isValid() && builtFrom.toInt() == m_generation)
        return cell;
    // A list taken beforehand, since removing views changes the parent's own children during the
    // loop.
    const QList<View*> old = cell->contentView()->subviews();
    for (View* v : old) {
        v->removeFromSuperview();
        v->deleteLater();
    }
    if (banner)
        setupCellSubs(cell->contentView());
    else
        rowHeight(path.row, cell->contentView(), table->width());
    // Marked only after the row is filled, with the generation it was filled from.
    cell->setProperty(kBuiltFrom, m_generation);
    return cell;
}

// --- Actions -----------------------------------------------------------------------------

void StoreDetailVC::extendStart()
{
    if (!m_extendView || !m_extendButton)
        return;
    // The state before this tap. The selected flag changes when the animation ends, so a second
    // tap during the movement reads the same value and heads for the same width.
    const bool open = m_extendButton->isSelected();
    m_extendButton->setImage(Image::named(open ? QStringLiteral("btn_extend.png") : QStringLiteral("btn_extend_selected.png")),
                             ControlStateNormal);
    // The right edge stays fixed while x and width change together: a width of 160 on a page 320
    // wide starts at x 160.
    const qreal right = view()->width();
    const qreal width = open ? kBarWidthClosed : kBarWidthOpen;
    // The animation can outlast the page, so it captures guarded pointers to the bar and the
    // button and not the page itself.
    QPointer<ImageView> bar = m_extendView;
    QPointer<Button> button = m_extendButton;
    animate(kBarSeconds, 0, AnimationCurve::Linear,
            [bar, right, width, open] {
                if (!bar)
                    return;
                bar->setFrame(QRectF(right - width, bar->y(), width, bar->height()));
                bar->setHighlighted(!open);
            },
            // The state the bar went to, whatever taps came meanwhile.
            [button, open](bool) {
                if (button)
                    button->setSelected(!open);
            });
}

// The page is the delegate of the tips; confirming them leads to the login through
// confirmButtonAction.
void StoreDetailVC::commonPoboTipsView() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

void StoreDetailVC::confirmButtonAction()
{
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &StoreDetailVC::LoginSuccessed));
}

void StoreDetailVC::push(ViewController* screen)
{
    if (screen)
        wall::pushScreen(this, screen);
}

// Creates a screen by its class name and sets its properties before it is pushed, so they are in
// place when it appears. Names are plain strings that the compiler cannot check against the
// screen. An unknown class name gives no screen, and the tap then has no effect.
void StoreDetailVC::pushNamed(const char* className, const QList<QPair<const char*, QVariant>>& properties)
{
    ViewController* screen = ScreenRegistry::create(QString::fromLatin1(className));
    if (!screen)
        return;
    for (const auto& [name, value] : properties)
        ScreenRegistry::set(screen, name, value);
    push(screen);
}

void StoreDetailVC::commentStart()
{
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    // The price goes on as the raw value from the record, not as the text shown on the page.
    pushNamed("SCommentVC", {{"storeId", m_storeId}, {"price", m_record.price}});
}

void StoreDetailVC::favourStart()
{
    // Asks for a login here, where requestFavourStart would simply return without a user.
    if (!VovePortal::share().isLogin()) {
        commonPoboTipsView();
        return;
    }
    requestFavourStart();
}

void StoreDetailVC::correctionStart() { pushNamed("SCorrectionVC", {{"storeId", m_storeId}}); }

void StoreDetailVC::pictureStart()
{
    // Also covers a record without "imageNum", whose count stays 0.
    if (m_record.imageNum < 1)
        return;
    pushNamed("SPictureListVC", {{"storeId", m_record.storeId}, {"picNum", m_record.imageNum}});
}

void StoreDetailVC::addressStart()
{
    // The map screen needs a loaded record with both coordinates non-zero; otherwise the tap does
    // nothing. It receives the raw map and not the parsed record.
    if (!m_dicDetail || !m_record.hasPosition())
        return;
    auto* map = new StoreMapVC;
    map->setDicStore(*m_dicDetail);
    push(map);
}

void StoreDetailVC::commentListStart()
{
    pushNamed("SCommentListVC", {{"storeId", m_record.storeId},
                                 {"price", m_record.price},
                                 {"rate", int(m_record.praiseRate)},
                                 {"commentNum", m_record.commentNum}});
}

void StoreDetailVC::descriptionStart()
{
    auto* page = new SDescriptionVC;
    page->setDescription(m_record.description);
    push(page);
}

void StoreDetailVC::tapLoverHeader(qint64 woId) { member_timeline::open(this, woId); }

void StoreDetailVC::telStart()
{
    // Offers just the first usable number of the list. It is stored because the sheet's answer
    // arrives later and brings only a button index.
    const QString number = store_detail::firstTelephoneNumber(m_record.tel);
    if (number.isEmpty())
        return;
    m_storeTel = number;
    auto* sheet = new ActionSheet(QStringLiteral("咨询电话"), this, QStringLiteral("取消"), QString(), {number});
    m_telSheet = sheet;
    sheet->showInView(view());
}

void StoreDetailVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    // Reacts only to the number's button on the sheet opened last by telStart; cancelling, or
    // another sheet, ends here.
    if (!sheet || sheet != m_telSheet || index != sheet->firstOtherButtonIndex())
        return;
    // Spaces are dropped for the address, so "12 34" is dialled as "1234". The result is tested
    // before it is handed to the system.
    const QUrl url = store_detail::telephoneUrl(m_storeTel);
    Application* app = Application::sharedApplication();
    if (url.isValid() && app)
        app->openURL(url);
}
