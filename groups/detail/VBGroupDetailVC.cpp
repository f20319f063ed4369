/*
 * Shows one group's page: a table whose row 0 holds the header and whose further rows hold posts.
 * Two independent requests feed it, one for the group and one for the posts, and each reads the
 * current group, tag, type and order members when it is sent. Choosing a tag or an order therefore
 * means changing those members first and loading the list again after. Header, menu and post rows
 * report back here as delegates, and the screens they open are created by name and pushed.
 * Sharing, deleting, following and replying are handed to helpers that work on the same post array
 * or reply entity.
 */
#include "groups/detail/VBGroupDetailVC.h"

#include "core/net/NetLayer.h"
#include "core/session/DataCenter.h"
#include "core/session/VBUtilityText.h"
#include "core/session/VovePortal.h"
#include "core/shell/MemberTimeline.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/VBUtility.h"
#include "groups/common/GroupNavigation.h"
#include "groups/data/GroupPaging.h"
#include "groups/detail/PostListActions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Keyboard.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishProgressManager.h"
#include "wall/detail/ItemActions.h"

using namespace platform;

namespace {

const QString kHeadCellID = QStringLiteral("detailHeadCell");
const QString kPostCellID = QStringLiteral("VBGroupDetailTableCell");

} // namespace

VBGroupDetailVC::VBGroupDetailVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
    m_share.withTag = true;
    // The share count rises only once WeChat has sent the share.
    post_list::countWeChatShares(this, [this] { return m_array; }, [this] {
        if (m_tableView)
            m_tableView->reloadData();
    });
}

VBGroupDetailVC::~VBGroupDetailVC()
{
    // Views and the notification centre may outlive the controller, so each is made to drop its
    // pointer here before the members go.
    NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& cell : m_cells) {
        if (auto* row = qobject_cast<VBGroupDetailTableCell*>(cell.data()))
            row->setDelegate(nullptr);
    }
    if (m_tableView)
        m_tableView->setDelegate(nullptr);
    if (m_headView)
        m_headView->setDelegate(nullptr);
    if (m_menu)
        m_menu->setDelegate(nullptr);
    if (m_replyBar && m_replyBar->emojiView())
        m_replyBar->emojiView()->setDelegate(nullptr);
    // This cell is used for measuring and is not handed to the table, so it is deleted here.
    delete m_detailCell;
}

QList<TableViewCell*> VBGroupDetailVC::cells() const { return group_paging::alive(m_cells); }

void VBGroupDetailVC::keepCell(TableViewCell* cell) { m_cells << cell; }

// --- Building ----------------------------------------------------------------------------------

void VBGroupDetailVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("最新发表"));
    if (View* mask = maskView())
        mask->removeFromSuperview();

    m_tableView = new BNPullTableView(view()->bounds(), view());
    // Made before the page has its screen's size: it follows the view.
    m_tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tableView->setDelegate(this);
    // The table receives the address of m_array, so the list must be changed in place and stay a
    // member for as long as the table uses it.
    m_tableView->setDataSourceArray(&m_array);
    m_tableView->setCountPerPage(kCountPerPage);
    m_tableView->setCountPerRow(1);
    m_tableView->tableView()->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->tableView()->setBackgroundColor(Color::clearColor());

    // One header is made for the life of the page and moved into whichever cell serves row 0,
    // which keeps its tag choice and its built grid across reloads.
    m_headView = VBGroupDetailHeadView::create();
    m_headView->setDelegate(this);
    m_headView->setNetLayer(m_netLayer);
    // The empty identifier marks the cell that heightForRowAtIndexPath measures with; cells for
    // display are created with kPostCellID.
    m_detailCell = makePostCell(QString());

    if (Button* add = rightNaviButton()) {
        add->setImage(Image::named(QStringLiteral("addPostNormal")), ControlStateNormal);
        add->setImage(Image::named(QStringLiteral("addPostHighlighted")), ControlStateHighlighted);
    }
    buildTitleButton();
    buildMenu();
    m_replyBar = makeReplyBar();

    // The two answers may come in either order. Row 0 shows an unfilled header until the group is
    // there, whether or not posts have arrived.
    groupRequestAction();
    requestActionWithType(1);
}

VBGroupDetailTableCell* VBGroupDetailVC::makePostCell(const QString& reuseIdentifier) const
{
    return reuseIdentifier.isEmpty() ? VBGroupDetailTableCell::create() : VBGroupDetailTableCell::create(reuseIdentifier);
}

// The bar gets the address of m_entity, the entity that replyBtnPressedActionWithPostID fills
// before opening the bar.
PostReplyBar* VBGroupDetailVC::makeReplyBar() { return new PostReplyBar(this, &m_entity, this); }

void VBGroupDetailVC::buildTitleButton()
{
    ImageView* triangle = nullptr;
    // The triangle is written before titleButton returns, so passing the address of a local is
    // enough.
    m_titleButton = VBGroupDetailMenu::titleButton(QStringLiteral("最新发表"), 10, &triangle, this,
                                                   [this] { titleButtonPressed(); });
    m_triangleDownImageView = triangle;
    navigationItem()->setTitleView(m_titleButton);
}

void VBGroupDetailVC::buildMenu()
{
    m_menu = VBGroupDetailMenu::create();
    m_menu->setDelegate(this);
    m_menu->setTitles(menuTitles());
    // The full height has to be kept here, because showMenu and hideMenu change the menu's own
    // height.
    m_menuHeight = m_menu->placeHidden(view(), kMenuCentreX, kMenuY);
}

QStringList VBGroupDetailVC::menuTitles() const
{
    return {QStringLiteral("最新发表"), QStringLiteral("最后回复"), QStringLiteral("只看精华")};
}

void VBGroupDetailVC::viewWillAppear(bool animated)
{
    MainBaseViewController::viewWillAppear(animated);
    postPublishTraining();
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    // Registered on each appearance and removed in viewWillDisappear, so a finished publish
    // refreshes this page only between those two calls. The reply bar's keyboard listening follows
    // the same pairing.
    centre.addObserver(this, kNotePublishComplete, [this](const Notification&) { refresh(); });
    if (m_replyBar)
        m_replyBar->listenToKeyboard(true);
    // The progress of a reply or post being published shows here.
    view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());
}

void VBGroupDetailVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.removeObserver(this, kNotePublishComplete);
    if (m_replyBar)
        m_replyBar->listenToKeyboard(false);
}

// --- Requests ----------------------------------------------------------------------------------

void VBGroupDetailVC::groupRequestAction()
{
    auto user = VovePortal::share().user();
    QPointer<VBGroupDetailVC> self(this);
    // Without a signed-in user an invalid QVariant is sent in place of the user id. The empty last
    // argument means a failed request does nothing here, and the group shown before stays.
    m_netLayer->groupDetailWithGroupID(m_groupID, user ? user->woid() : QVariant(),
                                       [self](const std::shared_ptr<VBUserGroup>& group) {
                                           if (!self)
                                               return;
                                           // Stored before the reload, since both the height and
                                           // the content of row 0 are read from m_group.
                                           self->m_group = group;
                                           if (self->m_tableView)
                                               self->m_tableView->reloadData();
                                       },
                                       {});
}

// Type 1 comes from the first load, a pull to refresh and a change of tag; type 2 comes from the
// next-page action. The paging helper supplies the start offset, and the page size is the table's.
void VBGroupDetailVC::requestActionWithType(int type)
{
    if (!m_tableView)
        return;
    group_paging::loadPage(
        this, m_tableView, m_array, type,
        [this](int start, auto complete, auto failure) {
            m_netLayer->postsWithGroupID(m_groupID, m_postTagID, m_postType, m_postTitle, m_orderType, start,
                                         m_tableView->countPerPage(), complete, failure);
        },
        [this] {
            // The header row shows also without posts.
            if (m_array.isEmpty() && m_tableView)
                m_tableView->reloadData();
        });
}

void VBGroupDetailVC::endListLoad(int type, bool finished, qint64 count)
{
    group_paging::endLoad(m_tableView, type, finished, count);
}

// Unlike a page load, this asks for posts from offset 0 with a count chosen by
// refreshKeepingReplied, using the same tag, type and order as the current list.
void VBGroupDetailVC::refresh()
{
    groupRequestAction();
    refreshKeepingReplied([this](int count, auto complete, auto failure) {
        m_netLayer->postsWithGroupID(m_groupID, m_postTagID, m_postType, m_postTitle, m_orderType, 0, count,
                                     std::move(complete), std::move(failure));
    });
}

void VBGroupDetailVC::tableRefreshAction()
{
    // The group is asked for again too, so the counts and join state in the header are renewed
    // along with the posts.
    groupRequestAction();
    requestActionWithType(1);
}

void VBGroupDetailVC::tableNextPageLoadingAction() { requestActionWithType(2); }

// --- Navigation buttons ------------------------------------------------------------------------

void VBGroupDetailVC::pushOnHome(ViewController* screen) { group_navigation::pushOnHome(this, screen); }

void VBGroupDetailVC::rightButtonTapAction()
{
    ViewController* composer = ScreenRegistry::create(QStringLiteral("VBPostPublishVC"));
    if (!composer)
        return;
    ScreenRegistry::set(composer, "groupID", m_groupID);
    // Stays empty while the group has not loaded; the composer still opens and gets the group id.
    // Each tag is passed as a map with "id" and "name", which spares the composer the group model.
    QVariantList tags;
    if (m_group)
        for (const auto& tag : std::as_const(m_group->groupTags))
            tags << QVariantMap{{QStringLiteral("id"), tag->ID}, {QStringLiteral("name"), tag->name}};
    ScreenRegistry::set(composer, "postTagArray", tags);
    wall::pushScreen(this, composer);
}

void VBGroupDetailVC::backButtonTapAction()
{
    if (NavigationController* navi = navigationController()) {
        // A page entered through "postGuide" returns to the root of the stack, and any other goes
        // back one screen.
        if (m_enterType == QLatin1String("postGuide"))
            navi->popToRootViewController(true);
        else
            navi->popViewController(true);
    }
    // Posted even when there is no navigation controller to pop.
    NotificationCenter::defaultCenter().post(kNoteMyGroupNeedRefreshed);
}

// --- The order menu ----------------------------------------------------------------------------

void VBGroupDetailVC::titleButtonPressed()
{
    if (!m_titleButton)
        return;
    // The button's selected flag is the record of whether the menu is open, so each tap flips it
    // first and then acts on the new value.
    m_titleButton->setSelected(!m_titleButton->isSelected());
    if (m_titleButton->isSelected())
        showMenu();
    else
        hideMenu();
}

void VBGroupDetailVC::showMenu()
{
    if (!m_menu)
        return;
    m_menu->setHidden(false);
    // The height starts at 0 so that the animation unrolls the menu down from its top edge to the
    // height saved by buildMenu.
    m_menu->setHeight(0);
    view()->bringSubviewToFront(m_menu);
    QPointer<VBGroupDetailMenu> menu = m_menu.data();
    const qreal height = m_menuHeight;
    animate(kMenuDuration, [menu, height] {
        if (menu)
            menu->setHeight(height);
    });
}

void VBGroupDetailVC::hideMenu()
{
    if (!m_menu)
        return;
    // The animation steps hold the menu weakly, as they may run after the page has been destroyed.
    QPointer<VBGroupDetailMenu> menu = m_menu.data();
    animate(
        kMenuDuration,
        [menu] {
            if (menu)
                menu->setHeight(0);
        },
        [menu](bool) {
            // Hidden only at the end; hiding it at the start would make the closing movement
            // invisible.
            if (menu)
                menu->setHidden(true);
        });
}

// Expects 0, 1 or 2, the index into both tables and into menuTitles. Choice 1 gives order "reply"
// with an empty type, while choice 2 gives an empty order with type "best", so order and type are
// never both set.
void VBGroupDetailVC::chooseOrder(int choice)
{
    static const char* const orders[] = {"default", "reply", nullptr};
    static const char* const types[] = {nullptr, nullptr, "best"};
    m_orderType = orders[choice] ? QString::fromLatin1(orders[choice]) : QString();
    m_postType = types[choice] ? QString::fromLatin1(types[choice]) : QString();
    if (m_titleButton) {
        // The menu is closed here without going through titleButtonPressed, so the flag must be
        // cleared by hand or the next tap would close instead of open.
        m_titleButton->setSelected(false);
        m_titleButton->setTitle(menuTitles().value(choice));
    }
    hideMenu();
    // Comes after the new order and type are stored, because the post request reads them from the
    // members.
    if (m_tableView)
        m_tableView->refreshAnimated(false);
}

void VBGroupDetailVC::menuNewPublishPressed() { chooseOrder(0); }
void VBGroupDetailVC::menuLastReplyPressed() { chooseOrder(1); }
void VBGroupDetailVC::menuEssencePressed() { chooseOrder(2); }

// --- Rows --------------------------------------------------------------------------------------

int VBGroupDetailVC::numberOfRowsInSection(TableView*, int) { return int(m_array.size()) + 1; }

// Row 0 is the header, so row n shows m_array[n - 1]: with 12 posts there are 13 rows, and row 12
// shows m_array[11].
TableViewCell* VBGroupDetailVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row == 0) {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kHeadCellID);
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Default, kHeadCellID);
            cell->setBackgroundColor(Color::clearColor());
            cell->contentView()->setBackgroundColor(Color::clearColor());
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        if (m_headView) {
            // Done on every call, because the table may hand out a different cell for row 0 than
            // the one that held the header last time.
            cell->contentView()->addSubview(m_headView);
            if (m_group)
                m_headView->configWithDictionary(m_group);
        }
        return cell;
    }
    auto* cell = qobject_cast<VBGroupDetailTableCell*>(table->dequeueReusableCellWithIdentifier(kPostCellID));
    if (!cell) {
        cell = makePostCell(kPostCellID);
        // Set once, when the cell is created; a reused cell already has it. keepCell records the
        // cell so the destructor can clear the delegate again.
        cell->setDelegate(this);
        keepCell(cell);
    }
    cell->setTag(p.row);
    // The array can shrink before the table has counted its rows again, so a row past the end is
    // left unconfigured.
    if (p.row - 1 < m_array.size())
        cell->configWithVBPost(m_array.at(p.row - 1), p);
    return cell;
}

qreal VBGroupDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath& p)
{
    // The height comes from a static function of the group alone, so it needs no header view and
    // gives 170 while m_group is null.
    if (p.row == 0)
        return VBGroupDetailHeadView::heightWithVBUserGroup(m_group.get());
    if (!m_detailCell || p.row - 1 >= m_array.size())
        return 0;
    return m_detailCell->heightWithVBPost(*m_array.at(p.row - 1));
}

void VBGroupDetailVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    table->deselectRowAtIndexPath(p, true);
    // Rejects the header row as well as rows past the end; the deselection above applies to them
    // too.
    if (p.row < 1 || p.row - 1 >= m_array.size())
        return;
    ViewController* thread = ScreenRegistry::create(QStringLiteral("VBPostDetailVC"));
    if (!thread)
        return;
    ScreenRegistry::set(thread, "postID", m_array.at(p.row - 1)->ID);
    wall::pushScreen(this, thread);
}

// --- Header ------------------------------------------------------------------------------------

void VBGroupDetailVC::pictureBtnPressedAction()
{
    // The album takes its id from the loaded group, so the button does nothing until the group
    // request has succeeded. The member button works the same way.
    if (!m_group)
        return;
    if (ViewController* album = ScreenRegistry::create(QStringLiteral("VBGroupPictureVC"))) {
        ScreenRegistry::set(album, "groupID", m_group->ID);
        wall::pushScreen(this, album);
    }
}

void VBGroupDetailVC::memberBtnPressedAction()
{
    if (!m_group)
        return;
    if (ViewController* members = ScreenRegistry::create(QStringLiteral("VBGroupMemberVC"))) {
        ScreenRegistry::set(members, "groupID", m_group->ID);
        wall::pushScreen(this, members);
    }
}

void VBGroupDetailVC::postTagBtnPressedAction(const QVariant& tagId)
{
    // The tag is kept, so later pages, refreshes and changes of order stay within it until another
    // tag is tapped. An ID with no value, as "全部" sends, replaces the earlier tag.
    m_postTagID = tagId;
    PromptManager::showLoadingPromptView();
    requestActionWithType(1);
}

// --- Post rows ---------------------------------------------------------------------------------

void VBGroupDetailVC::headImagePressedAction(const QVariant& authorId)
{
    // The author's timeline, or the member's own, goes on the home stack.
    pushOnHome(member_timeline::screenFor(authorId));
}

void VBGroupDetailVC::replyBtnPressedActionWithPostID(const QVariant& postId, const QVariant& postCreaterId, int index)
{
    m_requestMinCount = index;
    // Post and author must be set before the bar opens, so that the text typed belongs to this
    // post and not to the one replied to before.
    m_entity->setPostID(postId);
    m_entity->setCreaterID(postCreaterId);
    publishInfoInputTextView();
}

void VBGroupDetailVC::publishInfoInputTextView()
{
    if (m_replyBar)
        m_replyBar->publishInfoInputTextView();
}

void VBGroupDetailVC::hideEmojiBoardSystem()
{
    if (m_replyBar)
        m_replyBar->hideEmojiBoardSystem();
}

void VBGroupDetailVC::shareBtnWithPostID(const std::shared_ptr<VBPost>& post, const Image& image)
{
    m_share.open(this, view(), post, image);
}

void VBGroupDetailVC::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index)
{
    // The same m_share that opened the sheet receives the choice, so the sheet's answer meets the
    // post and image given to open.
    m_share.chosen(this, sheet, index);
}

void VBGroupDetailVC::deleteBtnPressedActionWithPostID(const QVariant& postId, const IndexPath&)
{
    // The post with that id goes, wherever it now stands.
    post_list::deletePost(this, &m_array, postId, m_netLayer, [this] {
        if (m_tableView)
            m_tableView->reloadData();
    });
}

void VBGroupDetailVC::smellButtonPressedWithPost(const std::shared_ptr<VBPost>& post)
{
    // The helper gets the whole array, not just the tapped post, and the full reload redraws other
    // rows by the same author as well.
    post_list::followAuthor(this, post, &m_array, [this] {
        if (m_tableView)
            m_tableView->reloadData();
    });
}
