/*
 * Walks a new user through the guide steps by reacting to the guide view's delegate calls. Each
 * handler takes the current guide down or lets the next step replace it, and showStepOnce() skips
 * a step whose key is already set. Delayed steps are kept as clock ids so that they can be
 * cancelled with the object.
 */
#include "timemachine/drawer/MyTimelineGuides.h"

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Clock.h"

using namespace platform;

MyTimelineGuides::MyTimelineGuides(QObject* parent) : QObject(parent) {}

MyTimelineGuides::~MyTimelineGuides()
{
    for (quint64 id : m_pending)
        Clock::cancel(id);
    removeGuide();
}

void MyTimelineGuides::start() { showStepOnce(kMemberAddDone, &VBMyTMGuide1View::setForMemberAdd); }

bool MyTimelineGuides::showStepOnce(const char* key, void (VBMyTMGuide1View::*step)(bool))
{
    View* shown = ShellOverlay::addOnceInTurn(QString::fromLatin1(key), [this, step]() -> ShellOverlay::InTurn {
        // Runs inside the builder, so the old guide goes only when a new one is really made.
        removeGuide();
        auto* guide = BNNibView::create<VBMyTMGuide1View>();
        guide->setDelegate(this);
        (guide->*step)(true);
        return {guide, [guide] { guide->tapClosingStep(); }};
    });
    if (!shown)
        return false;
    m_guide = static_cast<VBMyTMGuide1View*>(shown);
    return true;
}

void MyTimelineGuides::removeGuide()
{
    if (m_guide)
        ShellOverlay::removeAndRelease(m_guide);
    m_guide = nullptr;
}

void MyTimelineGuides::after(double seconds, std::function<void()> block)
{
    // The block needs its own id to leave the pending list, but the id exists only once callAt()
    // returns, hence the shared box filled afterwards.
    auto id = std::make_shared<quint64>(0);
    QPointer<MyTimelineGuides> self = this;
    *id = Clock::callAt(Clock::nowUs() + qint64(seconds * 1e6), [self, id, block] {
        if (!self)
            return;
        self->m_pending.removeAll(*id);
        block();
    });
    m_pending << *id;
}

void MyTimelineGuides::guideMemberAddButtonPressed(VBMyTMGuide1View*)
{
    removeGuide();
    showStepOnce(kDrawerDone, &VBMyTMGuide1View::setForDrawer);
}

// A long pull may tell this more than once: the drawer opens and closes
// again, and the publish step, shown once, comes only the first time.
void MyTimelineGuides::guideUnfoldDrawerAndShrinkAfterOneSecondAction()
{
    if (m_drawer)
        m_drawer->unfoldDrawer();
    after(0.5, [this] {
        if (m_drawer)
            m_drawer->shrinkDrawer();
    });
    // Both delays count from the pull: the drawer closes at 0.5 s and this step follows at 1.0 s,
    // half a second later.
    after(1.0, [this] { showStepOnce(kPublishDone, &VBMyTMGuide1View::setForPublish); });
}

void MyTimelineGuides::guidePublishOptionViewPopAction()
{
    removeGuide();
    if (m_publishPop)
        m_publishPop();
}
