#pragma once
#include <QPointer>
#include <functional>

#include "core/shell/BNNibView.h"
#include "core/shell/ShellOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class VBPoboOperateTipsViewDelegate {
public:
    virtual ~VBPoboOperateTipsViewDelegate();
    virtual void confirmButtonAction() = 0;
};

// A full-screen tip with a text and two buttons: the left one closes it, the
// right one tells the delegate and closes it.
class VBPoboOperateTipsView : public BNNibView {
    Q_OBJECT
public:
    VBPoboOperateTipsView() = default;

    // Laid on the application window with the frame of the main screen.
    static VBPoboOperateTipsView* operateTipsWithText(const QString& text, const QString& leftTitle,
                                                      const QString& rightTitle,
                                                      VBPoboOperateTipsViewDelegate* delegate);
    static VBPoboOperateTipsView* loginTipsWithDelegate(VBPoboOperateTipsViewDelegate* delegate);
    // The login tip for callers without a delegate object: `confirm` runs on
    // the right button, `dismissed` on the left one.
    static VBPoboOperateTipsView* loginTipsWithConfirm(std::function<void()> confirm,
                                                       std::function<void()> dismissed = {});

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    VBPoboOperateTipsViewDelegate* delegate() const;
    void setDelegate(VBPoboOperateTipsViewDelegate* delegate);

    platform::Button* leftButton() const { return m_leftButton; }
    platform::Button* rightButton() const { return m_rightButton; }
    platform::Label* tipsLab() const { return m_tipsLab; }
    platform::ImageView* tipsImageView() const { return m_tipsImageView; }
    platform::View* tipsContentbgView() const { return m_tipsContentbgView; }
    platform::Label* titleLab() const { return m_titleLab; }

public Q_SLOTS:
    void leftButtonAction();
    void rightButtonAction();

protected:
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    QString m_text;
    QPointer<platform::Button> m_leftButton;
    QPointer<platform::Button> m_rightButton;
    QPointer<platform::Label> m_tipsLab;
    QPointer<platform::ImageView> m_tipsImageView;
    QPointer<platform::View> m_tipsContentbgView;
    QPointer<platform::Label> m_titleLab;
    VBPoboOperateTipsViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    std::function<void()> m_confirm;
    std::function<void()> m_dismissed;
};

// A full-screen tip with a text that goes away when tapped.
class VBPoboTipsView : public BNNibView {
    Q_OBJECT
public:
    VBPoboTipsView() = default;
    static VBPoboTipsView* poboTipsWithText(const QString& text);
    // The tip with `text` once per installation under `key`
    // (ShellOverlay::addOnceInTurn); null when it was shown before.
    static VBPoboTipsView* poboTipsOnce(const QString& key, const QString& text);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    platform::ImageView* tipsImageView() const { return m_tipsImageView; }
    platform::View* tipsContentbgView() const { return m_tipsContentbgView; }
    platform::Label* titleLab() const { return m_titleLab; }
    platform::Label* tipsLab() const { return m_tipsLab; }
    platform::Label* desLab() const { return m_desLab; }

public Q_SLOTS:
    void tapHideViewAction();

protected:
    void awakeFromLayout() override;
    void willMoveToSuperview(platform::View* newSuperview) override;

private:
    static ShellOverlay::InTurn made(const QString& text);

    QString m_text;
    QPointer<platform::ImageView> m_tipsImageView;
    QPointer<platform::View> m_tipsContentbgView;
    QPointer<platform::Label> m_titleLab;
    QPointer<platform::Label> m_tipsLab;
    QPointer<platform::Label> m_desLab;
};

// The tip text rule: 12 or more UTF-16 units get four leading blanks.
QString poboTipsDisplayText(const QString& text);
