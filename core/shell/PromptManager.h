#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QVariant>
#include <memory>

#include "core/shell/CoinPopups.h"
#include "core/shell/PromptView.h"

namespace platform {
class Timer;
}

// The one place that shows prompts: loading, network error, text and coin
// prompts, and the coin reward flows after a login, a praise or a share.
// The slots do not own their views (the window does); each is cleared when
// the manager hides its view. Main thread only.
class PromptManager : public QObject, public PromptViewDelegate {
    Q_OBJECT
public:
    static PromptManager* sharedInstance();

    // Class-level forms, as every caller uses them.
    static void showLoadingPromptView() { sharedInstance()->showLoadingPrompt(); }
    static void hideLoadingPromptView() { sharedInstance()->hideLoadingPrompt(); }
    static void showNetErrorPromptView() { sharedInstance()->showNetErrorPrompt(); }
    static void showTextPromptView(const QString& text, float shiftUp = 0)
    {
        sharedInstance()->showTextPrompt(text, shiftUp);
    }
    static void moveLoadingPromptViewToTop() { sharedInstance()->moveLoadingPromptToTop(); }
    static void showCoinLoginRewardPromptView() { sharedInstance()->showCoinLoginRewardPrompt(); }
    static void showMSXPromptViewWithCoinCount(int count) { sharedInstance()->showMSXPrompt(count); }
    static void showPraisePromptViewWithPraiseType(int praiseType, const QVariant& contentWoID);
    static void showSharePromptViewWithContentWoID(const QVariant& contentWoID)
    {
        sharedInstance()->showSharePrompt(contentWoID);
    }
    // Routes the core's prompts (award places, data layers, the session's
    // reward and registration popups, the request envelope's hiding of the
    // loading prompt) to this manager.
    static void installAsCorePrompts();

    void showLoadingPrompt();
    void hideLoadingPrompt();
    void showNetErrorPrompt();
    void hideNetErrorPromptView();
    void showTextPrompt(const QString& text, float shiftUp = 0);
    void hideTextPromptView();
    void moveLoadingPromptToTop();
    void showCoinLoginRewardPrompt();
    void showMSXPrompt(int count);
    void hideMSXPromptView();
    void showSharePrompt(const QVariant& contentWoID);
    void hideSharePromptView();
    // A coin popup of a kind (1 daily login, else share), laid on the window
    // below a registration-complete popup when one is there.
    CoinCommonPromptView* showCoinPopup(int type);

    void closeButtonPressedOnPromptView(PromptView* view) override;

    QDateTime netErrorPromptStartDate() const { return m_netErrorPromptStartDate; }
    PromptView* loadingPromptView() const { return m_loadingPromptView; }
    PromptView* netErrorPromptView() const { return m_netErrorPromptView; }
    PromptView* textPromptView() const { return m_textPromptView; }
    CoinCommonPromptView* coinLoginPromptView() const { return m_coinLoginPromptView; }
    PromptView* MSXPromptView() const { return m_MSXPromptView; }
    CoinCommonPromptView* sharePromptView() const { return m_sharePromptView; }

    // Tests: back to a fresh manager (slots empty, nothing pending).
    void resetForTesting();

private:
    PromptManager();
    // Hides `prompt` after the delay unless it has gone from its slot by
    // then; a replaced prompt's pending hide is cancelled so that the new
    // one keeps its full time.
    void scheduleHide(QPointer<platform::Timer>& timer, double seconds, QPointer<PromptView>& slot,
                      void (PromptManager::*hide)());

    QRecursiveMutex m_lock;
    QDateTime m_netErrorPromptStartDate;
    QPointer<PromptView> m_loadingPromptView;
    QPointer<PromptView> m_netErrorPromptView;
    QPointer<PromptView> m_textPromptView;
    QPointer<CoinCommonPromptView> m_coinLoginPromptView;
    QPointer<PromptView> m_MSXPromptView;
    QPointer<CoinCommonPromptView> m_sharePromptView;
    QPointer<platform::Timer> m_netErrorHide;
    QPointer<platform::Timer> m_textHide;
    QPointer<platform::Timer> m_MSXHide;
};
