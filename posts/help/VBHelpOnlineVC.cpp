/*
 * Runs the help tab as a table whose row 0 is the card and whose row n stands for question n - 1
 * in the base page's array(). requestActionWithType() loads through requestFeed(), which stores
 * the solved total, changes the array and then calls endListLoad(); refresh() fetches the same
 * feed but hands the result to the base's own callbacks. The card's buttons open an expert's page.
 * The ask button and the publish guide both lead to the pop-up, which calls back here to open a
 * composer.
 */
#include "posts/help/VBHelpOnlineVC.h"

#include "core/session/VovePortal.h"
#include "core/session/DataCenter.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/GuidePicture.h"
#include "core/shell/ShellOverlay.h"
#include "groups/common/GroupNavigation.h"
#include "groups/common/HomeTabBar.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "posts/share/ExpertKinds.h"
#include "wall/detail/ItemActions.h"
#include "widgets/VBImageHintView.h"

using namespace platform;

namespace {

const QString kHelpTopCellID = QStringLiteral("VBHelpTopCell");
const QString kQuestionCellID = QStringLiteral("VBGroupDetailTableCell");
// A row past the loaded questions.
constexpr qreal kMissingRowHeight = 44;

} // namespace

VBHelpOnlineVC::VBHelpOnlineVC(QObject* parent) : VBGroupDetailVC(parent)
{
    // A tab of the home bar, as every tab screen is.
    TabBarMainBaseVC::followBarItems(this);
}

// The card and the pop-up hold this page as their delegate, and the pop-up sits on the application
// window, so both are detached here. The guide is taken off the screen too, since its tap handler
// does nothing once the page is gone.
VBHelpOnlineVC::~VBHelpOnlineVC()
{
    if (m_topCell)
        m_topCell->setDelegate(nullptr);
    if (m_guideIV)
        ShellOverlay::removeAndRelease(m_guideIV);
    if (m_chooser)
        m_chooser->setDelegate(nullptr);
}

VBGroupDetailTableCell* VBHelpOnlineVC::makePostCell(const QString& reuseIdentifier) const
{
    return reuseIdentifier.isEmpty() ? VBExpertDynamicCell::create() : VBExpertDynamicCell::create(reuseIdentifier);
}

PostReplyBar* VBHelpOnlineVC::makeReplyBar() { return new TabBarReplyBar(this, &entity(), this); }

void VBHelpOnlineVC::viewDidLoad()
{
    // The base asks for the first page; requestActionWithType() makes it the feed's.
    VBGroupDetailVC::viewDidLoad();
    // A plain title: no order menu here.
    navigationItem()->setTitleView(nullptr);
    navigationItem()->setTitle(QStringLiteral("求助"));
    if (Button* ask = rightNaviButton()) {
        ask->setImage(Image::named(QStringLiteral("onlineHelpAskIcon")), ControlStateNormal);
        ask->setImage(Image::named(QStringLiteral("onlineHelpAskIcon")), ControlStateHighlighted);
    }
}

void VBHelpOnlineVC::viewWillAppear(bool animated)
{
    // The base goes first, then the tab's own state is set on every appearance, not just at load,
    // so returning from another screen restores the bar items and the current navigation.
    VBGroupDetailVC::viewWillAppear(animated);
    TabBarMainBaseVC::showBarItemsOnTabBar(this);
    BNPointers::singleton().setCurrentNavi(BNPointers::singleton().homeNavi());
    helpHintView();
}

// --- The feed ----------------------------------------------------------------------------------

void VBHelpOnlineVC::requestFeed(int type, int start, int count)
{
    // Without a signed-in user an invalid QVariant is sent in place of the id, and the feed is
    // still requested.
    auto user = VovePortal::share().user();
    // The reply may arrive after the page is destroyed; the QPointer then reads null and the reply
    // is dropped.
    QPointer<VBHelpOnlineVC> self(this);
    netLayer()->helpGroupsDynamicWithUserID(
        user ? user->woid() : QVariant(), start, count,
        [self, type](const QList<std::shared_ptr<VBPost>>& questions, int total) {
            if (!self)
                return;
            self->m_newsNum = total;
            // Type 2 loads further questions and appends them; every other type starts over and
            // replaces the list. The array must be changed before endListLoad(), which ends the
            // load for the rows now held.
            if (type == 2)
                self->array() += questions;
            else
                self->array() = questions;
            self->endListLoad(type, true, questions.size());
        },
        [self, type] {
            // A failure leaves the questions and the solved total as they were, but the load must
            // still be ended.
            if (self)
                self->endListLoad(type, false, 0);
        });
}

void VBHelpOnlineVC::requestActionWithType(int type)
{
    if (!tableView())
        return;
    // The offset counts questions, not rows, so the card is left out: with 20 questions loaded,
    // type 2 asks from 20, where any other type asks from 0.
    requestFeed(type, type == 2 ? int(array().size()) : 0, tableView()->countPerPage());
}

void VBHelpOnlineVC::refresh()
{
    auto user = VovePortal::share().user();
    QPointer<VBHelpOnlineVC> self(this);
    // The base chooses how many questions to fetch and supplies both callbacks; this page only
    // adds the request, always from offset 0.
    refreshKeepingReplied([this, self, user](int count, auto complete, auto failure) {
        netLayer()->helpGroupsDynamicWithUserID(
            user ? user->woid() : QVariant(), 0, count,
            [self, complete](const QList<std::shared_ptr<VBPost>>& questions, int total) {
                // The total is stored before complete() runs, so a card configured during that
                // call already shows the new number.
                if (self)
                    self->m_newsNum = total;
                complete(questions);
            },
            std::move(failure));
    });
}

void VBHelpOnlineVC::scrollToTopAndRefresh()
{
    // The table's own row count is asked, because scrolling to row 0 needs that row to exist in
    // the table. The jump is not animated, and the reload follows either way.
    if (tableView() && tableView()->tableView()->numberOfRowsInSection(0) > 0)
        tableView()->tableView()->scrollToRowAtIndexPath(IndexPath{0, 0}, TableViewScrollPosition::Top, false);
    requestActionWithType(1);
}

// --- Rows --------------------------------------------------------------------------------------

int VBHelpOnlineVC::numberOfRowsInSection(TableView*, int) { return int(array().size()) + 1; }

TableViewCell* VBHelpOnlineVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row != 0)
        return VBGroupDetailVC::cellForRowAtIndexPath(table, p);
    auto* cell = qobject_cast<VBHelpTopCell*>(table->dequeueReusableCellWithIdentifier(kHelpTopCellID));
    if (!cell) {
        cell = VBHelpTopCell::create(kHelpTopCellID);
        // A reused card keeps its delegate, so this is set only on creation. The pointer is kept
        // for the destructor to detach.
        cell->setDelegate(this);
        m_topCell = cell;
    }
    // Runs for new and reused cards alike, so each display picks up the latest total.
    cell->configWithSolvedNumber(m_newsNum);
    return cell;
}

qreal VBHelpOnlineVC::heightForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    if (p.row == 0)
        return VBHelpTopCell::kHeight;
    // With 3 questions, rows 1 to 3 pass; row 4 gives 3 >= 3 and gets the fixed height, so the
    // array is not read past its end.
    if (p.row - 1 >= array().size())
        return kMissingRowHeight;
    return VBGroupDetailVC::heightForRowAtIndexPath(table, p);
}

void VBHelpOnlineVC::didSelectRowAtIndexPath(TableView* table, const IndexPath& p)
{
    // Deselecting comes before the range check so that a tap on the card's row loses its highlight
    // too.
    table->deselectRowAtIndexPath(p, true);
    if (p.row < 1 || p.row - 1 >= array().size())
        return;
    ViewController* thread = ScreenRegistry::create(QStringLiteral("VBHelpOnlineDetailVC"));
    if (!thread)
        return;
    ScreenRegistry::set(thread, "postID", array().at(p.row - 1)->ID);
    pushOnHome(thread);
}

// --- Navigation --------------------------------------------------------------------------------

void VBHelpOnlineVC::openExpertHome(int helpType)
{
    // An unknown type yields no kind, and then no screen is created. The group comes from the
    // kind, so callers pass only the type, 6 to 9 in this class.
    const auto kind = ExpertKinds::byHelpType(helpType);
    ViewController* page = kind ? ScreenRegistry::create(QStringLiteral("VBExpertHomepageVC")) : nullptr;
    if (!page)
        return;
    ScreenRegistry::set(page, "groupID", kind->groupID);
    ScreenRegistry::set(page, "type", helpType);
    wall::pushScreen(this, page);
}

void VBHelpOnlineVC::openComposer(int helpType)
{
    const auto kind = ExpertKinds::byHelpType(helpType);
    ViewController* composer = kind ? ScreenRegistry::create(QStringLiteral("VBHelpPublishVC")) : nullptr;
    if (!composer)
        return;
    ScreenRegistry::set(composer, "helpType", helpType);
    ScreenRegistry::set(composer, "groupID", kind->groupID);
    pushOnHome(composer);
}

void VBHelpOnlineVC::openQuestionChooser()
{
    // The QPointer clears itself once the pop-up has been deleted, so chooser() does not return a
    // stale one.
    m_chooser = VBHelpPublishChooseVC::showOverAppWindow(this);
}

void VBHelpOnlineVC::rightButtonTapAction()
{
    // The reply input is put away before the pop-up covers the page.
    hideEmojiBoardSystem();
    openQuestionChooser();
}

void VBHelpOnlineVC::backButtonTapAction()
{
    // Style 0 pops, style 1 (the tab's) toggles the side menu; no notice
    // goes out as from a group page.
    VBNavigationVC::backButtonTapAction();
}

// --- Reply bar and tab bar ---------------------------------------------------------------------

void VBHelpOnlineVC::publishInfoInputTextView()
{
    VBGroupDetailVC::publishInfoInputTextView();
    hideHomeTabbar();
}

void VBHelpOnlineVC::hideEmojiBoardSystem() { VBGroupDetailVC::hideEmojiBoardSystem(); }

void VBHelpOnlineVC::hideHomeTabbar() { home_tab_bar::setHidden(true); }

void VBHelpOnlineVC::showHomeTabbar() { home_tab_bar::setHidden(false); }

// --- Guides ------------------------------------------------------------------------------------

void VBHelpOnlineVC::postPublishTraining()
{
    QPointer<VBHelpOnlineVC> self(this);
    // The cast below relies on this builder returning an ImageView. The point passed last, (290,
    // 30), falls within the area helpPublishTrainingIVPressed() accepts.
    View* shown = ShellOverlay::addOnceInTurn(QString::fromLatin1(kPublishGuideKey), [self]() -> ShellOverlay::InTurn {
        auto* guide = new ImageView(QRectF(0, 0, 320, 568));
        guide->setImage(Image::named(QStringLiteral("helpGuide")));
        return ShellOverlay::guidePicture(
            guide,
            [self](const QPointF& at) {
                if (self)
                    self->helpPublishTrainingIVPressed(at);
            },
            QPointF(290, 30));
    });
    if (shown)
        m_guideIV = static_cast<ImageView*>(shown);
}

void VBHelpOnlineVC::helpPublishTrainingIVPressed(const QPointF& point)
{
    // Only the ask button's place lets the guide go.
    if (!m_guideIV || point.x() <= 260 || point.y() >= 60)
        return;
    // The guide goes before the pop-up opens, and clearing the pointer makes a further tap stop at
    // the check above.
    ShellOverlay::removeAndRelease(m_guideIV);
    m_guideIV = nullptr;
    rightButtonTapAction();
}

void VBHelpOnlineVC::helpHintView()
{
    // Called on every appearance of the page, so it depends on the key to keep the hint from
    // coming back each time.
    ShellOverlay::addOnceInTurn(QString::fromLatin1(kUseGuideKey), []() -> ShellOverlay::InTurn {
        auto* hint = new VBImageHintView;
        hint->setImageName(QStringLiteral("helpHintIV"));
        return {hint, [hint] { hint->tapped(); }};
    });
}
