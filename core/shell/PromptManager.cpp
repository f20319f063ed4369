/*
 * Keeps one slot per kind of prompt and decides when each goes up and comes down. Static calls and
 * the hooks set by installAsCorePrompts() lead to the one manager, which builds a view, puts it on
 * the application window and remembers it in its slot; a timer, the close button or an explicit
 * hide empties the slot again. The coin flows first ask the session's coin detail whether an award
 * is due, then raise its counters and show a popup or a short text.
 */
#include "core/shell/PromptManager.h"

#include "core/net/NetLayer_Coin.h"
#include "core/net/NetOperation.h"
#include "core/session/CoinAward.h"
#include "core/session/CoreHooks.h"
#include "core/session/VovePortal.h"
#include "core/shell/CoinPopups.h"
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Alerts.h"

using namespace platform;

namespace {

const QDateTime& distantPast()
{
    // Far enough back that the first network error of a run passes the ten-second test in
    // showNetErrorPrompt().
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

std::shared_ptr<VBCoinDetailItem> promptItem(VBHisCoinDetail::Item item)
{
    // Null stands both for a coin detail not yet known and for an item the detail lacks.
    auto detail = VovePortal::share().currentCoinDetail();
    return detail ? detail->item(item) : nullptr;
}

QVariant memberId()
{
    auto user = VovePortal::share().user();
    return user ? user->woid() : QVariant();
}

// The core's prompts, shown by the shell.
class ShellCorePrompts : public CorePrompts {
public:
    void promptJustText(const QString& text) override { PromptManager::showTextPromptView(text); }
    void showCoinPrompt(int coinCount) override { PromptManager::showMSXPromptViewWithCoinCount(coinCount); }
    void showCoinPopup(int type) override { PromptManager::sharedInstance()->showCoinPopup(type); }
    void showCapHint(int kind) override { VBKindCoinCompleteHintView::showOnAppWindow(kind); }
    void showLoginTips(std::function<void()> confirm, std::function<void()> dismissed) override
    {
        VBPoboOperateTipsView::loginTipsWithConfirm(std::move(confirm), std::move(dismissed));
    }
    void showAlert(const QString& title, const QString& message, const QString& button) override
    {
        (new AlertView(title, message, nullptr, button, {}))->show();
    }
};

} // namespace

PromptManager::PromptManager() : m_netErrorPromptStartDate(distantPast()) {}

PromptManager* PromptManager::sharedInstance()
{
    // Created on first use and never deleted, so timers and callbacks may hold its address for the
    // life of the process.
    static OnceFlag once;
    static PromptManager* manager = nullptr;
    runOnce(once, [] { manager = new PromptManager; });
    return manager;
}

void PromptManager::installAsCorePrompts()
{
    // From here on a prompt asked for through corePrompts() reaches this manager.
    setCorePrompts(std::make_shared<ShellCorePrompts>());
    // Every reply, accepted or not, takes the loading prompt away.
    NetOperation::setLoadingPromptHider([] { PromptManager::hideLoadingPromptView(); });
    // What the session shows after a login or a registration through the gate.
    SessionServices& session = VovePortal::services();
    session.showCoinLoginRewardPrompt = [] { PromptManager::showCoinLoginRewardPromptView(); };
    session.showRegisterCompleteView = [] {
        ShellOverlay::addToAppWindow(BNNibView::create<PromptCoinRegisterCompleteView>());
    };
}

void PromptManager::resetForTesting()
{
    for (PromptView* v : {m_loadingPromptView.data(), m_netErrorPromptView.data(), m_textPromptView.data(),
                          m_MSXPromptView.data()})
        if (v)
            v->hide();
    // A pending hide is stopped as well, so that no timer of an earlier test fires into the next
    // one.
    for (QPointer<Timer>* t : {&m_netErrorHide, &m_textHide, &m_MSXHide})
        if (*t)
            (*t)->stop();
    m_loadingPromptView = m_netErrorPromptView = m_textPromptView = m_MSXPromptView = nullptr;
    m_coinLoginPromptView = m_sharePromptView = nullptr;
    m_netErrorPromptStartDate = distantPast();
}

void PromptManager::scheduleHide(QPointer<Timer>& timer, double seconds, QPointer<PromptView>& slotRef,
                                 void (PromptManager::*hide)())
{
    if (timer)
        timer->stop();
    // Two things are captured: the prompt shown now and the address of its slot. When the timer
    // fires they are compared, so a prompt closed early or replaced meanwhile makes this hide do
    // nothing. The slot must be a member of the manager, as its address is used later.
    QPointer<PromptView> shown(slotRef);
    QPointer<PromptView>* slot = &slotRef;
    timer = Timer::singleShot(this, int(seconds * 1000), [this, shown, slot, hide] {
        // Only the prompt this hide was made for.
        if (shown && *slot == shown)
            (this->*hide)();
    });
}

void PromptManager::showLoadingPrompt()
{
    QMutexLocker locker(&m_lock);
    // Shows are not counted: a second one replaces the first, and a single hide then takes the
    // prompt away however many shows came before.
    if (m_loadingPromptView) {
        m_loadingPromptView->hide();
        m_loadingPromptView = nullptr;
    }
    PromptView* p = PromptView::loadingPromptView();
    p->setDelegate(this);
    p->show();
    m_loadingPromptView = p;
}

void PromptManager::hideLoadingPrompt()
{
    if (!m_loadingPromptView)
        return;
    m_loadingPromptView->hide();
    m_loadingPromptView = nullptr;
}

void PromptManager::showNetErrorPrompt()
{
    QMutexLocker locker(&m_lock);
    const QDateTime now = Clock::now();
    // Errors often come in bursts, so the gap is measured from the start of the last prompt shown.
    // After one at 12:00:00, an error at 12:00:08 (8000 ms) is dropped and one at 12:00:11 (11000
    // ms) is shown. Dropped errors do not move the start, and exactly 10000 ms is still too soon.
    if (m_netErrorPromptStartDate.msecsTo(now) > 10000 && !m_netErrorPromptView) {
        PromptView* p = PromptView::netErrorPromptView();
        m_netErrorPromptView = p;
        p->setDelegate(this);
        p->show();
        m_netErrorPromptStartDate = now;
        scheduleHide(m_netErrorHide, 1.5, m_netErrorPromptView, &PromptManager::hideNetErrorPromptView);
    }
}

void PromptManager::hideNetErrorPromptView()
{
    // Closing early leaves the start date alone, so the quiet time goes on. The timer may still
    // fire later, but finds the slot changed.
    if (m_netErrorPromptView)
        m_netErrorPromptView->hide();
    m_netErrorPromptView = nullptr;
}

void PromptManager::showTextPrompt(const QString& text, float shiftUp)
{
    QMutexLocker locker(&m_lock);
    // The newest text wins at once, unlike a network error, which is dropped while one is up.
    if (m_textPromptView) {
        m_textPromptView->hide();
        m_textPromptView = nullptr;
    }
    PromptView* p = PromptView::textPromptView(text);
    m_textPromptView = p;
    // y grows downwards, so the sign is turned: a shiftUp of 60 moves the whole prompt by -60.
    if (shiftUp != 0)
        p->setTransform(QTransform::fromTranslate(0, -shiftUp));
    p->setDelegate(this);
    p->show();
    scheduleHide(m_textHide, 1.0, m_textPromptView, &PromptManager::hideTextPromptView);
}

void PromptManager::hideTextPromptView()
{
    if (m_textPromptView)
        m_textPromptView->hide();
    m_textPromptView = nullptr;
}

void PromptManager::showMSXPrompt(int count)
{
    // This prompt goes on and off the window directly, without show() and hide(); its picture is a
    // single image, so there is no animation to start or stop.
    if (m_MSXPromptView) {
        ShellOverlay::removeAndRelease(m_MSXPromptView);
        m_MSXPromptView = nullptr;
    }
    PromptView* p = PromptView::MSXPromptViewWithCoinCount(count);
    ShellOverlay::addToAppWindow(p);
    m_MSXPromptView = p;
    scheduleHide(m_MSXHide, 1.0, m_MSXPromptView, &PromptManager::hideMSXPromptView);
}

void PromptManager::hideMSXPromptView()
{
    if (m_MSXPromptView)
        ShellOverlay::removeAndRelease(m_MSXPromptView);
    m_MSXPromptView = nullptr;
}

void PromptManager::hideSharePromptView()
{
    if (m_sharePromptView)
        ShellOverlay::removeAndRelease(m_sharePromptView);
    m_sharePromptView = nullptr;
}

void PromptManager::closeButtonPressedOnPromptView(PromptView* view)
{
    // The view is matched by identity, so a prompt that has already been replaced in its slot
    // closes nothing here.
    if (view == m_loadingPromptView)
        hideLoadingPrompt();
    if (view == m_netErrorPromptView)
        hideNetErrorPromptView();
    if (view == m_textPromptView)
        hideTextPromptView();
    if (view == m_MSXPromptView)
        hideMSXPromptView();
}

void PromptManager::moveLoadingPromptToTop()
{
    if (m_loadingPromptView)
        ShellOverlay::bringToFront(m_loadingPromptView);
}

CoinCommonPromptView* PromptManager::showCoinPopup(int type)
{
    auto* popup = BNNibView::create<CoinCommonPromptView>();
    popup->setType(type);
    ShellOverlay::addToAppWindow(popup);
    if (type == 1) {
        // The popup has to be on the window before it can be moved below another view. Login and
        // registration may finish together; the member then sees the registration popup first and
        // the reward under it.
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (qobject_cast<PromptCoinRegisterCompleteView*>(v))
                ShellOverlay::insertBelow(popup, v);
        m_coinLoginPromptView = popup;
    } else {
        m_sharePromptView = popup;
    }
    return popup;
}

void PromptManager::showCoinLoginRewardPrompt()
{
    if (!VovePortal::share().isLogin())
        return;
    // No claim while the detail is unknown or gives no amount: the day's
    // reward would be spent with nothing to tell.
    auto item = promptItem(VBHisCoinDetail::Login);
    if (!CoinAward::isEligible(item.get()))
        return;
    // The reply may come much later, so the manager is held weakly. The item is held by shared
    // pointer: the counters raised are those of the item checked above, even if the session has
    // loaded a new detail since.
    QPointer<PromptManager> self(this);
    NetLayer_Coin::userCoinLoginRewardAddRequestComplete(
        [self, item] {
            if (!self)
                return;
            // Counters rise only here, once the claim is answered, so that a claim still under way
            // does not count as a reward received.
            if (item)
                CoinAward::raiseCounters(*item);
            self->showCoinPopup(1);
        },
        {});
}

void PromptManager::showPraisePromptViewWithPraiseType(int praiseType, const QVariant& contentWoID)
{
    const CoinAwardPlaceRule& rule = coinAwardPlace(CoinAwardPlace::Praise);
    auto item = promptItem(rule.item);
    // The Awarded case uses the item without a null test, so decide() must give that outcome only
    // when there is an item.
    switch (CoinAward::decide(rule, item.get(), VovePortal::share().isLogin(), memberId(), contentWoID)) {
    case CoinAwardOutcome::Awarded: {
        // Read before the counters change, so the prompt tells the amount of this award.
        const int once = item->once;
        CoinAward::raiseCounters(*item);
        showMSXPromptViewWithCoinCount(once);
        break;
    }
    case CoinAwardOutcome::Otherwise:
        // A praise type without a text of its own shows nothing.
        if (const QString text = CoinAward::praiseText(praiseType); !text.isEmpty())
            showTextPromptView(text);
        break;
    case CoinAwardOutcome::Nothing:
        break;
    }
}

void PromptManager::showSharePrompt(const QVariant& contentWoID)
{
    // Runs like the praise flow under its own rule, but an award opens a popup instead of the
    // short "+n" prompt, and the other outcome has one fixed text.
    const CoinAwardPlaceRule& rule = coinAwardPlace(CoinAwardPlace::Share);
    auto item = promptItem(rule.item);
    switch (CoinAward::decide(rule, item.get(), VovePortal::share().isLogin(), memberId(), contentWoID)) {
    case CoinAwardOutcome::Awarded:
        CoinAward::raiseCounters(*item);
        // Any kind but 1 lands in the share slot, the one hideSharePromptView() empties.
        showCoinPopup(8);
        break;
    case CoinAwardOutcome::Otherwise:
        showTextPrompt(QStringLiteral("分享成功"));
        break;
    case CoinAwardOutcome::Nothing:
        break;
    }
}
