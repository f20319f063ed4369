#pragma once
#include <QPointer>

#include "accounts/settings/LoginedSettingVC.h"
#include "accounts/settings/NoLoginSettingVC.h"
#include "core/shell/BaseScreens.h"

// "设置": holds the logged-in and the not-logged-in settings pages, made
// once, and shows the one that fits the login state each time it appears.
// Root of the side bar's settings stack; the own timeline pushes fresh ones.
class SettingMainVC : public VBNavigationVC {
    Q_OBJECT
public:
    explicit SettingMainVC(QObject* parent = nullptr);

    LoginedSettingVC* loginVC() const { return m_loginVC; }
    NoLoginSettingVC* notLoginSettingVC() const { return m_notLoginSettingVC; }

    // Recounts the picture cache and shows the page of the login state.
    Q_INVOKABLE void statusJudgement();
    void loginStatus();
    void notLoginStatus();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<LoginedSettingVC> m_loginVC;
    QPointer<NoLoginSettingVC> m_notLoginSettingVC;
};
