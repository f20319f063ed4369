/*
 * Runs a pull-down panel that rests either half open or fully open, with a handle under it. The
 * full height is taken once from the layout, and later heights are worked out from it. Taps and
 * pans on the handle choose a height, which reaches the views through applyPanelHeight(), either
 * directly while a finger drags or inside an animation when the drawer opens, closes or snaps. The
 * same counter table styles the labels and finds the one for each number.
 */
#include "timemachine/drawer/TimeDrawer.h"

#include "platform/interaction/Animation.h"

using namespace platform;

namespace {

struct Counter {
    TimeDrawer::Shortcut shortcut;
    const char* nameLabel;
    const char* numberLabel;
};

// Ties each shortcut to the outlet names of its two labels. The names are looked up as strings, so
// they must match the layout; a label that isn't found is skipped.
const Counter kCounters[] = {
    {TimeDrawer::Shortcut::Fans, "fansLabel", "numLabel4Fans"},
    {TimeDrawer::Shortcut::Coin, "coinLabel", "numLabel4Coin"},
    {TimeDrawer::Shortcut::Post, "postLabel", "numLabel4Post"},
    {TimeDrawer::Shortcut::Illness, "illnessLabel", "numLabel4Illness"},
    {TimeDrawer::Shortcut::Friend, "friendLabel", "numLabel4Friend"},
    {TimeDrawer::Shortcut::Album, "albumLabel", "numLabel4Album"},
    {TimeDrawer::Shortcut::Collection, "collectionLabel", "numLabel4Collection"},
    {TimeDrawer::Shortcut::Group, "groupLabel", "numLabel4Group"},
};

} // namespace

void TimeDrawer::awakeFromLayout()
{
    m_drawerContainer = outlet<View>("drawerContainer");
    m_drawerButtonView = outlet<View>("drawerButtonView");
    m_drawerButtonIV = outlet<ImageView>("drawerButtonIV");
    for (const Counter& counter : kCounters) {
        if (auto* name = outlet<Label>(counter.nameLabel))
            name->setTextColor(QColor(123, 123, 123));
        if (auto* number = outlet<Label>(counter.numberLabel))
            number->setTextColor(QColor(183, 183, 183));
    }
    if (m_drawerContainer) {
        m_drawerContainer->setBackgroundColor(colorWithHex(0xEDEDED));
        m_drawerContainer->setClipsToBounds(true);
        // Must be read before the shrink at the end of this method, or half the height would be
        // taken for the full one.
        m_containerContentHeight = m_drawerContainer->height();
    }
    if (m_drawerButtonView) {
        m_drawerButtonView->setUserInteractionEnabled(true);
        m_pan = new PanGestureRecognizer(m_drawerButtonView,
                                         [this](GestureRecognizer* pan) { panActionOnDrawerButton(pan); });
        m_tap = new TapGestureRecognizer(m_drawerButtonView, [this](GestureRecognizer*) { tapActionOnDrawerButton(); });
    }
    // A new drawer rests half open.
    shrinkDrawer();
}

Label* TimeDrawer::numberLabel(Shortcut shortcut) const
{
    for (const Counter& counter : kCounters)
        if (counter.shortcut == shortcut)
            return outlet<Label>(counter.numberLabel);
    return nullptr;
}

qreal TimeDrawer::panelHeight() const { return m_drawerContainer ? m_drawerContainer->height() : 0; }

// Sets the panel height and moves what hangs below it. With the panel at y 0, a height of 100 and
// a handle 40 high, the handle goes to y 85, overlapping the panel by 15, and the drawer itself
// becomes 140 high.
void TimeDrawer::applyPanelHeight(qreal height)
{
    if (!m_drawerContainer)
        return;
    m_drawerContainer->setHeight(height);
    const qreal bottom = m_drawerContainer->y() + height;
    qreal handle = 0;
    if (m_drawerButtonView) {
        m_drawerButtonView->setY(bottom - 15);
        handle = m_drawerButtonView->height();
    }
    if (m_drawerButtonIV)
        m_drawerButtonIV->setY(bottom);
    setHeight(height + handle);
}

void TimeDrawer::animatePanelHeight(qreal height)
{
    // The animation block may run after the drawer is gone, so it holds a guarded pointer.
    QPointer<TimeDrawer> self = this;
    animate(kDuration, [self, height] {
        if (self)
            self->applyPanelHeight(height);
    });
}

void TimeDrawer::shrinkDrawer() { animatePanelHeight(m_containerContentHeight * 0.5); }

void TimeDrawer::unfoldDrawer() { animatePanelHeight(m_containerContentHeight); }

void TimeDrawer::panActionOnDrawerButton(GestureRecognizer* pan)
{
    // Measured in the superview, because the handle moves with the drag and its own coordinates
    // would shift under the finger.
    if (pan)
        panDrawerButton(pan->state(), pan->locationInView(superview()));
}

// Follows the finger between half and full height. Past the snap distance from the end it is
// leaving, the panel animates the rest of the way by itself.
void TimeDrawer::panDrawerButton(GestureState state, const QPointF& location)
{
    if (state == GestureState::Began) {
        m_lastTouch = location;
        return;
    }
    const qreal full = m_containerContentHeight;
    const qreal dy = location.y() - m_lastTouch.y();
    const qreal candidate = panelHeight() + dy;
    // Beyond the drawer's range nothing moves, and the next move is measured
    // from the last one taken.
    if (candidate < full * 0.5 || candidate > full)
        return;
    if (dy > 0 && candidate - full * 0.5 > kSnapDistance)
        unfoldDrawer();
    else if (dy < 0 && candidate - full < -kSnapDistance)
        shrinkDrawer();
    else
        applyPanelHeight(candidate);
    m_lastTouch = location;
}

void TimeDrawer::tapActionOnDrawerButton()
{
    // The midpoint between the two rests: for a full height of 200, a panel under 150 opens, and
    // one at 150 or more shrinks.
    if (panelHeight() < m_containerContentHeight * 3 * 0.25)
        unfoldDrawer();
    else
        shrinkDrawer();
}

// Coins come as a separate argument, and the other numbers from the status. A value of 12 is shown
// as "(12)".
void TimeDrawer::showNumbers(const VBTimelineStatusNum& status, qint64 coins)
{
    const std::pair<Shortcut, qint64> values[] = {
        {Shortcut::Fans, status.fansNum},     {Shortcut::Coin, coins},
        {Shortcut::Post, status.topicNum},    {Shortcut::Illness, status.medicalNum},
        {Shortcut::Friend, status.friendNum}, {Shortcut::Album, status.picNum},
        {Shortcut::Collection, status.collectNum}, {Shortcut::Group, status.groupNum},
    };
    for (const auto& [shortcut, value] : values)
        if (Label* number = numberLabel(shortcut))
            number->setText(QStringLiteral("(%1)").arg(value));
}
