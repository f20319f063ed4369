/*
 * Declares four popups built on BNNibView: an earned-coins card, a daily-limit hint, a
 * registration notice and an invitation to register. Each overrides awakeFromLayout and refers to
 * its labels and panels through QPointer members, which become null when the child is destroyed.
 * The card and the hint also carry a type number and override willMoveToSuperview. The invitation
 * differs in having a delegate, an interface with one callback for the coin store and one for
 * registration.
 */
#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/foundation/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The coin popups, laid over the application window by their callers; each
// removes itself when closed.

// Coins earned: type 1 the daily login reward, any other type a share reward.
class CoinCommonPromptView : public BNNibView {
    Q_OBJECT
public:
    CoinCommonPromptView() = default;
    // Declared here and defined out of line, unlike in the other popups, which keep the implicit
    // destructor; this is the only popup that holds a request.
    ~CoinCommonPromptView() override;
    int type() const { return m_type; }
    // Only stores the number and refreshes nothing by itself, so set it before the code that reads
    // it runs.
    void setType(int type) { m_type = type; }
    int coinOnce() const { return m_coinOnce; }
    QString coindes() const { return m_coindes; }
    QString coinTips() const { return m_coinTips; }

    // These getters hand out raw pointers taken from QPointer members. They give null until the
    // member is assigned and again once the child is gone, so test the result and do not keep it.
    platform::View* backgroundView() const { return m_backgroundView; }
    platform::View* promptView() const { return m_promptView; }
    platform::View* promptbgView() const { return m_promptbgView; }
    platform::Label* titleLab() const { return m_titleLab; }
    platform::Label* coinCountLab() const { return m_coinCountLab; }
    platform::Label* desLab() const { return m_desLab; }
    platform::Label* tipsLab() const { return m_tipsLab; }
    platform::Label* tipsContent() const { return m_tipsContent; }
    platform::Button* promptBtn() const { return m_promptBtn; }

public Q_SLOTS:
    void promptBtnPressed();
    void hidebgViewPressed();
    void hidePromptPressed();

protected:
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    void fillTexts();
    void makeRoomForTips();
    // Starts at 0, which is not the daily login type, so a card whose type is never set counts as
    // a share reward.
    int m_type = 0;
    int m_coinOnce = 0;
    qreal m_layoutCardHeight = 0;
    qreal m_layoutButtonY = 0;
    // A QPointer watches a view without owning it: destroying the popup's members does not delete
    // the children, and a deleted child leaves null, not a dangling pointer.
    QPointer<platform::Button> m_promptBtn;
    QString m_coindes;
    QString m_coinTips;
    QPointer<platform::View> m_backgroundView;
    QPointer<platform::View> m_promptView;
    QPointer<platform::View> m_promptbgView;
    QPointer<platform::Label> m_titleLab;
    QPointer<platform::Label> m_coinCountLab;
    QPointer<platform::Label> m_desLab;
    QPointer<platform::Label> m_tipsLab;
    QPointer<platform::Label> m_tipsContent;
    // Its own read of the amount: another popup's read never cancels it.
    platform::HttpOperationPtr m_detailRequest;
};

// A task kind has just reached its daily limit.
class VBKindCoinCompleteHintView : public BNNibView {
    Q_OBJECT
public:
    VBKindCoinCompleteHintView() = default;
    // Adds a hint for the kind to the window, below the coin popups there.
    static VBKindCoinCompleteHintView* showOnAppWindow(int type);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    platform::View* bgCover() const { return m_bgCover; }
    platform::View* contentView() const { return m_contentView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* detailLabel() const { return m_detailLabel; }
    platform::Button* okButton() const { return m_okButton; }

public Q_SLOTS:
    // The button, the cover and the card all end in dieAction, so a tap on any of them closes the
    // hint the same way. A change to closing belongs there, not in one of these slots.
    void okButtonPressed() { dieAction(); }
    void bgCoverTapped() { dieAction(); }
    void contentViewTapped() { dieAction(); }
    void dieAction();

protected:
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;
    void didMoveToSuperview() override;

private:
    int m_type = 0;
    // Belongs to one instance and starts false, so a new hint is unaffected by the closing of an
    // earlier one.
    bool m_dying = false;
    QPointer<platform::View> m_bgCover;
    QPointer<platform::View> m_contentView;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::Label> m_detailLabel;
    QPointer<platform::Button> m_okButton;
};

// Told after a registration; its texts come from its layout.
class PromptCoinRegisterCompleteView : public BNNibView {
    Q_OBJECT
public:
    PromptCoinRegisterCompleteView() = default;
    platform::View* backgroundView() const { return m_backgroundView; }
    platform::View* promptbgView() const { return m_promptbgView; }
    platform::View* promptView() const { return m_promptView; }
    platform::Label* promptTitleLab() const { return m_promptTitleLab; }
    platform::Label* promptGoldNumLab() const { return m_promptGoldNumLab; }
    platform::Label* promptDescLab() const { return m_promptDescLab; }

public Q_SLOTS:
    void promptBtnPressed();
    void hidebgViewPressed();
    void hidePromptPressed();

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::View> m_backgroundView;
    QPointer<platform::View> m_promptbgView;
    QPointer<platform::View> m_promptView;
    QPointer<platform::Label> m_promptTitleLab;
    QPointer<platform::Label> m_promptGoldNumLab;
    QPointer<platform::Label> m_promptDescLab;
};

// Receives the choices made in the registration invitation. Both callbacks have empty bodies, so
// an implementer overrides just the ones it needs. The interface is not a QObject, which is why
// the view needs a separate guard to follow the delegate's lifetime.
class PromptRegisterLeadDelegate {
public:
    // Virtual, so an implementer can be destroyed through this interface; the definition out of
    // line gives the compiler one place to emit the vtable.
    virtual ~PromptRegisterLeadDelegate();
    virtual void coinStoreButtonPressedAction() {}
    virtual void registerButtonPressedAction() {}
};

// An invitation to register, with buttons to the coin store and registration.
class PromptCoinRegisterLeadView : public BNNibView {
    Q_OBJECT
public:
    PromptCoinRegisterLeadView() = default;
    PromptRegisterLeadDelegate* delegate() const;
    // The view declares no destructor and keeps a plain pointer, so it never deletes the delegate;
    // the lifetime stays with whoever set it.
    void setDelegate(PromptRegisterLeadDelegate* delegate);
    platform::View* backgroundView() const { return m_backgroundView; }
    platform::View* promptbgView() const { return m_promptbgView; }
    platform::View* promptView() const { return m_promptView; }
    platform::Label* promptTitleLab() const { return m_promptTitleLab; }
    platform::Label* goldNumLab() const { return m_goldNumLab; }
    platform::Label* goldNumInfoLab() const { return m_goldNumInfoLab; }
    platform::Label* goldDescLab() const { return m_goldDescLab; }

public Q_SLOTS:
    void storeBtnPressed();
    void registerBtnPressed();
    void hidebgViewPressed();
    void hidePromptPressed();

protected:
    void awakeFromLayout() override;

private:
    PromptRegisterLeadDelegate* m_delegate = nullptr;
    // QPointer accepts only QObject types, so it cannot hold the interface itself and stands
    // beside the raw pointer.
    QPointer<QObject> m_delegateGuard;
    // A null guard alone is ambiguous: the delegate may never have been a QObject, or it was one
    // and has been destroyed. This flag can tell the two apart.
    bool m_delegateIsObject = false;
    QPointer<platform::View> m_backgroundView;
    QPointer<platform::View> m_promptbgView;
    QPointer<platform::View> m_promptView;
    QPointer<platform::Label> m_promptTitleLab;
    QPointer<platform::Label> m_goldNumLab;
    QPointer<platform::Label> m_goldNumInfoLab;
    QPointer<platform::Label> m_goldDescLab;
};
