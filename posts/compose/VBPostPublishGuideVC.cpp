/*
 * Loads the groups of the logged-in member and lists them two to a row under a blank spacer row; a
 * tap on a group opens the composer for it. The load starts once in viewDidLoad, and its reply
 * fills m_array and reloads the table. The row methods do the arithmetic between table rows and
 * pairs in that array, and the cells report taps back here as their delegate.
 */
#include "posts/compose/VBPostPublishGuideVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "groups/data/NetLayer_Group.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "posts/compose/VBPostPublishVC.h"
#include "publish/VBPublishProgressManager.h"

using namespace platform;

namespace {
const QString kSpacerIdentifier = QStringLiteral("headblankCellID");
} // namespace

VBPostPublishGuideVC::VBPostPublishGuideVC(QObject* parent) : MainBaseViewController(parent)
{
    m_netLayer = new NetLayer_Group(this);
}

VBPostPublishGuideVC::~VBPostPublishGuideVC()
{
    // A load cut short by leaving takes its prompt along.
    if (m_loading)
        PromptManager::hideLoadingPromptView();
    // The table calls this page through plain interfaces, so both links are cut before the page is
    // destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void VBPostPublishGuideVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("将帖子发布在"));
    m_tableView = new TableView(QRectF(0, 0, 320, DataCenter::appSize().height() + 20), TableViewStyle::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(Color::clearColor());
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setContentInset(EdgeInsets{64, 0, 0, 0});
    view()->addSubview(m_tableView);
    requestAction();
}

void VBPostPublishGuideVC::viewWillDisappear(bool animated)
{
    MainBaseViewController::viewWillDisappear(animated);
    // Popped, not covered: the flow it belonged to is over.
    NavigationController* navi = navigationController();
    // When the composer is pushed on top, this page is still among the controllers and the flags
    // stay; when it is popped it is gone from the list and they are reset.
    if (navi && !navi->viewControllers().contains(this))
        VBPublishProgressManager::singleton().resetPublishFlags();
}

void VBPostPublishGuideVC::requestAction()
{
    const auto& user = VovePortal::share().user();
    if (!VovePortal::share().isLogin() || !user)
        return;
    PromptManager::showLoadingPromptView();
    m_loading = true;
    QPointer<VBPostPublishGuideVC> self(this);
    // Shared by success and failure, so that either end takes the prompt down. The weak pointer
    // keeps a late reply from writing to a deleted page.
    auto ended = [self] {
        PromptManager::hideLoadingPromptView();
        if (self)
            self->m_loading = false;
    };
    m_netLayer->userGroupWithUserID(
        user->woid(),
        [self, ended](const NetLayer_Group::Models<VBUserGroupSimplify>& groups) {
            ended();
            if (!self)
                return;
            self->m_array << groups;
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        ended);
}

void VBPostPublishGuideVC::postPublishWithGroupID(const QVariant& groupID,
                                                  const QList<std::shared_ptr<VBGroupTag>>& groupTags)
{
    NavigationController* navi = navigationController();
    if (!navi)
        return;
    auto* composer = qobject_cast<VBPostPublishVC*>(ScreenRegistry::create(QStringLiteral("VBPostPublishVC")));
    if (!composer)
        return;
    // Group and tags go in before the push, because the composer builds its tag buttons from them
    // while its view loads.
    composer->setGroupID(groupID);
    composer->setPostTags(groupTags);
    navi->pushViewController(composer, true);
}

int VBPostPublishGuideVC::numberOfRowsInSection(TableView*, int)
{
    // Rounds up to whole pairs and adds the spacer: 5 groups give 3 + 1 = 4 rows, no groups give
    // the spacer alone.
    return int((m_array.size() + 1) / 2) + 1;
}

TableViewCell* VBPostPublishGuideVC::cellForRowAtIndexPath(TableView* table, const IndexPath& path)
{
    if (path.row == 0) {
        TableViewCell* spacer = table->dequeueReusableCellWithIdentifier(kSpacerIdentifier);
        if (!spacer) {
            spacer = new TableViewCell(TableViewCellStyle::Subtitle, kSpacerIdentifier);
            spacer->setBackgroundColor(Color::clearColor());
            spacer->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        return spacer;
    }
    auto* cell = qobject_cast<VBPostPublishCell*>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(VBPostPublishCell::kReuseIdentifier)));
    if (!cell)
        cell = VBPostPublishCell::create();
    cell->setDelegate(this);
    // Row 1 takes indexes 0 and 1, row 2 takes 2 and 3. With 5 groups, row 3 asks for 4 and 5;
    // index 5 is past the end, so the cell gets null and hides its right half.
    for (int i = 2 * path.row - 2; i <= 2 * path.row - 1; ++i)
        cell->configWithEntity(i < m_array.size() ? m_array.at(i) : nullptr, i);
    return cell;
}

qreal VBPostPublishGuideVC::heightForRowAtIndexPath(TableView*, const IndexPath& path)
{
    return path.row == 0 ? kSpacerHeight : VBPostPublishCell::kHeight;
}
