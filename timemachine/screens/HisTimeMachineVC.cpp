/*
 * Shows another member's timeline by acting as host of a TimelineList and delegate of a drawer.
 * viewDidLoad builds both and starts the first load; the list then asks this screen for the
 * request, hands back the counters and card through timelineRefreshed, and fetches the card cell
 * from it. The member's id, m_taId, goes into the request, the card and every drawer shortcut, so
 * it has to be set before the view loads.
 */
#include "timemachine/screens/HisTimeMachineVC.h"

#include "platform/screens/TableView.h"

using namespace platform;

HisTimeMachineVC::HisTimeMachineVC(QObject* parent) : MainBaseViewController(parent) {}

HisTimeMachineVC::~HisTimeMachineVC()
{
    // The list calls back into this screen: it goes first.
    delete m_timeline;
    m_timeline = nullptr;
    // The QPointer is null if the drawer has already been destroyed; one that still exists must
    // not keep a pointer to this screen.
    if (m_drawer)
        m_drawer->setDelegate(nullptr);
}

void HisTimeMachineVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("TA的时光机"));
    if (View* mask = maskView())
        mask->removeFromSuperview();
    // The drawer comes before the list because build takes it, and refresh comes last because
    // tableView() is null until m_timeline is set.
    m_drawer = BNNibView::create<VBHisTimeDrawer>();
    m_drawer->setDelegate(this);
    m_timeline = new TimelineList(this, this, TimelineTraits{false});
    m_timeline->build(m_drawer, nullptr);
    refresh();
}

void HisTimeMachineVC::refresh()
{
    if (BNPullTableView* list = tableView())
        list->refreshAnimated(false);
}

// --- The list ----------------------------------------------------------------------------------

TableViewCell* HisTimeMachineVC::timelineCardCell(TableView*)
{
    // One card cell is created and kept, then configured again on each call so that it follows the
    // latest m_hisUserInfo, which is null until a reply has come.
    if (!m_userInfoCell) {
        m_userInfoCell = BNNibCell::create<VBUserInfoForHisTimeCell>();
        m_userInfoCell->setSelectionStyle(TableViewCellSelectionStyle::None);
    }
    m_userInfoCell->configWithUserInfo(m_hisUserInfo);
    return m_userInfoCell;
}

void HisTimeMachineVC::timelineRowsCounted()
{
    if (m_drawer)
        m_drawer->configWithStatus(m_statusNum, m_hisUserInfo);
}

QString HisTimeMachineVC::timelineBigIcon() const { return m_hisUserInfo ? m_hisUserInfo->bigIconPath : QString(); }

void HisTimeMachineVC::timelineRequest(NetLayer_TimeMachine* layer, int start, int count,
                                       NetLayer_TimeMachine::TimelineSuccess success,
                                       NetLayer_TimeMachine::Callback failure)
{
    layer->hisTimelineDataWithWoID(m_taId, start, count, std::move(success), std::move(failure));
}

void HisTimeMachineVC::timelineRefreshed(const std::shared_ptr<VBTimelineStatusNum>& status,
                                         const std::shared_ptr<VBTimeUser>& card)
{
    // The reply does not carry the member's id; the follow toggle sends it.
    m_hisUserInfo = card ? card : std::make_shared<VBTimeUser>();
    m_hisUserInfo->ID = m_taId;
    // Counters missing from a reply leave the former ones in place, whereas a missing card is
    // replaced above by an empty one that carries just the id.
    if (status)
        m_statusNum = *status;
}

// --- The drawer --------------------------------------------------------------------------------

void HisTimeMachineVC::open(const QString& name, const QVariantMap& properties)
{
    // All eight shortcuts end here. The key that carries the member's id differs by target screen
    // (hisId, userID, taID, mfriendId), so a new shortcut must use the name its screen declares.
    TimelineList::openScreen(this, name, properties);
}

void HisTimeMachineVC::hisTimeDrawerTappedToFansAction()
{
    open(QStringLiteral("HisFriendAndFansVC"),
         {{QStringLiteral("hisId"), m_taId}, {QStringLiteral("nvTitle"), QStringLiteral("TA的粉丝")}});
}

// Opens the same screen for the same member as the fans shortcut; nvTitle is the one property that
// differs.
void HisTimeMachineVC::hisTimeDrawerTappedToFriendAction()
{
    open(QStringLiteral("HisFriendAndFansVC"),
         {{QStringLiteral("hisId"), m_taId}, {QStringLiteral("nvTitle"), QStringLiteral("TA的啵友")}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToCoinAction()
{
    open(QStringLiteral("HisGoldViewController"), {{QStringLiteral("userID"), m_taId}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToPostAction()
{
    open(QStringLiteral("VBUserPostsVC"), {{QStringLiteral("userID"), m_taId}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToIllnessAction()
{
    open(QStringLiteral("VBCasebookVC"), {{QStringLiteral("userID"), m_taId}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToAlbumAction()
{
    // Type 1 goes with the member's id in taID; the own time machine opens the same screen with
    // type 0 and no id.
    open(QStringLiteral("AlbumVC"), {{QStringLiteral("type"), 1}, {QStringLiteral("taID"), m_taId}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToCollectionAction()
{
    open(QStringLiteral("CollectionVC"),
         {{QStringLiteral("collectTitle"), QStringLiteral("TA的收藏")}, {QStringLiteral("mfriendId"), m_taId}});
}

void HisTimeMachineVC::hisTimeDrawerTappedToGroupAction()
{
    open(QStringLiteral("VBHisGroupVC"), {{QStringLiteral("taID"), m_taId}});
}
