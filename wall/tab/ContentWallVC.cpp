/*
 * Runs the photo wall tab, where three filtered grids, a star grid and a feed of followed members
 * share one view. m_pageType says which of them shows and which one the requests serve, so it is
 * set before a list is asked to refresh. The list's delegate calls send the request; the reply
 * changes that page's array and then tells the list that its load has ended. Serial numbers let
 * only the latest grid request and the latest banner request take effect. Lists and the feed are
 * made when first needed, and nothing of the content is built before the first frame.
 */
#include "wall/tab/ContentWallVC.h"

#include "core/net/NetOperation.h"
#include "core/session/DataCenter.h"
#include "core/shell/RemoteImage.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/GuidePicture.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBSideBarVC.h"
#include "core/shell/VBUtility.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishProgressManager.h"
#include "wall/detail/ContentDetailVC.h"

using namespace platform;

namespace {

constexpr quint32 kTitleRed = 0xF96B61;
// This table and the next two are indexed by page type, so their order has to follow its values.
// This one covers the four grid pages; the other two cover just the three filters.
constexpr int kCountPerRow[] = {3, 3, 2, 2};
const char* const kItemTypes[] = {"pic,gif,video", "pic", "video"};
const char* const kFilterTitles[] = {"最新", "照片", "视频"};
const QString kBannerCell = QStringLiteral("bannerCell");
const QString kPhotosCell = QStringLiteral("RecentBrowseTableCell");
const QString kMengPetShowCell = QStringLiteral("MengPetShowCell");

// Guards each use of a page type as an index. It relies on the grid pages having consecutive
// values, and it also turns away the -1 that pageTypeOfTable gives for an unknown table.
bool isGridPage(int pageType) { return pageType >= ContentWallVC::AllItems && pageType <= ContentWallVC::StarShow; }
bool hasBannerRow(int pageType) { return pageType >= ContentWallVC::AllItems && pageType <= ContentWallVC::VideosOnly; }

} // namespace

ContentWallVC::ContentWallVC(QObject* parent) : TabBarMainBaseVC(parent) {}

ContentWallVC::~ContentWallVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Cells and lists may still exist after this object, so their way back to it is cut here.
    // Reused cells are not all in a list at any moment, which is why m_cells keeps track of them.
    for (const QPointer<TableViewCell>& cell : std::as_const(m_cells)) {
        if (auto* photos = qobject_cast<PhotosCell*>(cell.data()))
            photos->setDelegate(nullptr);
        else if (auto* meng = qobject_cast<MengPetShowCell*>(cell.data()))
            meng->setDelegate(nullptr);
    }
    ++m_gridSerial;
    ++m_bannerSerial;
    // The serials are raised before the cancels. A QPointer to this object is not yet null during
    // this destructor, so the serial is what would stop a callback that comes now.
    NetOperation::cancelSlot(m_gridRequest);
    NetOperation::cancelSlot(m_bannerRequest);
    for (const QPointer<BNPullTableView>& table : std::as_const(m_tables))
        if (table)
            table->setDelegate(nullptr);
    if (m_guideView)
        ShellOverlay::removeAndRelease(m_guideView);
    // A carousel whose banner row was never shown has no holder.
    for (const QPointer<BNBannerScrollView>& banners : std::as_const(m_bannerScrollViews))
        if (banners && !banners->parentWidget())
            delete banners.data();
    // The feed's view lies in ours: the feed goes first, taking its view along.
    delete m_partnerVC.data();
}

// --- Set-up ------------------------------------------------------------------------

void ContentWallVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    View* v = view();
    if (View* mask = maskView())
        mask->removeFromSuperview();
    v->setBackgroundColor(Color::clearColor());
    // Each page's list (and the feed) is made when its page first shows.
    m_tables.resize(4);
    // At start the door covers the wall: what it holds is built once the
    // first frame is up (or as soon as anything asks for a page).
    if (!platform::first_frame::hasBeenShown()) {
        // The wait may outlast the wall, so the callback holds a guarded pointer.
        QPointer<ContentWallVC> self(this);
        platform::first_frame::whenShown(this, [self] {
            if (self)
                self->buildContent();
        });
        return;
    }
    buildContent();
}

void ContentWallVC::buildContent()
{
    // Called from many places, since a tap or a page lookup can come before the first frame. The
    // first call with a loaded view does the work and later ones return at once.
    if (m_contentBuilt || !isViewLoaded())
        return;
    // Set before the work and not after it: choosing the page below looks up a list, which calls
    // back into this method.
    m_contentBuilt = true;
    // One carousel for each page with a banner row, so a carousel's place in the list is its page
    // type. They start without a parent; the banner cell takes each one in when it is made.
    for (int i = 0; i < 3; ++i) {
        auto* banners = new BNBannerScrollView(QRectF(0, 0, BNBannerScrollView::kWidth, kBannerRowHeight));
        m_bannerScrollViews << banners;
    }

    if (Button* camera = rightNaviButton()) {
        camera->setImage(Image::named(QStringLiteral("camera_unselected")), ControlStateNormal);
        camera->setImage(Image::named(QStringLiteral("camera_selected")), ControlStateHighlighted);
    }
    buildTitleControl();
    buildMenu();
    pageHideShownJudgementWithPageType(m_pageType);
    // A wall already on show lays its upload bar over all it holds.
    if (m_observing)
        view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());

    // Asked for on the next pass, as if the filter had been chosen.
    QPointer<ContentWallVC> self(this);
    // The page type is read when the call runs, not now, so a filter chosen in between is the one
    // asked for.
    performAfterDelay(this, 0, [self] {
        if (!self)
            return;
        if (self->m_pageType == PhotosOnly)
            self->menuPicOnlyPressed();
        else if (self->m_pageType == VideosOnly)
            self->menuVideoOnlyPressed();
        else
            self->menuAllPressed();
    });
    // Remembers the filter that a tap on the title returns to from the other two segments.
    m_lastMengChongType = m_pageType;
}

void ContentWallVC::buildTitleControl()
{
    auto* holder = new View(QRectF(0, 0, 180, 30));
    // The first segment has no title because the title button lies over it, from x -10 to 72 of
    // the 180 wide holder. That button handles the taps there.
    auto* segment = new SegmentedControl({QString(), QStringLiteral("达人"), QStringLiteral("关注")});
    segment->setFrame(holder->bounds());
    segment->setTintColor(Qt::white);
    TitleTextAttributes attributes;
    attributes.color = QColor(Qt::white);
    attributes.font = Font::systemFont(15);
    segment->setTitleTextAttributes(attributes, ControlStateNormal);
    // The chosen segment is filled white: its title takes the title's red.
    attributes.color = colorWithHex(kTitleRed).qcolor();
    segment->setTitleTextAttributes(attributes, ControlStateSelected);
    segment->setSelectedSegmentIndex(0);
    segment->addTarget(this, [this](Control*) { segmentChanged(); }, ControlEventValueChanged);
    holder->addSubview(segment);
    m_segment = segment;

    auto* title = new Button(ButtonType::Custom);
    title->setFrame(QRectF(-10, -1, 82, 32));
    title->titleLabel()->setFont(Font::helveticaLight(15));
    title->setTitleColor(colorWithHex(kTitleRed).qcolor());
    title->setTitle(QString::fromUtf8(kFilterTitles[0]));
    // Moves the title 8 to the left, which leaves room for the triangle at x 52 (82 - 30).
    title->setTitleEdgeInsets(EdgeInsets{0, -8, 0, 8});
    title->addTarget(this, [this](Control*) { titleButtonPressed(); }, ControlEventTouchUpInside);
    auto* triangle = new ImageView(Image::named(QStringLiteral("triangleDownRed")));
    triangle->setFrame(QRectF(title->width() - 30, 12, 11, 9));
    // The triangle lets touches through, so a tap on it still presses the title button.
    triangle->setUserInteractionEnabled(false);
    title->addSubview(triangle);
    holder->addSubview(title);
    m_titleButton = title;
    m_triangleDownIV = triangle;
    navigationItem()->setTitleView(holder);
}

void ContentWallVC::buildMenu()
{
    PhotoWallMenu* menu = PhotoWallMenu::create();
    menu->allContentsMenuSelected();
    menu->setDelegate(this);
    menu->setFrame(QRectF(160 - menu->width() / 2, 69, menu->width(), menu->height()));
    view()->addSubview(menu);
    // The full height is kept here because opening and closing the menu animate its height, down
    // to 0.
    m_menuHeight = menu->height();
    // Clipping makes the entries appear and vanish with the changing height instead of hanging out
    // below the menu.
    menu->setClipsToBounds(true);
    menu->setCornerRadius(12);
    menu->setHidden(true);
    m_menu = menu;
}

// --- Pages -------------------------------------------------------------------------

const QVariantList* ContentWallVC::arrayWithPageType(int pageType) const
{
    return isGridPage(pageType) ? &m_arrays[pageType] : nullptr;
}

BNPullTableView* ContentWallVC::tableForPageType(int pageType) const
{
    if (!isGridPage(pageType) || !isViewLoaded())
        return nullptr;
    // A lookup that makes what it lacks, hence the casts in a const method. Before the view is
    // loaded, or for a page that is no grid, it gives null.
    const_cast<ContentWallVC*>(this)->buildContent();
    if (!m_tables.at(pageType))
        m_tables[pageType] = const_cast<ContentWallVC*>(this)->makeTable(pageType);
    return m_tables.at(pageType).data();
}

// Just above the tab's background picture: below it nothing shows.
void ContentWallVC::layUnderOverlays(View* content)
{
    View* v = view();
    // The background serves as the mark only while it lies directly in this view; otherwise the
    // content goes to the very bottom.
    if (ImageView* background = backgroundView(); background && background->superview() == v)
        v->insertSubviewAbove(content, background);
    else
        v->insertSubview(content, 0);
}

BNPullTableView* ContentWallVC::makeTable(int pageType)
{
    View* v = view();
    auto* table = new BNPullTableView(v->bounds());
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    table->setDelegate(this);
    // The list is given the address of the page's own array, so the replies change that array in
    // place.
    table->setDataSourceArray(&m_arrays[pageType]);
    table->setCountPerPage(kCountPerPage);
    table->setCountPerRow(kCountPerRow[pageType]);
    table->tableView()->setBackgroundColor(Color::clearColor());
    // Under the menu, the guide and the hint bar laid over the wall; the
    // lists are see-through, so one made for another page stays hidden.
    layUnderOverlays(table);
    table->setHidden(pageType != m_pageType);
    return table;
}

platform::ViewController* ContentWallVC::partnerVC() const
{
    // Made on the first call with a loaded view. If no screen can be created the result is null
    // and the next call tries again, so callers have to expect null.
    if (!m_partnerVC && isViewLoaded()) {
        const_cast<ContentWallVC*>(this)->buildContent();
        m_partnerVC = ScreenRegistry::create(QStringLiteral("PoBoPartnerVC"));
        if (m_partnerVC) {
            View* wall = const_cast<ContentWallVC*>(this)->view();
            View* feed = m_partnerVC->view();
            feed->setFrame(wall->bounds());
            const_cast<ContentWallVC*>(this)->layUnderOverlays(feed);
        }
    }
    return m_partnerVC;
}

BNPullTableView* ContentWallVC::tableWithPageType(int pageType)
{
    // Unlike tableForPageType, this also brings the page on show. Code that only needs the list,
    // such as a reply, has to use the other one.
    pageHideShownJudgementWithPageType(pageType);
    return tableForPageType(pageType);
}

void ContentWallVC::pageHideShownJudgementWithPageType(int pageType)
{
    // The wanted page is made first, so the loops below find it and set its visibility together
    // with the others.
    if (pageType == Following)
        partnerVC();
    else
        tableForPageType(pageType);
    for (int i = 0; i < m_tables.size(); ++i)
        if (m_tables.at(i))
            m_tables.at(i)->setHidden(i != pageType);
    if (m_partnerVC && m_partnerVC->isViewLoaded())
        m_partnerVC->view()->setHidden(pageType != Following);
    // The menu has to stay on top of whichever page was just shown.
    if (m_menu)
        view()->bringSubviewToFront(m_menu);
}

int ContentWallVC::pageTypeOfTable(const TableView* table) const
{
    // The data source calls pass the inner table view, so the page is found by comparing that and
    // not the pull list around it.
    for (int i = 0; i < m_tables.size(); ++i)
        if (m_tables.at(i) && m_tables.at(i)->tableView() == table)
            return i;
    return -1;
}

void ContentWallVC::refresh()
{
    if (!isViewLoaded())
        return;
    // The feed is a separate screen and not one of the lists here, so it is refreshed through a
    // method called by name.
    if (m_pageType == Following) {
        pageHideShownJudgementWithPageType(Following);
        ScreenRegistry::call(partnerVC(), "refresh");
        return;
    }
    if (BNPullTableView* table = tableWithPageType(m_pageType))
        table->refreshAnimated(true);
}

// --- Title control and menu --------------------------------------------------------

bool ContentWallVC::titleControlEnabled() const
{
    return m_titleButton && m_titleButton->isUserInteractionEnabled() && m_segment
           && m_segment->isUserInteractionEnabled();
}

// Both parts are locked while a grid request runs and freed in endGridLoad. An outdated reply
// doesn't free them, as the newer request is still running.
void ContentWallVC::setTitleControlEnabled(bool enabled)
{
    if (m_titleButton)
        m_titleButton->setUserInteractionEnabled(enabled);
    if (m_segment)
        m_segment->setUserInteractionEnabled(enabled);
}

void ContentWallVC::markTitleRed(bool red)
{
    if (m_triangleDownIV)
        m_triangleDownIV->setImage(Image::named(red ? QStringLiteral("triangleDownRed") : QStringLiteral("triangleDownWhite")));
    if (m_titleButton)
        m_titleButton->setTitleColor(red ? colorWithHex(kTitleRed).qcolor() : QColor(Qt::white));
}

void ContentWallVC::segmentChanged()
{
    buildContent();
    const int index = m_segment ? m_segment->selectedSegmentIndex() : 0;
    // Index 0 is left to titleButtonPressed, which also decides between going back to the filter
    // and opening the menu.
    if (index != 1 && index != 2)
        return;
    markTitleRed(false);
    menuHideAction();
    if (index == 1) {
        // Set before the refresh, because tableRefreshAction picks its request by this value.
        m_pageType = StarShow;
        if (BNPullTableView* table = tableWithPageType(StarShow))
            table->refreshAnimated(true);
    } else {
        m_pageType = Following;
        pageHideShownJudgementWithPageType(Following);
        ScreenRegistry::call(partnerVC(), "refresh");
    }
}

void ContentWallVC::titleButtonPressed()
{
    buildContent();
    markTitleRed(true);
    // Coming from another segment, a tap only returns to the last filter and reloads it. With the
    // first segment already chosen, it opens or closes the menu.
    if (m_segment && m_segment->selectedSegmentIndex() != 0) {
        m_pageType = m_lastMengChongType;
        if (BNPullTableView* table = tableWithPageType(m_pageType))
            table->refreshAnimated(true);
    } else if (m_menu) {
        // Half the height decides for a menu caught in between: with a full height of 120, one at
        // 70 is closed and one at 50 is opened again.
        if (!m_menu->isHidden() && m_menu->height() > m_menuHeight / 2)
            menuHideAction();
        else
            menuPresentAction();
    }
    // Done last, since the branches above need to know which segment was chosen before the tap.
    if (m_segment)
        m_segment->setSelectedSegmentIndex(0);
}

void ContentWallVC::menuPresentAction()
{
    buildContent();
    PhotoWallMenu* menu = m_menu;
    if (!menu)
        return;
    view()->bringSubviewToFront(menu);
    menu->setHidden(false);
    // Shown at height 0 first, so that the animation below has a closed menu to grow from.
    menu->setHeight(0);
    const qreal full = m_menuHeight;
    QPointer<PhotoWallMenu> guard(menu);
    animate(0.25, [guard, full] {
        if (guard)
            guard->setHeight(full);
    });
}

void ContentWallVC::menuHideAction()
{
    // Called on every drag and page change, so a menu that is already hidden starts no animation.
    PhotoWallMenu* menu = m_menu;
    if (!menu || menu->isHidden())
        return;
    QPointer<PhotoWallMenu> guard(menu);
    animate(
        0.25,
        [guard] {
            if (guard)
                guard->setHeight(0);
        },
        [guard](bool) {
            // A menu opened again meanwhile stays.
            if (guard && guard->height() == 0)
                guard->setHidden(true);
        });
}

void ContentWallVC::menuAllPressed() { chooseFilter(AllItems); }
void ContentWallVC::menuPicOnlyPressed() { chooseFilter(PhotosOnly); }
void ContentWallVC::menuVideoOnlyPressed() { chooseFilter(VideosOnly); }

void ContentWallVC::chooseFilter(int pageType)
{
    // The page type has to be one of the three filters, because it picks the title from a table
    // with three entries.
    m_isVideoOnly = pageType == VideosOnly;
    m_pageType = pageType;
    m_lastMengChongType = pageType;
    if (m_titleButton) {
        m_titleButton->setTitle(QString::fromUtf8(kFilterTitles[pageType]));
        if (pageType == AllItems)
            m_titleButton->setImage(Image());
    }
    // The menu closes with the choice; during set-up, when this runs without a tap, the menu is
    // hidden and nothing moves.
    menuHideAction();
    if (BNPullTableView* table = tableWithPageType(pageType))
        table->refreshAnimated(true);
}

// --- Requests ----------------------------------------------------------------------

void ContentWallVC::BNPullTableViewDidTriggerRefreshment() { tableRefreshAction(); }
void ContentWallVC::BNPullTableViewDidTriggerNextPageLoading() { tableNextPageLoadingAction(); }

void ContentWallVC::tableRefreshAction()
{
    // Type 1 asks for the first page and type 2 for the next one. A refreshed filter page fetches
    // its banners too; the star page has no banner row and asks for its grid alone.
    if (m_pageType == StarShow) {
        starShowRequestActionWithType(1);
    } else {
        mengChongRequestActionWithType(1);
        bannerRequestAction();
    }
}

void ContentWallVC::tableNextPageLoadingAction()
{
    // Loading further items leaves the banners as they are.
    if (m_pageType == StarShow)
        starShowRequestActionWithType(2);
    else
        mengChongRequestActionWithType(2);
}

void ContentWallVC::mengChongRequestActionWithType(int type)
{
    // Stops a page type that has no entry in kItemTypes before it is used as an index.
    if (!hasBannerRow(m_pageType))
        return;
    QVariantMap params{{QStringLiteral("itemtype"), QString::fromLatin1(kItemTypes[m_pageType])}};
    sendGridRequest(QStringLiteral("pic/getPicBymeng"), m_pageType, type, params);
}

void ContentWallVC::starShowRequestActionWithType(int type)
{
    if (m_pageType != StarShow)
        return;
    sendGridRequest(QStringLiteral("pic/getPicByJingPin"), StarShow, type, {});
}

void ContentWallVC::sendGridRequest(const QString& path, int pageType, int type, QVariantMap params)
{
    BNPullTableView* table = tableForPageType(pageType);
    const int n = table ? table->countPerPage() : kCountPerPage;
    // The paging position the reply is applied at.
    const qsizetype held = m_arrays[pageType].size();
    int index = 0;
    if (type == 2) {
        // Avoids a division by zero. It returns before the title is locked or the running request
        // cancelled, so nothing is left waiting.
        if (n == 0)
            return;
        // The next page's number is the count of items held divided by the page size, rounded up:
        // with 20 a page, 40 items give index 2 and 45 give index 3.
        index = int((held + n - 1) / n);
    }
    params.insert(QStringLiteral("index"), index);
    params.insert(QStringLiteral("num"), n);
    setTitleControlEnabled(false);
    ++m_gridSerial;
    // The serial goes up before the cancel, so the old request counts as outdated even if
    // cancelling it should call back.
    NetOperation::cancelSlot(m_gridRequest);
    const quint64 serial = m_gridSerial;
    QPointer<ContentWallVC> self(this);
    m_gridRequest = NetOperation::operationStartImmediatelyWithPath(
        path, params,
        [self, serial, pageType, type, held](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_gridSerial)
                return;
            // The slot is emptied only after the serial test; otherwise an old reply could drop
            // the request that replaced it.
            self->m_gridRequest.reset();
            const QVariant list = reply.value(QStringLiteral("list"));
            // An error code and a reply without a proper list are both failed loads: the items
            // held stay, and the list is still told that the load has ended.
            if (code != 0 || list.typeId() != QMetaType::QVariantList) {
                self->endGridLoad(pageType, type, false, 0);
                return;
            }
            const QVariantList items = list.toList();
            // The small pictures are fetched ahead, before the rows that show them are filled.
            // Items without a path are passed over.
            for (const QVariant& item : items) {
                const QString small = item.toMap().value(QStringLiteral("smallpath")).toString();
                if (!small.isEmpty())
                    RemoteImage::setImageForPrefetchWithURL(RemoteImage::prefetchIV(), QUrl(small));
            }
            QVariantList& array = self->m_arrays[pageType];
            // A refresh replaces the items. A next page is added at the size held when it was
            // asked for: if 40 were held and 60 are there now, the array is cut to 40 before the
            // new items follow, so none comes twice.
            if (type == 1)
                array.clear();
            else if (array.size() > held)
                array.resize(held);
            array += items;
            // The array has to be complete before this call, since the list reads it to lay out
            // its rows.
            self->endGridLoad(pageType, type, true, items.size());
        },
        [self, serial, pageType, type](HttpOperation&, const HttpError&) {
            if (!self || serial != self->m_gridSerial)
                return;
            self->m_gridRequest.reset();
            self->endGridLoad(pageType, type, false, 0);
        });
}

void ContentWallVC::endGridLoad(int pageType, int type, bool finished, qint64 count)
{
    // Looks the list up without showing it, so a reply for one page can't change which page is on
    // show.
    if (BNPullTableView* table = tableForPageType(pageType)) {
        if (type == 1)
            table->didEndRefreshmentWithRequestFinished(finished, count);
        else
            table->didEndNextPageLoadingWithRequestFinished(finished, count);
    }
    // Reached after success and failure alike, so a failed load doesn't leave the title locked.
    setTitleControlEnabled(true);
}

void ContentWallVC::bannerRequestAction()
{
    // Banners have a serial and a slot of their own, so a new grid request doesn't cancel them,
    // nor they a grid request.
    ++m_bannerSerial;
    NetOperation::cancelSlot(m_bannerRequest);
    const quint64 serial = m_bannerSerial;
    QPointer<ContentWallVC> self(this);
    m_bannerRequest = NetOperation::operationStartImmediatelyWithPath(
        QStringLiteral("banner/getBannerPicList"), QVariantMap{{QStringLiteral("type"), QStringLiteral("1")}},
        [self, serial](HttpOperation&, const ServiceReply& reply, qint64 code) {
            if (!self || serial != self->m_bannerSerial)
                return;
            self->m_bannerRequest.reset();
            const QVariant list = reply.value(QStringLiteral("list"));
            // A failed banner load is not reported and leaves the banners shown before in place.
            if (code != 0 || list.typeId() != QMetaType::QVariantList)
                return;
            // One reply fills all three carousels, including those whose page isn't on show, so a
            // change of filter finds them ready.
            self->m_bannerArray = VBBanner::entitiesFromJsonArray(list.toList());
            for (const QPointer<BNBannerScrollView>& banners : std::as_const(self->m_bannerScrollViews))
                if (banners)
                    banners->setBannerWithArray(self->m_bannerArray);
        },
        [self, serial](HttpOperation&, const HttpError&) {
            if (self && serial == self->m_bannerSerial)
                self->m_bannerRequest.reset();
        });
}

// --- Rows --------------------------------------------------------------------------

int ContentWallVC::numberOfRowsInSection(TableView* table, int)
{
    const int pageType = pageTypeOfTable(table);
    if (!isGridPage(pageType))
        return 0;
    // Rows are rounded up and the banner row is added: 7 items at 3 a row give 3 + 1 = 4 rows, and
    // on the star page, at 2 a row, 4 rows. An empty filter page still has its banner row.
    const qsizetype h = m_arrays[pageType].size();
    const int p = kCountPerRow[pageType];
    return int((h + p - 1) / p) + (hasBannerRow(pageType) ? 1 : 0);
}

qreal ContentWallVC::heightForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    const int pageType = pageTypeOfTable(table);
    // The two pages with MengPetShowCell rows use that cell's fixed height; of these, only the
    // video page starts with a banner.
    if (pageType == StarShow || pageType == VideosOnly)
        return p.row == 0 && pageType != StarShow ? kBannerRowHeight : MengPetShowCell::kRowHeight;
    if (p.row == 0)
        return kBannerRowHeight;
    // The photo tiles are square, so a row is as high as a tile is wide: 320 / 3, about 106.7. The
    // qMax keeps an unknown table's -1 from being used as an index.
    return BNBannerScrollView::kWidth / kCountPerRow[qMax(0, pageType)];
}

TableViewCell* ContentWallVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    const int pageType = pageTypeOfTable(table);
    if (!isGridPage(pageType))
        return nullptr;
    if (hasBannerRow(pageType) && p.row == 0) {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kBannerCell);
        // A reused banner cell needs no filling, as it already holds this page's carousel, which
        // is refilled by the banner reply.
        if (cell)
            return cell;
        cell = new TableViewCell(TableViewCellStyle::Default, kBannerCell);
        cell->setBackgroundColor(Color::clearColor());
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        if (BNBannerScrollView* banners = m_bannerScrollViews.value(pageType))
            cell->contentView()->addSubview(banners);
        return cell;
    }
    const bool photos = pageType == AllItems || pageType == PhotosOnly;
    // The identifier tells the two kinds of cell apart, so a dequeued cell is of the class that
    // fillCell expects for this page.
    const QString id = photos ? kPhotosCell : kMengPetShowCell;
    TableViewCell* cell = table->dequeueReusableCellWithIdentifier(id);
    if (!cell) {
        if (photos) {
            auto* c = new PhotosCell(TableViewCellStyle::Default, id);
            c->setDelegate(this);
            cell = c;
        } else {
            auto* c = new MengPetShowCell(TableViewCellStyle::Default, id);
            c->setDelegate(this);
            cell = c;
        }
        // Only new cells are noted; a dequeued one is already in the list.
        m_cells << QPointer<TableViewCell>(cell);
    }
    // Filled on the next pass, if the page still shows this kind of row.
    const int gridRow = hasBannerRow(pageType) ? p.row - 1 : p.row;
    QPointer<TableViewCell> guard(cell);
    QPointer<ContentWallVC> self(this);
    // The cell and the wall are both guarded, as either may be gone by the next pass. The row
    // passed on leaves out the banner: table row 1 is grid row 0 on a filter page.
    performAfterDelay(this, 0, [self, guard, pageType, gridRow] {
        if (self)
            self->fillCell(pageType, guard, gridRow);
    });
    return cell;
}

void ContentWallVC::fillCell(int pageType, const QPointer<TableViewCell>& cell, int row)
{
    if (!cell)
        return;
    const bool photos = pageType == AllItems || pageType == PhotosOnly;
    // The all and the photo page use the same kind of cell, so either one being on show is enough.
    // A video or star cell is filled only while its own page shows.
    const bool served = photos ? (m_pageType == AllItems || m_pageType == PhotosOnly) : m_pageType == pageType;
    if (!served)
        return;
    const QVariantList& array = m_arrays[pageType];
    const int p = kCountPerRow[pageType];
    const qsizetype first = qsizetype(row) * p;
    // The array may have been replaced by a shorter one since the cell was asked for, so the row
    // is checked again here.
    if (row < 0 || first >= array.size())
        return;
    // The last row may be short: of 7 items at 3 a row, row 2 starts at item 6 and gets one item.
    // The full count per row is passed along so that the cell can tell.
    const QVariantList items = array.mid(first, qMin<qsizetype>(p, array.size() - first));
    if (auto* c = qobject_cast<PhotosCell*>(cell.data()))
        c->configWithContent(items, p);
    else if (auto* c = qobject_cast<MengPetShowCell*>(cell.data()))
        c->configWithContents(items, p);
}

// Scrolling any of the lists puts the open menu away.
void ContentWallVC::scrollViewWillBeginDragging(ScrollView*) { menuHideAction(); }

// --- Opening items -----------------------------------------------------------------

void ContentWallVC::photosCellImageViewPressedWithContentID(qint64 contentID, const Image& image, int reviewStatus)
{
    openItem(contentID, image, reviewStatus, true);
}

void ContentWallVC::MengPetShowCellImageViewPressedWithContentID(qint64 contentID, const Image& image,
                                                                 int reviewStatus)
{
    openItem(contentID, image, reviewStatus, false);
}

void ContentWallVC::openItem(qint64 contentID, const Image& image, int reviewStatus, bool fromPhotosCell)
{
    // Items with these two states are not opened; a prompt is shown instead.
    if (reviewStatus == 4 || reviewStatus == 5) {
        VBUtility::promptJustText(kUnderReviewPrompt);
        return;
    }
    // A photo cell opens its item on the home navigation, the other kind on this wall's own. If
    // the home navigation is missing, the wall's own is used.
    NavigationController* navi = fromPhotosCell ? BNPointers::singleton().homeNaviAs<NavigationController>()
                                                 : navigationController();
    if (!navi)
        navi = navigationController();
    if (!navi)
        return;
    // Made only once there is a navigation to push it on, so no page is left without an owner.
    auto* detail = new ContentDetailVC;
    detail->setContentID(contentID);
    detail->setSmallImage(image);
    navi->pushViewController(detail, true);
}

// --- Publishing and the guide ------------------------------------------------------

void ContentWallVC::rightButtonTapAction()
{
    menuHideAction();
    // Without a side bar the tap just closes the menu.
    if (auto* sideBar = qobject_cast<VBSideBarVC*>(BNPointers::singleton().sideBarVC()))
        sideBar->cameraTrueActionWithDelegate(this);
}

void ContentWallVC::contentPublishTraining()
{
    // The door note can come again while the guide is up; a second guide is not laid over the
    // first.
    if (m_guideView)
        return;
    QPointer<ContentWallVC> self(this);
    // The picture is made inside the callback, so it is built only if the overlay asks for it. It
    // starts fully clear and is faded in below.
    QPointer<View> guide = ShellOverlay::addOnceInTurn(kGuideShownKey, [self]() -> ShellOverlay::InTurn {
        auto* guide = new ImageView(Image::named(QStringLiteral("contentPublishGuideImage")));
        guide->setFrame(QRectF(0, 0, 320, 568));
        guide->setAlpha(0);
        return ShellOverlay::guidePicture(
            guide,
            [self](const QPointF& at) {
                if (self)
                    self->contentPublishTrainingIVPressed(at);
            },
            QPointF(kGuideTouchLeft + 30, kGuideTouchBottom / 2));
    });
    // No view came back, so there is nothing to remember or fade in.
    if (!guide)
        return;
    // The cast relies on the callback above making an ImageView; the two have to be changed
    // together.
    m_guideView = static_cast<ImageView*>(guide.data());
    animate(0.25, [guide] {
        if (guide)
            guide->setAlpha(1);
    });
}

void ContentWallVC::contentPublishTrainingIVPressed(const QPointF& at)
{
    // Only a touch right of and above the two limits counts, the limits themselves excluded. A
    // touch anywhere else leaves the guide up.
    if (!(at.x() > kGuideTouchLeft && at.y() < kGuideTouchBottom) || !m_guideView)
        return;
    // The guide goes before the camera action starts, so it doesn't lie over what that opens.
    ShellOverlay::removeAndRelease(m_guideView);
    m_guideView = nullptr;
    rightButtonTapAction();
}

void ContentWallVC::publishCompleteAction()
{
    buildContent();
    markTitleRed(true);
    m_pageType = AllItems;
    // The choice goes through the menu's own button, as if the member had tapped it, instead of
    // calling chooseFilter directly.
    if (m_menu && m_menu->menuAll())
        m_menu->menuAll()->sendActionsForControlEvents(ControlEventTouchUpInside);
    if (m_segment)
        m_segment->setSelectedSegmentIndex(0);
}

// --- Appearance --------------------------------------------------------------------

void ContentWallVC::viewWillAppear(bool animated)
{
    TabBarMainBaseVC::viewWillAppear(animated);
    // Appearing twice without a disappearance between must not add the observers twice, or each
    // note would be handled twice. buildContent also reads this flag to learn whether the wall is
    // on show.
    if (!m_observing) {
        NotificationCenter& centre = NotificationCenter::defaultCenter();
        centre.addObserver(this, kNotePublishComplete, [this](const Notification&) { publishCompleteAction(); });
        centre.addObserver(this, kNoteDoorOpened, [this](const Notification&) { contentPublishTraining(); });
        m_observing = true;
    }
    // The publishing reports are followed from the start; the upload bar lies
    // over the lists and the menu, so a wall still waiting for the first
    // frame lays it when it builds them.
    VBPublishProgressManager& progress = VBPublishProgressManager::singleton();
    if (m_contentBuilt)
        view()->addSubview(progress.uploadingHV());
}

void ContentWallVC::viewWillDisappear(bool animated)
{
    TabBarMainBaseVC::viewWillDisappear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    // Just these two notes are dropped here, so they are heard only while the wall is on show. The
    // destructor removes whatever is left.
    centre.removeObserver(this, kNotePublishComplete);
    centre.removeObserver(this, kNoteDoorOpened);
    m_observing = false;
    menuHideAction();
}
