/*
 * Runs a tab of three child pages behind a segmented control. Entering the tab or tapping a
 * segment ends in segmentChanged, which flips from the remembered page to the chosen one, or only
 * refreshes when the page stays the same. After a flip the chosen page is unhidden, its siblings
 * are hidden and its list is refreshed. The remembered index moves on only when the flip has
 * ended. The rest handles the publish button, which asks for a login first, and a guide picture
 * that closes on a tap in its corner.
 */
#include "groups/tab/VBGroupVC.h"

#include "core/session/DataCenter.h"
#include "core/session/VovePortal.h"
#include "core/shell/ScreenRegistry.h"
#include "core/shell/GuidePicture.h"
#include "core/shell/ShellOverlay.h"
#include "groups/data/NetLayer_Group.h"
#include "groups/tab/VBAllGroupsVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/interaction/Animation.h"
#include "platform/interaction/Gestures.h"
#include "platform/screens/NavigationController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "publish/VBPublishProgressManager.h"

using namespace platform;

namespace {

// The children are held as plain view controllers, so the refresh is called by name through Qt's
// meta-object system. A page must therefore declare refreshAnimated(bool) as invokable; without it
// nothing is refreshed.
void refreshList(ViewController* screen, bool animated)
{
    if (screen)
        QMetaObject::invokeMethod(screen, "refreshAnimated", Q_ARG(bool, animated));
}

} // namespace

VBGroupVC::VBGroupVC(QObject* parent) : TabBarMainBaseVC(parent)
{
    NotificationCenter::defaultCenter().addObserver(this, kNoteMyGroupNeedRefreshed,
                                                    [this](const Notification&) { refreshMyGroupIfSelected(); });
}

VBGroupVC::~VBGroupVC()
{
    // The observer's lambda holds a bare this, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The guide goes with the tab.
    if (m_trainingIV)
        ShellOverlay::removeAndRelease(m_trainingIV);
}

// The order must match kFeedIndex, kMineIndex and kAllIndex, since callers look pages up by
// segment index. A page that was not created or has been destroyed stays in the list as null,
// which keeps the other positions right.
QList<ViewController*> VBGroupVC::threeVCs() const { return {m_myGroupDynamicVC, m_myGroupsVC, m_allGroupsVC}; }

void VBGroupVC::viewDidLoad()
{
    TabBarMainBaseVC::viewDidLoad();
    m_myGroupDynamicVC = ScreenRegistry::create(QStringLiteral("VBMyGroupDynamicVC"));
    m_myGroupsVC = ScreenRegistry::create(QStringLiteral("VBMyGroupVC"));
    m_allGroupsVC = new VBAllGroupsVC;
    for (ViewController* child : threeVCs()) {
        if (!child)
            continue;
        child->view()->setFrame(view()->bounds());
        child->view()->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        view()->addSubview(child->view());
        addChildViewController(child);
    }

    m_segment = new SegmentedControl(QStringList{QStringLiteral(" 动态 "), QStringLiteral(" 我的 "), QStringLiteral(" 全部 ")});
    m_segment->setBounds(QRectF(0, 0, 120, 30));
    m_segment->setTintColor(Qt::white);
    m_segment->setTitleTextAttributes(TitleTextAttributes{Font::systemFont(15), QColor(Qt::white)}, ControlStateNormal);
    showSelectedTitleInBarColour();
    m_segment->addTarget(
        this, [this](Control* c) { segmentChanged(qobject_cast<SegmentedControl*>(c)); }, ControlEventValueChanged);
    // The all-groups view was added last and lies on top, so the control and the remembered index
    // both start there. A first entry that picks this segment then needs no flip.
    m_segment->setSelectedSegmentIndex(kAllIndex);
    m_lastSelectedSegmentIndex = kAllIndex;
    navigationItem()->setTitleView(m_segment);

    if (Button* add = rightNaviButton()) {
        add->setImage(Image::named(QStringLiteral("addPostNormal")), ControlStateNormal);
        add->setImage(Image::named(QStringLiteral("addPostHighlighted")), ControlStateHighlighted);
    }
    postPublishTraining();
}

void VBGroupVC::viewWillAppear(bool animated)
{
    TabBarMainBaseVC::viewWillAppear(animated);
    showSelectedTitleInBarColour();
}

void VBGroupVC::showSelectedTitleInBarColour()
{
    // The selected segment is filled white: its title takes the bar's colour.
    if (!m_segment)
        return;
    // The colour index is checked against the list before use; an index outside it, or an empty
    // list, falls back to the fixed colour.
    const DataCenter& dc = DataCenter::singleton();
    const QList<quint32> colours = dc.naviColors();
    const quint32 bar = dc.naviColorIndex() >= 0 && dc.naviColorIndex() < colours.size() ? colours.at(dc.naviColorIndex())
                                                                                        : 0xF96B61;
    m_segment->setTitleTextAttributes(TitleTextAttributes{Font::systemFont(15), QColor(colorWithHex(bar))},
                                      ControlStateSelected);
}

// --- Entering and switching --------------------------------------------------------------------

void VBGroupVC::everyEnterPage()
{
    // This returns before the flag is read, so a logged-out visit does not use up the one first
    // entry that opens the member's groups.
    if (!VovePortal::share().isLogin()) {
        changeSegementSelectedIndex(kAllIndex);
        return;
    }
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.boolForKey(kEnteredAfterLoginKey)) {
        changeSegementSelectedIndex(kMineIndex);
        // Once the flag is set, the next logged-in entry passes this branch and opens the feed:
        // index 1 the first time, 0 from then on.
        defaults.setObject(kEnteredAfterLoginKey, true);
        defaults.synchronize();
        return;
    }
    changeSegementSelectedIndex(kFeedIndex);
}

void VBGroupVC::changeSegementSelectedIndex(int index)
{
    // The control is built in viewDidLoad, so asking for the view loads the page when a segment is
    // requested before it was ever shown.
    if (!m_segment)
        view();
    if (!m_segment)
        return;
    m_segment->setSelectedSegmentIndex(index);
    segmentChanged(m_segment);
}

void VBGroupVC::segmentChanged(SegmentedControl* control)
{
    if (!control)
        return;
    const int index = control->selectedSegmentIndex();
    // Choosing the current segment again does not flip; it shows and refreshes the page.
    // Re-entering the tab on the same segment updates its list this way.
    if (index == m_lastSelectedSegmentIndex) {
        showChild(index);
        return;
    }
    if (index < kFeedIndex || index > kAllIndex)
        return;
    ViewController* from = threeVCs().value(m_lastSelectedSegmentIndex);
    ViewController* to = threeVCs().value(index);
    if (!from || !to)
        return;
    // Touches stay off until the flip ends. Until then m_lastSelectedSegmentIndex still names the
    // old page, and a second tap would start its flip from there.
    control->setUserInteractionEnabled(false);
    QPointer<VBGroupVC> self(this);
    QPointer<SegmentedControl> guard(control);
    // The children hear their appearance calls around the flip: a page
    // flipped back in judges its hint again.
    transitionFromViewController(from, to, kFlipDuration,
                                 index == kAllIndex ? TransitionStyle::FlipFromRight : TransitionStyle::FlipFromLeft,
                                 [self, guard, index](bool) {
                                     // The flip takes half a second and the tab or the control may
                                     // be destroyed meanwhile, so both are reached through guarded
                                     // pointers.
                                     if (!self)
                                         return;
                                     self->showChild(index);
                                     self->m_lastSelectedSegmentIndex = index;
                                     if (guard)
                                         guard->setUserInteractionEnabled(true);
                                 });
}

void VBGroupVC::showChild(int index)
{
    switch (index) {
    case kFeedIndex:
        showMyGroupDynamicView();
        break;
    case kMineIndex:
        showMyGroupsView();
        break;
    case kAllIndex:
        showAllGroupsView();
        break;
    default:
        break;
    }
}

namespace {

// One child shown and refreshed; the publish bar moves onto it.
void showOnly(const QList<ViewController*>& three, int index, bool animated)
{
    // Asking an unloaded page for its view would load it just to hide it, so such pages are
    // skipped.
    for (int i = 0; i < three.size(); ++i)
        if (three.at(i) && three.at(i)->isViewLoaded())
            three.at(i)->view()->setHidden(i != index);
    ViewController* shown = three.value(index);
    if (!shown)
        return;
    refreshList(shown, animated);
    shown->view()->addSubview(VBPublishProgressManager::singleton().uploadingHV());
}

} // namespace

void VBGroupVC::showMyGroupDynamicView() { showOnly(threeVCs(), kFeedIndex, true); }

void VBGroupVC::showMyGroupsView() { showOnly(threeVCs(), kMineIndex, false); }

void VBGroupVC::showAllGroupsView() { showOnly(threeVCs(), kAllIndex, false); }

void VBGroupVC::refreshMyGroupIfSelected()
{
    // Other segments need no refresh here, because showMyGroupsView refreshes the list whenever
    // that page is chosen.
    if (m_segment && m_segment->selectedSegmentIndex() == kMineIndex)
        refreshList(m_myGroupsVC, true);
}

// --- The way to the publish guide --------------------------------------------------------------

void VBGroupVC::rightButtonTapAction()
{
    if (VovePortal::share().isLogin())
        jumpPostPublishGuideVC();
    else
        commonPoboTipsView();
}

void VBGroupVC::commonPoboTipsView() { VBPoboOperateTipsView::loginTipsWithDelegate(this); }

void VBGroupVC::confirmButtonAction()
{
    // A successful login calls LoginSuccessed, which opens the publish guide, so the tap that
    // asked for the login is carried through.
    VovePortal::share().loginConfigDelegate(LoginCallback(this, &VBGroupVC::LoginSuccessed));
}

void VBGroupVC::jumpPostPublishGuideVC()
{
    // 3: the publish flow starts from the group tab.
    DataCenter::singleton().setPublishEntrance(3);
    ViewController* guide = ScreenRegistry::create(QStringLiteral("VBPostPublishGuideVC"));
    if (!guide)
        return;
    // The tab's own navigation controller comes first, the home one is the fallback. With neither,
    // nothing has taken over the new screen, so it is deleted here.
    NavigationController* navi = navigationController();
    if (!navi)
        navi = BNPointers::singleton().homeNaviAs<NavigationController>();
    if (!navi) {
        delete guide;
        return;
    }
    navi->pushViewController(guide, true);
}

// --- First-use guide ---------------------------------------------------------------------------

void VBGroupVC::postPublishTraining()
{
    QPointer<VBGroupVC> self(this);
    View* shown = ShellOverlay::addOnceInTurn(kGuideShownKey, [self]() -> ShellOverlay::InTurn {
        auto* picture = new ImageView(QRectF(0, 0, 320, 568));
        picture->setImage(Image::named(QStringLiteral("postPublishGuideImage")));
        // The point passed last is (290, 30): 260 + 30 across and 60 / 2 down, the middle of the
        // close zone on a picture 320 wide.
        return ShellOverlay::guidePicture(
            picture,
            [self](const QPointF& at) {
                if (self)
                    self->postPublishTrainingIVPressed(at);
            },
            QPointF(kGuideCloseMinX + 30, kGuideCloseMaxY / 2));
    });
    if (shown)
        m_trainingIV = static_cast<ImageView*>(shown);
}

void VBGroupVC::postPublishTrainingIVPressed(const QPointF& location)
{
    // Both limits are exclusive: a tap at (290, 30) closes the guide, while (260, 30) and (290,
    // 60) leave it up.
    if (!m_trainingIV || location.x() <= kGuideCloseMinX || location.y() >= kGuideCloseMaxY)
        return;
    ShellOverlay::removeAndRelease(m_trainingIV);
    // Clearing the pointer makes further taps return early and keeps the destructor from removing
    // the picture a second time.
    m_trainingIV = nullptr;
}
